#include "output/ui/toolbars.h"

namespace drf {

void registerOutputToolbars(explorer::ToolbarRegistry& registry)
{
    (void)registry;
}

} // namespace drf
