#include "shell/main_window.h"

#include "base/text.h"
#include "computation/host_books.h"
#include "explorer/explorer_control.h"
#include "explorer/list_bar.h"
#include "explorer/share_counts/number_box.h"
#include "explorer/share_counts/share_count_editor.h"
#include "platform/automation.h"
#include "platform/path.h"
#include "qt_application.h"
#include "shell/about_box.h"
#include "shell/navigation.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A copy of the module folder that the build lays out, with its demonstration host.
class ModuleCopy
{
public:
    ModuleCopy()
        : root_(fs::temp_directory_path() /
                ("drf-window-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
    {
        fs::create_directories(root_);
        fs::copy(DRF_MODULE_FOLDER, root_ / "DRF", fs::copy_options::recursive);
        installation = tables::Installation::withDemonstrationHost(root_ / "DRF");
        setColourLines("[GLOBAL]\r\n.txheight = 30\r\nx = 1\r\n.brposition = 2\r\n");
    }
    ~ModuleCopy() { fs::remove_all(root_); }

    fs::path settingsFile() const { return installation.velmdrf / "drf.ini"; }

    /// Replaces the lines of the colour record "DEFAUT", which the main window runs at its start.
    void setColourLines(const std::string& memo)
    {
        auto ztab = xbase::Table::open(installation.velmdrfs / "ztab.dbf", xbase::OpenMode::Shared);
        const tables::Binding<tables::Ztab> keys(ztab, tables::layoutOf<tables::Ztab>(), {"type", "alias"});
        xbase::RecordReader reader(ztab);
        while (auto record = reader.next()) {
            const auto row = keys.read(*record);
            if (!record->deleted() && trim(row.type) == "CCL" && trim(row.alias) == "DEFAUT") {
                tables::Ztab changed;
                changed.memo = memo;
                tables::updateRow(ztab, record->recno(), changed, {"memo"});
                return;
            }
        }
    }

    /// Appends list-bar records to the copied `ztab`.
    void addListBarRecords(const std::vector<tables::Ztab>& rows)
    {
        auto ztab = xbase::Table::open(installation.velmdrfs / "ztab.dbf", xbase::OpenMode::Shared);
        tables::appendAll<tables::Ztab>(ztab, rows);
    }

    tables::Installation installation;

private:
    static int& counter()
    {
        static int next = 0;
        return next;
    }
    fs::path root_;
};

struct Started
{
    explicit Started(ModuleCopy& module, Settings settings = {}, bool passwordAccepted = false,
                     int timerDelay = 3600 * 1000, StartMode mode = StartMode::HostFound,
                     std::optional<fs::path> chosenHost = std::nullopt,
                     const platform::AutomationRegistry* automationClasses = nullptr)
        : temporary(fs::temp_directory_path())
        , window(
              {.installation = module.installation,
               .settings = std::move(settings),
               .settingsFile = module.settingsFile(),
               .temporary = temporary,
               .askPassword =
                   [this, passwordAccepted](QWidget*, std::optional<int>) {
                       ++passwordAsked;
                       return passwordAccepted;
                   },
               .askHostFolder =
                   [this, chosenHost = std::move(chosenHost)](QWidget*, const HostFolderQuestion& question) {
                       hostQuestion = question;
                       return chosenHost;
                   },
               .autoCalculationDelay = timerDelay,
               .feedback = &feedback,
               .calculationWait =
                   [](QObject* owner, std::chrono::milliseconds, std::function<void()> fire) {
                       QTimer::singleShot(0, owner, std::move(fire));
                   },
               .automationClasses = automationClasses})
    {
        window.initdefaut(mode);
    }

    explorer::ExplorerControl& explorer() { return window.explorer(); }

    std::vector<std::string> groupCaptions()
    {
        std::vector<std::string> captions;
        for (int group = 1; group <= explorer().listBar()->groups(); ++group)
            captions.push_back(explorer().lbbartext(group).toStdString());
        return captions;
    }

    QAction* menuEntry(const QString& menu, const QString& caption)
    {
        for (auto* top : window.menuBar()->findChildren<QMenu*>())
            if (top->objectName() == menu)
                for (auto* action : top->actions())
                    if (action->text() == caption)
                        return action;
        return nullptr;
    }

    RecordingFeedback feedback;
    int passwordAsked = 0;
    std::optional<HostFolderQuestion> hostQuestion;
    platform::TemporaryFolder temporary;
    MainWindow window;
};

/// Presses "Valider" in the calculation dialog that the next step opens.
void validateTheCalculationDialog()
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CalculationDialog*>(QApplication::activeModalWidget()))
            QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
}

