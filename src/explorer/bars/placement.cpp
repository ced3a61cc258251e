#include "explorer/bars/placement.h"

#include "explorer/explorer_control.h"
#include "explorer/list_window.h"

#include <QWidget>

#include <algorithm>

namespace drf::explorer {

namespace {

constexpr int tabsAtTop = 1;
constexpr int captionGap = 4;     ///< between the caption bar and the toolbar
constexpr int listTabsOffset = 4; ///< further down when the list has a tab bar at its foot

// Items of `controlposition`.
constexpr int topEdge = 1;
constexpr int leftEdge = 2;
constexpr int bottomEdge = 3;
constexpr int width = 6;

} // namespace

void txresized(ListWindow& window, QWidget& toolbar)
{
    ExplorerControl& explorer = window.explorer();
    QWidget& container = *explorer.containernav();

    const int paneWidth = explorer.controlposition(ExplorerControl::ListPane, width);
    toolbar.resize(paneWidth, toolbar.hasHeightForWidth() ? toolbar.heightForWidth(paneWidth)
                                                          : toolbar.sizeHint().height());
    toolbar.move(0, 0);
    container.resize(toolbar.size());

    const int height = toolbar.height();
    int top = 0;
    if (window.tabstype() == tabsAtTop) {
        explorer.setLvmarginbottom(height);
        explorer.setLvmargintop(0);
        top = explorer.controlposition(ExplorerControl::ListPane, bottomEdge) - height;
    } else {
        explorer.setLvmarginbottom(0);
        top = explorer.txheight() + captionGap;
    }
    if (explorer.lvtabstype() > 1)
        top += listTabsOffset;
    if (window.tabstype() != tabsAtTop) {
        // The gap under the caption bar is kept free too, so that the list's title starts
        // below the toolbar rather than under it.
        const int paneTop = explorer.controlposition(ExplorerControl::ListPane, topEdge);
        explorer.setLvmargintop(std::max(height, top + height - paneTop));
    }
    container.move(explorer.controlposition(ExplorerControl::ListPane, leftEdge), top);
    container.raise();
}

} // namespace drf::explorer
