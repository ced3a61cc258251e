// The list toolbars of the declaration and ledger lists, each created by class name over a window
// that records what it is asked, with the computation, prints, dialogs and menus recorded too.

#include "output/ui/toolbars.h"

#include "computation/ui/calculation_dialog.h"
#include "output/ui/toolbars/declaration_toolbars.h"
#include "output/ui/toolbars/list_toolbar.h"
#include "output/ui/toolbars/toolbar_services.h"
#include "support/test_window.h"

#include <QLayout>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace drf::toolbars {
namespace {

using explorer::testing::TestWindow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Every call that a toolbar makes beyond its window, as one line of text.
class RecordingServices final : public ToolbarServices
{
public:
    bool autoCalculation(explorer::ListWindow&) override { return automatic; }
    // The call is recorded before the failure is thrown, so a test can see that the computation
    // was attempted.
    void calculdrf(explorer::ListWindow&, int propr) override
    {
        calls.push_back("calculdrf " + std::to_string(propr));
        if (failingCalculation)
            throw Error("Le fichier propr.dbf est introuvable.");
    }
    // The line holds the owner, the furnished-letting number and the mode as a number: `imprimpdf
    // 2 3 0` is owner 2, number 3, mode 0.
    void imprimpdf(explorer::ListWindow&, int propr, int meuble, PdfMode mode) override
    {
        calls.push_back("imprimpdf " + std::to_string(propr) + " " + std::to_string(meuble) + " " +
                        std::to_string(static_cast<int>(mode)));
    }
    void imprimpdfassoc(explorer::ListWindow&, int propr, int associate, int meuble) override
    {
        calls.push_back("imprimpdfassoc " + std::to_string(propr) + " " + std::to_string(associate) + " " +
                        std::to_string(meuble));
    }
    void PDF2072SAN1(explorer::ListWindow&, int propr, int building, int lot) override
    {
        calls.push_back("PDF2072SAN1 " + std::to_string(propr) + " " + std::to_string(building) + " " +
                        std::to_string(lot));
    }
    void PDF2072SAN2(explorer::ListWindow&, int propr, int associate) override
    {
        calls.push_back("PDF2072SAN2 " + std::to_string(propr) + " " + std::to_string(associate));
    }
    std::string periodDialog(explorer::ListWindow&, PeriodDialogKind kind) override
    {
        // The kind of dialog is recorded by its form name, and the answer is whatever the test put
        // in `periodResult`, a cancelled dialog by default.
        calls.push_back(kind == PeriodDialogKind::PeriodAndFees ? "frmchoix2" : "frmchoix");
        return periodResult;
    }
    void popupMenu(explorer::ListWindow& window, PopupMenu menu, std::string_view name) override
    {
        // Indexed by the value of `PopupMenu`, so the words must stay in the order of that
        // enumeration: filters, prints, commands.
        const char* kinds[] = {"filtre ", "impression ", "commandes "};
        calls.push_back(kinds[static_cast<int>(menu)] + std::string(name));
        // Plays the user's choice while the menu is still open from the toolbar's point of view,
        // so what it sets is there when the call returns.
        if (menuEntry)
            menuEntry(window);
    }
    bool menuHasEntries(explorer::ListWindow&, PopupMenu menu, std::string_view name) override
    {
        // Thrown before `emptyMenus` is looked at, as a menu table that cannot be read gives no
        // answer about entries.
        if (unreadableMenus)
            throw Error("Le fichier tmenu.dbf est introuvable.");
        const char* kinds[] = {"filtre ", "impression ", "commandes "};
        return std::find(emptyMenus.begin(), emptyMenus.end(),
                         kinds[static_cast<int>(menu)] + std::string(name)) == emptyMenus.end();
    }
    void printReport(explorer::ListWindow& window, std::string_view layout,
                     std::span<const HeaderVariable> variables) override
    {
        std::string line = "report " + std::string(layout);
        for (const auto& variable : variables)
            line += " " + variable.name + "=" + variable.value;
        calls.push_back(line);
        // The sorted cursor has to be read during the print, because the toolbar closes it
        // afterwards. Index 4 is the column `code` of the rows that `showEntries` makes; without
        // `ZSQL2` no keys are noted.
        if (const auto sorted = window.workspace().cursor("ZSQL2"))
            for (std::size_t row = 0; row < sorted->size(); ++row)
                printedKeys.push_back(sorted->value(row, 4).text());
    }
    void openForm(explorer::ListWindow&, std::string_view form, int key, bool create, int first, int second,
                  int third) override
    {
        calls.push_back("form " + std::string(form) + " " + std::to_string(key) + " " + (create ? "T" : "F") +
                        " " + std::to_string(first) + " " + std::to_string(second) + " " +
                        std::to_string(third));
    }

