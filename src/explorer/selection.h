#pragma once
/// The current selection: what selecting a tree node sets (`ecpropr`, `ecimm`, `eclot`,
/// `eccode`) and which list tab bar or document the node shows. The node is read through its
/// first cells, as the tree builder writes them, so the rules hold for any tree of the same names.

#include "explorer/window_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drf::explorer {

/// A selected node as the node change reads it.
struct SelectedNode
{
    int level = 0;
    std::string cell;            ///< first cell of the node
    std::string parentCell;      ///< first cell of its parent
    std::string grandparentCell; ///< first cell of its grandparent
    std::string thirdCell;       ///< third cell of the node
    int data = 0;
    std::string cargo;
};

/// `TrChange`, first half: the current selection after `node` was selected in the tree `treeName`.
void applyNodeChange(std::string_view treeName, const SelectedNode& node, CurrentSelection& selection);

/// `TrChange`, second half: what the node shows.
struct NodeShows
{
    enum class Kind
    {
        ListTabs, ///< the list tab bar `name` (`LVMEPGEN`)
        Document, ///< the document of the node's data (`BRMEPHTML`)
    };
    Kind kind = Kind::ListTabs;
    std::string name;
    /// For the tenants' bar: whether the toolbar's first button is enabled afterwards.
    std::optional<bool> firstButton;
};
NodeShows nodeShows(std::string_view treeName, std::string_view treeBar, const SelectedNode& node);

/// The value of a cell as a number, as the node change and tree clauses read codes: the
/// whole number it begins with after blanks, else 0.
int cellNumber(std::string_view cell);
/// The building code of a level-2 node: the last three characters of "000" followed by its cell.
int buildingCode(std::string_view cell);

class ExplorerControl;

/// Node `node` of the control's tree as the node change and the tree clauses read it; level 0
/// for node 0.
SelectedNode selectedNode(const ExplorerControl& control, int node);

/// What the main window does for a node change.
struct NodeChangeSteps
{
    std::function<void(const std::string& listTabs)> showListTabs; ///< `LVMEPGEN`
    std::function<void(const std::string& data)> showDocument;     ///< `BRMEPHTML`
    std::function<void(bool enabled)> enableFirstButton;           ///< of the list toolbar
};

/// `TrChange`: sets the current selection from node `node` and shows what the node shows.
void trChange(ExplorerControl& control, WindowState& window, int node, const NodeChangeSteps& steps);

} // namespace drf::explorer
