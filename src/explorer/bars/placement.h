#pragma once
/// Placing a list toolbar beside the list (`txresized` of the explorer's layout object `My`).
///
/// The toolbar `barnav` lives in the explorer's container `containernav`, which lies over the
/// control. The toolbar takes the width of the list pane, and the height that it needs at that
/// width (a toolbar whose boxes scroll when the pane is narrow needs room for the scroll bar); with the tab
/// bars at the foot of the panes (`tabstype` 2) the container sits under the caption bar and the list keeps
/// the toolbar's height free above its rows, with the tab bars at the top (`tabstype` 1) it sits at the foot
/// of the list pane and the list keeps that height free below them.

class QWidget;

namespace drf::explorer {

class ListWindow;

/// Places `toolbar` (the child of `containernav`) beside the list of `window`'s explorer.
void txresized(ListWindow& window, QWidget& toolbar);

} // namespace drf::explorer
