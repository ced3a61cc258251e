#pragma once
/// The procedures that the stored commands of the metadata call by name: the explorer's
/// navigation, the document pane, the shared helpers, system mode, and the declaration views and
/// calculation. A procedure that takes the main window (`ofrmref`) or the explorer (`this`) as its
/// first argument works on the window that registered it.

#include "script/procedures.h"

namespace drf::shell {

class MainWindow;

void registerProcedures(Procedures& procedures, MainWindow& window);

} // namespace drf::shell