    // Answers the bar's question whether the computation runs by itself; when true, the bars drop
    // their Préparer button.
    bool automatic = false;
    bool failingCalculation = false;
    /// The menus without entries, named as in `calls`; every other menu has some.
    std::vector<std::string> emptyMenus;
    bool unreadableMenus = false;
    std::string periodResult = "CANCEL";
    /// What choosing in a pop-up menu does; nothing chosen when empty.
    std::function<void(explorer::ListWindow&)> menuEntry;
    std::vector<std::string> calls;
    std::vector<std::string> printedKeys; ///< `code` of the rows of `ZSQL2`, in print order
};

/// The nodes of the tree that the tests select: an owner, its building and a lot of it, its
/// isolated lots and one of them.
struct Nodes
{
    // Node numbers as the tree control hands them out, known only once `Bench` has built the tree.
    int owner, building, lotInBuilding, isolated, isolatedLot;
};

/// A window showing the list `list`, its tree and two rows, with the toolbars registered over
/// recording services.
struct Bench
{
    explicit Bench(std::string_view list = "Déclaration")
    {
        // The toolbar classes have to be registered before `create` can look them up by name.
        registerOutputToolbars(registry, services);
        auto& control = window.explorer();
        control.traddcolumn("Code", 60);
        // The text before the semicolon is the code and the last argument the level: 1 for an
        // owner, 2 for a building or the heading of isolated lots, 3 for a lot. The nodes are
        // added in tree order, and that heading has no code.
        nodes.owner = control.traddnode("002;SCI Horizon", 0, 1);
        nodes.building = control.traddnode("001;Résidence du Parc", 0, 2);
        nodes.lotInBuilding = control.traddnode("004;Studio", 0, 3);
        nodes.isolated = control.traddnode(";--- Lots isolés ---", 0, 2);
        nodes.isolatedLot = control.traddnode("007;Garage", 0, 3);
        control.setTrdisplay(true);
        select(nodes.owner);
        control.lvaddcolumn("Ligne", 45);
        for (int line : {211, 230}) {
            const int row = control.lvadditem(QString::number(line));
            // A row carries the number of its form line as data, and this is the key that a double
            // click looks up.
            control.setLvlistdata(row, line);
            rows.push_back(row);
        }
        control.setLvListIndex(rows[0]);
        control.setLvtitletext("Déclaration 2011");
        window.state_.list.lvtabname = std::string(list);
        window.state_.list.ecfiltre = "propr=2";
        // The owner that the recorded calls name; `propr=2` above is the same owner as a list
        // filter.
        window.state_.selection.ecpropr = 2;
        // Shows up in the recorded calls of the furnished-letting bars, as the 3 in `imprimpdf 2 3
        // 0` and `imprimpdfassoc 2 1 3`.
        window.declaration_.fiscmeuble = 3;
        // One row is enough for the print buttons to act; without the cursor they do nothing.
        auto zsql = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"rub"}});
        zsql->append({Value(std::string("211"))});
        window.workspace().putCursor(zsql);
        explorer::testing::writeTable(
            window.installation().velmdrfd, tables::installedTables(), "cerfa",
            std::vector<tables::Cerfa>{{.cerfa = "2072", .type = "C", .rub = "230"},
                                       {.cerfa = "2044", .type = "R", .rub = "211"},
                                       {.cerfa = "2044", .type = "R", .rub = "230"}});
    }

    void select(int node) { window.explorer().setTrselected(node); }

    // Replaces the toolbar made before, which is destroyed, so a reference kept from an earlier
    // call must not be used. A class name that yields no `GroupToolbar` fails the check.
    GroupToolbar& create(std::string_view className)
    {
        toolbar.reset(qobject_cast<GroupToolbar*>(registry.create(className, window, &parent)));
        EXPECT_NE(toolbar, nullptr) << className;
        return *toolbar;
    }

    /// The captions of the buttons shown, in their places on the bar; an arrow shows as "v".
    std::vector<std::string> shown() const
    {
        // The buttons are sorted by their horizontal position and not by number, so the result is
        // what a reader sees from left to right. The toolbar must have been through `layOut`
        // first, or the positions mean nothing.
        std::vector<std::pair<int, std::string>> placed;
        for (int number = 1; number <= buttonCount; ++number) {
            auto* button = toolbar->button(number);
            // The window is not on screen, so the plain visibility of a button would be false;
            // this asks whether it would show if the toolbar did.
            if (button->isVisibleTo(toolbar.get()))
                placed.emplace_back(button->x(),
                                    button->arrowType() == Qt::NoArrow ? button->text().toStdString() : "v");
        }
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> captions;
        captions.reserve(placed.size());
        for (auto& [place, caption] : placed)
            captions.push_back(std::move(caption));
        return captions;
    }

    void doubleClick() { emit window.explorer().LvItemDblClick(window.explorer().lvListIndex(), 1); }

    TestWindow window;
    // Shared with the registry's toolbars, so the test can set answers and read calls while they
    // use it.
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    explorer::ToolbarRegistry registry;
    QWidget parent;
    // Declared after `parent`, so it is destroyed first and leaves its parent before that goes,
    // which avoids a second deletion.
    std::unique_ptr<GroupToolbar> toolbar;
    Nodes nodes{};
    std::vector<int> rows; ///< the rows of lines 211 and 230
};