/// The rows of the module's ledger of paid amounts.
std::vector<tables::Foncier> paidRows(const ModuleCopy& module)
{
    return tables::readFile<tables::Foncier>(drf::tableFile(module.installation.velmdrfd, "foncier"));
}

TEST(MainWindow, StartsOnTheDemonstrationHostWithTheFirstDeclarationListShown)
{
    testing::application();
    ModuleCopy module;
    Started started(module);

    EXPECT_THAT(started.feedback.messages, IsEmpty());
    EXPECT_EQ(started.window.windowTitle().toStdString(),
              module.installation.happli + " 2011 - " + module.installation.hcopyright);
    EXPECT_THAT(started.groupCaptions(), Contains("Foncier 2011"));
    EXPECT_EQ(started.window.state().tree.trtabsbarname, "Déclarations");
    EXPECT_GT(started.explorer().trchildren(0), 0) << "the owners of the demonstration host";
    EXPECT_GT(started.explorer().trselected(), 0);
    EXPECT_NE(started.window.state().selection.ecpropr, 0);
    EXPECT_FALSE(started.explorer().brdisplay()) << "the document pane starts hidden";
    EXPECT_FALSE(started.window.hideDocumentsButton()->isVisible());
    EXPECT_EQ(started.explorer().txheight(), 30) << "the colour lines of the explorer ran";
    EXPECT_EQ(started.explorer().brposition(), 2);
}

TEST(MainWindow, ClickingThroughOwnersTreeAndListSetsTheSelection)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto& explorer = started.explorer();

    const int consultation = 4;
    explorer.setLbactivelist(consultation);
    explorer.lbitemclick(consultation, 1);
    EXPECT_EQ(started.window.state().list.lvtabname, "Propriétaires") << "the owners' list, without a tree";
    EXPECT_GT(explorer.lvlistcount(), 0);

    explorer.lbitemclick(consultation, 2);
    ASSERT_EQ(started.window.state().tree.trtabname, "Propriétaires");
    ASSERT_GE(explorer.trchildren(0), 2);
    explorer.trchange(2);
    EXPECT_EQ(started.window.state().selection.ecpropr, explorer.trcelltext(2, 1).toInt());
    EXPECT_GT(explorer.lvcolumncount(), 0);
    EXPECT_THAT(started.feedback.messages, IsEmpty());
}

