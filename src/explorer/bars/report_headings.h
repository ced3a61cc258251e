#pragma once
/// The report header variables of a list report, and the run of a layout over the list's rows.
///
/// The variables are public: they are set just before a layout runs and stay set afterwards,
/// until the next print sets them again.

#include "tables/installation.h"

#include <filesystem>
#include <string_view>

namespace drf::explorer {

class ListWindow;

/// Sets `zfiltre` (the user filter `ecfiltre`), `zlibfiltre` (the list title), `zcopyright`
/// (`hcopyright` - `happli` - `hversion`) and `zpropr` (the current owner `ecpropr`).
void setReportHeadings(ListWindow& window);

/// The folder of the layout `layoutName`: where the module finds a file named without a folder,
/// else its REPORTS folder (whose name an error then gives).
std::filesystem::path reportsFolder(const tables::Installation& installation, std::string_view layoutName);

/// Runs the layout `layoutName` of `reportsFolder` over the cursor that it names, as
/// the window's workspace holds it, with the public variables as its header variables, to the
/// window's report output. A layout whose cursor is not open is an `Error` that names both.
void printReport(ListWindow& window, std::string_view layoutName);

} // namespace drf::explorer
