#pragma once
/// The list toolbars of the declaration lists and of the ledger lists, by class name: the annex
/// toolbar `clstbannexes`, the eight declaration toolbars, the five ledger-list toolbars and the
/// deposit guarantees' toolbar `clstbgarantie`.

#include "explorer/toolbars.h"

#include <memory>

namespace drf {

namespace toolbars {
class ToolbarServices;
}

/// Registers every toolbar class of the declaration and ledger lists, working with the program's
/// own services.
void registerOutputToolbars(explorer::ToolbarRegistry& registry);

/// The same with the services given, which the toolbars share.
void registerOutputToolbars(explorer::ToolbarRegistry& registry,
                            const std::shared_ptr<toolbars::ToolbarServices>& services);

} // namespace drf
