#include "output/ui/dialogs/dialog_widgets.h"

#include "base/text.h"
#include "computation/declaration_sources.h"
#include "output/xfdf/form_columns.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

namespace drf {

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QIcon graphicsPicture(const tables::Installation& installation, std::string_view name)
{
    auto file = installation.velmdrf / "Graphics" / std::filesystem::path(name);
    for (const auto& candidate : {std::filesystem::path(file).replace_extension(".svg"), file})
        if (std::filesystem::exists(candidate))
            return QIcon(QString::fromStdU16String(candidate.u16string()));
    return {};
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void makeChoiceDialog(QDialog& dialog, const QString& caption)
{
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint);
}

QDialogButtonBox* choiceButtons(QWidget* parent, const tables::Installation& installation)
{
    auto* buttons = new QDialogButtonBox(parent);
    auto* validate = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    validate->setIcon(graphicsPicture(installation, "valider16.bmp"));
    validate->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setIcon(graphicsPicture(installation, "annuler16.bmp"));
    return buttons;
}

std::string ownerHeading(const tables::Installation& installation, int propr)
{
    if (propr == 0)
        return "Tous les propriétaires";
    auto owner = readOwner(installation, propr);
    return xfdf::digits(propr, 3) + "  " + std::string(trim(owner.nom));
}

} // namespace drf
