#pragma once
/// The main window `monappli`: the one window that stays open for the whole run. It holds the
/// explorer control, the menu bar, the status bar (the image that hides the document pane and the
/// spreadsheet export), the settings of the run and the state that the panes share, and completes
/// the start-up in `initdefaut`.
///
/// Each user action runs under one guard: an error is shown once through `monmessage`, and the
/// window goes on. The window saves its position, the documentation entries and the fiscal period
/// to the settings file when it is destroyed.

#include "computation/ui/calculation_dialog.h"
#include "explorer/list_window.h"
#include "explorer/toolbars.h"
#include "explorer/window_state.h"
#include "platform/automation.h"
#include "platform/temporary_folder.h"
#include "script/interpreter.h"
#include "shell/host_detection.h"
#include "shell/main_menu.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "tables/installation.h"

#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QToolButton;

namespace drf::explorer {
class ExplorerControl;
}

namespace drf::shell {

class Documents;
class Navigation;

/// The folder dialog of the host-not-found search.
struct HostFolderQuestion
{
    QString title;
    QString prompt;
    std::filesystem::path start; ///< the folder it opens at; empty for the dialog's own choice
};

/// What the window is started with; tests replace the dialogs and the timer's delay.
struct MainWindowSetup
{
    tables::Installation& installation;
    Settings settings;
    std::filesystem::path settingsFile;
    const platform::TemporaryFolder& temporary;
    /// The system-mode password dialog; true when the password was accepted.
    std::function<bool(QWidget* parent, std::optional<int> masterPassword)> askPassword;
    /// Asks the user for the host folder in host-not-found mode; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const HostFolderQuestion& question)>
        askHostFolder;
    /// Delay of the one-shot timer that starts the automatic calculation.
    int autoCalculationDelay = 2250;
    /// Feedback to use instead of message boxes.
    Feedback* feedback = nullptr;
    /// Starts the automatic calculation dialog's wait of 4000 ms.
    WaitStarter calculationWait = timerWait;
    /// The process's own automation classes, where the host's session component is looked for
    /// before the system's; none when null.
    const platform::AutomationRegistry* automationClasses = nullptr;
};

class MainWindow : public QMainWindow, public explorer::ListWindow
{
    Q_OBJECT
public:
    explicit MainWindow(MainWindowSetup setup);
    ~MainWindow() override;

    /// `initdefaut`: completes the start in the given start mode.
    void initdefaut(StartMode mode);

    // What the list toolbars, their menus and dialogs reach of the window.
    QWidget* widget() override { return this; }
    explorer::ExplorerControl& explorer() override { return *explorer_; }
    explorer::WindowState& state() override { return state_; }
    const DeclarationSettings& declaration() const override { return settings_.declaration; }
    const tables::Installation& installation() const override { return installation_; }
    Feedback& feedback() override { return *feedback_; }
    Variables& publics() override { return publics_; }
    Workspace& workspace() override { return workspace_; }
    void run(std::string_view commands, std::string_view origin) override;
    Value call(Procedures::Kind kind, std::string_view name, std::vector<Value> arguments) override;
    std::shared_ptr<Object> commandObject() override { return windowObject_; }
    bool LVMEPLIST(std::string_view listName, std::string_view filter = {},
                   std::string_view label = {}) override;
    void openPdf(const std::filesystem::path& file) override;
    void guarded(const std::function<void()>& step) override;
    int tabstype() const override;
    void setClshelp(const std::string& page) override { clshelp_ = page; }
    /// What a stored command run by the window reaches.
    CommandContext commandContext() override;
    int popup(const std::vector<explorer::PopupItem>& items) override;
    report::ReportOutput reportOutput() const override { return report::Preview{}; }
    const std::string& clshelp() const { return clshelp_; }

    explorer::ExplorerControl& explorer() const { return *explorer_; }
    Navigation& navigation() const { return *navigation_; }
    Documents& documents() const { return *documents_; }
    const Settings& settings() const { return settings_; }
    Feedback& feedback() const { return *feedback_; }
    const MenuMarks& marks() const { return marks_; }
    QToolButton* hideDocumentsButton() const { return tipsHelpOff_; }
    QToolButton* exportButton() const { return btnexcel_; }
    QTimer& autoCalculationTimer() { return timer_; }
    /// The list toolbar classes, which the other parts of the program register.
    explorer::ToolbarRegistry& toolbars() { return toolbars_; }
    const explorer::CurrentToolbar& toolbar() const { return toolbar_; }
    /// The list toolbar of a class in place of the current one; none for an empty name.
    void replaceListToolbar(std::string_view className);

    bool systemMode() const { return system_; }
    const std::string& modemenu() const { return modemenu_; }
    StartMode demarrage() const { return demarrage_; }

    /// `menusystem`: switches system mode, asking the password to switch it on.
    void menusystem();
    /// Shows the document pane with its menu mark and the image that hides it.
    void showDocumentPane();
    /// The click of `TipsHelpOff`: hides the document pane.
    void hideDocumentPane();
    /// Computes every owner, with the window's declaration settings; a failure shows its error
    /// and no completion message.
    void calculateAll();
    /// `majmenuautoc`: the mark of the automatic calculation, then the first item of group 1.
    void majmenuautoc();
    /// `quitterprog`: ends the event loop; a window created by automation, which has none, releases
    /// itself instead.
    void quitterprog();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusBar();
    MenuActions menuActions();
    void recherchervelm41();
    void applyPosition();
    void mepcouleurs();
    void switchPane(int pane);
    void switchTabsAtFoot();
    void switchAutoCalculation();
    /// Connects the explorer's events that reach the list toolbar and the list's menus.
    void connectToolbarEvents();
    /// The click of the help image `tipshelp`: the help page `clshelp` in the document pane.
    void showHelpPage();
    /// What the calculation dialogs take: the runs, messages and the declaration settings.
    CalculationContext calculationContext();
    void confirmGroupingReplacement();
    void compress();
    void clickListBarItem(int group, int item);
    void timerFired();
    void checkRelease();
    void saveSettings();
    void showDiagnostics();

    tables::Installation& installation_;
    Settings settings_;
    std::filesystem::path settingsFile_;
    const platform::TemporaryFolder& temporary_;
    std::function<bool(QWidget*, std::optional<int>)> askPassword_;
    std::function<std::optional<std::filesystem::path>(QWidget*, const HostFolderQuestion&)> askHostFolder_;
    std::unique_ptr<MessageBoxFeedback> ownFeedback_;
    Feedback* feedback_ = nullptr;
    InstallationCalculation calculation_;
    WaitStarter calculationWait_;
    const platform::AutomationRegistry* automationClasses_;

    explorer::WindowState state_;
    Variables publics_;
    Workspace workspace_;
    Procedures procedures_;
    Procedures forms_{Procedures::Kind::Form};
    std::shared_ptr<Object> windowObject_;

    explorer::ExplorerControl* explorer_ = nullptr;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<Documents> documents_;
    MenuMarks marks_;
    QToolButton* tipsHelpOff_ = nullptr;
    QToolButton* btnexcel_ = nullptr;
    QTimer timer_;
    explorer::ToolbarRegistry toolbars_;
    explorer::CurrentToolbar toolbar_;

    StartMode demarrage_ = StartMode::HostFound;
    bool system_ = false;
    std::string modemenu_ = "V40";
    bool releaseChecked_ = false;
    std::string clshelp_;
};

} // namespace drf::shell
