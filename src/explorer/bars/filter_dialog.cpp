/*
 * Asks the user for a line of text in a small modal dialog and hands it back as a string. The two
 * button handlers and the initial value of `result_` decide the outcome: the string holds "CANCEL"
 * from the start and the validating click replaces it. Escape and the close button therefore need
 * no handler of their own.
 */
#include "explorer/bars/filter_dialog.h"

#include "explorer/bars/graphics.h"
#include "explorer/list_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace drf::explorer {

FilterDialog::FilterDialog(const tables::Installation& installation, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmchoixfiltre");
    setWindowTitle(QStringLiteral("Choix filtre"));
    setWindowIcon(graphicsPicture(installation, "lplus.ico"));

    auto* label = new QLabel(QStringLiteral("Saisir le texte du filtre"), this);
    txtfiltre_ = new QLineEdit(this);
    txtfiltre_->setObjectName("txtfiltre");
    txtfiltre_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    label->setBuddy(txtfiltre_);

    auto* buttons = new QDialogButtonBox(this);
    validate_ = buttons->addButton(QStringLiteral(" Valider"), QDialogButtonBox::AcceptRole);
    validate_->setIcon(graphicsPicture(installation, "valider.bmp"));
    // As the default button, it is also what Enter in the text field triggers.
    validate_->setDefault(true);
    cancel_ = buttons->addButton(QStringLiteral(" Annuler"), QDialogButtonBox::RejectRole);
    cancel_->setIcon(graphicsPicture(installation, "annuler.bmp"));

    connect(validate_, &QPushButton::clicked, this, [this] {
        // An empty field gives an empty string, which a caller can tell apart from "CANCEL".
        result_ = txtfiltre_->text().toStdString();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        result_ = "CANCEL";
        reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtfiltre_);
    layout->addWidget(buttons);
    // The dialog stays at its layout's size hint and cannot be resized, so the 48-character
    // minimum above settles how wide the field is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::string frmchoixfiltre(ListWindow& window)
{
    FilterDialog dialog(window.installation(), window.widget());
    dialog.exec();
    window.publics().set("monfiltre", dialog.result());
    return dialog.result();
}

} // namespace drf::explorer
