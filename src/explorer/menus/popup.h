#pragma once
/// A pop-up menu at the mouse position: the items that a menu offers, and the one that the user
/// chose. Items are numbered from 1 in their order, separators included, so that a menu can tell
/// which of its rows a choice names.

#include <QIcon>

#include <string>
#include <vector>

class QWidget;

namespace drf::explorer {

struct PopupItem
{
    std::string caption;
    bool separator = false;
    bool checked = false;
    QIcon picture;
    int level = 1; ///< indentation: 1 is flush, each level more is indented once
};

/// Shows the items at the mouse cursor and waits for the choice: the chosen item's position
/// (from 1), or 0 when the user closed the menu without choosing.
int showPopupAtCursor(QWidget* parent, const std::vector<PopupItem>& items);

} // namespace drf::explorer