/// Lays the toolbar out at a width where every button has its place.
void layOut(GroupToolbar& toolbar)
{
    // The bar is not shown, so no event would lay it out; activating the layout places the buttons
    // at once.
    toolbar.resize(900, toolbar.sizeHint().height());
    toolbar.layout()->activate();
}

struct BarCase
{
    const char* name;
    const char* list;               ///< the list that the bar serves
    std::vector<std::string> shown; ///< captions in their places, arrows as "v"
    const char* detail;             ///< the fill of a double click on line 211, "" for none
    const char* print;              ///< the call of " Imprimer" at a building node
    std::vector<std::string> menus; ///< what buttons 6 and 10 open
};

TEST(DeclarationToolbars, EachBarShowsItsButtonsOpensItsDetailPrintsAndOpensItsMenus)
{
    const std::string filter = "ALLTRIM(rub) == \"211\"";
    const BarCase cases[] = {
        {"clstbdrfm",
         "Meublé",
         {"Préparer", "v", " Imprimer", "v"},
         "Meublé1",
         "imprimpdf 2 3 0",
         {"commandes Meublé", "commandes Meublé1"}},
        {"clstbdrf2072",
         "D2072",
         {" Préparer", "v", " Imprimer", "v"},
         "D20721",
         "imprimpdf 2 0 0",
         {"commandes D2072", "commandes D20721"}},
        {"clstbdrf",
         "Déclaration",
         {" Préparer", "v", " Imprimer", "v"},
         "Déclaration1",
         "imprimpdf 2 0 0",
         {"commandes Déclaration", "commandes Déclaration1"}},
        {"cls2044",
         "D2044",
         {" Préparer", "v", " Imprimer", "v"},
         "Déclaration21",
         "imprimpdf 2 0 0",
         {"commandes D2044", "commandes D20441"}},
        {"cls2044d",
         "D2044d",
         {" Préparer", "v", " Détail", " Imprimer", "v"},
         "Déclaration21",
         "imprimpdf 2 0 0",
         {"commandes D2044d", "commandes D20441"}},
        {"cls2072san1",
         "D2072SAN1",
         {" Préparer", "v", "Voir détail", " Imprimer", "v"},
         "Déclaration1",
         "PDF2072SAN1 2 1 0",
         {"commandes D2072SAN1", "commandes D2072SAN1"}},
        {"clstbdrfrepartm",
         "Quote-part",
         {" Imprimer", "v"},
         "",
         "imprimpdfassoc 2 1 3",
         {"commandes Quote-part"}},
        {"clstbdrfrepart",
         "Répartition",
         {" Imprimer", "v"},
         "",
         "PDF2072SAN2 2 1",
         {"commandes Répartition"}},
    };
    for (const auto& bar : cases) {
        SCOPED_TRACE(bar.name);
        // A new bench for each bar, so that calls, fills and the remembered list cannot pass from
        // one case to the next.
        Bench bench(bar.list);
        auto& toolbar = bench.create(bar.name);
        layOut(toolbar);
        EXPECT_EQ(bench.shown(), bar.shown);

        // Done while the owner is still selected, before the building is chosen for the print.
        bench.doubleClick();
        if (*bar.detail == '\0') {
            EXPECT_THAT(bench.window.fills, IsEmpty());
        } else {
            // A recorded fill reads list, filter and title, separated by bars; the detail's title
            // is the current one with the line added.
            EXPECT_THAT(bench.window.fills, ElementsAre(std::string(bar.detail) + " | " + filter +
                                                        " | Déclaration 2011 - Ligne 211"));
            EXPECT_EQ(bench.window.state_.list.lvtabnamep, bar.list) << "remembered for Retour";
        }

        // The clicks that follow may fill the list again, and those fills are not part of this
        // check.
        bench.window.fills.clear();
        bench.select(bench.nodes.building);
        // The three clicks come in the order of the expected calls: the print first, then the
        // menus. On the two associate bars button 6 opens nothing, so their cases list a single
        // menu.
        toolbar.click(3);
        toolbar.click(6);
        toolbar.click(10);
        std::vector<std::string> expected{bar.print};
        expected.insert(expected.end(), bar.menus.begin(), bar.menus.end());
        EXPECT_EQ(bench.services->calls, expected);
        EXPECT_EQ(bench.window.publics_.get("zlibfiltre").text(), "Déclaration 2011")
            << "the menu of button 10 reads the headings";
    }
}

