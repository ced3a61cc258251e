#pragma once
/// The report header variables of a list report, and the run of a layout over the list's rows.
///
/// The variables are public: they are set just before a layout runs and stay set afterwards,
/// until the next print sets them again.

#include <string_view>

namespace drf::explorer {

class ListWindow;

/// Sets `zfiltre` (the user filter `ecfiltre`), `zlibfiltre` (the list title), `zcopyright`
/// (`hcopyright` - `happli` - `hversion`) and `zpropr` (the current owner `ecpropr`).
void setReportHeadings(ListWindow& window);

/// Runs the layout `layoutName` of the module's REPORTS folder over the cursor that it names, as
/// the window's workspace holds it, with the public variables as its header variables, to the
/// window's report output. A layout whose cursor is not open is an `Error` that names both.
void printReport(ListWindow& window, std::string_view layoutName);

} // namespace drf::explorer
