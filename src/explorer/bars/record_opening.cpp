/*
 * Opens record forms for the list toolbars, either empty with keys taken from the tree or on the
 * key of the selected row. Both routes end in `openForm`, which checks that there is a form name,
 * raises the open-form count and makes the call.
 */
#include "explorer/bars/record_opening.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"

namespace drf::explorer {

namespace {

constexpr int formOption = 0;

std::string hostEditsMessage(const tables::Installation& installation)
{
    const std::string host = installation.happlivelm.empty() ? std::string("le programme de gestion locative")
                                                             : installation.happlivelm;
    return "Les fiches de cette liste se créent et se modifient dans " + host + ".";
}

/// Opens `form` under the protocol, counting it among the open forms while it is open.
void openForm(ListWindow& window, std::string_view form, int key, bool create, TreeKeys keys)
{
    // A blank name ends here with a message, before the count is touched.
    if (trim(form).empty()) {
        window.feedback().monmessage(hostEditsMessage(window.installation()));
        return;
    }
    // A reference into the window's state: the count is raised before the call, so code running
    // during the call sees it. It is taken back here only if the call throws.
    int& formouvert = window.state().list.formouvert;
    ++formouvert;
    try {
        window.call(
            Procedures::Kind::Form, trim(form),
            {Value(window.commandObject()), formOption, key, create, keys.owner, keys.building, keys.lot});
    } catch (...) {
        --formouvert;
        throw;
    }
}

} // namespace

TreeKeys treeKeys(const SelectedNode& node)
{
    // At level 3 the three cells climb the tree: the node gives the lot, its parent the building,
    // its grandparent the owner.
    switch (node.level) {
    case 1:
        return {.owner = cellNumber(node.cell)};
    case 2:
        return {.owner = cellNumber(node.parentCell), .building = buildingCode(node.cell)};
    case 3:
        return {.owner = cellNumber(node.grandparentCell),
                .building = buildingCode(node.parentCell),
                .lot = cellNumber(node.cell)};
    default:
        return {};
    }
}

TreeKeys treeKeys(const ExplorerControl& control)
{
    // A selection in a hidden tree is not used: the keys are then 0.
    if (!control.trdisplay())
        return {};
    return treeKeys(selectedNode(control, control.trlistindex()));
}

void createRecord(ListWindow& window, TreeKeys keys)
{
    openForm(window, window.state().list.frmopenname, 0, true, keys);
}

void openSelectedRow(ListWindow& window)
{
    const ExplorerControl& explorer = window.explorer();
    const int row = explorer.lvListIndex();
    if (row < 0)
        return;
    // Row data is a double, so the cast drops any fraction.
    const int key = static_cast<int>(explorer.lvlistdata(row));
    openForm(window, explorer.lvlistcargo(row).toStdString(), key, false, {});
}

} // namespace drf::explorer