TEST(MainWindow, TheAnnexTablesTreeShowsItsNamesAndNoFormerListToolbarStaysWhereNoListIsShown)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto& explorer = started.explorer();
    ASSERT_FALSE(started.window.toolbar().className().empty()) << "the declarations list has its toolbar";

    const int tools = 3;
    const int annexTables = 2;
    explorer.setLbactivelist(tools);
    explorer.lbitemclick(tools, annexTables);
    ASSERT_EQ(started.window.state().tree.trtabname, "Annexes");
    const auto* shown = explorer.treeView()->model();
    std::vector<std::string> names;
    for (int row = 0; row < shown->rowCount(); ++row)
        for (int column = 0; column < shown->columnCount(); ++column)
            if (auto text = shown->index(row, column).data().toString().trimmed(); !text.isEmpty())
                names.push_back(text.toStdString());
    EXPECT_THAT(names, ElementsAre("Codes", "Taux")) << "the names are in a column the tree shows";
    EXPECT_EQ(explorer.trselected(), 1) << "the group \" Codes\", which shows no list";
    EXPECT_EQ(explorer.lvcolumncount(), 0);
    EXPECT_EQ(started.window.toolbar().barnav(), nullptr) << "no toolbar of the former list stays";

    explorer.trchange(2);
    EXPECT_EQ(started.window.state().list.lvtabname, "Codes Charges");
    EXPECT_GT(explorer.lvcolumncount(), 0);
    EXPECT_NE(started.window.toolbar().barnav(), nullptr);

    const int help = 1;
    explorer.lbitemclick(tools, help);
    EXPECT_FALSE(explorer.lvdisplay());
    EXPECT_EQ(started.window.toolbar().barnav(), nullptr) << "nor above the documents";
    EXPECT_THAT(started.feedback.messages, IsEmpty());
}

TEST(MainWindow, SystemModeAtStartNeedsThePassword)
{
    testing::application();
    for (bool accepted : {false, true}) {
        ModuleCopy module;
        tables::Ztab group{
            .bname = "Admin", .type = "LBB", .alias = "Administration", .workarea = 9, .filtredef = "SYSTEM"};
        tables::Ztab item{.bname = "Tables",
                          .type = "LBL",
                          .alias = "Tables",
                          .filtre = "x = 1",
                          .workarea = 9,
                          .filtredef = "SYSTEM",
                          .rang = 1};
        module.addListBarRecords({group, item});
        Settings settings;
        settings.modemenu = "SYSTEM";
        Started started(module, settings, accepted);

        EXPECT_EQ(started.passwordAsked, 1);
        EXPECT_EQ(started.window.systemMode(), accepted);
        EXPECT_EQ(started.window.modemenu(), accepted ? "SYSTEM" : "V40");
        if (accepted)
            EXPECT_THAT(started.groupCaptions(), Contains("Administration"));
        else
            EXPECT_THAT(started.groupCaptions(), Not(Contains("Administration")));

        started.window.menusystem();
        EXPECT_EQ(started.passwordAsked, accepted ? 1 : 2) << "switching off asks nothing";
        EXPECT_FALSE(started.window.systemMode());
    }
}

TEST(MainWindow, EverySystemListOpensWhateverOwnerTheTreeHadSelected)
{
    testing::application();
    ModuleCopy module;
    Settings settings;
    settings.modemenu = "SYSTEM";
    Started started(module, settings, true);
    auto& explorer = started.explorer();
    ASSERT_EQ(explorer.lbbartext(5).toStdString(), "Système");
    ASSERT_GT(started.window.state().selection.ecpropr, 0) << "the declarations open on an owner";

    explorer.setLbactivelist(5);
    for (int item = 1; item <= 8; ++item) {
        explorer.lbitemclick(5, item);
        EXPECT_THAT(started.feedback.messages, IsEmpty()) << "item " << item;
        EXPECT_GT(explorer.lvlistcount(), 0) << "item " << item << ": every row, not the owner's";
        started.feedback.messages.clear();
    }
}

TEST(MainWindow, TheDisplayMenuShowsAndHidesPanesWithTheirMarks)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto* list = started.menuEntry("affichage", "Liste détaillée");
    auto* documents = started.menuEntry("affichage", "Visualiseur de documents");
    auto* foot = started.menuEntry("affichage", "Onglets en pied");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(documents, nullptr);
    ASSERT_NE(foot, nullptr);

    EXPECT_TRUE(list->isChecked());
    list->trigger();
    EXPECT_FALSE(started.explorer().lvdisplay());
    EXPECT_FALSE(list->isChecked());
    list->trigger();
    EXPECT_TRUE(started.explorer().lvdisplay());
    EXPECT_TRUE(list->isChecked());

    EXPECT_FALSE(documents->isChecked());
    documents->trigger();
    EXPECT_TRUE(started.explorer().brdisplay());
    EXPECT_TRUE(documents->isChecked());
    QTest::mouseClick(started.window.hideDocumentsButton(), Qt::LeftButton);
    EXPECT_FALSE(started.explorer().brdisplay());
    EXPECT_FALSE(documents->isChecked());

    EXPECT_TRUE(foot->isChecked());
    foot->trigger();
    EXPECT_EQ(started.window.navigation().tabstype, 1);
    EXPECT_FALSE(foot->isChecked());
}

