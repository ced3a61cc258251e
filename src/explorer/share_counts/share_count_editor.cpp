/*
 * Keeps one lot's boxes, the five running totals and the buttons in step with the current row of
 * the list. A row change reaches fill, which reads the lot and its building from the table;
 * clicked handles the nine buttons, and mep switches between browsing and editing. While editing,
 * each count box takes its value out of totals_ on entry and adds the new one on exit, and showGap
 * redraws the difference from the base. Modifier saves the totals first, so that cancelling or
 * leaving the row can restore them.
 */
#include "explorer/share_counts/share_count_editor.h"

#include "base/error.h"
#include "explorer/bars/graphics.h"
#include "explorer/bars/help_image.h"
#include "explorer/bars/placement.h"
#include "explorer/bars/report_headings.h"
#include "explorer/explorer_control.h"
#include "explorer/forms/record_source.h"
#include "explorer/list_window.h"
#include "explorer/share_counts/number_box.h"
#include "tables/layouts.h"

#include <fmt/format.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace drf::explorer {

namespace {

/// The list that " Fermer" goes back to.
constexpr std::string_view lotsList = "Lots";

constexpr std::string_view lotGone =
    "Ce lot n'existe plus dans la table des lots : un autre programme l'a supprimé. Rien n'a été enregistré.";

// The first placeholder takes the key number, 1 to 5, and the second the text as it was typed.
constexpr std::string_view unreadableCount =
    "La clé {} ne lit pas « {} » comme un nombre : saisir des chiffres, avec une virgule pour les "
    "décimales. Rien n'a été enregistré.";

struct ButtonLook
{
    const char* caption;
    const char* picture;
    const char* tip;
};

// The order must follow the Button enum: entry b belongs to button b + 1. An entry without a
// caption must have a tip, which then also serves as its accessible name.
constexpr ButtonLook looks[] = {
    {" Modifier", "modifier_ligne.bmp", nullptr}, {" Imprimer", "imprimer.bmp", nullptr},
    {" Valider", "valider.bmp", nullptr},         {" Annuler", "annuler.bmp", nullptr},
    {nullptr, "premier.bmp", "Premier lot"},      {nullptr, "precedent.bmp", "Lot précédent"},
    {nullptr, "suivant.bmp", "Lot suivant"},      {nullptr, "dernier.bmp", "Dernier lot"},
    {" Fermer", "quitter.bmp", nullptr},
};

/// The editor's boxes, scrolled sideways when the list pane is narrower than they need, so that
/// no box is squeezed below the width of its number; the scroll bar takes room only then.
class FieldStrip final : public QScrollArea
{
public:
    FieldStrip(QWidget* fields, QWidget* parent)
        : QScrollArea(parent)
    {
        setWidget(fields);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        fields->setAutoFillBackground(false);
    }

    bool hasHeightForWidth() const override { return true; }
    // The vertical scroll bar is off, so the height must hold everything. If the fields need 900
    // by 100 pixels and the bar is 15 high, a width of 700 asks for 115 and a width of 900 for
    // 100.
    int heightForWidth(int width) const override
    {
        const QSize needed = widget()->minimumSizeHint();
        const int bar = width < needed.width() ? horizontalScrollBar()->sizeHint().height() : 0;
        return needed.height() + bar;
    }
    QSize sizeHint() const override { return {widget()->sizeHint().width(), heightForWidth(width())}; }
    // The zero width lets the pane become narrower than the fields, which is when the horizontal
    // bar appears.
    QSize minimumSizeHint() const override { return {0, widget()->minimumSizeHint().height()}; }
};

QString masked(Decimal value)
{
    return QString::fromStdString(value.toLocalString(3, true));
}

std::filesystem::path lotFile(const ListWindow& window)
{
    return window.installation().velmdata / "lot.dbf";
}

} // namespace

