/*
 * Drives the control through its methods and through mouse clicks, and compares the fixture's log
 * with the events expected, in order. Tests that click call `showControl` first, which lays the
 * window out and empties the log, then `settle` before they look at it. Tests that call methods
 * directly need neither, because the signals are raised inside the call.
 */
#include "explorer_fixture.h"

#include "base/error.h"
#include "explorer/list_bar.h"
#include "explorer/tab_strip.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gmock/gmock.h>

using namespace drf::explorer;
using drf::explorer::testing::ExplorerTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Events = ExplorerTest;

// Each handler calls the method that raises the next event, so the four handlers nest inside one
// `lbitemclick`. The log still reads from the outside in, because Qt runs slots in the order of
// connection and the fixture connected its loggers first; loggers connected after these handlers
// would record `LvChange` first.
TEST_F(Events, OneListBarClickRunsTheWholeChainBeforeItReturns)
{
    auto* c = control.get();
    QObject::connect(c, &ExplorerControl::LbItemClick, c, [c] {
        c->setTrtabsamount(1);
        c->trtabchange(1);
        // Runs only when the nested `trtabchange` has returned, so the title found at the end
        // shows that the outer handler resumed.
        c->setLvtitletext("après la chaîne");
    });
    QObject::connect(c, &ExplorerControl::TrTabChange, c, [c] {
        c->traddcolumn("Code", 98);
        c->traddnode("001;DURAND", 0, 1);
        c->traddnode("002;MARTIN", 0, 1);
        // Nodes count from 1, so this is the second one, "002;MARTIN". `TrChange(2)` then picks
        // list tab 2, and cell 2 of the node gives the "MARTIN" that goes into list row 0.
        c->setTrselected(2);
        c->trchange(c->trselected());
    });
    QObject::connect(c, &ExplorerControl::TrChange, c, [c](int node) {
        c->setLvtabsamount(2);
        c->lvtabchange(node == 2 ? 2 : 1);
    });
    QObject::connect(c, &ExplorerControl::LvTabChange, c, [c] {
        c->lvaddcolumn("Nom", 100);
        c->lvadditem(c->trcelltext(c->trselected(), 2));
        c->setLvselected(0);
        c->lvchange(0);
    });

    // No `settle` follows: the checks below hold only if everything has run by the time this call
    // returns.
    c->lbitemclick(1, 1);

    EXPECT_THAT(events, ElementsAre("LbItemClick(1,1)", "TrTabChange(1)", "TrChange(2)", "LvTabChange(2)",
                                    "LvChange(0)"));
    EXPECT_EQ(c->lvcelltext(0, 1), "MARTIN");
    EXPECT_EQ(c->lvtitletext(), "après la chaîne");
    EXPECT_EQ(c->lvtabsselected(), 2);
}

TEST_F(Events, ATabChangeRaisesItsEventAlsoWithoutATabBar)
{
    control->setTrtabsamount(1);
    control->setLvtabsamount(3);
    control->setLvtabstext("Lots;Baux;Compteurs");

    control->trtabchange(1);
    control->lvtabchange(3);

    EXPECT_THAT(events, ElementsAre("TrTabChange(1)", "LvTabChange(3)"));
    // The control has not been shown, so `isVisible` would be false in any case; `isVisibleTo`
    // tells whether the strip would appear along with the control.
    EXPECT_FALSE(control->treeTabs()->isVisibleTo(control.get()));
    EXPECT_FALSE(control->listTabs()->isVisibleTo(control.get()));
    EXPECT_EQ(control->lvtabsselected(), 3);
}

TEST_F(Events, TabsShowAtTheTopOrFootWithTheirCaptionsAndAClickChangesTab)
{
    control->setLvtabsamount(3);
    control->setLvtabstext("Lots;Baux;Compteurs");
    control->setLvtabstype(2);
    control->setLvtabsselected(1);
    showControl();
    auto* tabs = control->listTabs();

    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->tabText(2), "Compteurs");
    // Both positions are mapped to the control, since the strip and the list need not share a
    // parent. Type 2 puts the strip below the list, type 1 above it.
    EXPECT_GT(tabs->mapTo(control.get(), QPoint()).y(),
              control->listView()->mapTo(control.get(), QPoint()).y());
    // Drops what the setup raised, so that the log holds the click alone.
    settle();
    events.clear();

    // The strip counts from 0 and the control from 1: a click on tab 1 is logged as
    // `LvTabChange(2)`.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    settle();
    EXPECT_THAT(events, ElementsAre("LvTabChange(2)"));
    EXPECT_EQ(control->lvtabsselected(), 2);

    control->setLvtabstype(1);
    settle();
    EXPECT_LT(tabs->mapTo(control.get(), QPoint()).y(),
              control->listView()->mapTo(control.get(), QPoint()).y());
}