TEST(MainWindow, AFailedComputationShowsItsErrorAndNoCompletionMessage)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    fs::remove(module.installation.velmdata / "propr.dbf");

    validateTheCalculationDialog();
    started.menuEntry("traitement", "Calcul Déclaration tout propriétaire")->trigger();

    ASSERT_EQ(started.feedback.messages.size(), 1u);
    EXPECT_THAT(started.feedback.messages[0], HasSubstr("propr"));
    EXPECT_THAT(started.feedback.messages[0], Not(HasSubstr("terminé")));
}

TEST(MainWindow, AComputationOfAllOwnersEndsWithItsCompletionMessage)
{
    testing::application();
    ModuleCopy module;
    Started started(module);

    validateTheCalculationDialog();
    started.menuEntry("traitement", "Calcul Déclaration tout propriétaire")->trigger();

    EXPECT_THAT(started.feedback.messages, ElementsAre(std::string(calculationDone)));
    EXPECT_FALSE(paidRows(module).empty());
}

TEST(MainWindow, AGarbledWindowPositionGivesTheDefaultAndTheSavedPositionIsTheWindows)
{
    testing::application();
    ModuleCopy module;
    {
        std::ofstream ini(module.settingsFile(), std::ios::app);
        ini << "[WINDOW]\nPosition=abc,,\n";
    }
    {
        Started started(module, loadSettings(module.settingsFile()));
        EXPECT_GE(started.window.width(), 685);
        EXPECT_GE(started.window.height(), 480);
        started.window.setGeometry(10, 20, 900, 600);
    }
    const auto saved = loadSettings(module.settingsFile()).position;
    EXPECT_EQ(saved.width, 900);
    EXPECT_EQ(saved.left, 10);
}

