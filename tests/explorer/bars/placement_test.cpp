/*
 * Checks where `txresized` puts a 30-pixel bar and how it moves the list's margins to make room.
 * Each case sets up the tabs and shows the control in a fresh window, lays the bar out once, then
 * compares its container with the edges that `controlposition` gives for the list pane.
 */
#include "explorer/bars/placement.h"

#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QTest>

namespace drf::explorer {
namespace {

using testing::TestWindow;

TEST(Placement, TheBarTakesTheListPanesWidthAboveOrBelowTheRows)
{
    struct Case
    {
        const char* what;
        int tabstype;
        int lvtabstype;
        bool atFoot; ///< the bar sits at the foot of the list pane
        int offset;  ///< below the caption bar, when at the top
    };
    const Case cases[] = {
        {"tabs at the foot: under the caption bar", 2, 0, false, 4},
        {"tabs at the foot, the list with several tabs", 2, 2, false, 8},
        {"tabs at the top: at the foot of the list", 1, 1, true, 0},
    };
    for (const auto& c : cases) {
        TestWindow window;
        window.tabs = c.tabstype;
        auto& control = window.explorer();
        control.setLvtabsamount(c.lvtabstype > 0 ? 2 : 1);
        control.setLvtabstype(c.lvtabstype);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        // Declared after `window`, so it is destroyed first and detaches from its parent, which
        // would otherwise delete an object on the stack.
        QWidget bar(control.containernav());
        bar.setFixedHeight(30);

        txresized(window, bar);

        const QWidget& container = *control.containernav();
        const int listWidth = control.controlposition(ExplorerControl::ListPane, 6);
        EXPECT_EQ(bar.width(), listWidth) << c.what;
        EXPECT_EQ(container.size(), bar.size()) << c.what;
        EXPECT_EQ(container.x(), control.controlposition(ExplorerControl::ListPane, 2)) << c.what;
        if (c.atFoot) {
            // Position 3 is the pane's bottom edge: a container 30 high that ends there overlaps
            // the rows, hence the bottom margin of 30.
            EXPECT_EQ(container.y() + 30, control.controlposition(ExplorerControl::ListPane, 3)) << c.what;
            EXPECT_EQ(control.lvmargintop(), 0) << c.what;
            EXPECT_EQ(control.lvmarginbottom(), 30) << c.what;
        } else {
            EXPECT_EQ(container.y(), control.txheight() + c.offset) << c.what;
            EXPECT_EQ(control.lvmarginbottom(), 0) << c.what;
            const int paneTop = control.controlposition(ExplorerControl::ListPane, 1);
            // At least, not equal: a gap between bar and rows is allowed.
            EXPECT_GE(paneTop + control.lvmargintop(), container.y() + 30)
                << c.what << ": the rows start below it";
        }
    }
}

} // namespace
} // namespace drf::explorer