TEST_F(Events, TheListBarNumbersGroupsAndItemsFromOne)
{
    control->lbclearlists();
    // Clearing leaves one group rather than none, which is why the first `lbaddlist` returns 2.
    EXPECT_EQ(control->listBar()->groups(), 1);
    control->setLbbartext(1, "Patrimoine");
    EXPECT_EQ(control->lbaddlist("Locataires"), 2);
    EXPECT_EQ(control->lbaddimageitem(1, "Propriétaires", 51), 1);
    // Item numbers start again in each group: this is item 1 of group 2, although group 1 already
    // has an item.
    EXPECT_EQ(control->lbaddimageitem(2, "Baux", 54), 1);
    EXPECT_EQ(control->lbaddimageitem(2, "Quittances", 54), 2);
    control->setLbitemcargo(2, 2, "Quittances");

    EXPECT_EQ(control->lbbartext(1), "Patrimoine");
    EXPECT_EQ(control->lbitemcargo(2, 2), "Quittances");
    // Reading an item that does not exist gives an empty text, whereas adding to a group that does
    // not exist throws.
    EXPECT_EQ(control->lbitemcargo(2, 3), "");
    EXPECT_THROW(control->lbaddimageitem(3, "x", 1), drf::Error);

    control->lbclearlists();
    EXPECT_EQ(control->listBar()->groups(), 1);
    EXPECT_EQ(control->lbbartext(1), "");
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(Events, TheUserOpensAGroupAndClicksAnItem)
{
    control->setLbbartext(1, "Patrimoine");
    control->lbaddlist("Locataires");
    control->lbaddimageitem(2, "Baux", 54);
    control->lbaddimageitem(2, "Quittances", 54);
    showControl();

    // Index 1 in the widget is group 2 in the events, and item 1 below is likewise item 2.
    control->listBar()->setCurrentIndex(1);
    settle();
    auto* items = static_cast<QListWidget*>(control->listBar()->widget(1));
    // An item view receives the mouse on its viewport, and `visualItemRect` is in the viewport's
    // coordinates.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(1)).center());
    settle();

    EXPECT_THAT(events, ElementsAre("LbListChange(2)", "LbItemClick(2,2)"));
    EXPECT_EQ(control->lbactivelist(), 2);
}

TEST_F(Events, FirstDrawIsRaisedOnceWithThePanesShown)
{
    control->setBrdisplay(true);
    control->setBrvisible(true);
    control->setLbdisplay(false);

    // Shown here without `showControl`, which would clear the very event under test.
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    settle();
    // Asks for further paints, so a second `FirstDraw` would show up in the log.
    control->update();
    control->repaint();
    settle();

    EXPECT_THAT(events, ElementsAre("FirstDraw(0,1,1,1)"));
}

TEST_F(Events, TheTreeTitleButtonAsksToHideTheTree)
{
    showControl();

    auto* button = control->findChild<QToolButton*>("treeTitleButton");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();

    EXPECT_THAT(events, ElementsAre("TrTitleButtonClick()"));
    EXPECT_TRUE(control->trdisplay()) << "hiding the tree is the handler's decision";
}

TEST_F(Events, APaneTellsWhereItIs)
{
    control->setTxheight(24);
    showControl();

    EXPECT_EQ(control->txheight(), 24);
    // The control is 685 by 480: the list's bottom edge (3) is 480, its left edge (2) plus its
    // width (6) reaches 685, and the tree's top edge (1) lies just under the caption bar of 24. A
    // pane number that does not exist, such as 7, gives 0.
    EXPECT_EQ(control->controlposition(ExplorerControl::ListPane, 3), 480);
    EXPECT_EQ(control->controlposition(ExplorerControl::ListPane, 2) +
                  control->controlposition(ExplorerControl::ListPane, 6),
              685);
    EXPECT_EQ(control->controlposition(ExplorerControl::TreePane, 1), 24);
    EXPECT_EQ(control->controlposition(7, 2), 0);
}

} // namespace
