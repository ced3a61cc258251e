#include "shell/main_window.h"

#include "base/error.h"
#include "base/text.h"
#include "computation/paid_ledger.h"
#include "explorer/bars/help_image.h"
#include "explorer/bars/placement.h"
#include "explorer/explorer_control.h"
#include "explorer/menus/address_menu.h"
#include "explorer/picture_list.h"
#include "explorer/share_counts/share_count_editor.h"
#include "output/ui/toolbars.h"
#include "platform/path.h"
#include "shell/about_box.h"
#include "shell/captions.h"
#include "shell/documents.h"
#include "shell/explorer_object.h"
#include "shell/host_session.h"
#include "shell/list_export.h"
#include "shell/maintenance.h"
#include "shell/navigation.h"
#include "shell/owner_table_upgrade.h"
#include "shell/procedures.h"
#include "shell/record_forms.h"
#include "shell/release35_host.h"
#include "shell/settings_dialog.h"
#include "shell/system_lock.h"
#include "tables/code_lists.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace drf::shell {

namespace {

constexpr int smallestWidth = 685;
constexpr int smallestHeight = 480;

/// The folder dialog of the host-not-found search: its prompt above a folder picker that opens
/// at the question's folder.
std::optional<std::filesystem::path> chooseHostFolder(QWidget* parent, const HostFolderQuestion& question)
{
    QDialog dialog(parent);
    dialog.setObjectName("hostFolderDialog");
    dialog.setWindowTitle(question.title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(question.prompt, &dialog);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto* picker = new QFileDialog(&dialog, {}, QString::fromStdU16String(question.start.u16string()));
    picker->setWindowFlags(Qt::Widget);
    picker->setOption(QFileDialog::DontUseNativeDialog);
    picker->setOption(QFileDialog::ShowDirsOnly);
    picker->setFileMode(QFileDialog::Directory);
    layout->addWidget(picker);
    QObject::connect(picker, &QFileDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(picker, &QFileDialog::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || picker->selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = picker->selectedFiles().constFirst();
    if (folder.trimmed().isEmpty())
        return std::nullopt;
    return std::filesystem::path(folder.toStdU16String());
}

/// The main window as stored commands reach it: `ofrmref`, `thisform`.
class MainWindowObject : public Object
{
public:
    explicit MainWindowObject(MainWindow& window)
        : window_(window)
    {}

    std::string objectName() const override { return "la fenêtre principale"; }

    Value property(std::string_view name) const override
    {
        const auto& selection = window_.state().selection;
        const auto& list = window_.state().list;
        const auto& declaration = window_.settings().declaration;
        if (name == "ecpropr")
            return selection.ecpropr;
        if (name == "ecimm")
            return selection.ecimm;
        if (name == "eclot")
            return selection.eclot;
        if (name == "eccode")
            return selection.eccode;
        if (name == "lvtabname")
            return list.lvtabname;
        if (name == "ecfiltre")
            return list.ecfiltre;
        if (name == "trtabname")
            return window_.state().tree.trtabname;
        if (name == "fiscannee")
            return std::to_string(declaration.fiscannee);
        if (name == "fiscdeb")
            return declaration.fiscdeb.french();
        if (name == "fiscfin")
            return declaration.fiscfin.french();
        if (name == "fiscmeuble")
            return declaration.fiscmeuble;
        if (name == "modemenu")
            return window_.modemenu();
        if (name == "tabstype")
            return window_.navigation().tabstype;
        if (name == "oleexplorer1")
            return Value(std::static_pointer_cast<Object>(window_.navigation().explorerObject()));
        return Object::property(name);
    }

    /// A list shown outside the trees names a tree of its own, so that the fill adds no tree clause.
    void setProperty(std::string_view name, const Value& value) override
    {
        if (name == "trtabname")
            window_.state().tree.trtabname = value.text();
        else
            Object::setProperty(name, value);
    }

private:
    MainWindow& window_;
};

} // namespace

MainWindow::MainWindow(MainWindowSetup setup)
    : installation_(setup.installation)
    , settings_(std::move(setup.settings))
    , settingsFile_(std::move(setup.settingsFile))
    , temporary_(setup.temporary)
    , askPassword_(std::move(setup.askPassword))
    , askHostFolder_(std::move(setup.askHostFolder))
    , calculation_(installation_, release35Conversion(installation_, *this),
                   release35Conversions(installation_, *this))
    , calculationWait_(std::move(setup.calculationWait))
    , automationClasses_(setup.automationClasses)
{
    if (setup.feedback != nullptr)
        feedback_ = setup.feedback;
    else {
        ownFeedback_ = std::make_unique<MessageBoxFeedback>(installation_, this);
        feedback_ = ownFeedback_.get();
    }
    if (!askPassword_)
        askPassword_ = [this](QWidget* parent, std::optional<int> masterPassword) {
            return askSystemPassword(parent, masterPassword, installation_);
        };
    if (!askHostFolder_)
        askHostFolder_ = chooseHostFolder;

    setMinimumSize(smallestWidth, smallestHeight);
    explorer_ = new explorer::ExplorerControl(this);
    explorer_->pictures().load(
        platform::findNoCase(installation_.velmdrf, "Graphics").value_or(installation_.velmdrf / "Graphics"));
    setCentralWidget(explorer_);
    buildStatusBar();

    windowObject_ = std::make_shared<MainWindowObject>(*this);
    navigation_ = std::make_unique<Navigation>(
        *explorer_, state_, installation_,
        CommandEnvironment{publics_, workspace_, procedures_, forms_, windowObject_}, *feedback_,
        NavigationHooks{
            .paneShown = [this](int pane, bool shown) { marks_.setPaneShown(pane, shown); },
            .showDocument = [this](int key) { documents_->BRMEPHTML(key); },
            .replaceToolbar = [this](const std::string& className) { replaceListToolbar(className); },
            .showShareTotals =
                [this](const std::array<Decimal, 5>& totals) {
                    if (auto* editor = dynamic_cast<explorer::ShareCountEditor*>(toolbar_.barnav()))
                        editor->setTotals(totals);
                }});
    documents_ = std::make_unique<Documents>(*explorer_, installation_, settingsFile_, temporary_, *feedback_,
                                             [this] { showDocumentPane(); });
    registerProcedures(procedures_, *this);
    registerRecordForms(forms_, *this);
    registerSettingsForm(forms_, settingsFile_, *feedback_, this);
    explorer::registerExplorerToolbars(toolbars_);
    registerOutputToolbars(toolbars_);
    connectToolbarEvents();

    timer_.setSingleShot(true);
    timer_.setInterval(setup.autoCalculationDelay);
    connect(&timer_, &QTimer::timeout, this, [this] { guarded([this] { timerFired(); }); });
    timer_.start();
}

MainWindow::~MainWindow()
{
    saveSettings();
}

void MainWindow::replaceListToolbar(std::string_view className)
{
    explorer_->setLvmargintop(0);
    explorer_->setLvmarginbottom(0);
    explorer_->containernav()->resize(0, 0);
    toolbar_.replace(toolbars_, className, *this, explorer_->containernav());
}

void MainWindow::buildStatusBar()
{
    btnexcel_ = new QToolButton(this);
    btnexcel_->setObjectName("btnexcel");
    btnexcel_->setText(" Excel");
    btnexcel_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnexcel_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnexcel_->setAutoRaise(true);
    connect(btnexcel_, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (!explorer_->lvdisplay() || explorer_->lvlistcount() == 0)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                exportlist(*explorer_, installation_.velmtmp, *feedback_);
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
        });
    });