ShareCountEditor::ShareCountEditor(ListWindow& window, QWidget* parent)
    : QWidget(parent)
    , window_(window)
{
    setObjectName("barnav");
    // The widgets must exist before mep, which enables and shows them, and before the connections
    // below, whose handlers fill them.
    build();
    mep(1);
    initTipshelp(window_);
    auto& explorer = window_.explorer();
    // Every move of the list's current row, the list builder's own choice of a row after a fill
    // included, which raises no change event.
    connect(explorer.listView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                window_.guarded([&] {
                    // Leaving a lot that is being edited drops the edit, whose counts the
                    // totals must no longer hold.
                    if (editing_) {
                        // The totals are restored while the edit is still on record; fill then
                        // shows the gaps of the new row against them.
                        setTotals(totalsAtModifier_);
                        mep(1);
                    }
                    fill(current.isValid() ? current.row() : -1);
                });
            });
    connect(&explorer, &ExplorerControl::LvItemDblClick, this, [this](int, int) { lvitemdblclick(); });
    // The explorer is on screen already when a fill of the list puts the editor in its place.
    show();
    txresized(window_, *this);
}

void ShareCountEditor::build()
{
    // Has no parent yet: the FieldStrip at the end of build takes ownership. Adding a widget to
    // the grid moves it under `fields`, although it is created with the editor as parent.
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const int numberWidth = fontMetrics().horizontalAdvance("999 999,999") + 12;

    grid->addWidget(new QLabel("Lot", this), 0, 1);
    grid->addWidget(new QLabel("Nom", this), 0, 2);
    txtcode_ = new QLineEdit(this);
    txtcode_->setObjectName("txtcode");
    txtcode_->setReadOnly(true);
    txtcode_->setFocusPolicy(Qt::NoFocus);
    txtcode_->setMaximumWidth(fontMetrics().horizontalAdvance("0000") + 16);
    grid->addWidget(txtcode_, 1, 1);
    txtnom_ = new QLineEdit(this);
    txtnom_->setObjectName("txtnom");
    txtnom_->setMinimumWidth(fontMetrics().horizontalAdvance("Appartement 12") + 16);
    grid->addWidget(txtnom_, 1, 2);
    auto* base = new QLabel("BASE", this);
    auto* gap = new QLabel("ECART", this);
    grid->addWidget(base, 2, 2, Qt::AlignRight);
    grid->addWidget(gap, 3, 2, Qt::AlignRight);

    // Key k fills grid column 2 + k, so columns 3 to 7, with its name, count, base and gap from
    // top to bottom; its slot in the arrays is k - 1.
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* name = new QLabel(QString("Clé %1").arg(k), this);
        name->setObjectName(QString("txtnomill%1").arg(k));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        keyNames_[i] = name;
        grid->addWidget(name, 0, 2 + k);

        auto* count = new NumberBox(this);
        count->setObjectName(QString("txtnbmill%1").arg(k));
        count->setMinimumWidth(numberWidth);
        counts_[i] = count;
        grid->addWidget(count, 1, 2 + k);
        // With a total of 1000 and a count of 120, entering the box leaves 880, and typing 150
        // makes it 1030 on exit. The gap is redrawn only then, so between the two calls the shown
        // gap and totals_ differ. The lambdas capture k and i by value because they outlive the
        // loop.
        count->entered = [this, i](Decimal value) { totals_[i] -= value; };
        count->validated = [this, k, i](Decimal value) {
            totals_[i] += value;
            showGap(k);
        };

        auto display = [&](const QString& objectName, int row) {
            auto* box = new QLineEdit(this);
            box->setObjectName(objectName);
            box->setReadOnly(true);
            box->setEnabled(false);
            box->setAlignment(Qt::AlignRight);
            box->setMinimumWidth(numberWidth);
            grid->addWidget(box, row, 2 + k);
            return box;
        };
        bases_[i] = display(QString("txtbase%1").arg(k), 2);
        gaps_[i] = display(QString("Ecart%1").arg(k), 3);
    }
    grid->setColumnStretch(2, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (int b = 0; b < 9; ++b) {
        const auto& look = looks[b];
        auto* button = new QToolButton(this);
        button->setObjectName(QString("Command%1").arg(b + 1));
        // A tool button does not take the focus on a click by default. With this policy the click
        // first makes the count box lose it, so the typed number is read and back in the totals
        // before clicked runs.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setIcon(graphicsPicture(window_.installation(), look.picture));
        if (look.caption != nullptr) {
            button->setText(QString::fromUtf8(look.caption));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolTip(QString::fromUtf8(look.tip));
            button->setAccessibleName(QString::fromUtf8(look.tip));
            // Without a picture these buttons would be blank, so they get an arrow: left for First
            // and Previous (b is 4 or 5), right for Next and Last.
            if (button->icon().isNull())
                button->setArrowType(b == 4 || b == 5 ? Qt::LeftArrow : Qt::RightArrow);
        }
        connect(button, &QToolButton::clicked, this, [this, b] { window_.guarded([&] { clicked(b + 1); }); });
        buttons_[static_cast<std::size_t>(b)] = button;
        bar->addWidget(button);
    }
    bar->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(new FieldStrip(fields, this));
    column->addLayout(bar);
}

