/*
 * Drives the command bars of the record list with simulated clicks and checks what reaches the
 * test window: forms opened, list fills, messages, printed reports and the help page. The fixture
 * prepares one list and one tree. Each test then sets the selection, creates a bar by its class
 * name and presses buttons by number, whose meaning can differ from bar to bar. The test window
 * records the effects, so tests that go through several cases clear those records in between.
 */
#include "explorer/bars/command_bar.h"

#include "explorer/bars/filter_dialog.h"
#include "explorer/bars/help_image.h"
#include "explorer/toolbars.h"
#include "support/test_window.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace drf::explorer {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::pdfText;
using testing::TestWindow;

/// A list "Lots" of two rows opened with the record form "frmfiche", its toolbar of `className`
/// created as the list builder creates it, under a tree owner 12 > building "1005" > lot 3.
class Bars : public ::testing::Test
{
protected:
    Bars()
    {
        // The classes must be registered before bar() can create one of them by name.
        registerExplorerToolbars(registry);
        auto& control = window.explorer();
        auto& list = window.state_.list;
        list.lvtabname = "Lots";
        list.frmopenname = "frmfiche";
        list.ecfiltre = "imm=0";
        control.setLvtitletext("Lots isolés");
        control.lvaddcolumn("Lot", 120);
        // The row's data is the key of its record, so row 0 opens record 41 and row 1 opens record
        // 42.
        for (int key : {41, 42}) {
            const int row = control.lvadditem(QString("Lot %1").arg(key));
            control.setLvlistdata(row, key);
            control.setLvlistcargo(row, "frmfiche");
        }
        control.traddcolumn("Code", 98);
        control.traddcolumn("Nom", 108);
        owner = control.traddnode("012;Dupont", 0, 1);
        building = control.traddnode("1005;Les Tilleuls", 0, 2);
        lot = control.traddnode("003;Studio", 0, 3);
        control.show();
        // The window has to be on screen before a test clicks in it or asks whether a button is
        // visible.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    // Puts a new bar in place of the current one, so use the reference from the latest call. The
    // cast is unchecked: the class name must be that of a bar derived from CommandBar.
    CommandBar& bar(std::string_view className)
    {
        toolbar.replace(registry, className, window, window.explorer().containernav());
        return *static_cast<CommandBar*>(toolbar.barnav());
    }
    // The button must exist; a number without one, such as 6 on the browser's bar, has to go
    // through setValue() and click() instead.
    void click(CommandBar& commands, int number)
    {
        QTest::mouseClick(commands.button(number), Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the toolbar goes before the registry and the
    // window whose container it was placed in.
    TestWindow window;
    ToolbarRegistry registry;
    CurrentToolbar toolbar;
    int owner = 0, building = 0, lot = 0;
};

TEST_F(Bars, CreerOpensTheListsFormForANewRecordWithTheTreeKeys)
{
    struct Case
    {
        const char* what;
        std::string_view bar;
        int node;
        bool treeShown;
        std::vector<int> opened; ///< option, key, create, owner, building, lot
    };
    // The keys are read from the codes shown in the tree: "012" gives 12, and "1005" is cut to
    // "005", which gives 5. A node passes on its ancestors' keys too, so the lot yields 12, 5 and
    // 3.
    const Case cases[] = {
        {"an owner", "clsbarnavexplorer", 1, true, {0, 0, 1, 12, 0, 0}},
        {"a building: the last three characters of its code",
         "clsbarnavbrowser",
         2,
         true,
         {0, 0, 1, 12, 5, 0}},
        {"a lot", "clsbarnavexplorer", 3, true, {0, 0, 1, 12, 5, 3}},
        {"no node", "clsbarnavexplorer", 0, true, {0, 0, 1, 0, 0, 0}},
        {"the tree pane hidden", "clsbarnavexplorer", 3, false, {0, 0, 1, 0, 0, 0}},
        {"the table bar never takes keys", "clsbarnavztab", 3, true, {0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // All cases share one window, so the openings and the count of open forms start afresh
        // each time.
        window.formsOpened.clear();
        window.state_.list.formouvert = 0;
        window.explorer().setTrselected(c.node);
        window.explorer().setTrdisplay(c.treeShown);

        click(bar(c.bar), 1);

        EXPECT_THAT(window.formsOpened, ElementsAre(c.opened)) << c.what;
        EXPECT_EQ(window.state_.list.formouvert, 1) << c.what;
    }
}

TEST_F(Bars, OuvrirAndADoubleClickOpenTheSelectedRowsRecord)
{
    auto& commands = bar("clsbarnavbrowser");
    window.explorer().setTrselected(lot);
    window.explorer().setLvListIndex(1);

    click(commands, 2);
    commands.lvitemdblclick();
    window.explorer().setLvListIndex(0);
    // The first two openings go through the button and the bar's own method; this one emits the
    // list's signal, which shows that the bar is connected to it.
    emit window.explorer().LvItemDblClick(0, 3);

    // A lot is selected in the tree, yet its keys stay 0: opening an existing record passes only
    // the record's key.
    EXPECT_THAT(window.formsOpened,
                ElementsAre(ElementsAre(0, 42, 0, 0, 0, 0), ElementsAre(0, 42, 0, 0, 0, 0),
                            ElementsAre(0, 41, 0, 0, 0, 0)));
    EXPECT_EQ(window.state_.list.formouvert, 3);

    window.formsOpened.clear();
    window.explorer().setLvListIndex(-1);
    // The second pass removes the form's name, a state in which the button would otherwise give a
    // message, and checks that a missing selection is still met with silence.
    for (bool hostEdits : {false, true}) {
        if (hostEdits)
            window.state_.list.frmopenname.clear();
        click(commands, 2);
        EXPECT_TRUE(window.formsOpened.empty()) << "no row selected";
        EXPECT_TRUE(window.feedback_.messages.empty()) << "no row selected: not even a message";
    }
}

TEST_F(Bars, AListWithoutARecordFormIsEditedInTheHostProgram)
{
    // The form is named both on the list and on each row, so both are emptied.
    window.state_.list.frmopenname.clear();
    for (int row : {0, 1})
        window.explorer().setLvlistcargo(row, "");
    auto& commands = bar("clsbarnavexplorer");
    window.explorer().setLvListIndex(0);

    click(commands, 1);
    click(commands, 2);

    EXPECT_TRUE(window.formsOpened.empty());
    EXPECT_EQ(window.state_.list.formouvert, 0);
    ASSERT_EQ(window.feedback_.messages.size(), 2U);
    EXPECT_THAT(window.feedback_.messages[0], HasSubstr(window.installation().happlivelm));
}

TEST_F(Bars, AnUnknownRecordFormIsShownOnceAndNotCountedAsOpen)
{
    // The name is only found to be unknown when the form is opened, so the count must not rise on
    // the attempt alone.
    window.state_.list.frmopenname = "frminconnu";
    click(bar("clsbarnavztab"), 1);
    ASSERT_EQ(window.feedback_.messages.size(), 1U);
    EXPECT_THAT(window.feedback_.messages[0], HasSubstr("frminconnu"));
    EXPECT_EQ(window.state_.list.formouvert, 0);
}

TEST_F(Bars, TheFullListAndTheFilterMenu)
{
    window.writeMenus({[] {
        tables::Tmenu r;
        r.nomform = "Lots";
        r.type = "b01";
        r.nbar = "1";
        r.libelle = "Lots du bas";
        r.filtre = "imm<5";
        return r;
    }()});
    // The menu's answer is set before the click that asks for it.
    window.choose({1});
    auto& commands = bar("clsbarnavbrowser");

    click(commands, 4);
    click(commands, 5);

    // Button 4 refills the list without a filter, and button 5 applies the chosen menu row, whose
    // label becomes the caption.
    EXPECT_THAT(window.fills,
                ElementsAre("Lots | NO FILTER | (Aucun filtrage)", "Lots | imm<5 | Lots du bas"));
}

TEST_F(Bars, AButtonWithoutActionSaysSo)
{
    auto& browser = bar("clsbarnavbrowser");
    click(browser, 3);
    EXPECT_EQ(browser.button(6), nullptr);
    // There is no sixth button to press, so the number is set directly; the bar answers as it does
    // for button 3.
    browser.setValue(6);
    browser.click();
    EXPECT_THAT(window.feedback_.messages, ElementsAre(std::string(HMSG900), std::string(HMSG900)));
}

TEST_F(Bars, ImprimerPrintsTheListReportUnderTheHeaderVariables)
{
    window.writeLayout("RPTLOTS", "cursor: ZSQL\nheading: zlibfiltre + ' / ' + zfiltre\nfooter: zcopyright\n"
                                  "column: Nom | nom | 10\n");
    // The layout names this cursor and its column "nom", so both names must agree for the row to
    // be printed.
    auto cursor = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"nom", ColumnType::Text, 20, 0}});
    cursor->append({std::string("<b>Studio</b>")});
    window.workspace().putCursor(cursor);
    window.state_.selection.ecpropr = 12;
    auto& commands = bar("clsbarnavexplorer");

    click(commands, 3);
    EXPECT_FALSE(std::filesystem::exists(window.reportFile())) << "no layout named: nothing printed";
    EXPECT_TRUE(window.publics().get("zfiltre").isNull());

    // The trailing blank is deliberate: the layout must be found in spite of it.
    window.state_.list.reportopenname = "RPTLOTS ";
    click(commands, 3);

    const std::string printed = pdfText(window.reportFile());
    EXPECT_THAT(printed, HasSubstr("Lots isolés / imm=0"));
    EXPECT_THAT(printed, HasSubstr("<b>Studio</b>")) << "a host's name is text, not markup";
    const auto& i = window.installation();
    EXPECT_THAT(printed, HasSubstr(i.hcopyright + " - " + i.happli + " - " + i.hversion));
    EXPECT_EQ(window.publics().get("zpropr").number(), Decimal(12));
}

TEST_F(Bars, TheTableBarsFreeFilterAppliesTheTextTypedUnlessCancelled)
{
    struct Case
    {
        const char* typed;
        bool validate;
        std::vector<std::string> fills;
    };
    // The text is used exactly as typed, trailing blank included, both as filter and as caption.
    // An empty text still refills the list, whereas Escape stores the word CANCEL, so typing that
    // word has the same effect as cancelling.
    const Case cases[] = {
        {"ville = 'Lyon' ", true, {"Lots | ville = 'Lyon'  | ville = 'Lyon' "}},
        {"", true, {"Lots |  | "}},
        {"imm=0", false, {}},
        {"CANCEL", true, {}},
    };
    for (const auto& c : cases) {
        window.fills.clear();
        auto& commands = bar("clsbarnavztab");
        // The click below does not return while the modal dialog is open, so the typing is queued
        // beforehand and runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->txtfiltre(), c.typed);
            if (c.validate)
                QTest::keyClick(dialog->txtfiltre(), Qt::Key_Return);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });

        click(commands, 4);

        EXPECT_EQ(window.fills, c.fills) << c.typed;
        EXPECT_EQ(window.publics().get("monfiltre").text(), c.validate ? c.typed : "CANCEL");
    }
}

