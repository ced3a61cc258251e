#pragma once
/// The explorer's navigation: the list bar and the two tab bars built from `ztab`, and the
/// chain that one click on a list-bar item runs inside itself:
///
///     item → its stored command (as a rule `TRMEPGEN`) → tree tab bar → tree fill
///          → node change (the current selection) → list tab bar → list fill
///
/// The control raises its events synchronously, so each step below runs nested in the one before
/// and sees the state that it left. Each handler of an event guards its own work: a failure is
/// shown once through `monmessage`, and the program goes on with what the panes hold.

#include "base/feedback.h"
#include "explorer/list_builder.h"
#include "explorer/tree_builder.h"
#include "explorer/window_state.h"
#include "script/interpreter.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {
class ExplorerControl;
}

namespace drf::shell {

class ExplorerObject;

/// What the stored commands of the explorer reach.
struct CommandEnvironment
{
    Variables& publics;
    Workspace& workspace;
    const Procedures& procedures;
    const Procedures& forms;
    std::shared_ptr<Object> mainWindow; ///< `ofrmref`, `thisform`
};

/// What the navigation asks of the main window around the control.
struct NavigationHooks
{
    /// A pane was shown or hidden: 2 the tree, 3 the list, 4 the document pane (menu marks).
    std::function<void(int pane, bool shown)> paneShown;
    /// A node of the documents tree was selected: shows the `ztab` record of that key.
    std::function<void(int key)> showDocument;
    /// The list toolbar of a class replaces the current one.
    std::function<void(const std::string& className)> replaceToolbar;
    /// The list "Tantiemes" was filled: the share-count totals of its rows, for its toolbar.
    std::function<void(const std::array<Decimal, 5>& totals)> showShareTotals;
};

/// The `ztab` records of one type, in table order.
std::vector<tables::Ztab> ztabRecords(const tables::Installation& installation, std::string_view type);
/// The tab captions of a bar record: the text of `lfiltre` before its first "$"; none without "$".
std::string tabCaptions(const tables::Ztab& bar);

/// `MEPCOULEURS`: the lines of a colour record's memo that are run, those beginning with "." after
/// the first line that holds "[GLOBAL]" (any case); the other lines are skipped.
std::vector<std::string> colourCommands(std::string_view memo);

/// One group of the list bar and its items, as `LBMEPLIST` lays them out.
struct ListBarGroup
{
    std::string caption; ///< "HDRF" replaced by the edition year
    std::string name;    ///< `modulename`
    struct Item
    {
        std::string caption;
        int image = 0;
        std::string cargo;
    };
    std::vector<Item> items;
};
/// The groups of the list bar in `workarea` order and their items in `rang` order; the records
/// marked "SYSTEM" only in system mode.
std::vector<ListBarGroup> listBarGroups(const std::vector<tables::Ztab>& ztab, bool system,
                                        std::string_view hdrf);

class Navigation
{
public:
    Navigation(explorer::ExplorerControl& control, explorer::WindowState& state,
               const tables::Installation& installation, CommandEnvironment environment, Feedback& feedback,
               NavigationHooks hooks);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    /// `LBMEPLIST`: builds the list bar.
    void LBMEPLIST(bool system);
    /// `TRMEPGEN`: sets up the tree tab bar `bar` and fills the tree of its first tab.
    void TRMEPGEN(std::string_view bar);
    /// `TRMEPLIST`: fills the tree `treeName` and selects a node.
    void TRMEPLIST(std::string_view treeName, bool expanded);
    /// `LVMEPGEN`: sets up the list tab bar `bar` and fills the list of its selected tab.
    void LVMEPGEN(std::string_view bar);
    /// `LVMEPLIST`: fills the list; false when the fill failed (its message was shown).
    bool LVMEPLIST(std::string_view listName, std::string_view filter = {}, std::string_view label = {});
    /// Runs a stored command with the explorer as `this`.
    void runCommand(std::string_view command, std::string_view origin);

    /// `tabstype`: 2 tab bars at the foot, 1 at the top.
    int tabstype = 2;
    std::string lbtabname;     ///< cargo of the last list-bar item clicked
    std::string lbtabsbarname; ///< name of the group on display
    std::string lvtabsbarname = "RAZ";
    std::array<std::string, 20> modulename; ///< group names by group number, from 1

    std::shared_ptr<ExplorerObject> explorerObject() const { return object_; }

private:
    void connectEvents();
    void guarded(const std::function<void()>& step);
    void itemClicked(int group, int item);
    void treeTabChanged(int tab);
    void treeChanged(int node);
    void listTabChanged(int tab);
    void keyPressed(int keyCode, int shift);
    /// `LvColumnResize`: the list's column widths go to every list definition of its model.
    void saveColumnWidths();
    void firstDrawn();
    std::optional<tables::Ztab> barRecord(std::string_view type, std::string_view name) const;

    explorer::ExplorerControl& control_;
    explorer::WindowState& state_;
    const tables::Installation& installation_;
    CommandEnvironment environment_;
    Feedback& feedback_;
    NavigationHooks hooks_;
    std::shared_ptr<ExplorerObject> object_;
    std::unique_ptr<explorer::ControlListPane> listPane_;
};

} // namespace drf::shell
