#include "explorer/menus/popup.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <algorithm>

namespace drf::explorer {

namespace {

/// Each level beyond the first indents a caption by this many blanks.
constexpr int indentPerLevel = 4;

} // namespace

int showPopupAtCursor(QWidget* parent, const std::vector<PopupItem>& items)
{
    QMenu menu(parent);
    menu.setObjectName("popupMenu");
    std::vector<QAction*> actions;
    actions.reserve(items.size());
    for (const auto& item : items) {
        if (item.separator) {
            actions.push_back(menu.addSeparator());
            continue;
        }
        const QString indent(static_cast<qsizetype>(std::max(item.level - 1, 0)) * indentPerLevel, u' ');
        // An "&" in a caption is text, not the mark of a keyboard shortcut.
        QString caption = indent + QString::fromStdString(item.caption).replace(u'&', QStringLiteral("&&"));
        QAction* action = menu.addAction(item.picture, caption);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        actions.push_back(action);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    const auto found = std::find(actions.begin(), actions.end(), chosen);
    return chosen == nullptr || found == actions.end() ? 0 : static_cast<int>(found - actions.begin()) + 1;
}

} // namespace drf::explorer
