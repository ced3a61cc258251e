/*
 * Holds the list's rows and columns in two vectors and serves them to a Qt view through data() and
 * headerData(). Each change the view can see is announced with the matching Qt signal or begin/end
 * pair. The model's own functions count columns from 1 while Qt indexes count from 0, hence the
 * shifts by one. Getters answer a missing row or column with a neutral value, whereas setters
 * throw an Error. Sorting first works out an order of old row numbers and then moves the rows and
 * the view's persistent indexes to match.
 */
#include "explorer/list_model.h"

#include "base/decimal.h"
#include "base/error.h"
#include "explorer/picture_list.h"

#include <QCollator>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace drf::explorer {

namespace {

// rowAt() indexes rows_ straight after calling this, so it must throw and never return.
[[noreturn]] void noSuchRow(int row)
{
    throw Error("La liste de l'explorateur n'a pas de ligne " + std::to_string(row));
}

/// A number cell's value for sorting: blank and unreadable cells sort before every number.
Decimal numericKey(QStringView cell)
{
    const auto text = cell.trimmed().toString().toStdString();
    // The smallest unit value stands in for a cell that does not parse, which puts such cells
    // first in ascending order and last in descending order.
    return Decimal::parseLocal(text).value_or(Decimal::fromUnits(INT64_MIN));
}

// Returns old row numbers in their new order. The descending sort swaps the operands instead of
// reversing the ascending result, which would also reverse equal rows: keys 5, 3, 5 give rows 1,
// 0, 2 ascending and 0, 2, 1 descending.
template <typename Key> std::vector<int> stableOrder(const std::vector<Key>& keys, Qt::SortOrder order)
{
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    return rows;
}

} // namespace

// data() uses the picture list without a null test, so it must be given as soon as a cell has a
// picture.
ListModel::ListModel(std::shared_ptr<const PictureList> pictures, QObject* parent)
    : QAbstractTableModel(parent)
    , pictures_(std::move(pictures))
{}

// The rows keep their cell texts; only the columns that show them go.
void ListModel::clearColumns()
{
    beginResetModel();
    columns_.clear();
    endResetModel();
}

int ListModel::addColumn(const QString& caption)
{
    const int at = columns();
    // Qt requires this call before the vector grows, with the 0-based position the new column will
    // have.
    beginInsertColumns({}, at, at);
    columns_.push_back({caption});
    endInsertColumns();
    // One more than the Qt position, because callers number columns from 1; addRow() returns its
    // position unchanged.
    return at + 1;
}

QString ListModel::columnCaption(int column) const
{
    return column >= 1 && column <= columns() ? columns_[column - 1].caption : QString();
}