TEST(DeclarationToolbars, TheDetailOfALineNeedsAKeyAndASummingLineFirstInStoredOrder)
{
    Bench bench;
    auto& toolbar = bench.create("clstbdrf");
    // Each key fails for its own reason: 0 is no line at all, 230 is found first as type C, and
    // 999 is not in the table.
    for (double key : {0.0, 230.0, 999.0}) {
        bench.window.explorer().setLvlistdata(bench.rows[0], key);
        bench.doubleClick();
    }
    EXPECT_THAT(bench.window.fills, IsEmpty()) << "230 is first a signed total of form 2072";
    // A refused detail must not change the list that Retour would go back to.
    EXPECT_EQ(bench.window.state_.list.lvtabnamep, "");

    bench.window.explorer().setLvlistdata(bench.rows[0], 211);
    toolbar.click(2);
    EXPECT_EQ(bench.window.fills.size(), 1u) << "button 2, hidden, is the double click's action";
}

TEST(DeclarationToolbars, TheAutomaticCalculationPutsImprimerInThePlaceOfPreparer)
{
    // The three bars have different numbers of buttons, so the check looks at the first two places
    // and counts the arrows.
    for (const char* name : {"clstbdrf", "cls2044d", "cls2072san1"}) {
        SCOPED_TRACE(name);
        Bench bench;
        bench.services->automatic = true;
        layOut(bench.create(name));
        const auto shown = bench.shown();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], " Imprimer");
        EXPECT_EQ(shown[1], "v");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "v"), 1) << "the arrow of Préparer is hidden";
        EXPECT_EQ(std::count(shown.begin(), shown.end(), " Préparer"), 0);
    }
}