void ShareCountEditor::setTotals(const std::array<Decimal, 5>& totals)
{
    totals_ = totals;
    for (int k = 1; k <= 5; ++k)
        showGap(k);
}

void ShareCountEditor::showGap(int key)
{
    const auto i = static_cast<std::size_t>(key - 1);
    // Total minus base: 1030 against a base of 1000 shows 30, and a negative gap means that the
    // listed lots fall short of the base.
    gaps_[i]->setText(masked(totals_[i] - baseValues_[i]));
}

void ShareCountEditor::mep(int mode)
{
    if (mode != 1 && mode != 2)
        return;
    editing_ = mode == 2;
    txtnom_->setEnabled(editing_);
    for (auto* count : counts_)
        count->setEnabled(editing_);
    for (int b = Modifier; b <= Fermer; ++b) {
        // Valider and Annuler show while editing, the seven others while browsing. Row navigation,
        // printing and closing are therefore out of reach of the buttons during an edit.
        const bool shown = (b == Valider || b == Annuler) == editing_;
        button(static_cast<Button>(b))->setVisible(shown);
        button(static_cast<Button>(b))->setEnabled(shown);
    }
    if (editing_) {
        txtnom_->setFocus();
        txtnom_->selectAll();
    }
}

void ShareCountEditor::lvitemdblclick()
{
    // Ignored during an edit, because pressing Modifier again would replace the saved totals with
    // those already changed, and Annuler could no longer restore the first ones.
    if (!editing_)
        window_.guarded([this] { clicked(Modifier); });
}

void ShareCountEditor::clear()
{
    txtcode_->clear();
    txtnom_->clear();
    // The totals belong to the whole list and stay; with the bases at zero each gap shows its full
    // total.
    baseValues_ = {};
    for (int k = 1; k <= 5; ++k) {
        counts_[static_cast<std::size_t>(k - 1)]->setValue({});
        bases_[static_cast<std::size_t>(k - 1)]->clear();
        showGap(k);
    }
}

void ShareCountEditor::fill(int row)
{
    if (row < 0) {
        clear();
        return;
    }
    const int key = static_cast<int>(window_.explorer().lvlistdata(row));
    // The table is opened and read anew for each row shown, so the boxes hold what is stored now,
    // not what the list was filled with.
    auto table = xbase::Table::open(lotFile(window_), xbase::OpenMode::ReadOnly);
    const auto rows = tables::readAll<tables::Lot>(
        table, {"code_fic", "propr", "imm", "code", "general", "nom", "nbmill1", "nbmill2", "nbmill3",
                "nbmill4", "nbmill5", "base1", "base2", "base3", "base4", "base5"});
    // Key 0 means a row without a lot, so it matches nothing, not even a record whose code_fic is
    // 0.
    const auto lot =
        std::ranges::find_if(rows, [key](const auto& r) { return key != 0 && r.code_fic == key; });
    if (lot == rows.end()) {
        clear();
        window_.feedback().monmessage(lotGone);
        return;
    }
    // The bases are kept on the building's own record, found by the same propr and imm. An
    // isolated lot has no such building: its base boxes stay empty and its bases count as zero.
    const auto building = std::ranges::find_if(rows, [&](const auto& r) {
        return r.isBuildingRecord() && !lot->isIsolated() && r.propr == lot->propr && r.imm == lot->imm;
    });
    txtcode_->setText(QString::number(lot->code));
    txtnom_->setText(QString::fromStdString(lot->nom));
    // Limits typing to as many characters as the table's field is wide.
    txtnom_->setMaxLength(table.fields()[static_cast<std::size_t>(table.requireField("nom"))].width);
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // setValue calls neither `entered` nor `validated`, so showing another lot leaves the
        // totals unchanged.
        counts_[i]->setValue(lot->nbmill(k));
        baseValues_[i] = building == rows.end() ? Decimal() : building->base(k);
        bases_[i]->setText(building == rows.end() ? QString() : masked(baseValues_[i]));
        showGap(k);
    }
}