TEST(MainWindow, TheTimerComputesEveryOwnerOnceWhenTheAutomaticCalculationIsOn)
{
    testing::application();
    for (bool on : {false, true}) {
        ModuleCopy module;
        tables::setAutoCalculation(module.installation, on);
        Started started(module, {}, false, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !started.window.autoCalculationTimer().isActive(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
        EXPECT_EQ(started.window.marks().autoCalculation->isChecked(), on);
        EXPECT_EQ(paidRows(module).empty(), !on) << "every owner is computed only when the switch is on";
        EXPECT_THAT(started.feedback.messages, IsEmpty()) << "the automatic dialog closes without a word";
    }
}

TEST(MainWindow, ResizingAColumnStoresTheWidthsOfEveryListOfTheSameModel)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto& explorer = started.explorer();
    const auto listName = started.window.state().list.lvtabname;
    ASSERT_GE(explorer.lvcolumncount(), 2);

    explorer.setLvcolumnwidth(1, 61);
    emit explorer.LvColumnResize(1, 61);

    std::string expected;
    for (int column = 1; column <= explorer.lvcolumncount(); ++column)
        expected += (column > 1 ? "," : "") + std::to_string(explorer.lvcolumnwidth(column));
    const auto ztab = tables::readFile<tables::Ztab>(module.installation.velmdrfs / "ztab.dbf");
    std::string model;
    for (const auto& row : ztab)
        if (trim(row.type) == "LVL" && trim(row.bname) == listName)
            model = std::string(trim(row.modele));
    int sameModel = 0;
    for (const auto& row : ztab) {
        if (trim(row.type) != "LVL")
            continue;
        if (trim(row.modele) == model) {
            ++sameModel;
            EXPECT_EQ(trim(row.columnw), expected) << row.bname;
        } else {
            EXPECT_NE(trim(row.columnw), expected) << row.bname;
        }
    }
    EXPECT_GE(sameModel, 1);
    EXPECT_THAT(started.feedback.messages, IsEmpty());
}

TEST(MainWindow, ItsFirstActivationEndsTheRunOfAHostReleaseThatTheBuildRefuses)
{
    testing::application();
    for (auto [release, refused] :
         {std::pair{tables::HostRelease::V35, true}, {tables::HostRelease::V50, false}}) {
        ModuleCopy module;
        module.installation.versionvelm = release;
        module.installation.hvvelm = "V40;V50";
        Started started(module);
        started.window.show();
        QApplication::setActiveWindow(&started.window);
        const bool told =
            QTest::qWaitFor([&] { return !started.feedback.messages.empty(); }, refused ? 5000 : 50);
        EXPECT_EQ(told, refused);
        if (refused) {
            ASSERT_EQ(started.feedback.messages.size(), 1u);
            EXPECT_THAT(started.feedback.messages[0], HasSubstr("3.5"));
        } else {
            EXPECT_THAT(started.feedback.messages, IsEmpty());
        }
        started.window.hide();
    }
}

TEST(MainWindow, TheHelpItemShowsTheDocumentsTreeAndADocumentHeldInItsRecord)
{
    testing::application();
    ModuleCopy module;
    module.addListBarRecords({
        {.title = "Note", .type = "RTF", .alias = "htm", .rang = 990000, .memo = "<p>Note</p>"},
        {.title = "Absent", .type = "RTF", .table = "absent.htm", .rang = 990100},
    });
    Started started(module);
    auto& explorer = started.explorer();

    started.menuEntry("newitem", "Aide")->trigger();
    EXPECT_EQ(started.window.state().tree.trtabname, "RTF");
    EXPECT_TRUE(explorer.brdisplay());
    EXPECT_FALSE(explorer.lvdisplay());
    EXPECT_TRUE(started.window.marks().panes[3]->isChecked());
    EXPECT_TRUE(started.window.hideDocumentsButton()->isEnabled());

    int note = 0, absent = 0;
    for (int node = 1; explorer.trnodelevel(node) > 0; ++node) {
        if (explorer.trcelltext(node, 1) == "Note")
            note = node;
        if (explorer.trcelltext(node, 1) == "Absent")
            absent = node;
    }
    EXPECT_EQ(explorer.trnodelevel(absent), 2) << "a position whose last two digits are zeros";
    ASSERT_GT(note, 0);
    ASSERT_GT(absent, 0);

    explorer.trchange(note);
    const auto written = started.temporary.path() / "tmp.htm";
    std::ifstream file(written);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "<p>Note</p>");
    EXPECT_THAT(started.feedback.messages, IsEmpty());

    explorer.trchange(absent);
    ASSERT_EQ(started.feedback.messages.size(), 1u);
    EXPECT_EQ(started.feedback.messages[0],
              "(MSG801) - Fichier non trouvé : " + (module.installation.velmdoc / "absent.htm").string());
}

TEST(MainWindow, EachListFillReplacesTheToolbarOfItsClassAndReleasesTheOldOneLater)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    int created = 0;
    started.window.toolbars().add("clsbarnavbrowser", [&created](explorer::ListWindow&, QWidget* parent) {
        ++created;
        return new QWidget(parent);
    });
    auto& explorer = started.explorer();

    explorer.lbitemclick(4, 1);
    ASSERT_EQ(created, 1);
    QPointer<QWidget> first = started.window.toolbar().barnav();
    ASSERT_NE(first, nullptr);
    explorer.lbitemclick(4, 1);
    EXPECT_EQ(created, 2);
    EXPECT_NE(started.window.toolbar().barnav(), first.data());
    EXPECT_NE(first, nullptr) << "still alive while the fill that replaced it runs";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
}

