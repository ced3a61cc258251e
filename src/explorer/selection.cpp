/*
 * Turns the selecting of a tree node into the current selection and into what the window displays
 * for it. trChange drives the work: selectedNode copies the node's cells out of the control,
 * applyNodeChange updates the selection, nodeShows chooses between a document and list tabs, and
 * the callbacks of NodeChangeSteps display the choice. The two middle steps work on plain values
 * and never touch the control. The tree's name picks the rule, and the node's level picks which
 * cells that rule reads.
 */
#include "explorer/selection.h"

#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/tree_names.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>

namespace drf::explorer {

int cellNumber(std::string_view cell)
{
    // from_chars stops at the first character that is no digit, so "12 abc" gives 12. Text without
    // a leading number, or with one too large for an int, sets an error and gives 0.
    cell = trim(cell);
    int value = 0;
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return error == std::errc() ? value : 0;
}

int buildingCode(std::string_view cell)
{
    // The three zeros guarantee that substr has three characters to take: "7" becomes "0007" and
    // yields 7, an empty cell yields 0, and "1234" yields 234.
    std::string padded = "000" + std::string(cell);
    return cellNumber(std::string_view(padded).substr(padded.size() - 3));
}

namespace {

bool treeIn(std::string_view tree, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), tree) != names.end();
}

void selectLots(const SelectedNode& node, CurrentSelection& s, bool tenantsAtLevel3)
{
    switch (node.level) {
    case 1:
        s.ecpropr = cellNumber(node.cell);
        s.ecimm = 0;
        s.eclot = 0;
        break;
    case 2:
        s.ecpropr = cellNumber(node.parentCell);
        s.ecimm = buildingCode(node.cell);
        s.eclot = 0;
        break;
    case 3:
        s.ecpropr = cellNumber(node.grandparentCell);
        s.ecimm = buildingCode(node.parentCell);
        // With tenants at level 3 the cell is a code, not a lot number: it goes into eccode
        // unparsed and no lot stays selected.
        if (tenantsAtLevel3) {
            s.eclot = 0;
            s.eccode = node.cell;
        } else
            s.eclot = cellNumber(node.cell);
        break;
    default:
        break;
    }
}

} // namespace

void applyNodeChange(std::string_view tree, const SelectedNode& node, CurrentSelection& s)
{
    // Cleared whatever the tree, so a code is present afterwards only if a branch below sets it
    // for this node.
    s.eccode.clear();
    if (treeIn(tree, {trees::owners, trees::companyOwners, trees::otherOwners})) {
        int owner = cellNumber(node.cell);
        // Selecting the same owner again keeps the building and the lot; another owner drops both.
        if (s.ecpropr != owner) {
            s.ecimm = 0;
            s.eclot = 0;
        }
        s.ecpropr = owner;
    } else if (tree == trees::buildings) {
        if (node.level == 1) {
            s.ecpropr = cellNumber(node.cell);
            s.ecimm = 0;
            s.eclot = 0;
        } else if (node.level == 2) {
            int owner = cellNumber(node.parentCell);
            int imm = buildingCode(node.cell);
            // Compared before the two fields are overwritten, so that selecting the same building
            // again keeps its lot.
            if (owner != s.ecpropr || imm != s.ecimm)
                s.eclot = 0;
            s.ecpropr = owner;
            s.ecimm = imm;
        }
    } else if (treeIn(tree, {trees::lots, trees::companyLots, trees::otherLots}))
        selectLots(node, s, false);
    else if (tree == trees::buildingTenants)
        selectLots(node, s, true);
    else if (tree == trees::allTenants) {
        if (node.level == 1) {
            s.ecpropr = 0;
            s.ecimm = 0;
            s.eclot = 0;
        } else if (node.level == 2) {
            // The owner comes from the node's data here, not from its parent's cell as in the
            // trees below.
            s.ecpropr = node.data;
            s.ecimm = 0;
            s.eclot = 0;
            s.eccode = node.cell;
        }
    } else if (treeIn(tree,
                      {trees::ownerTenants, trees::suppliers, trees::banks, trees::accounts, trees::journals,
                       trees::associates, trees::companyAssociates, trees::otherAssociates})) {
        // Building and lot are dropped at whatever level; beyond level 2 the owner stays as it
        // was.
        s.ecimm = 0;
        s.eclot = 0;
        if (node.level == 1)
            s.ecpropr = cellNumber(node.cell);
        else if (node.level == 2) {
            s.ecpropr = cellNumber(node.parentCell);
            s.eccode = node.cell;
        }
    }
}

NodeShows nodeShows(std::string_view tree, std::string_view treeBar, const SelectedNode& node)
{
    using Kind = NodeShows::Kind;
    if (tree == trees::patrimony) {
        constexpr std::array<std::string_view, 3> levels = {"P", "I", "L"};
        // Level 2 with third cell "X" gives "IX". A level outside 1 to 3 gives the third cell
        // alone, and the test keeps the array index in range.
        std::string name = node.level >= 1 && node.level <= 3 ? std::string(levels[node.level - 1]) : "";
        return {Kind::ListTabs, name + node.thirdCell, std::nullopt};
    }
    if (tree == trees::associateList)
        return {Kind::ListTabs, "Associé", std::nullopt};
    if (tree == trees::entries)
        return {Kind::ListTabs, "Ecritures", std::nullopt};
    // Tested after the three trees above, which thus keep their own tabs under this bar too. Only
    // this case gives firstButton a value; elsewhere the button is left alone.
    if (treeBar == trees::tenantsBar)
        return {Kind::ListTabs, node.cargo, node.level == 3};
    if (tree == trees::documents)
        return {Kind::Document, std::to_string(node.data), std::nullopt};
    return {Kind::ListTabs, node.cargo, std::nullopt};
}

SelectedNode selectedNode(const ExplorerControl& control, int node)
{
    SelectedNode selected;
    if (node <= 0 || control.trnodelevel(node) <= 0)
        return selected;
    auto cell = [&](int at, int column) { return control.trcelltext(at, column).toStdString(); };
    const int parent = control.trnodeparent(node);
    const int grandparent = parent > 0 ? control.trnodeparent(parent) : 0;
    selected.level = control.trnodelevel(node);
    selected.cell = cell(node, 1);
    selected.thirdCell = cell(node, 3);
    if (parent > 0)
        selected.parentCell = cell(parent, 1);
    if (grandparent > 0)
        selected.grandparentCell = cell(grandparent, 1);
    selected.data = static_cast<int>(control.trnodedata(node));
    selected.cargo = control.trnodecargo(node).toStdString();
    return selected;
}

void trChange(ExplorerControl& control, WindowState& window, int node, const NodeChangeSteps& steps)
{
    const SelectedNode selected = selectedNode(control, node);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The selection is updated before any callback runs, so a callback that reads it finds the new
    // node.
    applyNodeChange(window.tree.trtabname, selected, window.selection);
    QGuiApplication::restoreOverrideCursor();
    const NodeShows shows = nodeShows(window.tree.trtabname, window.tree.trtabsbarname, selected);
    if (shows.kind == NodeShows::Kind::Document) {
        if (steps.showDocument)
            steps.showDocument(shows.name);
        return;
    }
    if (steps.showListTabs)
        steps.showListTabs(shows.name);
    if (shows.firstButton && steps.enableFirstButton)
        steps.enableFirstButton(*shows.firstButton);
}

} // namespace drf::explorer
