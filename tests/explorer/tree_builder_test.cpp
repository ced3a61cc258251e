/*
 * Checks how trees of owners, buildings, lots and tenants are built from the host tables, and how
 * a tree and the current selection follow each other. The builder tests write a small data set to
 * a scratch directory and read back the nodes a fill returns. The selection tests go the other
 * way, from a picked node to owner, building, lot and code. The control tests join both: a fill
 * selects a node, the control raises TrChange, and the handler updates the window state that the
 * next fill starts from. Node numbers start at 1, with 0 for none, so node n is nodes[n - 1].
 */
#include "explorer/selection.h"
#include "explorer/tree_builder.h"

#include "base/error.h"
#include "explorer_fixture.h"
#include "samplehost/sample_host.h"
#include "tables/layouts.h"
#include "tables/scratch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::explorer {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::Pair;

/// Two owners: Martin with an isolated studio and a building of two lots, and the company Azur
/// with one building of one lot.
class TreeBuilderTest : public ::testing::Test
{
protected:
    // Creation order fixes the codes expected below: Martin is owner 1 and Azur owner 2, the lots
    // of Les Tilleuls are 1 and 2, and tenants are numbered afresh for each owner (Durand 1, Petit
    // 2, then Abel 1). Inserting an owner, lot or tenant in between shifts codes and node numbers.
    TreeBuilderTest()
    {
        auto martin = host.owner("Martin");
        // A semicolon separates the cells of a node's text, so the tree must show this name with a
        // comma, "Studio, rue Haute", to keep it in one cell. The departure date is what turns
        // Durand red in the tenant tree.
        martin.lot("Studio; rue Haute").tenant("Durand").leaves("30/06/2011");
        auto tilleuls = martin.building("Les Tilleuls");
        tilleuls.lot("Lot A");
        tilleuls.lot("Lot B").tenant("Petit");
        martin.supplier("Plombier");
        auto azur = host.owner("Azur").company(100_dec);
        azur.building("Le Port").lot("Quai").tenant("Abel");
        azur.associate("Associé Un", 60_dec);
        // Written last, because a fill is given the directory alone: anything added to the host
        // after this call would not reach the tables it reads.
        host.write(scratch.path());
    }

    // Without a selection the fill has nothing to return to and proposes node 0. The fixed "Lots"
    // argument comes back as the cargo of the nodes.
    TreeFill fill(int level, std::string_view tree, const CurrentSelection& selection = {})
    {
        return fillByLevel(scratch.path(), level, tree, "Lots", false, selection);
    }

    // Reduces a fill to its shape, in node order, so that one matcher covers nesting, codes and
    // names together. Image, data, cargo and colour are left out and need checks of their own.
    static std::vector<std::pair<int, std::string>> outline(const TreeFill& fill)
    {
        std::vector<std::pair<int, std::string>> result;
        for (const auto& node : fill.nodes)
            result.emplace_back(node.level, node.text);
        return result;
    }

    tables::testing::Scratch scratch;
    samplehost::SampleHost host;
};

// The isolated lots come first under their owner, in a group node that has a name but no code.
// Azur has no isolated lot and so gets no such group.
TEST_F(TreeBuilderTest, TheLotsTreeShowsIsolatedLotsThenEachBuildingWithItsLots)
{
    auto tree = fill(123, "PIL");

    EXPECT_THAT(outline(tree), ElementsAre(Pair(1, "001;Martin"), Pair(2, ";--- Lots isolés ---"),
                                           Pair(3, "001;Studio, rue Haute"), Pair(2, "001;Les Tilleuls"),
                                           Pair(3, "001;Lot A"), Pair(3, "002;Lot B"), Pair(1, "002;Azur"),
                                           Pair(2, "001;Le Port"), Pair(3, "001;Quai")));
    EXPECT_EQ(tree.ownerCount, 2);
    EXPECT_EQ(tree.proposed, 0);
    const auto& owner = tree.nodes[0];
    EXPECT_TRUE(owner.bold);
    EXPECT_EQ(owner.image, 51);
    EXPECT_EQ(owner.data, 1); // the code_fic that the table gave to its first record
    EXPECT_EQ(tree.nodes[3].image, 52);
    EXPECT_EQ(tree.nodes[4].cargo, "Lots");
}