    tipsHelpOff_ = new QToolButton(this);
    tipsHelpOff_->setObjectName("TipsHelpOff");
    tipsHelpOff_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tipsHelpOff_->setToolTip("Ne pas afficher l'aide");
    tipsHelpOff_->setAutoRaise(true);
    connect(tipsHelpOff_, &QToolButton::clicked, this, &MainWindow::hideDocumentPane);

    statusBar()->addPermanentWidget(btnexcel_);
    statusBar()->addPermanentWidget(tipsHelpOff_);
    statusBar()->installEventFilter(this);
}

MenuActions MainWindow::menuActions()
{
    return {
        .clickListBarItem = [this](int group, int item) { clickListBarItem(group, item); },
        .quit = [this] { quitterprog(); },
        .calculateAll = [this] { guarded([this] { calculateAll(); }); },
        .switchAutoCalculation = [this] { guarded([this] { switchAutoCalculation(); }); },
        .switchPane = [this](int pane) { switchPane(pane); },
        .switchTabsAtFoot = [this] { switchTabsAtFoot(); },
        .replaceGroupings = [this] { guarded([this] { confirmGroupingReplacement(); }); },
        .compressTables = [this] { guarded([this] { compress(); }); },
        .about =
            [this] {
                AboutBox box(installation_, this);
                box.exec();
            },
    };
}

