/*
 * Prints an owner's declaration as a PDF or as a report, and lets the user pick which addresses
 * the PDF shows. The constructor builds both panels, then fills the heading and the drop-downs,
 * and showDetails swaps the choice panel for the address panel. The flag modeselec_ records that
 * swap and decides whether validatePdf stores the picked addresses before it builds the form. Each
 * drop-down lists addresses_ in the same order, so an item's index is also its index in that
 * vector.
 */
#include "output/ui/dialogs/declaration_print_dialog.h"

#include "base/text.h"
#include "computation/declaration_sources.h"
#include "explorer/bars/graphics.h"
#include "output/ui/dialogs/dialog_widgets.h"
#include "output/ui/print/print_dispatch.h"
#include "output/xfdf/form_columns.h"
#include "output/xfdf/return_forms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace drf {
namespace {

constexpr std::string_view hmsg008 =
    "(MSG008) - La déclaration PDF s'imprime pour le propriétaire entier : sélectionner le propriétaire "
    "dans l'arborescence, ou choisir l'impression « Déclaration fiscale ».";
constexpr std::string_view allIsolatedLots = "Tous les lots isolés";
// A building code that stands for all isolated lots at once; the rows of such lots themselves
// carry building 0.
constexpr int everyIsolatedLot = -1;

/// The blank row of the address list: a name of 30 blanks, which sorts before every name.
PrintAddress blankAddress()
{
    return {.name = std::string(30, ' ')};
}

/// The name of the owner's first `lot` row that `matches`; empty when there is none.
template <class Match> std::string lotName(const std::vector<tables::Lot>& lots, Match matches)
{
    auto found = std::find_if(lots.begin(), lots.end(), matches);
    return found == lots.end() ? std::string() : std::string(trim(found->nom));
}

/// What a drop-down shows of an address: its name and, apart, its building and lot codes.
QString addressText(const PrintAddress& address)
{
    if (trim(address.name).empty())
        return {};
    return qtText(address.name) + QStringLiteral("   (") + qtText(xfdf::digits(address.imm, 3)) +
           QStringLiteral(" / ") + qtText(xfdf::digits(address.lot, 3)) + QStringLiteral(")");
}

// The text can be selected with the mouse, so the user can copy names and codes from the heading.
QLabel* headingLine(QWidget* parent)
{
    auto* line = plainLabel({}, parent);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

} // namespace

// Offers isolated lots and, for each building, its row with general 1; the ordinary lots of a
// building are left out. Rows (building 0, lot 5), (12, 1, general) and (12, 3) give the first
// two, plus the blank row.
std::vector<PrintAddress> printAddresses(const tables::Installation& installation, int propr)
{
    std::vector<PrintAddress> addresses{blankAddress()};
    for (const auto& row : ownerRows<tables::Lot>(installation.velmdata, "lot", propr)) {
        bool isolatedLot = row.imm == 0;
        bool building = row.imm != 0 && row.general == 1;
        if (isolatedLot || building)
            addresses.push_back({.name = std::string(trim(row.nom)), .imm = row.imm, .lot = row.code});
    }
    // Addresses with equal names keep the order in which the table gave them.
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const PrintAddress& a, const PrintAddress& b) { return a.name < b.name; });
    return addresses;
}

