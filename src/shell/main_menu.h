#pragma once
/// The main window's menu bar `menugen`: "Fichier", "Traitements", "Affichage", "Outils" and "?".
///
/// The menu only dispatches: each entry calls one function of `MenuActions`, which the main window
/// provides. The entries whose marks mirror a state (the panes shown, the tab bars at the foot,
/// the automatic calculation) are checkable and are ticked by the main window, not by the click.

#include <QObject>

#include <functional>

class QAction;
class QMenuBar;

namespace drf::shell {

/// What the entries do.
struct MenuActions
{
    std::function<void(int group, int item)> clickListBarItem;
    std::function<void()> quit;
    std::function<void()> calculateAll;
    std::function<void()> switchAutoCalculation;
    /// Pane 1 the list bar, 2 the tree, 3 the list, 4 the document pane: shown or hidden in turn.
    std::function<void(int pane)> switchPane;
    std::function<void()> switchTabsAtFoot;
    std::function<void()> replaceGroupings;
    std::function<void()> compressTables;
    std::function<void()> about;
};

/// The entries that carry a check mark, by what they mirror.
struct MenuMarks
{
    QAction* autoCalculation = nullptr;
    QAction* panes[4] = {}; ///< list bar, tree, list, document pane
    QAction* tabsAtFoot = nullptr;

    void setPaneShown(int pane, bool shown);
};

/// Fills `bar` with the entries, and returns the entries that carry a mark.
MenuMarks buildMainMenu(QMenuBar& bar, const MenuActions& actions);

} // namespace drf::shell