TEST_F(Bars, ABarPutsTheHelpBackToTheStartPageExceptTheBrowsersBar)
{
    window.clshelp = "lots.htm";
    // The browser's bar comes first because the explorer's bar would already have replaced the
    // page.
    bar("clsbarnavbrowser");
    EXPECT_EQ(window.clshelp, "lots.htm");
    bar("clsbarnavexplorer");
    EXPECT_EQ(window.clshelp, "sommaire.htm");
    EXPECT_EQ(window.explorer().tipshelp()->toolTip(), "Foncier");
}

TEST_F(Bars, MepbarreModeOneShowsAndEnablesTheFirstFiveButtons)
{
    auto& commands = bar("clsbarnavexplorer");
    // Everything starts disabled, and button 4 hidden as well, so whatever is usable afterwards
    // was made so by mepbarre(). Mode 2 leaves button 1 disabled, and mode 1 does not touch button
    // 6.
    for (int number = 1; number <= 6; ++number)
        commands.button(number)->setEnabled(false);
    commands.button(4)->hide();
    commands.mepbarre(2);
    EXPECT_FALSE(commands.button(1)->isEnabled());
    commands.mepbarre(1);
    for (int number = 1; number <= 5; ++number)
        EXPECT_TRUE(commands.button(number)->isEnabled() && commands.button(number)->isVisible()) << number;
    EXPECT_FALSE(commands.button(6)->isEnabled());
}

TEST(HelpPage, IsTheDocumentationPageWhenTheFolderHasIt)
{
    const auto folder = testing::newFolder("drf-doc-");
    // The temporary stream closes at the end of the statement, so the file exists before the
    // lookup.
    std::ofstream(folder / "lots.htm") << "<html></html>";
    // The part after # is not in the file's name: the page is looked up without it and returned
    // with it. A page that is absent comes back unchanged, without the folder.
    EXPECT_EQ(helpPagePath(folder, "lots.htm#creer"), folder / "lots.htm#creer");
    EXPECT_EQ(helpPagePath(folder, "absent.htm#x"), std::filesystem::path("absent.htm#x"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace drf::explorer