DeclarationPrintDialog::DeclarationPrintDialog(explorer::ListWindow& window,
                                               DeclarationPrintArguments arguments, QWidget* parent)
    : QDialog(parent)
    , window_(window)
    , arguments_(std::move(arguments))
{
    makeChoiceDialog(*this, QStringLiteral("Déclaration fiscale"));
    setObjectName(QStringLiteral("frmimprimdrf"));
    const auto& installation = window.installation();

    auto* heading = new QFormLayout;
    heading_ = heading;
    ownerLine_ = headingLine(this);
    buildingLine_ = headingLine(this);
    lotLine_ = headingLine(this);
    heading->addRow(plainLabel(QStringLiteral("Propriétaire :"), this), ownerLine_);
    heading->addRow(plainLabel(QStringLiteral("Immeuble :"), this), buildingLine_);
    heading->addRow(plainLabel(QStringLiteral("Lot :"), this), lotLine_);

    choicePanel_ = new QWidget(this);
    auto* choices = new QVBoxLayout(choicePanel_);
    choices->setContentsMargins(0, 0, 0, 0);
    pdfChoice_ = new QRadioButton(QStringLiteral("Déclaration fiscale (PDF)"), choicePanel_);
    reportChoice_ = new QRadioButton(QStringLiteral("Déclaration fiscale "), choicePanel_);
    // Has to be checked before the call of showDetails at the end, which does nothing unless the
    // PDF is chosen.
    pdfChoice_->setChecked(true);
    choices->addWidget(pdfChoice_);
    choices->addWidget(reportChoice_);

    addressPanel_ = new QWidget(this);
    auto* panel = new QVBoxLayout(addressPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(plainLabel(QStringLiteral("Choisir les adresses à imprimer."), addressPanel_));
    auto* grid = new QGridLayout;
    for (int k = 0; k < addressColumns; ++k) {
        auto* dropDown = new QComboBox(addressPanel_);
        dropDown->setObjectName(QStringLiteral("Immeuble%1").arg(k + 1));
        dropDown->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        dropDown->setMinimumContentsLength(24);
        auto* caption = plainLabel(QStringLiteral("Immeuble %1").arg(k + 1), addressPanel_);
        caption->setBuddy(dropDown);
        // Four drop-downs go under one another, then the next pair of grid columns starts. For k =
        // 5 the row is 1, the caption stands in column 2 and the drop-down in column 3.
        int row = k % 4;
        int column = (k / 4) * 2;
        grid->addWidget(caption, row, column);
        grid->addWidget(dropDown, row, column + 1);
        grid->setColumnStretch(column + 1, 1);
        dropDowns_[static_cast<std::size_t>(k)] = dropDown;
    }
    panel->addLayout(grid);
    addressPanel_->hide();

    auto* buttons = choiceButtons(this, installation);
    // A button with ActionRole neither accepts nor rejects, so the dialog stays open when it is
    // clicked.
    detailsButton_ = buttons->addButton(QStringLiteral("Voir Détails"), QDialogButtonBox::ActionRole);
    detailsButton_->setIcon(explorer::graphicsPicture(installation, "modifier.bmp"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { window_.guarded([this] { validate(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(detailsButton_, &QPushButton::clicked, this, &DeclarationPrintDialog::showDetails);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(choicePanel_);
    layout->addWidget(addressPanel_);
    layout->addStretch();
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Both calls write into widgets created above, and the drop-downs are filled before the panel
    // holding them can be shown.
    fillHeading();
    fillDropDowns();
    if (arguments_.selection)
        showDetails();
}

DeclarationPrintDialog::~DeclarationPrintDialog() = default;

void DeclarationPrintDialog::fillHeading()
{
    const auto& installation = window_.installation();
    const int propr = arguments_.propr;
    ownerLine_->setText(qtText(ownerHeading(installation, propr)));

    // Owner 0 stands for all owners: no lots are read, and the names below come out empty.
    auto lots =
        propr == 0 ? std::vector<tables::Lot>() : ownerRows<tables::Lot>(installation.velmdata, "lot", propr);
    const int imm = arguments_.imm;
    const int lot = arguments_.lot;
    if (imm == everyIsolatedLot) {
        buildingName_ = std::string(allIsolatedLots);
        buildingLine_->setText(qtText(buildingName_));
    } else {
        // A building's name is taken from its row with general 1, not from one of its ordinary
        // lots.
        buildingName_ =
            lotName(lots, [&](const tables::Lot& row) { return row.imm == imm && row.general == 1; });
        buildingLine_->setText(qtText(xfdf::digits(imm, 3) + "  " + buildingName_));
    }
    // A lot given without a building still shows the building line, with code 0.
    bool showBuilding = imm != 0 || lot != 0;
    heading_->setRowVisible(buildingLine_, showBuilding);

    // The lot of the building shown: two buildings may number their lots alike.
    int lotBuilding = imm == everyIsolatedLot ? 0 : imm;
    // The building's own row is excluded, as it could carry the same lot code.
    lotName_ = lotName(lots, [&](const tables::Lot& row) {
        return row.imm == lotBuilding && row.code == lot && row.general != 1;
    });
    lotLine_->setText(qtText(std::to_string(lot) + "  " + lotName_));
    heading_->setRowVisible(lotLine_, lot != 0);
}

// Sets a default by name first and then lets a stored choice of the owner replace it. With the
// blank row and two addresses, the first two drop-downs start at indexes 1 and 2 and the rest at
// -1, nothing selected.
void DeclarationPrintDialog::fillDropDowns()
{
    if (arguments_.propr != 0)
        addresses_ = printAddresses(window_.installation(), arguments_.propr);
    else
        addresses_ = {blankAddress()};
    for (auto* dropDown : dropDowns_)
        for (const auto& address : addresses_)
            dropDown->addItem(addressText(address));

    // Drop-down k on the k-th address by name, the blank row being the first.
    for (std::size_t k = 0; k < dropDowns_.size(); ++k)
        dropDowns_[k]->setCurrentIndex(k + 1 < addresses_.size() ? static_cast<int>(k + 1) : -1);

    if (arguments_.propr == 0)
        return;
    auto stored =
        ownerRows<tables::Cmodeselect>(window_.installation().velmdrfd, "cmodeselect", arguments_.propr);
    // Without a stored choice the defaults set above stand.
    if (stored.empty())
        return;
    // The stored rows in their order, whatever their column; the drop-downs after them blank.
    for (std::size_t k = 0; k < dropDowns_.size(); ++k) {
        // Index 0 is the blank row, unlike -1, which selects nothing; storeChoice skips both.
        if (k >= stored.size()) {
            dropDowns_[k]->setCurrentIndex(0);
            continue;
        }
        // Starts behind the first entry, which is valid because addresses_ holds at least the
        // blank row. Building and lot must both agree.
        auto found = std::find_if(addresses_.begin() + 1, addresses_.end(), [&](const PrintAddress& address) {
            return address.imm == stored[k].imm && address.lot == stored[k].lot;
        });
        // A stored address that is no longer offered leaves its drop-down unselected, so it drops
        // out when the choice is next stored.
        dropDowns_[k]->setCurrentIndex(
            found == addresses_.end() ? -1 : static_cast<int>(found - addresses_.begin()));
    }
}

// Switches to picking addresses, once and without a way back. It acts only for the PDF of a whole
// owner; with a building or lot set, or the report chosen, the call has no effect.
void DeclarationPrintDialog::showDetails()
{
    if (modeselec_ || !pdfChoice_->isChecked() || arguments_.imm != 0 || arguments_.lot != 0)
        return;
    modeselec_ = true;
    detailsButton_->setEnabled(false);
    // Hiding the radio buttons also fixes the PDF as the choice, so validate can't take the report
    // branch with modeselec_ set.
    choicePanel_->hide();
    addressPanel_->show();
    adjustSize();
}

// Both branches minimise the dialog before the slow work. If one throws, the dialog is shown again
// and stays open, and the exception passes on to the window's guarded call.
void DeclarationPrintDialog::validate()
{
    try {
        if (pdfChoice_->isChecked())
            validatePdf();
        else
            validateReport();
    } catch (...) {
        showNormal();
        throw;
    }
}

void DeclarationPrintDialog::validatePdf()
{
    // A PDF covers the owner as a whole. With a building or lot selected the user gets the
    // message, and the dialog closes without printing.
    if (arguments_.imm != 0 || arguments_.lot != 0) {
        window_.feedback().monmessage(hmsg008);
        reject();
        return;
    }
    const auto& installation = window_.installation();
    auto sources = xfdf::readFormSources(installation, arguments_.propr);
    // Only a notice: printing goes on afterwards. It is left out once the user has picked the
    // addresses, since there is one drop-down per column.
    if (!modeselec_ && xfdf::nblotdrf(sources.owner, arguments_.meuble) > addressColumns)
        window_.feedback().monmessage(tooManyAddresses);
    if (modeselec_) {
        storeChoice();
        // The sources read above still hold the earlier choice, so they are read again after
        // storing; otherwise the form would be built from the old addresses.
        sources = xfdf::readFormSources(installation, arguments_.propr);
    }
    // Comes after the messages and the storing, so the dialog is still in view while they run.
    showMinimized();
    // Every owner gets the form of its own kind here, a company its form 2072 itself.
    auto file = xfdf::PDF(sources, Nometat(sources.owner.owner), arguments_.meuble, modeselec_);
    // No file means nothing to open; the dialog is accepted all the same.
    if (file)
        window_.openPdf(*file);
    accept();
}

// Turns the drop-downs into rows and hands them to the free function of the same name. The column
// number is the drop-down's place counted from 1, and skipped ones leave a gap: a blank first and
// a filled second give a single row with col 2.
void DeclarationPrintDialog::storeChoice()
{
    std::vector<tables::Cmodeselect> choice;
    for (std::size_t k = 0; k < dropDowns_.size(); ++k) {
        int index = dropDowns_[k]->currentIndex();
        // The negative index must be tested first, as it would otherwise be used to address the
        // vector.
        if (index < 0 || trim(addresses_[static_cast<std::size_t>(index)].name).empty())
            continue;
        const auto& address = addresses_[static_cast<std::size_t>(index)];
        choice.push_back({.propr = arguments_.propr,
                          .imm = address.imm,
                          .lot = address.lot,
                          .col = static_cast<int>(k + 1)});
    }
    ::drf::storeChoice(window_.installation(), arguments_.propr, choice);
}

// The heading is the building name, extended when a lot is set: building "Les Tilleuls" and lot 12
// named "Martin" give "Les Tilleuls - LOT N°12 Martin". Both names were looked up by fillHeading,
// so it must have run.
void DeclarationPrintDialog::validateReport()
{
    showMinimized();
    auto heading = buildingName_;
    if (arguments_.lot != 0)
        heading += " - LOT N°" + std::to_string(arguments_.lot) + " " + lotName_;
    runDeclarationReport(window_, arguments_.propr, "RPTDRF", heading, arguments_.reportOutput);
    accept();
}

void frmimprimdrf(explorer::ListWindow& window, const DeclarationPrintArguments& arguments)
{
    // Built on the stack and run modally, so the arguments only need to last for this call.
    DeclarationPrintDialog dialog(window, arguments, window.widget());
    dialog.exec();
}

} // namespace drf