// Tenant codes are padded with blanks to five characters, "    1", where owners and buildings use
// three digits with zeros. The padding matters because the selection keeps the code as text.
TEST_F(TreeBuilderTest, TenantTreesRightAlignTheirCodesAndShowThoseWhoLeftInRed)
{
    auto byBuilding = fill(124, "Prop-Immeubles-Locataires");
    EXPECT_THAT(outline(byBuilding),
                ElementsAre(Pair(1, "001;Martin"), Pair(2, ";--- Lots isolés ---"), Pair(3, "    1;Durand"),
                            Pair(2, "001;Les Tilleuls"), Pair(3, "    2;Petit"), Pair(1, "002;Azur"),
                            Pair(2, "001;Le Port"), Pair(3, "    1;Abel")));
    // Index 2 is Durand, who has a departure date; index 4 is Petit, who has none.
    EXPECT_TRUE(byBuilding.nodes[2].red);
    EXPECT_FALSE(byBuilding.nodes[4].red);

    // The complete list drops the owner level and sorts by name, so code 1 appears twice: Abel of
    // Azur and Durand of Martin.
    auto all = fillAllTenants(scratch.path(), "Clients", false);
    EXPECT_THAT(outline(all), ElementsAre(Pair(1, "000;Liste complète"), Pair(2, "    1;Abel"),
                                          Pair(2, "    1;Durand"), Pair(2, "    2;Petit")));
    EXPECT_EQ(all.proposed, 1);
    // The code alone cannot tell those two apart, so the node's data holds the owner: Abel belongs
    // to owner 2. applyNodeChange reads the owner from there for this tree.
    EXPECT_EQ(all.nodes[1].data, 2);
}

TEST_F(TreeBuilderTest, OwnerTreesOfSuppliersJournalsAndAssociates)
{
    auto suppliers = fill(150, "Prop-Fournisseurs");
    EXPECT_THAT(outline(suppliers),
                ElementsAre(Pair(1, "001;Martin"), Pair(2, "    1;Plombier"), Pair(1, "002;Azur")));
    EXPECT_EQ(suppliers.nodes[1].pictureOffset, -10);

    auto journals = fill(180, "Prop-Journaux");
    ASSERT_FALSE(host.journals.empty());
    // Both owners get the same journals, so the total is one owner node plus one node per journal,
    // twice. Counting from the host keeps the test independent of how many journals the sample
    // has.
    EXPECT_EQ(journals.nodes.size(), 2 * (host.journals.size() + 1));

    // Martin is no company and is left out, yet Azur keeps its code 002: codes come from the
    // records, not from the position in the tree.
    auto associates = fill(191, "Prop-Associés-SCI");
    EXPECT_THAT(outline(associates), ElementsAre(Pair(1, "002;Azur"), Pair(2, "001;Associé Un")));
}

// The selection reads owner, building, lot, code, with building 0 for isolated lots. The match
// goes as deep as the tree does: {1, 1, 2} is node 6, the lot, in PIL, but node 3, the building,
// in a tree without lots.
TEST_F(TreeBuilderTest, ARefillProposesTheNodeOfTheCurrentSelection)
{
    struct Case
    {
        int level;
        std::string_view tree;
        CurrentSelection selection;
        int node;      ///< number of the proposed node
        bool expanded; ///< whether the fill opens it
    };
    const Case cases[] = {
        {123, "PIL", {1, 1, 2, ""}, 6, false},           // lot B of Les Tilleuls
        {120, "Prop-Immeubles", {1, 1, 2, ""}, 3, true}, // Les Tilleuls itself
        {120, "Prop-Immeubles", {1, 0, 1, ""}, 2, true}, // the isolated-lots group
        {123, "PIL", {1, 0, 1, ""}, 3, false},           // the studio
        {123, "PIL", {2, 0, 0, ""}, 7, false},           // the owner Azur
        {123, "Fiscalité", {1, 1, 2, ""}, 6, false},     // lots are found in any tree of code 123
        {120, "Lots", {1, 1, 0, ""}, 0, false},          // other trees keep their former position
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + std::to_string(c.node));
        auto tree = fill(c.level, c.tree, c.selection);
        EXPECT_EQ(tree.proposed, c.node);
        // Proposal 0 has no node behind it, and 0 - 1 cast to size_t would be a huge index.
        if (c.node > 0) {
            EXPECT_EQ(tree.nodes[static_cast<std::size_t>(c.node - 1)].expanded, c.expanded);
        }
    }
}