void MainWindow::connectToolbarEvents()
{
    using explorer::ExplorerControl;
    connect(explorer_, &ExplorerControl::TrReSized, this, [this] {
        if (QWidget* bar = toolbar_.barnav(); bar != nullptr && bar->isVisible())
            explorer::txresized(*this, *bar);
    });
    connect(explorer_, &ExplorerControl::LvHeaderClick, this,
            [this](int column) { explorer::LvHeaderClick(*this, column); });
    connect(explorer_->tipshelp(), &QToolButton::clicked, this, &MainWindow::showHelpPage);
}

void MainWindow::showHelpPage()
{
    showDocumentPane();
    explorer_->brnavigateto(
        QString::fromStdU16String(explorer::helpPagePath(installation_.velmdoc, clshelp_).u16string()));
}

int MainWindow::popup(const std::vector<explorer::PopupItem>& items)
{
    return explorer::showPopupAtCursor(this, items);
}

void MainWindow::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& error) {
        QApplication::restoreOverrideCursor();
        feedback_->monmessage(error.what());
    }
}

CommandContext MainWindow::commandContext()
{
    return {.self = windowObject_,
            .mainWindow = windowObject_,
            .publics = &publics_,
            .workspace = &workspace_,
            .procedures = &procedures_,
            .forms = &forms_};
}

void MainWindow::run(std::string_view commands, std::string_view origin)
{
    Interpreter(commandContext()).run(commands, origin);
}

Value MainWindow::call(Procedures::Kind kind, std::string_view name, std::vector<Value> arguments)
{
    Interpreter interpreter(commandContext());
    return (kind == Procedures::Kind::Form ? forms_ : procedures_).call(interpreter, name, arguments);
}

bool MainWindow::LVMEPLIST(std::string_view listName, std::string_view filter, std::string_view label)
{
    return navigation_->LVMEPLIST(listName, filter, label);
}

void MainWindow::openPdf(const std::filesystem::path& file)
{
    Open_PDF_File(file, installation_.velmdrf / settingsFileName, *feedback_);
}

int MainWindow::tabstype() const
{
    return navigation_->tabstype;
}

