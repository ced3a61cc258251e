#pragma once
/// Report layouts: the short text files of the module's REPORTS folder that say how a cursor is
/// printed (the format is described in the folder's README).
///
/// A layout is read and checked whole before anything is printed: a fault in any line, including
/// an expression that does not parse, stops the run with a message that names the file and line.
/// Its expressions are bound later, to the cursor and the report variables of each run.

#include "expression/expression.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::report {

enum class Orientation
{
    Portrait,
    Landscape
};

/// An expression of the layout with the line it was written on, for messages.
struct LayoutExpression
{
    Expression expression;
    int line = 0;
};

struct LayoutColumn
{
    std::string caption; ///< as written; an expression when `captionValue` is given
    LayoutExpression value;
    int width = 1; ///< share of the page width, in proportion to the other columns
    bool total = false;
    int places = 2;                               ///< decimals shown for numbers
    bool blankZero = false;                       ///< a zero amount in a row prints as nothing
    std::optional<LayoutExpression> captionValue; ///< a caption written "=expression"
};

/// Consecutive rows with the same key form a group, introduced by its caption and closed by the
/// subtotals of the total columns. The rows come grouped: the layout does not sort them.
struct Grouping
{
    LayoutExpression key;
    std::optional<LayoutExpression> caption; ///< the key's text when absent
};

struct Layout
{
    std::string name; ///< the file name, as messages give it
    std::string cursor;
    Orientation orientation = Orientation::Portrait;
    std::vector<LayoutExpression> headings;
    std::optional<LayoutExpression> footer;
    std::vector<LayoutColumn> columns;
    std::optional<Grouping> grouping;
    /// The field that marks a row to print in bold, as a form's total lines are; empty for none.
    std::string boldField;
};

/// The extension of a layout file, after its name.
inline constexpr std::string_view layoutExtension = ".layout";

/// Reads the text of the file `fileName`; throws `Error` "Mise en page « name », ligne n : ...".
Layout parseLayout(std::string_view text, const std::string& fileName);

/// The layout `name` of `folder`, whatever the case of its file name; throws `Error` naming the
/// layout when there is no such file or it cannot be read.
Layout loadLayout(const std::filesystem::path& folder, std::string_view name);

/// The message context of a layout line: "Mise en page « RPTDRF.layout », ligne 4".
std::string layoutPlace(const std::string& fileName, int line);

} // namespace drf::report
