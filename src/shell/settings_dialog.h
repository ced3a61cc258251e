#pragma once
/// The settings dialog `frmparametrage`: it warns before the settings file is changed by hand and,
/// on "Continuer", opens that file in the desktop's text editor without waiting. The file is read
/// at the next start; the entries that the window writes back at exit overwrite what was typed in
/// them meanwhile. A stored command opens the dialog by name ("DO FORM frmparametrage").

#include "base/feedback.h"
#include "script/procedures.h"

#include <QDialog>

#include <filesystem>
#include <functional>

namespace drf::shell {

class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    /// Opens the settings file in an editor; false when the desktop has none.
    using Opener = std::function<bool(const std::filesystem::path& file)>;

    SettingsDialog(std::filesystem::path settingsFile, Feedback& feedback, QWidget* parent,
                   Opener open = defaultOpener());

    /// The desktop's program for text files.
    static Opener defaultOpener();

private:
    void continuer();

    std::filesystem::path settingsFile_;
    Feedback& feedback_;
    Opener open_;
};

/// Registers `frmparametrage` among the forms: a modal dialog over `parent` for `settingsFile`.
void registerSettingsForm(Procedures& forms, const std::filesystem::path& settingsFile, Feedback& feedback,
                          QWidget* parent);

} // namespace drf::shell
