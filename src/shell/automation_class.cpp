/*
 * Lets an automation client start, show and end a main window through named methods and
 * properties. The registry's factory creates an object that has no window yet; a call to
 * "initdefaut" detects the host, prepares the installation and the temporary folder, then builds
 * the window from them. The other handlers can be called before that or after the window has
 * closed, because they allow for a null `window_`. The object keeps the installation and the
 * folder for as long as the window may need them.
 */
#include "shell/automation_class.h"

#include "base/error.h"
#include "shell/host_detection.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/owner_table_upgrade.h"
#include "shell/release35_host.h"

#include <QPointer>

#include <memory>

namespace drf::shell {

namespace {

/// One main window started by an automation client, with what it needs for its run.
class MainWindowAutomation : public platform::AutomationDispatch
{
public:
    // The handlers capture `this`, so they are valid only while this object stays alive at its
    // address.
    explicit MainWindowAutomation(std::filesystem::path program)
        : AutomationDispatch(std::string(mainWindowClassName))
        , program_(std::move(program))
    {
        addMethod("initdefaut", [this](std::span<platform::AutomationValue> arguments) {
            initdefaut(arguments.empty() ? 0 : optionOf(arguments[0]));
            return platform::AutomationValue();
        });
        addMethod("quitter", [this](std::span<platform::AutomationValue>) {
            // `window_` is a QPointer and turns null when the window is deleted, by whatever path.
            // A second "quitter", or one after the window has gone, thus deletes null, which does
            // nothing.
            delete window_;
            return platform::AutomationValue();
        });
        addProperty(
            "visible",
            [this] { return platform::AutomationValue(window_ != nullptr && window_->isVisible()); },
            [this](const platform::AutomationValue& value) {
                // A value that is not a boolean counts as false: the number 1 hides the window.
                if (window_ != nullptr)
                    window_->setVisible(std::get_if<bool>(&value.data) != nullptr &&
                                        std::get<bool>(value.data));
            });
        addProperty("caption", [this] {
            return platform::AutomationValue(window_ != nullptr ? window_->windowTitle().toStdString()
                                                                : std::string());
        });
    }

    // The body runs before the members are destroyed, so the window goes while the installation
    // and the temporary folder it was given still exist.
    ~MainWindowAutomation() override { delete window_; }

private:
    // The option may come as a whole or a real number: 1.0 gives 1. Other types give -1, which
    // `initdefaut` treats like any option but 1.
    static int optionOf(const platform::AutomationValue& value)
    {
        if (const auto* number = std::get_if<std::int64_t>(&value.data))
            return static_cast<int>(*number);
        if (const auto* real = std::get_if<double>(&value.data))
            return static_cast<int>(*real);
        return -1;
    }

    void initdefaut(int option)
    {
        // Once the window has been closed and deleted this test passes again, and the object can
        // be started anew.
        if (window_ != nullptr)
            throw Error("La fenêtre principale est déjà démarrée");
        const auto kind = option == 1 ? StartKind::Automation : StartKind::Program;
        auto detection = detectHost(moduleFolderOf(program_, kind));
        installation_ = std::make_unique<tables::Installation>(std::move(detection.installation));
        // The owners of a release-3.5 host are copied before the owner table is upgraded and
        // before the window reads them.
        if (const auto failure = copyRelease35Owners(*installation_))
            MessageBoxFeedback(*installation_, nullptr).monmessage(*failure);
        // Reached even when the copy above failed, since the failure is only reported. Option 1
        // without a detected host skips the upgrade.
        if (option == 1 && detection.mode == StartMode::HostFound)
            MAJDRF2010(*installation_);
        // The folder must exist and `velmtmp` must name it before the window is built from the
        // installation.
        temporary_ = std::make_unique<platform::TemporaryFolder>();
        installation_->velmtmp = temporary_->path();
        const auto settingsFile = installation_->velmdrf / settingsFileName;
        window_ = new MainWindow({.installation = *installation_,
                                  .settings = loadSettings(settingsFile),
                                  .settingsFile = settingsFile,
                                  .temporary = *temporary_});
        // Closing frees the window, so it has to come from `new`.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // Option 1 passes `Automation` whatever was detected; other options pass the detected
        // mode.
        window_->initdefaut(option == 1 ? StartMode::Automation : detection.mode);
    }

    std::filesystem::path program_;
    std::unique_ptr<tables::Installation> installation_;
    std::unique_ptr<platform::TemporaryFolder> temporary_;
    QPointer<MainWindow> window_;
};

} // namespace

void registerMainWindowClass(platform::AutomationRegistry& registry, const std::filesystem::path& program)
{
    // `program` is captured by value because the factory runs later, when the caller's path may be
    // gone.
    registry.add(mainWindowClassName, [program] { return std::make_unique<MainWindowAutomation>(program); });
}

} // namespace drf::shell