TEST(DeclarationToolbars, PreparerAnnouncesTheEndOnlyOfAComputationThatRan)
{
    struct Case
    {
        tables::HostRelease release;
        bool fails;
        std::vector<std::string> messages;
    };
    // From the cases below, release 5.0 adds a second sentence after a carriage return, while 3.5
    // announces the end alone.
    const std::string both = std::string(calculationDone) + "\r" + std::string(HMSG803);
    const Case cases[] = {
        {tables::HostRelease::V50, false, {both}},
        {tables::HostRelease::V35, false, {std::string(calculationDone)}},
        {tables::HostRelease::V40, true, {"Le fichier propr.dbf est introuvable."}},
    };
    for (const auto& test : cases) {
        Bench bench;
        // The window hands out its installation as constant; the release is changed before the
        // toolbar exists, so the bar sees it from its creation.
        const_cast<tables::Installation&>(bench.window.installation()).versionvelm = test.release;
        bench.services->failingCalculation = test.fails;
        // A lot three levels down is selected, yet the computation must run for the owner above
        // it.
        bench.select(bench.nodes.lotInBuilding);
        bench.create("clstbdrf").click(1);
        EXPECT_THAT(bench.services->calls, ElementsAre("calculdrf 2")) << "the owner of the selection";
        EXPECT_EQ(bench.window.feedback_.messages, test.messages);
        // After a success the list is filled once more with its own filter and title; after a
        // failure the old rows stay and the error is the one message.
        EXPECT_EQ(bench.window.fills.size(), test.fails ? 0u : 1u);
        if (!test.fails) {
            EXPECT_EQ(bench.window.fills[0], "Déclaration | propr=2 | Déclaration 2011");
        }
    }

    // With the tree hidden there is no visible selection to compute for, so the click is ignored.
    Bench hidden;
    hidden.window.explorer().setTrdisplay(false);
    hidden.create("clstbdrf").click(1);
    EXPECT_THAT(hidden.services->calls, IsEmpty()) << "nothing while the tree pane is hidden";
}

TEST(DeclarationToolbars, TheCommandMenuOfPreparerAnnouncesTheEndOnlyAfterAComputation)
{
    const std::string done = std::string(calculationDone) + "\r" + std::string(HMSG803);
    for (bool computed : {false, true}) {
        for (const char* name : {"clstbdrf", "clstbdrfm"}) {
            SCOPED_TRACE(std::string(name) + (computed ? " computed" : " closed"));
            Bench bench;
            std::vector<std::string> order;
            // Stands for a menu command that ran the computation and left the flag `calculfait`;
            // when `computed` is false the menu closes without a choice.
            bench.services->menuEntry = [&](explorer::ListWindow& window) {
                if (computed)
                    window.publics().set("calculfait", Value(true));
            };
            auto& toolbar = bench.create(name);
            toolbar.click(6);
            EXPECT_EQ(bench.window.fills.size(), 1u) << "the list is filled again in every case";
            EXPECT_EQ(bench.window.feedback_.messages,
                      computed ? std::vector<std::string>{done} : std::vector<std::string>{});
            // The bar uses up the flag, otherwise the next menu would announce a computation that
            // did not run.
            EXPECT_FALSE(bench.window.publics_.find("calculfait") != nullptr);
            EXPECT_FALSE(bench.window.publics_.find("zcopyright") != nullptr) << "released after the menu";
        }
    }
}

