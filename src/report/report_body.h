#pragma once
/// The text of a report before it is laid out on pages: every heading, caption and cell of a
/// layout evaluated over a cursor, with the group and report totals.
///
/// Binding and evaluating happen here, so every fault of a layout against its cursor (an unknown
/// field or variable, a type that does not fit, a total over text) is found before any page is
/// drawn, and its message names the layout's file and line.

#include "report/layout.h"
#include "script/cursor.h"

#include <string>
#include <vector>

namespace drf::report {

enum class LineKind
{
    Row,
    GroupCaption,
    Subtotal,
    Total,
    Empty ///< the one line of a report without rows
};

enum class Alignment
{
    Left,
    Right
};

struct BodyLine
{
    LineKind kind = LineKind::Row;
    /// One per column; a caption line has one text; a total line has its label first, then
    /// the totals in their columns.
    std::vector<std::string> cells;
    std::size_t group = 0; ///< 1 + index in `groupCaptions` of the line's group; 0 for none
    bool bold = false;     ///< a row that the layout's bold field marks
};

struct ReportBody
{
    std::vector<std::string> headings;
    std::string footer;
    std::vector<std::string> captions; ///< column captions
    std::vector<int> widths;           ///< column shares
    std::vector<Alignment> alignments; ///< numbers right, the rest left
    std::vector<bool> totals;          ///< the columns that are totalled
    std::vector<BodyLine> lines;
    std::vector<std::string> groupCaptions;
};

/// Binds the layout to the cursor and the variables, then evaluates it over the cursor's visible
/// rows in their order. Totals add the amounts as printed, each rounded to its column's places.
/// Throws `Error` naming the layout, its line and the cursor row at fault.
ReportBody evaluateReport(Layout& layout, const Cursor& cursor, Scope& variables);

/// A cell's printed text: numbers in French with `places` decimals ("1 234,50"), dates as
/// dd/mm/yyyy (blank when empty), logicals "Oui" or "Non", texts without their trailing blanks.
std::string cellText(const Value& value, int places);

/// A heading's, footer's or group caption's text: as `cellText`, but a number is written with as
/// many decimals as it has and no grouping ("2011", "12,5"), as a year or a code reads.
std::string headingText(const Value& value);

} // namespace drf::report
