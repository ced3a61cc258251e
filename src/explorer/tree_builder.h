#pragma once
/// The explorer's tree: what a list is about (owners, their buildings and lots, tenants,
/// suppliers, banks, accounts, journals or associates), read in place from the host tables.
///
/// The builder reads the host rows it needs into structs once per fill and lays out the nodes as
/// plain values; the explorer control then shows them. It also says which node to select after a
/// refill. A node is known by its number, from 1 in the order of the fill; 0 is no node.

#include "explorer/window_state.h"
#include "tables/installation.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {

/// One node of the tree, as the control appends it.
struct TreeNode
{
    int level = 1;
    std::string text; ///< the cells "Code", "Nom" (and "Type"), joined by ";"
    int image = 0;    ///< picture number; 0 for none
    bool bold = false;
    bool expanded = false;
    bool red = false;      ///< a tenant who has left
    int pictureOffset = 0; ///< horizontal offset of the picture (suppliers: -10)
    int data = 0;          ///< owner nodes: the owner's `code_fic`; all tenants: the tenant's owner
    std::string cargo;     ///< the list tab bar that the node shows
};

/// The nodes of one fill and the node that it proposes for selection.
struct TreeFill
{
    std::vector<TreeNode> nodes;
    int proposed = 0;   ///< node number; 0 for none (`nouvelindex`)
    int ownerCount = 0; ///< owner nodes (`cptrpropr`)
};

/// What a tree level code shows (the codes of the tree tab bars' records).
enum class TreeLevel : int
{
    Owners = 100,
    CompanyOwners = 101,
    OtherOwners = 102,
    Buildings = 120,
    Lots = 123,
    BuildingTenants = 124,
    CompanyLots = 125,
    OtherLots = 126,
    OwnerTenants = 140,
    AllTenants = 141,
    Suppliers = 150,
    Banks = 160,
    Accounts = 170,
    Journals = 180,
    Associates = 190,
    CompanyAssociates = 191,
    OtherAssociates = 192,
};

/// `MEPTRLIST_niveaux`: the nodes of a tree by level code, read from the host tables in
/// `velmdata`. The fill proposes the node of the current selection in the trees that keep it.
/// A missing table is an `Error` naming the file. A code outside the table shows the owners alone.
TreeFill fillByLevel(const std::filesystem::path& velmdata, int levelCode, std::string_view treeName,
                     std::string_view cargo, bool expanded, const CurrentSelection& selection);

/// `MEPTRLIST_complete`: "Liste complète" with every tenant of every owner under it, by name.
TreeFill fillAllTenants(const std::filesystem::path& velmdata, std::string_view cargo, bool expanded);

/// The fixed tree "Annexes": the code and rate tables.
TreeFill annexesTree(bool expanded);

/// The node cargo and level code of a built-in tree tab bar; nothing for a bar of a metadata
/// record. A bar whose level depends on a tree it does not name gets no level.
struct TreeBar
{
    std::string cargo;
    std::optional<int> level;
};
std::optional<TreeBar> builtInTreeBar(std::string_view bar, std::string_view treeName);

/// Step 4 of a tree fill: the node to select after it.
/// `proposed` is the fill's proposal, `trnouvelindex` the former position (-2 after a change of
/// tree), `rootChildren` the number of nodes at level 1.
int nodeToSelect(int proposed, int trnouvelindex, int rootChildren);

class ExplorerControl;

/// The tree's columns "Code", "Nom" and "Type", which every tree shows its nodes' cells in.
void setUpTreeColumns(ExplorerControl& control);

/// What a tree fill reaches beyond the control: the folders, the shared state, and the steps that
/// the main window takes.
struct TreeEnvironment
{
    const tables::Installation& installation;
    WindowState& window;
    std::function<void(const std::string& listTabs)> showListTabs; ///< `LVMEPGEN`
    std::function<void(bool shown)> showToolbar;                   ///< the list toolbar container
    /// Removes the list's toolbar: it goes with the list's rows, so that a tree that shows no list
    /// leaves none acting on it.
    std::function<void()> dropToolbar;
};

/// `TRMEPLIST`: fills the control's tree for `treeName` and selects a node, which raises
/// `TrChange` for it. A tree tab bar without a `ztab` record shows the owners alone, with no list
/// tab bar on their nodes. A failure (a missing table, say) is an `Error` for the caller's guard.
void trmeplist(ExplorerControl& control, TreeEnvironment& environment, std::string_view treeName,
               bool expanded);

} // namespace drf::explorer
