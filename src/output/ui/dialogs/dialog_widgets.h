#pragma once
/// What the print and period dialogs share: their window kind, their pictures and labels that
/// show a host's text as it stands.

#include "tables/installation.h"

#include <QString>

#include <string>
#include <string_view>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QWidget;

namespace drf {

/// UTF-8 text as Qt holds it.
QString qtText(std::string_view text);

/// A label that shows its text as plain text: a name from the host is never read as markup.
QLabel* plainLabel(const QString& text, QWidget* parent);

/// Makes `dialog` what the print and period dialogs are: modal, on top of the other windows,
/// without a close, minimise or maximise button, so that only its own buttons (and Escape)
/// close it.
void makeChoiceDialog(QDialog& dialog, const QString& caption);

/// The buttons "Valider" (the default one, Enter) and "Annuler" (Escape) with their pictures.
QDialogButtonBox* choiceButtons(QWidget* parent, const tables::Installation& installation);

/// The heading line of an owner: its code in three digits and its name, or "Tous les
/// propriétaires" for owner 0; an `Error` for an owner that the host does not hold.
std::string ownerHeading(const tables::Installation& installation, int propr);

} // namespace drf
