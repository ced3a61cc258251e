#pragma once
/// The cells of a list row: each column's item of a list definition's `fieldsname` says what the
/// cell shows, the value of a field of the row or a column code that computes an amount, a label,
/// an account name or a picture.
///
/// A `RowCells` is made once per fill: it reads the items, finds every field they need in the row
/// source's layout (a missing field is an `Error` naming it) and keeps the running state that the
/// cumulative and meter columns carry from row to row. Then each row costs no look-up by name.
/// The list control takes a row as one text whose cells are joined by ";", so no cell ever holds
/// a ";": a text that has one shows "," in its place.

#include "base/date.h"
#include "base/decimal.h"
#include "expression/expression.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {

/// How a field of the row source reads.
enum class FieldKind
{
    Number,
    Text,
    Date,
    Logical,
    Other ///< memo, date-time, currency: shown as nothing
};

/// One field of the row source, as its structure says.
struct SourceField
{
    std::string name;
    FieldKind kind = FieldKind::Text;
    int width = 0;
    int decimals = 0;
};

/// A picture to set on one cell of the row; columns count from 1.
struct CellPicture
{
    int column = 0;
    int picture = 0;
};

/// One row as the list control takes it.
struct RowLine
{
    std::string text; ///< the cells joined by ";"
    std::vector<CellPicture> pictures;
};

/// The name of an account of the current owner's chart, or nothing when the chart lacks it.
using AccountName = std::function<std::optional<std::string>(std::string_view account)>;

class RowCells
{
public:
    /// `fieldsname` gives one item per column, for `columns` columns. `accountName` answers the
    /// "_LCOMPTE" cells; it may be empty when no column asks for it.
    RowCells(std::string_view fieldsname, int columns, const std::vector<SourceField>& fields,
             AccountName accountName = {});
    ~RowCells();
    RowCells(RowCells&&) noexcept;

    /// The cells of the next row; the running state moves on.
    RowLine line(const Row& row);

private:
    struct Cell;
    std::string cellText(const Cell& cell, const Row& row, std::vector<CellPicture>& pictures, int column);

    std::vector<Cell> cells_;
    AccountName accountName_;
    Decimal runningTotal_;
    Decimal previousReading_;
};

/// `libelzone`: the label of a month ("_MOIS"), period ("_PERIODE") or due code ("_ECHU");
/// "ERREUR" for a value or kind outside the tables.
std::string libelzone(std::string_view kind, Decimal value);

/// `datexplorer`: the day number counted from 30/12/1899, right-aligned in 10 characters, the form
/// in which the list control takes dates; an empty date gives an empty text.
std::string datexplorer(Date date);

/// An amount cell: 14 characters with 2 decimals and a decimal comma, then one blank; nothing for 0.
std::string amountCell(Decimal amount);

} // namespace drf::explorer