TEST(DeclarationToolbars, PrintsFollowTheLevelOfTheSelectedNode)
{
    struct Case
    {
        const char* bar;
        // A pointer to member picks the node by name, since its number is known only after the
        // bench of the case has been built.
        int Nodes::*node;
        const char* call; ///< or the message shown
    };
    const char* building = "Ce niveau ne correspond pas à un immeuble";
    // Annex 1 takes a building or an isolated lot: the node with code 007 gives building 0 and lot
    // 7. An owner, the heading of isolated lots or a lot inside a building gets the message
    // instead.
    const Case cases[] = {
        {"cls2072san1", &Nodes::owner, building},
        {"cls2072san1", &Nodes::isolated, building},
        {"cls2072san1", &Nodes::lotInBuilding, building},
        {"cls2072san1", &Nodes::building, "PDF2072SAN1 2 1 0"},
        {"cls2072san1", &Nodes::isolatedLot, "PDF2072SAN1 2 0 7"},
        {"clstbdrfrepart", &Nodes::owner, "Veuillez sélectionner un associé"},
        {"clstbdrfrepart", &Nodes::building, "PDF2072SAN2 2 1"},
        {"clstbdrfrepartm", &Nodes::owner, "imprimpdfassoc 2 0 3"},
        {"clstbdrfrepartm", &Nodes::building, "imprimpdfassoc 2 1 3"},
        {"clstbdrf", &Nodes::lotInBuilding, "imprimpdf 2 0 0"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.bar) + " " + test.call);
        Bench bench;
        bench.select(bench.nodes.*test.node);
        bench.create(test.bar).click(3);
        // Calls and messages are joined, so a case passes with exactly one of them: either the
        // print or the refusal.
        std::vector<std::string> seen = bench.services->calls;
        seen.insert(seen.end(), bench.window.feedback_.messages.begin(),
                    bench.window.feedback_.messages.end());
        EXPECT_THAT(seen, ElementsAre(test.call));
    }

    Bench byAddress("Déclaration2");
    byAddress.create("clstbdrf").click(3);
    // The list by address passes mode 2 where the other lists of this bar pass 0.
    EXPECT_THAT(byAddress.services->calls, ElementsAre("imprimpdf 2 0 2")) << "with the saved address choice";

    Bench empty;
    empty.window.workspace().closeCursor("ZSQL");
    empty.create("clstbdrf").click(3);
    EXPECT_THAT(empty.services->calls, IsEmpty()) << "nothing to print without rows";
}

/// An entry list's rows, out of the order owner, building, lot, payment date.
void showEntries(Bench& bench)
{
    auto zsql = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"propr", ColumnType::Number},
                                                                     {"imm", ColumnType::Number},
                                                                     {"lot", ColumnType::Number},
                                                                     {"regltdate", ColumnType::Date},
                                                                     {"code"}});
    // The codes spell the expected order. Row `a` is first by building 0, `b` comes next as lot 0
    // of building 1, and `c` precedes `d` in the same lot because it was paid earlier. They are
    // appended as d, a, c, b, so an unsorted print shows.
    const auto row = [&](int imm, int lot, int day, const char* code) {
        zsql->append(
            {Value(2), Value(imm), Value(lot), Value(Date::fromYmd(2011, 3, day)), Value(std::string(code))});
    };
    row(1, 2, 5, "d");
    row(0, 7, 9, "a");
    row(1, 2, 1, "c");
    row(1, 0, 20, "b");
    bench.window.workspace().putCursor(zsql);
    // The layout that the print button uses; the bars take its name from the list and not from
    // their own class.
    bench.window.state_.list.reportopenname = "RPTREVENUS";
}

TEST(LedgerToolbars, EntryListsPrintInTheOrderOwnerBuildingLotPaymentDate)
{
    for (const char* name : {"clstbdrfrevenus", "clstbdrfcharges", "clstbdrfdetail"}) {
        SCOPED_TRACE(name);
        Bench bench("Revenus");
        showEntries(bench);
        bench.create(name).click(3);
        EXPECT_THAT(bench.services->printedKeys, ElementsAre("a", "b", "c", "d"));
        // The sorted copy exists for the print alone, which is why the services read its keys
        // during the call.
        EXPECT_EQ(bench.window.workspace().cursor("ZSQL2"), nullptr) << "closed after the print";
        ASSERT_EQ(bench.services->calls.size(), 1u);
        EXPECT_THAT(bench.services->calls[0],
                    ::testing::StartsWith("report RPTREVENUS zlibetat=ECRITURES DE"));
    }
    Bench loans("Emprunts");
    showEntries(loans);
    loans.create("clstbdrfpret").click(3);
    // No `ZSQL2` is there when the loan report runs, so no keys are noted; the report also gets no
    // `zlibetat` ahead of its filter heading.
    EXPECT_THAT(loans.services->printedKeys, IsEmpty()) << "the loans print as listed";
    EXPECT_THAT(loans.services->calls, ElementsAre(::testing::StartsWith("report RPTREVENUS zlibfiltre=")));
}