void MainWindow::initdefaut(StartMode mode)
{
    if (mode == StartMode::HostNotFound) {
        demarrage_ = mode;
        recherchervelm41();
    } else if (mode == StartMode::Automation) {
        demarrage_ = mode;
    }
    installation_.velmdata = Drfkov(
        installation_, automationClasses_ != nullptr ? *automationClasses_ : platform::AutomationRegistry());
    guarded([this] { installation_.monetairetxt = tables::parammonetaire(installation_); });
    toolbar_.replace(toolbars_, "clsbarnavexplorer", *this, explorer_->containernav());
    toolbar_.barnav()->hide();
    explorer_->setLvmargintop(0);
    const auto captions = shownCaptions(installation_);
    setWindowTitle(
        QString::fromStdString(captions.happli + " " + installation_.hdrf + " - " + captions.hcopyright));
    marks_ = buildMainMenu(*menuBar(), menuActions());
    applyPosition();
    guarded([this] { mepcouleurs(); });

    modemenu_ = settings_.modemenu;
    system_ = false;
    if (modemenu_ == "SYSTEM") {
        system_ = askPassword_(this, settings_.masterPassword);
        if (!system_)
            modemenu_ = "V40";
    }
    guarded([this] { navigation_->LBMEPLIST(system_); });

    marks_.setPaneShown(1, explorer_->lbdisplay());
    marks_.setPaneShown(2, explorer_->trdisplay());
    marks_.setPaneShown(3, explorer_->lvdisplay());
    marks_.setPaneShown(4, explorer_->brdisplay());
    marks_.tabsAtFoot->setChecked(navigation_->tabstype == 2);
    guarded([this] { MAJDRF2010(installation_); });
    guarded([this] { majmenuautoc(); });
    hideDocumentPane();
}

void MainWindow::recherchervelm41()
{
    const auto stored = storedHostFolder(settings_.vPathInit);
    if (stored && holdsVelm41(*stored)) {
        useHost41(installation_, *stored);
        return;
    }
    const HostFolderQuestion question{.title = QString::fromStdString(hostFolderTitle(installation_)),
                                      .prompt = QString::fromStdString(hostFolderPrompt(installation_)),
                                      .start = stored.value_or(std::filesystem::path())};
    if (const auto chosen = askHostFolder_(this, question); chosen && holdsVelm41(*chosen)) {
        useHost41(installation_, *chosen);
        storeHostFolder(settingsFile_, vPathInitValue(*chosen));
        return;
    }
    feedback_->monmessage(hostNotFoundMessage());
    useDemonstrationData(installation_);
}

void MainWindow::applyPosition()
{
    const auto& position = settings_.position;
    const QRect wanted(position.left, position.top, std::max(position.width, smallestWidth),
                       std::max(position.height, smallestHeight));
    const auto* screen = QApplication::primaryScreen();
    if (screen != nullptr && !screen->availableGeometry().intersects(wanted)) {
        resize(wanted.size());
        return;
    }
    setGeometry(wanted);
}

void MainWindow::mepcouleurs()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    for (const auto& record : ztabRecords(installation_, "CCL"))
        if (trim(record.alias) == "DEFAUT") {
            for (const auto& command : colourCommands(record.memo))
                navigation_->runCommand(command, "ztab « DEFAUT »");
            return;
        }
}

void MainWindow::clickListBarItem(int group, int item)
{
    explorer_->setLbactivelist(group);
    explorer_->lbitemclick(group, item);
}

void MainWindow::majmenuautoc()
{
    marks_.autoCalculation->setChecked(tables::autoCalculation(installation_));
    clickListBarItem(1, 1);
}

void MainWindow::menusystem()
{
    system_ = !system_;
    if (system_)
        system_ = askPassword_(this, settings_.masterPassword);
    modemenu_ = system_ ? "SYSTEM" : "V40";
    navigation_->LBMEPLIST(system_);
}

void MainWindow::showDocumentPane()
{
    explorer_->setBrdisplay(true);
    explorer_->setBrvisible(true);
    marks_.setPaneShown(4, true);
    tipsHelpOff_->setVisible(true);
    tipsHelpOff_->setEnabled(true);
}

void MainWindow::hideDocumentPane()
{
    explorer_->brCancelNavigate();
    explorer_->setBrdisplay(false);
    explorer_->setBrvisible(false);
    tipsHelpOff_->setVisible(false);
    tipsHelpOff_->setEnabled(false);
    marks_.setPaneShown(4, false);
}