void ShareCountEditor::valider()
{
    auto& explorer = window_.explorer();
    const int row = explorer.lvListIndex();
    if (row < 0)
        return;
    // All five counts are checked before anything is written. An unreadable box still holds its
    // former value, which would otherwise be saved in place of what the user typed.
    for (int k = 1; k <= 5; ++k) {
        auto* count = counts_[static_cast<std::size_t>(k - 1)];
        if (!count->readable()) {
            window_.feedback().monmessage(fmt::format(unreadableCount, k, count->text().toStdString()));
            count->setFocus();
            return;
        }
    }
    const int key = static_cast<int>(explorer.lvlistdata(row));
    RecordValues values{{"nom", txtnom_->text().toStdString()}};
    for (int k = 1; k <= 5; ++k)
        values["nbmill" + std::to_string(k)] = counts_[static_cast<std::size_t>(k - 1)]->value().toString();
    try {
        if (key == 0)
            throw Error(std::string(lotGone));
        RecordSource(lotFile(window_)).write(key, values);
    } catch (const Error& error) {
        // Leaves edit mode on and the boxes as typed, so the user can correct the entry or cancel.
        window_.feedback().monmessage(error.what());
        return;
    }
    window_.state().list.lvrafraichir = true;
    // Must come before the move to the next row: the row-change handler treats a move during an
    // edit as a cancel and would put back the totals from before the change.
    mep(1);
    const int next = row + 1 < explorer.lvlistcount() ? row + 1 : row;
    explorer.setLvselected(next);
    explorer.lvchange(next);
    // On the last row the current row does not move and raises no change, so the saved lot is read
    // again here.
    if (next == row)
        fill(row);
    button(Modifier)->setFocus();
}

void ShareCountEditor::clicked(int which)
{
    auto& explorer = window_.explorer();
    const int index = explorer.lvListIndex();
    const int count = explorer.lvlistcount();
    switch (which) {
    case Modifier:
        if (index < 0)
            return;
        // Taken before the boxes are enabled, hence before any of them can subtract its value from
        // the totals.
        totalsAtModifier_ = totals_;
        mep(2);
        break;
    case Imprimer:
        if (!window_.state().list.reportopenname.empty()) {
            setReportHeadings(window_);
            printReport(window_, window_.state().list.reportopenname);
        }
        break;
    case Valider:
        valider();
        break;
    case Annuler:
        setTotals(totalsAtModifier_);
        explorer.lvchange(index);
        // The current row has not moved, so no row change refills the boxes. With no current row,
        // index is negative and fill clears them.
        fill(index);
        mep(1);
        break;
    case First:
        // Moving the list's index is enough here and in the next three cases, since the row-change
        // handler fills the boxes.
        if (count > 0)
            explorer.setLvListIndex(0);
        break;
    case Previous:
        if (index > 0)
            explorer.setLvListIndex(index - 1);
        break;
    case Next:
        // With an empty list and index -1 the test is -1 < -1, so nothing moves.
        if (index < count - 1)
            explorer.setLvListIndex(index + 1);
        break;
    case Last:
        if (count > 0)
            explorer.setLvListIndex(count - 1);
        break;
    case Fermer:
        window_.LVMEPLIST(lotsList);
        break;
    default:
        break;
    }
}

} // namespace drf::explorer