TEST(MainWindow, TheShareCountEditorShowsTheLotOfTheRowThatTheListOpensOn)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto& explorer = started.explorer();

    explorer.setLbactivelist(4);
    explorer.lbitemclick(4, 10);
    int building = 1;
    while (explorer.trnodelevel(building) != 2 || explorer.trcelltext(building, 1).toInt() == 0)
        ASSERT_GT(explorer.trnodelevel(++building), 0) << "the demonstration host has a building";
    explorer.trchange(building);
    ASSERT_EQ(started.window.state().list.lvtabname, "Tantiemes");
    ASSERT_GT(explorer.lvlistcount(), 0) << "the lots of the demonstration host's first building";
    auto* editor = dynamic_cast<explorer::ShareCountEditor*>(started.window.toolbar().barnav());
    ASSERT_NE(editor, nullptr);
    const int row = explorer.lvListIndex();
    ASSERT_GE(row, 0) << "the list opens on a row";
    EXPECT_EQ(editor->nameBox()->text(), explorer.lvcelltext(row, 2).trimmed())
        << "the boxes show that row's lot before any click";
    EXPECT_FALSE(editor->baseBox(1)->text().isEmpty()) << "with its building's base";
    EXPECT_THAT(started.feedback.messages, IsEmpty());
}

TEST(MainWindow, F5RereadsTheListOnlyWhileTheListHasTheFocus)
{
    testing::application();
    ModuleCopy module;
    Started started(module);
    auto& explorer = started.explorer();
    QSignalSpy firstDrawn(&explorer, &explorer::ExplorerControl::FirstDraw);
    started.window.show();
    QApplication::setActiveWindow(&started.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&started.window));
    // The first drawing opens the first item once more: let it pass before choosing another one.
    ASSERT_TRUE(firstDrawn.count() > 0 || firstDrawn.wait(5000));
    explorer.lbitemclick(4, 1);
    const int rows = explorer.lvlistcount();
    ASSERT_GT(rows, 0);

    auto pressF5 = [](QWidget* pane, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_F5, modifiers);
        QTest::qWait(10);
    };
    explorer.lvclearlist();
    pressF5(explorer.treeView());
    EXPECT_EQ(explorer.lvlistcount(), 0);
    pressF5(explorer.listView(), Qt::ShiftModifier);
    EXPECT_EQ(explorer.lvlistcount(), 0);
    pressF5(explorer.listView());
    EXPECT_EQ(explorer.lvlistcount(), rows);
    started.window.hide();
}

TEST(MainWindow, ADoubleClickOnTheStatusBarShowsTheFoldersInSystemModeOnly)
{
    testing::application();
    for (bool system : {false, true}) {
        ModuleCopy module;
        Settings settings;
        settings.modemenu = system ? "SYSTEM" : "V40";
        Started started(module, settings, true);
        QTest::mouseDClick(started.window.statusBar(), Qt::LeftButton);
        if (system) {
            ASSERT_EQ(started.feedback.messages.size(), 1u);
            EXPECT_THAT(started.feedback.messages[0],
                        HasSubstr(" velmdrf :" + module.installation.velmdrf.string()));
            EXPECT_THAT(started.feedback.messages[0], HasSubstr("TRIndex: "));
        } else {
            EXPECT_THAT(started.feedback.messages, IsEmpty());
        }
    }
}