// The placeholder counts as a node but not as an owner, so ownerCount, not the size of nodes,
// tells whether any owner qualified. Its empty cargo sets it apart from real nodes.
TEST(TreeBuilder, ATreeWithoutOwnersShowsOnlyNotConcerned)
{
    tables::testing::Scratch scratch;
    samplehost::SampleHost host;
    host.owner("Martin");
    host.write(scratch.path());

    auto tree = fillByLevel(scratch.path(), 101, "Propriétaires-SCI", "Immeubles", false, {});

    ASSERT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(tree.nodes[0].text, "000;Non concerné");
    EXPECT_TRUE(tree.nodes[0].cargo.empty());
    EXPECT_EQ(tree.ownerCount, 0);
}

TEST(TreeBuilder, AMissingHostTableIsAnErrorNamingIt)
{
    tables::testing::Scratch scratch;
    samplehost::SampleHost host;
    host.owner("Martin");
    host.write(scratch.path());
    // Removed after the write, so that this one table is missing while the others are present.
    std::filesystem::remove(scratch / "banque.dbf");

    try {
        fillByLevel(scratch.path(), 160, "Prop-Banques", "Banques", false, {});
        // Reached when the fill returns normally; without it the test would pass with no error
        // thrown.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("banque"));
    }
}

// The arguments are the proposed node, the former position and the number of owners. A former
// position of -2 marks a new tree.
TEST(TreeBuilder, TheNodeToSelectAfterAFill)
{
    EXPECT_EQ(nodeToSelect(6, 3, 2), 6);  // the proposal first
    EXPECT_EQ(nodeToSelect(0, -2, 2), 1); // a new tree: its first node
    EXPECT_EQ(nodeToSelect(0, -2, 1), 0); // ... unless it has a single owner
    EXPECT_EQ(nodeToSelect(0, 4, 1), 4);  // else the former position
}

// The same tree gives different results under different bars, so both names are needed for the
// lookup.
TEST(TreeBuilder, BuiltInTreeBarsGiveCargoAndLevel)
{
    EXPECT_EQ(builtInTreeBar("Locataires", "PIL")->level, 123);
    EXPECT_EQ(builtInTreeBar("Locataires", "Propriétaires")->cargo, "Clients");
    EXPECT_EQ(builtInTreeBar("Loyers", "Tous-Locataires")->cargo, "Appel Loyers");
    EXPECT_EQ(builtInTreeBar("Loyers", "Tous-Locataires")->level, 141);
    // The bar is known here but has no level for this tree, whereas an unknown bar gives no result
    // at all. Callers must test the result before reading its level.
    EXPECT_FALSE(builtInTreeBar("Loyers", "PIL")->level);
    EXPECT_EQ(builtInTreeBar("Répart CHG", "Prop-Fournisseurs")->cargo, "Détail CHG");
    EXPECT_FALSE(builtInTreeBar("Ma barre", "PIL"));
}