TEST(LedgerToolbars, TheShapeOfEachBar)
{
    // An empty caption is a button that shows without text, and "v" is an arrow.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"clstbdrfcharges", {" Imprimer", "v", ""}},       {"clstbdrfpret", {" Imprimer", "v"}},
        {"clstbdrftravaux", {" Imprimer", "v", "", "v"}},  {"clstbdrfrevenus", {" Imprimer", "v", ""}},
        {"clstbdrfdetail", {" Imprimer", "v", " Retour"}},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        Bench bench;
        layOut(bench.create(name));
        EXPECT_EQ(bench.shown(), shown);
        bench.doubleClick();
        EXPECT_THAT(bench.window.fills, IsEmpty());
        EXPECT_THAT(bench.services->calls, IsEmpty()) << "a double click does nothing";
    }
}

TEST(Toolbars, AnArrowWhoseMenuHasNoEntryIsHiddenAndAnUnreadableMenuKeepsIt)
{
    struct Case
    {
        const char* bar;
        const char* list;
        // Written as the services build it, the kind of menu and then the list name; a name
        // spelled otherwise would leave the arrow in place.
        const char* emptyMenu;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"clstbannexes", "Codes Charges", "filtre Codes Charges", {""}},
        {"clstbdrfpret", "Emprunts", "impression Emprunts", {" Imprimer"}},
        {"clstbdrfdetail", "Déclaration1", "impression Déclaration1", {" Imprimer", " Retour"}},
        {"clstbdrftravaux", "Travaux", "filtre Travaux", {" Imprimer", "v", ""}},
        {"clstbdrfrepart", "Répartition", "commandes Répartition", {" Imprimer"}},
        // The arrow of Préparer also fills the list again: it stays.
        {"cls2044d", "D2044d", "commandes D20441", {" Préparer", "v", " Détail", " Imprimer"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bar);
        Bench bench(test.list);
        bench.services->emptyMenus = {test.emptyMenu};
        layOut(bench.create(test.bar));
        EXPECT_EQ(bench.shown(), test.shown);
    }

    Bench unreadable("Emprunts");
    // Failing to read the menus is not the same as finding them empty, so the arrow stays and
    // nothing is said while the bar is built.
    unreadable.services->unreadableMenus = true;
    layOut(unreadable.create("clstbdrfpret"));
    EXPECT_EQ(unreadable.shown(), (std::vector<std::string>{" Imprimer", "v"}));
    EXPECT_THAT(unreadable.window.feedback_.messages, IsEmpty()) << "said when the arrow is pressed";
}

TEST(LedgerToolbars, PeriodFiltersLastFilterAndRetourFillTheListAgain)
{
    // The title is padded to 256 characters, its "é" being one of them.
    const std::string title = " - Période : 01/01/2011 --> 30/06/2011";
    // The title takes 38 characters but 39 bytes, because "é" is two bytes in UTF-8, hence the 1
    // taken off. That gives 218 spaces, and the filter starts right after character 256; cutting
    // at byte 256 would leave the last digit of the title in the filter.
    const std::string result = std::string(256 - (title.size() - 1), ' ') + title +
                               "BETWEEN(regltdate, {^2011-01-01}, {^2011-06-30}) and col4=0";
    Bench revenues("Revenus");
    revenues.services->periodResult = result;
    auto& toolbar = revenues.create("clstbdrfrevenus");
    toolbar.click(4);
    // The second dialog is cancelled: it is recorded as opened, but the list is filled once in
    // all.
    revenues.services->periodResult = "CANCEL";
    revenues.create("clstbdrfrevenus").click(4);
    EXPECT_THAT(revenues.services->calls, ElementsAre("frmchoix2", "frmchoix2"));
    EXPECT_THAT(revenues.window.fills,
                ElementsAre("Revenus | BETWEEN(regltdate, {^2011-01-01}, {^2011-06-30}) and col4=0 | - "
                            "Période : 01/01/2011 --> 30/06/2011"));

    Bench charges("Charges");
    charges.create("clstbdrfcharges").click(4);
    // The charges bar asks for the period without the fees, and the default answer cancels it.
    EXPECT_THAT(charges.services->calls, ElementsAre("frmchoix"));

    Bench works("Travaux");
    // The last filter is the highest `nbar` compared as text among the filter entries: "1", "10",
    // "2" puts 2 at the end. The entry of type Imp has a higher number but belongs to another
    // menu. The filter and the caption are trimmed before use.
    works.window.writeMenus(
        {{.nomform = "Travaux", .libelle = "Tout", .type = "b01", .nbar = "1", .filtre = "NO FILTER"},
         {.nomform = "Travaux", .libelle = " Travaux ", .type = "b01", .nbar = "2", .filtre = "regroup=320 "},
         {.nomform = "Travaux", .libelle = "Dix", .type = "b01", .nbar = "10", .filtre = "x=1"},
         {.nomform = "Travaux", .libelle = "Autre", .type = "Imp", .nbar = "9", .filtre = "y=1"}});
    works.create("clstbdrftravaux").click(4);
    // Button 5 opens the filter menu, while button 4 applies the last filter directly.
    works.create("clstbdrftravaux").click(5);
    EXPECT_THAT(works.window.fills, ElementsAre("Travaux | regroup=320 | Travaux"))
        << "10 sorts before 2 as text";
    EXPECT_THAT(works.services->calls, ElementsAre("filtre Travaux"));

    Bench detail("Déclaration1");
    // Retour goes back to the list remembered here, with the name passed on as stored, including
    // its final space, and with no filter or title.
    detail.window.state_.list.lvtabnamep = "D2072SAN1 ";
    detail.create("clstbdrfdetail").click(6);
    EXPECT_THAT(detail.window.fills, ElementsAre("D2072SAN1 |  | "));
}

