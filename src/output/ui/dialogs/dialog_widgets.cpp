/*
 * Builds the texts and widgets that the choice dialogs share: Qt strings from UTF-8, labels,
 * window flags, the button pair and the heading line of an owner. The helpers keep no state
 * between calls. A widget created here belongs to the Qt parent passed in, and the calling dialog
 * connects the signals of the button box itself.
 */
#include "output/ui/dialogs/dialog_widgets.h"

#include "base/text.h"
#include "computation/declaration_sources.h"
#include "explorer/bars/graphics.h"
#include "output/xfdf/form_columns.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace drf {

QString qtText(std::string_view text)
{
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Set before the text, so that Qt does not guess rich text from a name with angle brackets.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void makeChoiceDialog(QDialog& dialog, const QString& caption)
{
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    // This call replaces the earlier flags and hides a widget already on screen, so it belongs
    // before the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint);
}

QDialogButtonBox* choiceButtons(QWidget* parent, const tables::Installation& installation)
{
    auto* buttons = new QDialogButtonBox(parent);
    auto* validate = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    validate->setIcon(explorer::graphicsPicture(installation, "valider16.bmp"));
    validate->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setIcon(explorer::graphicsPicture(installation, "annuler16.bmp"));
    return buttons;
}

std::string ownerHeading(const tables::Installation& installation, int propr)
{
    if (propr == 0)
        return "Tous les propriétaires";
    auto owner = readOwner(installation, propr);
    // Owner 7 with the name MARTIN gives "007  MARTIN", with two blanks between.
    return xfdf::digits(propr, 3) + "  " + std::string(trim(owner.nom));
}

} // namespace drf