// A node carries its own cell followed by those of its ancestors, nearest first: lot "002" in
// building "003" of owner "005" becomes {5, 3, 2}.
TEST(Selection, SelectingANodeSetsTheCurrentSelection)
{
    struct Case
    {
        std::string_view tree;
        SelectedNode node;
        CurrentSelection before;
        CurrentSelection after;
    };
    // A tree changes what it shows and clears what no longer fits. Picking owner 5 again keeps
    // building 3 and lot 2, but owner 6 resets both to 0. Prop-Immeubles has no lots, so lot 4
    // survives while the building stays the same and is cleared when building 3 is picked. In PIL
    // the same group node does clear the lot. An unlisted tree leaves the three numbers alone and
    // empties the code.
    const Case cases[] = {
        {"PIL", {3, "002", "003", "005", "", 0, ""}, {}, {5, 3, 2, ""}},
        {"PIL", {2, "", "005", "", "", 0, ""}, {5, 0, 4, ""}, {5, 0, 0, ""}},
        {"Prop-Immeubles", {2, "", "005", "", "", 0, ""}, {5, 0, 4, ""}, {5, 0, 4, ""}},
        {"Prop-Immeubles", {2, "003", "005", "", "", 0, ""}, {5, 0, 4, ""}, {5, 3, 0, ""}},
        {"Prop-Immeubles-Locataires", {3, "   12", "003", "005", "", 0, ""}, {}, {5, 3, 0, "   12"}},
        {"Tous-Locataires", {2, "   12", "000", "", "", 7, ""}, {1, 2, 3, ""}, {7, 0, 0, "   12"}},
        {"Tous-Locataires", {1, "000", "", "", "", 0, ""}, {1, 2, 3, "x"}, {0, 0, 0, ""}},
        {"Propriétaires", {1, "005", "", "", "", 0, ""}, {5, 3, 2, ""}, {5, 3, 2, ""}},
        {"Propriétaires", {1, "006", "", "", "", 0, ""}, {5, 3, 2, ""}, {6, 0, 0, ""}},
        {"Prop-P.C", {2, "411001", "005", "", "", 0, ""}, {1, 2, 3, ""}, {5, 0, 0, "411001"}},
        {"Autre", {2, "411001", "005", "", "", 0, ""}, {1, 2, 3, "x"}, {1, 2, 3, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + c.node.cell);
        CurrentSelection s = c.before;
        applyNodeChange(c.tree, c.node, s);
        EXPECT_EQ(std::tie(s.ecpropr, s.ecimm, s.eclot, s.eccode),
                  std::tie(c.after.ecpropr, c.after.ecimm, c.after.eclot, c.after.eccode));
    }
}

// One lot node is shown under several trees and bars, so the differences come from those names
// alone. Where no special case applies, the node's cargo names the list, as "Clients" does under
// PIL and Lots; for a document the data, 42, becomes the name.
TEST(Selection, TheNodeChoosesWhatTheListPaneShows)
{
    SelectedNode lot{3, "002", "003", "005", "", 42, "Clients"};
    EXPECT_EQ(nodeShows("Patrimoine", "", lot).name, "L");
    EXPECT_EQ(nodeShows("Associés", "", lot).name, "Associé");
    EXPECT_EQ(nodeShows("PIL", "Locataires", lot).firstButton, true);
    EXPECT_EQ(nodeShows("RTF", "Documents", lot).kind, NodeShows::Kind::Document);
    EXPECT_EQ(nodeShows("RTF", "Documents", lot).name, "42");
    EXPECT_EQ(nodeShows("PIL", "Lots", lot).name, "Clients");
    EXPECT_FALSE(nodeShows("PIL", "Lots", lot).firstButton);
}

/// The tree of the control, filled by `trmeplist`, with the main window's node change behind it.
class TreeOnControlTest : public TreeBuilderTest
{
protected:
    // The data path is set after environment has been built from installation; the fill still sees
    // it because environment refers to that object.
    TreeOnControlTest()
    {
        installation.velmdata = scratch.path();
        window.tree.trtabsbarname = "Compteurs";
        // Stands in for the main window: without this connection a fill would move the control's
        // selection but leave window.selection unchanged.
        QObject::connect(&control, &ExplorerControl::TrChange, [this](int node) {
            trChange(control, window, node,
                     {[this](const std::string& tabs) { shown.push_back(tabs); }, {}, {}});
        });
    }

    void showTree(std::string_view name) { trmeplist(control, environment, name, false); }

    // installation and window must stay ahead of environment, which is initialised from them in
    // declaration order.
    tables::Installation installation;
    WindowState window;
    TreeEnvironment environment{installation, window, {}, {}};
    ExplorerControl control;
    std::vector<std::string> shown;
};

// Covers the full round trip: the pick writes {1, 1, 2} into the window, and the second fill turns
// it back into node 6.
TEST_F(TreeOnControlTest, ARefillComesBackOnTheLotOfTheCurrentSelection)
{
    showTree("PIL");
    EXPECT_EQ(control.trselected(), 1); // a new tree of two owners: the first one
    EXPECT_EQ(window.selection.ecpropr, 1);

    control.trchange(6); // lot B of Les Tilleuls
    EXPECT_EQ(std::tie(window.selection.ecpropr, window.selection.ecimm, window.selection.eclot),
              std::make_tuple(1, 1, 2));
    // Node 4 is the parent of node 6. Closing it shows that the refill opens the way to the
    // selected lot again.
    control.setTrnodeexpanded(4, false);
    showTree("PIL");

    EXPECT_EQ(control.trselected(), 6);
    EXPECT_TRUE(control.trnodeexpanded(4));
    EXPECT_EQ(window.tree.trnouvelindex, 6);
    EXPECT_EQ(window.tree.cptrpropr, 2);
    EXPECT_EQ(shown.back(), "Compteurs");
    EXPECT_EQ(control.trcelltext(6, 2), "Lot B");
}

// The selection of lot {1, 1, 2} is not searched for here. Node 1, "000", is selected, and its
// node change resets owner, building and lot to 0.
TEST_F(TreeOnControlTest, AllTenantsAlwaysComeBackOnTheCompleteList)
{
    window.tree.trtabsbarname = "Loyers";
    window.selection = {1, 1, 2, ""};
    window.tree.cptrpropr = 2; // from a tree of owners before

    showTree("Tous-Locataires");

    EXPECT_EQ(control.trselected(), 1);
    EXPECT_EQ(control.trcelltext(1, 2), "Liste complète");
    EXPECT_EQ(std::tie(window.selection.ecpropr, window.selection.ecimm, window.selection.eclot),
              std::make_tuple(0, 0, 0));
    EXPECT_EQ(shown.back(), "Appel Loyers");
    EXPECT_EQ(window.tree.cptrpropr, 0); // the complete list has no owner nodes
}

TEST(TreeOnControl, ACompanyTreeWithoutCompaniesHidesTheListAndDropsItsToolbar)
{
    tables::testing::Scratch scratch;
    samplehost::SampleHost host;
    host.owner("Martin");
    tables::Installation installation;
    installation.velmdata = scratch / "data";
    installation.velmdrfs = scratch / "sys";
    host.write(installation.velmdata);
    std::filesystem::create_directories(installation.velmdrfs);
    // This row describes the tree bar under test. filtre and columnw each hold two comma-separated
    // entries, as many as the control has tabs.
    tables::Ztab bar;
    bar.bname = "Déclarations";
    bar.type = "TRB";
    bar.filtre = "Sociétés,Autres";
    bar.columnw = "101,102";
    {
        // The inner scope ends the life of the table object before the fill reads the file.
        auto ztab = xbase::Table::create(installation.velmdrfs / "ztab.dbf",
                                         tables::fieldInfos(tables::layoutOf<tables::Ztab>()));
        tables::appendAll<tables::Ztab>(ztab, std::vector{bar});
    }
    WindowState window;
    window.tree.trtabsbarname = "Déclarations";
    // Logs both callbacks in one list, so that their relative order can be checked as well as
    // their number.
    std::vector<std::string> toolbar;
    TreeEnvironment environment{installation,
                                window,
                                {},
                                [&](bool shown) { toolbar.push_back(shown ? "shown" : "hidden"); },
                                [&] { toolbar.push_back("dropped"); }};
    ExplorerControl control;
    control.setTrtabsamount(2);
    control.setTrtabsselected(1);

    trmeplist(control, environment, "Propriétaires-SCI", false);

    EXPECT_EQ(control.trcelltext(1, 2), "Non concerné");
    EXPECT_EQ(control.txcaption(), "Aucun propriétaire concerné par cette déclaration");
    EXPECT_FALSE(control.lvdisplay());
    // The log is cumulative: the first fill drops the toolbar twice and then hides the list, and
    // the second adds one drop and a "shown".
    EXPECT_THAT(toolbar, ElementsAre("dropped", "dropped", "hidden"));
    EXPECT_EQ(window.tree.cptrpropr, 0);
    EXPECT_TRUE(control.trvisible());

    control.setTrtabsselected(2);
    trmeplist(control, environment, "Propriétaires-Autres", false);

    EXPECT_EQ(control.trcelltext(1, 2), "Martin");
    EXPECT_THAT(toolbar, ElementsAre("dropped", "dropped", "hidden", "dropped", "shown"));
    EXPECT_EQ(window.tree.cptrpropr, 1);
    EXPECT_EQ(control.trselected(), 0); // a new tree of one owner: nothing selected

    // A bar that `ztab` does not know shows the owners alone, with no list tab bar behind them.
    window.tree.trtabsbarname = "déclarations";
    trmeplist(control, environment, "Propriétaires", false);

    EXPECT_EQ(control.trcelltext(1, 2), "Martin");
    EXPECT_EQ(control.trnodecargo(1), "");
}

} // namespace
} // namespace drf::explorer
