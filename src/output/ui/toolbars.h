#pragma once
/// The list toolbars of the declaration lists and of the ledger lists, by class name.

#include "explorer/toolbars.h"

namespace drf {

/// Registers every toolbar class of the declaration and ledger lists.
void registerOutputToolbars(explorer::ToolbarRegistry& registry);

} // namespace drf