void MainWindow::switchPane(int pane)
{
    switch (pane) {
    case 1:
        explorer_->setLbdisplay(!explorer_->lbdisplay());
        explorer_->setLbvisible(explorer_->lbdisplay());
        marks_.setPaneShown(1, explorer_->lbdisplay());
        break;
    case 2:
        explorer_->setTrdisplay(!explorer_->trdisplay());
        explorer_->setTrvisible(explorer_->trdisplay());
        marks_.setPaneShown(2, explorer_->trdisplay());
        break;
    case 3:
        explorer_->setLvdisplay(!explorer_->lvdisplay());
        explorer_->setLvvisible(explorer_->lvdisplay());
        marks_.setPaneShown(3, explorer_->lvdisplay());
        break;
    case 4:
        if (explorer_->brdisplay())
            hideDocumentPane();
        else
            showDocumentPane();
        break;
    default:
        break;
    }
}

void MainWindow::switchTabsAtFoot()
{
    navigation_->tabstype = navigation_->tabstype == 1 ? 2 : 1;
    marks_.tabsAtFoot->setChecked(navigation_->tabstype == 2);
}

CalculationContext MainWindow::calculationContext()
{
    const auto& declaration = settings_.declaration;
    return {.services = calculation_,
            .messages = *feedback_,
            .installation = installation_,
            .settings = {.annee = declaration.fiscannee,
                         .honor = declaration.fischonor,
                         .honorttc = declaration.fischonorttc,
                         .conversion = {declaration.cdeb, declaration.cfin},
                         .fiscal = {declaration.fiscdeb, declaration.fiscfin},
                         .vmeuble = declaration.fiscmeuble}};
}

void MainWindow::calculateAll()
{
    frmcalcul(this, calculationContext());
    clickListBarItem(1, 1);
}

void MainWindow::switchAutoCalculation()
{
    drf::switchAutoCalculation(
        this, calculationContext(), [this] { majmenuautoc(); }, calculationWait_);
}

void MainWindow::confirmGroupingReplacement()
{
    const auto captions = shownCaptions(installation_);
    const QString title = QString::fromStdString(captions.happli + " - " + captions.hcopyright);
    switch (installation_.versionvelm) {
    case tables::HostRelease::V35:
        QMessageBox::information(this, title, "Non disponible dans la version 3.5");
        return;
    case tables::HostRelease::V40:
    case tables::HostRelease::V50:
        if (QMessageBox::question(this, title,
                                  "Confirmez-vous le remplacement de la table des regroupements ?") !=
            QMessageBox::Yes)
            return;
        replaceGroupings(installation_);
        QMessageBox::information(this, title, "Terminé.");
        return;
    }
}

void MainWindow::compress()
{
    compressTables(installation_);
    feedback_->monmessage("Terminé.");
}

void MainWindow::timerFired()
{
    startupCalculation(
        this, calculationContext(), [this] { majmenuautoc(); }, calculationWait_);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkRelease();
}

void MainWindow::checkRelease()
{
    if (releaseChecked_)
        return;
    releaseChecked_ = true;
    if (const auto message = refusedReleaseMessage(installation_)) {
        if (!message->empty())
            feedback_->monmessage(*message);
        quitterprog();
    }
}

void MainWindow::quitterprog()
{
    if (demarrage_ == StartMode::Automation)
        deleteLater();
    else
        QApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusBar() && event->type() == QEvent::MouseButtonDblClick && modemenu_ == "SYSTEM")
        showDiagnostics();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showDiagnostics()
{
    auto folder = [](const std::filesystem::path& path) { return path.string(); };
    const std::string node = std::to_string(explorer_->trselected());
    feedback_->monmessage("TRIndex: " + std::string(node.size() < 3 ? 3 - node.size() : 0, ' ') + node +
                          "\n Code  : " + state_.selection.eccode + "\n Filtre: " + state_.list.ecfiltre +
                          "\n vpathinit :" + folder(installation_.vpathinit) + "\n VELMDATA :" +
                          folder(installation_.velmdata) + "\n velmdrf :" + folder(installation_.velmdrf));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    quitterprog();
}

void MainWindow::saveSettings()
{
    Settings saved = settings_;
    const QRect place = geometry();
    saved.position = {place.top(), place.left(), place.height(), place.width()};
    shell::saveSettings(settingsFile_, saved);
}

} // namespace drf::shell