TEST(LedgerToolbars, ThePrintMenuLeavesItsHeadingsSet)
{
    Bench bench("Charges");
    // No layout has been set for the list, so there is nothing that the print menu could print.
    bench.create("clstbdrfcharges").click(10);
    EXPECT_THAT(bench.services->calls, IsEmpty()) << "no layout, no menu";

    bench.window.state_.list.reportopenname = "RPTCHARGES";
    bench.create("clstbdrfcharges").click(10);
    EXPECT_THAT(bench.services->calls, ElementsAre("impression Charges"));
    // The heading is made from the name of the list, in capitals, and the filter heading from the
    // title shown.
    EXPECT_EQ(bench.window.publics_.get("zlibetat").text(), "ECRITURES DE CHARGES");
    EXPECT_EQ(bench.window.publics_.get("zlibfiltre").text(), "Déclaration 2011");
}

TEST(DefaultActions, TheAnnexBarKeepsTheDefaultsAndIgnoresDoubleClicks)
{
    Bench bench("Codes Charges");
    auto& toolbar = bench.create("clstbannexes");
    bench.doubleClick();
    EXPECT_THAT(bench.window.fills, IsEmpty());
    // The default of button 4 removes the filter and says so in the title.
    toolbar.click(4);
    EXPECT_THAT(bench.window.fills, ElementsAre("Codes Charges | NO FILTER | (Aucun filtrage)"));
    for (int nothing : {6, 7, 8})
        toolbar.click(nothing);
    toolbar.click(9);
    // Button 9 is the one default here that answers with a message; 6, 7 and 8 do nothing at all.
    EXPECT_THAT(bench.window.feedback_.messages, ElementsAre(std::string(HMSG116)));
    EXPECT_THAT(bench.services->calls, IsEmpty());
}

TEST(GuaranteeToolbar, ActionsNeedTheirKeysAndWhatTheModuleLacksSaysSo)
{
    Bench bench("Garanties");
    auto& toolbar = bench.create("clstbgarantie");
    // With no row selected, buttons 1 and 6 lack their key and say so, while button 4 gives its
    // own message whatever the selection.
    bench.window.explorer().setLvselected(-1);
    toolbar.click(1);
    toolbar.click(6);
    toolbar.click(4);
    EXPECT_THAT(bench.window.feedback_.messages,
                ElementsAre(std::string(HMSG115), std::string(HMSG115), std::string(HMSG900)));
    EXPECT_THAT(bench.services->calls, IsEmpty());
}

} // namespace
} // namespace drf::toolbars
