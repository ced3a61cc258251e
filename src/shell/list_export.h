#pragma once
/// The export of the list on display to a spreadsheet workbook (the status bar's "Excel" button).
///
/// Row 1 holds the column titles; each list row follows, a cell per column by the column's kind:
/// a text column its trimmed text, a number column the number of its text, a date column its day
/// number (counted from 30/12/1899, as the list keeps it) shown as a date. A number that cannot be
/// read leaves its cell empty rather than stop the export. The workbook is written as a file and
/// opened with the desktop's program for spreadsheets, which the module keeps no hold on.

#include "base/feedback.h"

#include <filesystem>
#include <string>
#include <vector>

namespace drf::explorer {
class ExplorerControl;
}

namespace drf::shell {

/// Kinds of list columns, as the explorer numbers them.
enum class ColumnKind
{
    Text = 0,
    Number = 1,
    Amount = 2,
    Date = 3,
};

struct ListSheet
{
    struct Column
    {
        std::string title;
        int kind = 0;
    };
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows; ///< the cells' texts, column by column
};

/// The list on display, as the export reads it.
ListSheet listOnDisplay(const explorer::ExplorerControl& control);

/// Writes `sheet` as a workbook at `file`; an `Error` naming the file when it cannot.
void writeWorkbook(const ListSheet& sheet, const std::filesystem::path& file);

/// `exportlist`: writes the list to `folder` and opens it; says where it is when no program opens
/// spreadsheets here.
void exportlist(const explorer::ExplorerControl& control, const std::filesystem::path& folder,
                Feedback& feedback);

} // namespace drf::shell