TEST(MainWindow, WithoutAHostItAsksForItsFolderAndElseOpensOnTheDemonstrationData)
{
    testing::application();
    {
        // A stored folder without the executable is where the dialog opens.
        ModuleCopy module;
        const auto former = module.installation.velmdrf.parent_path() / "Ancien hôte";
        fs::create_directories(former);
        Settings settings;
        settings.vPathInit = vPathInitValue(former);
        Started started(module, settings, false, 3600 * 1000, StartMode::HostNotFound);
        ASSERT_TRUE(started.hostQuestion);
        EXPECT_EQ(started.hostQuestion->title.toStdString(), hostFolderTitle(module.installation));
        EXPECT_THAT(started.hostQuestion->title.toStdString(), HasSubstr(" - "));
        EXPECT_EQ(started.hostQuestion->prompt.toStdString(), hostFolderPrompt(module.installation));
        EXPECT_THAT(started.hostQuestion->prompt.toStdString(),
                    HasSubstr("Indiquer le dossier où est installé "));
        EXPECT_EQ(started.hostQuestion->start, former);
        ASSERT_EQ(started.feedback.messages.size(), 1u);
        EXPECT_EQ(started.feedback.messages[0], hostNotFoundMessage());
        EXPECT_EQ(module.installation.velmdata, module.installation.velmdrf / "Demo" / "Data");
        EXPECT_EQ(started.window.demarrage(), StartMode::HostNotFound);
        EXPECT_GT(started.explorer().trchildren(0), 0) << "the owners of the demonstration data";
    }
    {
        ModuleCopy module;
        const auto host = module.installation.velmdrf.parent_path() / "Hote41";
        fs::create_directories(host);
        fs::copy(module.installation.velmdrf / "Demo" / "Data", host / "Data", fs::copy_options::recursive);
        fs::create_directories(host / "System");
        std::ofstream(host / "velm41.exe").put('x');
        {
            Started started(module, {}, false, 3600 * 1000, StartMode::HostNotFound, host);
            EXPECT_THAT(started.feedback.messages, IsEmpty());
            EXPECT_EQ(module.installation.vpathinit, host);
        }
        EXPECT_EQ(loadSettings(module.settingsFile()).vPathInit, vPathInitValue(host))
            << "the choice is kept";
    }
}

TEST(MainWindow, ItOpensOnTheDataOfTheHostsActiveSession)
{
    testing::application();
    ModuleCopy module;
    const auto session = module.installation.vpathinit / "Agence Nord";
    fs::copy(module.installation.velmdata, session, fs::copy_options::recursive);
    std::string told;
    platform::AutomationRegistry classes;
    classes.add("talkov01.objsession", [&told] {
        auto component = std::make_unique<platform::AutomationDispatch>("talkov01.objsession");
        component->addMethod("initvp", [](auto) { return platform::AutomationValue(true); });
        component->addMethod("sessionactive", [](auto) { return platform::AutomationValue("Agence Nord"); });
        component->addProperty(
            "velmdata", [&told] { return platform::AutomationValue(told); },
            [&told](const platform::AutomationValue& value) { told = std::get<std::string>(value.data); });
        return component;
    });

    Started started(module, {}, false, 3600 * 1000, StartMode::HostFound, std::nullopt, &classes);

    EXPECT_EQ(module.installation.velmdata, session);
    EXPECT_EQ(told, platform::toUtf8(session));
    EXPECT_GT(started.explorer().trchildren(0), 0) << "the owners of the session's data";
}

TEST(MainWindow, TheAboutBoxShowsTheModuleTheHostAndTheForms)
{
    testing::application();
    tables::Installation installation;
    installation.happlivelm = "Velmora";
    installation.hversion = "5.0";
    AboutBox box(installation);
    EXPECT_EQ(box.windowTitle(), "A Propos de DRF2011");
    QStringList lines;
    for (auto* label : box.findChildren<QLabel*>())
        lines << label->text();
    EXPECT_THAT(lines, Contains(QString("Module de déclaration des revenus fonciers 2011")));
    EXPECT_THAT(lines, Contains(QString("Velmora 5.0")));
    EXPECT_THAT(lines, Contains(QString("Imprimés : 2072 & 2044")));
}

} // namespace
} // namespace drf::shell
