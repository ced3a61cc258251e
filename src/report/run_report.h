#pragma once
/// Running a named layout over a cursor: the one entry that lists, menus and toolbars call to
/// print.
///
/// The layout is read, bound and evaluated over every row before any window opens or any page is
/// drawn, so a missing or faulty layout stops the run with a message that names it and nothing is
/// half printed.

#include "expression/expression.h"

#include <filesystem>
#include <string_view>
#include <variant>

class QWidget;

namespace drf {
class Cursor;
class Workspace;
} // namespace drf

namespace drf::report {

/// The print preview, with the printer choice and printing from it.
struct Preview
{};
/// The printer dialog, then printing.
struct Print
{};
/// A PDF file, written without asking anything.
struct Pdf
{
    std::filesystem::path file;
};
using ReportOutput = std::variant<Preview, Print, Pdf>;

/// Prints the cursor's visible rows, in their order, through the layout `layoutName` of the
/// folder `reports` (the module's REPORTS folder). `variables` gives the report header variables
/// that the layout reads. The layout must name the cursor it prints: another cursor is refused.
/// Returns the number of pages drawn (0 when the user cancels the printer dialog).
int runReport(const std::filesystem::path& reports, std::string_view layoutName, const Cursor& cursor,
              Scope& variables, const ReportOutput& output, QWidget* parent = nullptr);

/// The same over the cursor of `workspace` that the layout names: the rows current when the run
/// is asked for. A workspace without that cursor is refused with a message naming the layout and
/// the cursor.
int runReport(const std::filesystem::path& reports, std::string_view layoutName, const Workspace& workspace,
              Scope& variables, const ReportOutput& output, QWidget* parent = nullptr);

} // namespace drf::report