void ListModel::setColumnCaption(int column, const QString& caption)
{
    if (column < 1 || column > columns())
        throw Error("La liste de l'explorateur n'a pas de colonne " + std::to_string(column));
    columns_[column - 1].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

ColumnType ListModel::columnType(int column) const
{
    return column >= 1 && column <= columns() ? columns_[column - 1].type : ColumnType::Text;
}

void ListModel::setColumnType(int column, ColumnType type)
{
    if (column < 1 || column > columns())
        throw Error("La liste de l'explorateur n'a pas de colonne " + std::to_string(column));
    columns_[column - 1].type = type;
    // The type decides how cells are displayed and aligned, so the whole column is repainted as
    // well as its header. Without rows there is no valid index to announce. Rows already sorted
    // stay where they are until the next sortBy().
    if (!rows_.empty())
        emit dataChanged(index(0, column - 1), index(rows() - 1, column - 1));
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

void ListModel::clearRows()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int ListModel::addRow(const QString& text)
{
    const int at = rows();
    beginInsertRows({}, at, at);
    rows_.push_back({CellText(text)});
    endInsertRows();
    return at;
}

// The reference is good only until rows_ is next changed by adding, clearing or sorting, so
// callers use it at once.
ListModel::Row& ListModel::rowAt(int row)
{
    if (!hasRow(row))
        noSuchRow(row);
    return rows_[row];
}

// Announces the full width of the row, since colour and bold affect all its cells. With no columns
// there would be no valid index to pass.
void ListModel::rowChanged(int row)
{
    if (!columns_.empty())
        emit dataChanged(index(row, 0), index(row, columns() - 1));
}

QString ListModel::cellText(int row, int column) const
{
    return hasRow(row) ? rows_[row].cells.cell(column).toString() : QString();
}

void ListModel::setCellText(int row, int column, const QString& text)
{
    rowAt(row).cells.setCell(column, text);
    rowChanged(row);
}

int ListModel::cellPicture(int row, int column) const
{
    if (!hasRow(row))
        return 0;
    for (const auto& [at, picture] : rows_[row].pictures)
        if (at == column)
            return picture;
    return 0;
}

void ListModel::setCellPicture(int row, int column, int picture)
{
    auto& pictures = rowAt(row).pictures;
    // Removing the old entry first keeps at most one picture per column, and makes picture 0 a
    // plain removal.
    std::erase_if(pictures, [column](const auto& entry) { return entry.first == column; });
    if (picture != 0)
        pictures.emplace_back(column, picture);
    rowChanged(row);
}

double ListModel::rowData(int row) const
{
    return hasRow(row) ? rows_[row].data : 0;
}

void ListModel::setRowData(int row, double data)
{
    // No signal here or in setRowCargo(), because data() exposes neither value to the view.
    rowAt(row).data = data;
}

QString ListModel::rowCargo(int row) const
{
    return hasRow(row) ? rows_[row].cargo : QString();
}

void ListModel::setRowCargo(int row, const QString& cargo)
{
    rowAt(row).cargo = cargo;
}

std::optional<int> ListModel::rowColour(int row) const
{
    if (!hasRow(row) || rows_[row].colour < 0)
        return std::nullopt;
    return rows_[row].colour;
}

// A negative colour gives the row back to the palette.
void ListModel::setRowColour(int row, int colour)
{
    rowAt(row).colour = colour;
    rowChanged(row);
}

bool ListModel::rowBold(int row) const
{
    return hasRow(row) && rows_[row].bold;
}

void ListModel::setRowBold(int row, bool bold)
{
    rowAt(row).bold = bold;
    rowChanged(row);
}

int ListModel::sortBy(int column, Qt::SortOrder order, int row)
{
    // With fewer than two rows, or no such column, nothing moves and `row` keeps its place.
    if (column < 1 || column > columns() || rows_.size() < 2)
        return row;
    const auto placed = sortedOrder(column, order);
    reorder(placed);
    if (!hasRow(row))
        return row;
    // `placed` holds old row numbers, so the position where `row` is found is its new place: in 2,
    // 0, 1 the old row 0 is now row 1.
    return static_cast<int>(std::find(placed.begin(), placed.end(), row) - placed.begin());
}

std::vector<int> ListModel::sortedOrder(int column, Qt::SortOrder order) const
{
    switch (columnType(column)) {
    case ColumnType::Text: {
        QCollator collator(QLocale(QLocale::French, QLocale::France));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sort keys are built once per row, since the sort compares each row several times and
        // collating the texts anew each time would be slow.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows_.size());
        for (const auto& r : rows_)
            keys.push_back(collator.sortKey(r.cells.cell(column).trimmed().toString()));
        std::vector<int> rows(keys.size());
        std::iota(rows.begin(), rows.end(), 0);
        // Texts that differ only in case compare equal and so keep their current order.
        const auto less = [&](int a, int b) { return keys[a].compare(keys[b]) < 0; };
        if (order == Qt::AscendingOrder)
            std::stable_sort(rows.begin(), rows.end(), less);
        else
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
        return rows;
    }
    // Date cells sort as numbers because their text is a day count, as datexplorer() writes it.
    case ColumnType::Number:
    case ColumnType::Amount:
    case ColumnType::Date: {
        std::vector<Decimal> keys;
        keys.reserve(rows_.size());
        for (const auto& r : rows_)
            keys.push_back(numericKey(r.cells.cell(column)));
        return stableOrder(keys, order);
    }
    }
    return {};
}

// `order` must name every old row exactly once, because each row is moved out of rows_ and not
// copied.
void ListModel::reorder(const std::vector<int>& order)
{
    // Must be sent before any row moves, so that views can save what depends on the old layout.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of `order`, from old row to new place: order 2, 0, 1 gives 1, 2, 0.
    std::vector<int> placeOf(order.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        placeOf[order[place]] = static_cast<int>(place);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (const int from : order)
        sorted.push_back(std::move(rows_[from]));
    rows_ = std::move(sorted);
    // Views keep their selection and current cell in persistent indexes, which still carry old row
    // numbers here. Without the remapping, the selection would stay at its place on screen while
    // its row moved away.
    const auto persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const auto& old : persistent)
        moved.append(old.isValid() ? index(placeOf[old.row()], old.column()) : old);
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : rows();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    const auto& row = rows_[index.row()];
    // From Qt's 0-based column to the 1-based number that cell(), columnType() and cellPicture()
    // take.
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row.cells.cell(column), columnType(column));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue((isNumeric(columnType(column)) ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // An empty value leaves the choice to the view, which then uses its palette; the font
        // below works the same way.
        return row.colour < 0 ? QVariant() : QVariant(storedColour(row.colour));
    case Qt::FontRole:
        if (row.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::DecorationRole:
        if (const int picture = cellPicture(index.row(), column); picture != 0)
            return pictures_->icon(picture);
        return {};
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows have no header text. `section` counts from 0 and so indexes columns_ directly.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((isNumeric(columns_[section].type) ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

} // namespace drf::explorer
