#pragma once
/// Créer and Ouvrir of the list toolbars: a record form of the forms registry opened under the
/// record-form protocol, with the main window, option 0, the record key (0 for a new record), the
/// create flag and, for a new record, the owner, building and lot of the tree node.
///
/// A list whose definition names no record form is one that the host program edits: both buttons
/// say so, and open nothing.

#include "explorer/selection.h"

namespace drf::explorer {

class ExplorerControl;
class ListWindow;

/// The owner, building and lot that a new record takes from the tree.
struct TreeKeys
{
    int owner = 0;
    int building = 0;
    int lot = 0;

    friend bool operator==(const TreeKeys&, const TreeKeys&) = default;
};

/// The keys of the selected node by its level: an owner (level 1), its building (level 2, the
/// last three characters of the code), its lot (level 3); all 0 at another level or with the
/// tree pane hidden.
TreeKeys treeKeys(const ExplorerControl& control);
TreeKeys treeKeys(const SelectedNode& node);

/// Créer: the list's record form `frmopenname` for a new record with `keys`.
void createRecord(ListWindow& window, TreeKeys keys);
/// Ouvrir: the selected row's record form (`lvlistcargo`) on its key (`lvlistdata`); nothing at all
/// when no row is selected.
void openSelectedRow(ListWindow& window);

} // namespace drf::explorer
