/*
 * Exercises the tree half of the explorer control through its numbered-node interface and through
 * real mouse clicks on the Qt view. Nodes are appended in order and addressed by the number each
 * append returned, which stays the same whatever row the view shows them on. The events list of
 * the fixture records what the control raised, which separates silent changes from those that
 * notify.
 */
#include "explorer_fixture.h"

#include "base/error.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gmock/gmock.h>

using namespace drf::explorer;
using drf::explorer::testing::ExplorerTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the number of each appended node, so the tests can name nodes rather than repeat 1 to 6.
class Tree : public ExplorerTest
{
protected:
    /// Two owners; the first has its isolated lots and a building with one lot.
    void fillOwners()
    {
        control->traddcolumn("Code", 98);
        control->traddcolumn("Nom", 108);
        // Order matters: the level says how deep a node goes, and the preceding nodes decide its
        // parent. Moving the building above the studio would put the studio inside it.
        owner1 = control->traddpicturenode("001;DURAND Paul", 0, 1, 51, 51, 51);
        isolated = control->traddpicturenode(";--- Lots isolés ---", 0, 2, 53, 53, 53);
        lot = control->traddpicturenode("004;Studio", 0, 3, 53, 53, 53);
        building = control->traddpicturenode("003;Les Tilleuls", 0, 2, 52, 52, 52);
        buildingLot = control->traddpicturenode("002;Appartement B", 0, 3, 53, 53, 53);
        owner2 = control->traddpicturenode("005;MARTIN, Anne", 0, 1, 51, 51, 51);
    }

    int owner1 = 0, isolated = 0, lot = 0, building = 0, buildingLot = 0, owner2 = 0;
};

// A level 3 node looks back to the latest level 2 node, so the studio falls under the isolated
// group and the apartment under the building. Parent 0 stands for the root, and trchildren(0)
// counts the top-level nodes.
TEST_F(Tree, ANodeGoesUnderTheLastNodeAppendedAtTheLevelAbove)
{
    fillOwners();

    EXPECT_EQ(owner1, 1);
    EXPECT_EQ(owner2, 6);
    EXPECT_EQ(control->trnodeparent(lot), isolated);
    EXPECT_EQ(control->trnodeparent(buildingLot), building);
    EXPECT_EQ(control->trnodeparent(building), owner1);
    EXPECT_EQ(control->trnodeparent(owner2), 0);
    EXPECT_EQ(control->trnodelevel(buildingLot), 3);
    EXPECT_EQ(control->trchildren(0), 2);
    EXPECT_EQ(control->trchildren(owner1), 2);
    EXPECT_EQ(control->trchildren(owner2), 0);
}

// Cells are counted from 1 and split at semicolons, so the comma in "MARTIN, Anne" stays inside
// its cell. A missing column, node 0 and a number past the end all read as empty instead of
// failing.
TEST_F(Tree, ANodesTextIsSplitIntoCellsAndMissingCellsAreEmpty)
{
    fillOwners();

    EXPECT_EQ(control->trcelltext(owner1, 1), "001");
    EXPECT_EQ(control->trcelltext(owner2, 2), "MARTIN, Anne");
    EXPECT_EQ(control->trcelltext(isolated, 1), "");
    EXPECT_EQ(control->trcelltext(isolated, 2), "--- Lots isolés ---");
    EXPECT_EQ(control->trcelltext(owner1, 3), "");
    EXPECT_EQ(control->trcelltext(0, 1), "");
    EXPECT_EQ(control->trnodelevel(0), 0);
    EXPECT_EQ(control->trcelltext(99, 1), "");
}

// Bold is kept as a flag: 2 goes in and 1 comes out. Expansion is checked on the view too, since
// the control could otherwise remember a state it does not show.
TEST_F(Tree, EachNodeKeepsItsCargoNumberAndLooks)
{
    fillOwners();
    control->setTrnodecargo(owner1, "Lots");
    control->setTrnodedata(owner1, 17);
    control->setTrnodefontbold(owner1, 2);
    control->setTrnodeforecolor(lot, 255);
    control->setTrnodeexpanded(owner1, true);

    EXPECT_EQ(control->trnodecargo(owner1), "Lots");
    EXPECT_EQ(control->trnodecargo(owner2), "");
    EXPECT_EQ(control->trnodedata(owner1), 17);
    EXPECT_EQ(control->trnodefontbold(owner1), 1);
    EXPECT_EQ(control->trnodeforecolor(lot), 255);
    EXPECT_TRUE(control->trnodeexpanded(owner1));
    EXPECT_TRUE(control->treeView()->isExpanded(control->treeView()->model()->index(0, 0)));
    EXPECT_FALSE(control->trnodeexpanded(building));
}

// Level 3 needs a level 2 node before it and levels start at 1. A refused node leaves nothing
// behind: the root still has one child.
TEST_F(Tree, ANodeWithoutALevelAboveItIsRefused)
{
    control->traddnode("001;DURAND", 0, 1);

    EXPECT_THROW(control->traddnode("002;Lot", 0, 3), drf::Error);
    EXPECT_THROW(control->traddnode("x", 0, 0), drf::Error);
    EXPECT_EQ(control->trchildren(0), 1);
}

TEST_F(Tree, ClearingTheNodesNumbersThemAgainFromOne)
{
    fillOwners();
    control->setTrselected(building);

    control->trclearnodes();

    EXPECT_EQ(control->trchildren(0), 0);
    EXPECT_EQ(control->trselected(), 0);
    EXPECT_EQ(control->traddnode("010;Neuf", 0, 1), 1);
    // The last node of each level is forgotten as well. Otherwise this one would be attached to
    // the level 2 building that was just cleared.
    EXPECT_THROW(control->traddnode("x", 0, 3), drf::Error);
    EXPECT_THAT(events, IsEmpty());
}

// Numbers 0 and 42 match no node, so trchange raises nothing for them. Of the four calls only the
// move to owner2 leaves an event.
TEST_F(Tree, SelectingANodeByItsNumberRaisesNothingButTrchangeRaisesTrChange)
{
    fillOwners();

    control->setTrselected(building);
    EXPECT_EQ(control->trselected(), building);
    EXPECT_EQ(control->trlistindex(), building);

    control->trchange(0);
    EXPECT_EQ(control->trselected(), building);

    control->trchange(owner2);
    EXPECT_EQ(control->trselected(), owner2);

    control->trchange(42);
    settle();
    EXPECT_THAT(events, ElementsAre("TrChange(6)"));
}

TEST_F(Tree, TheUserPickingANodeRaisesTrChangeWithItsNumber)
{
    fillOwners();
    showControl();
    auto* view = control->treeView();
    // The second top-level row is owner2, number 6. The event must carry that number and not the
    // row.
    const auto second = view->model()->index(1, 0);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    settle();

    EXPECT_THAT(events, ElementsAre("TrChange(6)"));
}

// Tree columns count from 1 and header sections from 0, so column 2 is section 1. After two clicks
// the names are in descending order and MARTIN heads the view, while number 6 still finds the same
// node.
TEST_F(Tree, ASortableColumnSortsTheTreeWithoutRenumberingItsNodes)
{
    fillOwners();
    control->setTrcolumnsortable(2, true);
    showControl();
    auto* header = control->treeView()->header();

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, 5));

    const auto* shown = control->treeView()->model();
    EXPECT_EQ(shown->index(0, 1).data().toString(), "MARTIN, Anne");
    EXPECT_EQ(control->trcelltext(owner2, 2), "MARTIN, Anne");
    EXPECT_EQ(owner2, 6);
}

} // namespace
