/*
 * Asks whether to print an associate's PDF form or the declaration report, then prints the one
 * chosen. The constructor looks up the names, builds the two choices and connects the accept
 * button to validate through the window's guarded call. validate reads the form sources and opens
 * the PDF, or runs the report under a heading made from the name looked up earlier. An associate
 * number of 0 leaves only the report available.
 */
#include "output/ui/dialogs/associate_print_dialog.h"

#include "base/text.h"
#include "computation/declaration_sources.h"
#include "output/ui/dialogs/dialog_widgets.h"
#include "output/ui/print/print_dispatch.h"
#include "output/xfdf/form_columns.h"
#include "output/xfdf/return_forms.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace drf {
namespace {

constexpr std::string_view companyForm = "2072";

} // namespace

AssociatePrintDialog::AssociatePrintDialog(explorer::ListWindow& window, AssociatePrintArguments arguments,
                                           QWidget* parent)
    : QDialog(parent)
    , window_(window)
    , arguments_(std::move(arguments))
{
    makeChoiceDialog(*this, QStringLiteral("Déclaration fiscale"));
    setObjectName(QStringLiteral("frmimprimassoc"));
    const auto& installation = window.installation();
    const int propr = arguments_.propr;
    const int associate = arguments_.associate;

    associateName_ = nomassoc(installation, propr, associate);

    auto* heading = new QFormLayout;
    ownerLine_ = plainLabel(qtText(ownerHeading(installation, propr)), this);
    associateLine_ = plainLabel(qtText(xfdf::digits(associate, 3) + "  " + associateName_), this);
    heading->addRow(plainLabel(QStringLiteral("Propriétaire :"), this), ownerLine_);
    heading->addRow(plainLabel(QStringLiteral("Associé :"), this), associateLine_);

    pdfChoice_ = new QRadioButton(QStringLiteral("Déclaration 2072-I PDF"), this);
    reportChoice_ = new QRadioButton(QStringLiteral("Déclaration fiscale "), this);
    // The PDF is made for one associate, so with 0 its button is disabled and the report is
    // checked instead; validate relies on this and doesn't test the number again.
    pdfChoice_->setEnabled(associate != 0);
    (associate != 0 ? pdfChoice_ : reportChoice_)->setChecked(true);

    auto* buttons = choiceButtons(this, installation);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { window_.guarded([this] { validate(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(pdfChoice_);
    layout->addWidget(reportChoice_);
    layout->addStretch();
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

// Minimises the dialog while printing. On an exception it is restored and stays open with its
// choice intact, and the exception goes on to the guarded call; only success reaches accept.
void AssociatePrintDialog::validate()
{
    showMinimized();
    try {
        if (pdfChoice_->isChecked()) {
            auto sources = xfdf::readFormSources(window_.installation(), arguments_.propr);
            auto file = xfdf::PDFassoc(sources, companyForm, arguments_.associate, arguments_.meuble);
            // Without a file nothing is opened, yet the dialog still closes as accepted.
            if (file)
                window_.openPdf(*file);
        } else {
            auto heading = "ASSOCIE " + std::to_string(arguments_.associate) + " - " + associateName_;
            // Passed by address with a count of one, so it must live until the report call
            // returns.
            const HeaderVariable zlibfiltre{"zlibfiltre", heading};
            runDeclarationReport(window_, arguments_.propr, "RPTDRFASSOC", heading, arguments_.reportOutput,
                                 {&zlibfiltre, 1});
        }
    } catch (...) {
        showNormal();
        throw;
    }
    accept();
}

void frmimprimassoc(explorer::ListWindow& window, const AssociatePrintArguments& arguments)
{
    // The dialog lives on the stack, which works because exec blocks until it closes. Its result
    // code isn't passed on.
    AssociatePrintDialog dialog(window, arguments, window.widget());
    dialog.exec();
}

} // namespace drf
