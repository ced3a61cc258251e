/*
 * Stores a table as parallel vectors, one per column, where the same index in every vector makes
 * up a row. Values are written through `store`, which checks their type, and reads check row and
 * column first. The list of visible rows is a cache: adding, changing, sorting or filtering rows
 * drops it, and `visibleRows` rebuilds it on demand. Any new method that changes rows must drop it
 * too.
 */
#include "script/cursor.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace drf {

namespace {

std::string_view columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Number:
        return "nombre";
    case ColumnType::Text:
        return "texte";
    case ColumnType::Logical:
        return "logique";
    case ColumnType::Date:
        return "date";
    }
    return "?";
}

// `order[i]` is the old index of the value that lands at i: a, b, c with order 2, 0, 1 becomes c,
// a, b. Each index must occur exactly once, because values are moved out.
template <class T> void reorder(std::vector<T>& values, const std::vector<std::uint32_t>& order)
{
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (std::uint32_t from : order)
        sorted.push_back(std::move(values[from]));
    values = std::move(sorted);
}

} // namespace

Cursor::Cursor(std::string name, std::vector<Column> columns)
    : name_(std::move(name))
    , lowerName_(toLower(name_))
    , columns_(std::move(columns))
{
    // `columns_`, `lowerColumnNames_` and `data_` grow in step, so one index serves all three.
    // Names are compared in lower case, so "Code" and "CODE" count as duplicates.
    for (const Column& column : columns_) {
        std::string lower = toLower(column.name);
        if (std::find(lowerColumnNames_.begin(), lowerColumnNames_.end(), lower) != lowerColumnNames_.end())
            throw Error("Curseur " + name_ + " : la colonne " + column.name + " figure deux fois");
        lowerColumnNames_.push_back(std::move(lower));
        switch (column.type) {
        case ColumnType::Number:
            data_.emplace_back(std::vector<Decimal>());
            break;
        case ColumnType::Text:
            data_.emplace_back(std::vector<std::string>());
            break;
        case ColumnType::Logical:
            data_.emplace_back(std::vector<bool>());
            break;
        case ColumnType::Date:
            data_.emplace_back(std::vector<Date>());
            break;
        }
    }
}

std::optional<int> Cursor::columnIndex(std::string_view name) const
{
    std::string lower = toLower(name);
    auto found = std::find(lowerColumnNames_.begin(), lowerColumnNames_.end(), lower);
    if (found == lowerColumnNames_.end())
        return std::nullopt;
    return static_cast<int>(found - lowerColumnNames_.begin());
}

void Cursor::append(const std::vector<Value>& row)
{
    if (row.size() != columns_.size())
        throw Error("Curseur " + name_ + " : " + std::to_string(row.size()) + " valeurs pour " +
                    std::to_string(columns_.size()) + " colonnes");
    // `store` assigns to an existing slot, so every column first grows by one default value.
    for (std::size_t i = 0; i < row.size(); ++i)
        std::visit([](auto& values) { values.emplace_back(); }, data_[i]);
    ++rowCount_;
    try {
        for (std::size_t i = 0; i < row.size(); ++i)
            store(rowCount_ - 1, static_cast<int>(i), row[i]);
    } catch (...) {
        // If the second of three values is refused, the first is already written; dropping the
        // last slot of all three columns restores equal lengths and the former rows.
        for (auto& column : data_)
            std::visit([](auto& values) { values.pop_back(); }, column);
        --rowCount_;
        throw;
    }
    visibleKnown_ = false;
}

// Does no bounds check: callers make sure that `row` and `column` exist.
void Cursor::store(std::size_t row, int column, const Value& value)
{
    const Column& target = columns_[static_cast<std::size_t>(column)];
    bool fits = value.isNull() || (target.type == ColumnType::Number && value.isNumber()) ||
                (target.type == ColumnType::Text && value.isText()) ||
                (target.type == ColumnType::Logical && value.isLogical()) ||
                (target.type == ColumnType::Date && value.isDate());
    if (!fits)
        throw Error("Curseur " + name_ + ", colonne " + target.name +
                    " : Type incompatible : " + std::string(columnTypeName(target.type)) + " attendu, " +
                    std::string(typeName(value.type())) + " trouvé");
    auto& storage = data_[static_cast<std::size_t>(column)];
    // Null is handled before the typed branches, as it fits any column and is written as the
    // default of the column's element type.
    if (value.isNull())
        std::visit([&](auto& values) { values[row] = typename std::decay_t<decltype(values)>::value_type(); },
                   storage);
    else if (auto* numbers = std::get_if<std::vector<Decimal>>(&storage))
        (*numbers)[row] = value.number();
    else if (auto* texts = std::get_if<std::vector<std::string>>(&storage))
        (*texts)[row] = value.text();
    else if (auto* logicals = std::get_if<std::vector<bool>>(&storage))
        (*logicals)[row] = value.logical();
    else
        std::get<std::vector<Date>>(storage)[row] = value.date();
}

void Cursor::checkRow(std::size_t row) const
{
    // Rows count from 0 in code but from 1 in messages: asking for index 4 of a four-row cursor
    // reports "ligne 5".
    if (row >= rowCount_)
        throw Error("Curseur " + name_ + " : pas de ligne " + std::to_string(row + 1));
}

void Cursor::checkColumn(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        throw Error("Curseur " + name_ + " : pas de colonne " + std::to_string(column + 1));
}

Value Cursor::value(std::size_t row, int column) const
{
    checkRow(row);
    checkColumn(column);
    return std::visit([&](const auto& values) { return Value(values[row]); },
                      data_[static_cast<std::size_t>(column)]);
}

void Cursor::setValue(std::size_t row, int column, const Value& value)
{
    checkRow(row);
    checkColumn(column);
    store(row, column, value);
    visibleKnown_ = false;
}

// Checks the row as well as the type, so callers can index the returned column directly. `type`
// only serves the message and must match `T`.
template <class T>
const std::vector<T>& Cursor::typedColumn(std::size_t row, int column, ColumnType type) const
{
    checkRow(row);
    checkColumn(column);
    const auto* values = std::get_if<std::vector<T>>(&data_[static_cast<std::size_t>(column)]);
    if (values == nullptr)
        throw Error("Curseur " + name_ + ", colonne " + columns_[static_cast<std::size_t>(column)].name +
                    " : Type incompatible : " + std::string(columnTypeName(type)) + " attendu");
    return *values;
}

// The reference points into the column's storage, so don't keep it across an `append`, a
// `setValue` or a `sort`.
const std::string& Cursor::textAt(std::size_t row, int column) const
{
    return typedColumn<std::string>(row, column, ColumnType::Text)[row];
}

Decimal Cursor::numberAt(std::size_t row, int column) const
{
    return typedColumn<Decimal>(row, column, ColumnType::Number)[row];
}

void Cursor::sort(const std::vector<SortKey>& keys)
{
    // All keys are checked before any row moves, so a bad column leaves the order untouched.
    for (const SortKey& key : keys)
        checkColumn(key.column);
    // Sorts row numbers rather than rows, since a row is spread over several vectors; the
    // resulting order is then applied to each column alike.
    std::vector<std::uint32_t> order(rowCount_);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const SortKey& key : keys) {
            auto comparison = Value::compare(value(a, key.column), value(b, key.column));
            // The first key that differs decides. Rows equal on all keys keep their former order,
            // under a descending key too, because equality never counts as "before".
            if (std::is_neq(comparison))
                return key.descending ? std::is_gt(comparison) : std::is_lt(comparison);
        }
        return false;
    });
    for (auto& column : data_)
        std::visit([&](auto& values) { reorder(values, order); }, column);
    visibleKnown_ = false;
}

// Though const, this fills the shared cache, so threads calling it on one cursor need a lock. The
// returned list is rewritten by the next rebuild.
const std::vector<std::uint32_t>& Cursor::visibleRows() const
{
    if (visibleKnown_)
        return visible_;
    visible_.clear();
    RowView current(*this, 0);
    for (std::size_t i = 0; i < rowCount_; ++i) {
        current.moveTo(i);
        if (!filter_ || filter_->test(current))
            visible_.push_back(static_cast<std::uint32_t>(i));
    }
    // Set only after the full pass: if the filter throws on a row, the partial list isn't taken
    // for complete.
    visibleKnown_ = true;
    return visible_;
}

void Cursor::goTo(std::size_t row)
{
    // Checked before moving, so a refused row leaves the current one as it was.
    checkRow(row);
    current_.moveTo(row);
}

std::optional<int> Cursor::fieldIndex(std::string_view alias, std::string_view field) const
{
    // The alias is compared as given and must already be in lower case; an empty one matches this
    // cursor. The field name may be in any case.
    if (!alias.empty() && alias != lowerName_)
        return std::nullopt;
    return columnIndex(field);
}

void Cursor::scan(const std::function<void(const Row&)>& visit) const
{
    // One row view is moved along for all the visits, so a visitor that keeps the reference would
    // later read another row; it must copy the values it needs.
    RowView current(*this, 0);
    for (std::size_t i = 0; i < rowCount_; ++i) {
        current.moveTo(i);
        visit(current);
    }
}

void Cursor::setFilter(std::optional<Expression> condition, std::shared_ptr<Scope> scope)
{
    // Binding comes before the exchange, so a condition that fails to bind leaves the old filter
    // in force.
    if (condition)
        condition->bind(this, scope.get());
    // The old filter and scope are held aside until the new condition has run over every row; if
    // it throws, both are put back together.
    auto previous = std::exchange(filter_, std::move(condition));
    auto previousScope = std::exchange(filterScope_, std::move(scope));
    visibleKnown_ = false;
    try {
        visibleRows(); // a condition that fails on a row stops the command that sets it
    } catch (...) {
        filter_ = std::move(previous);
        filterScope_ = std::move(previousScope);
        visibleKnown_ = false;
        throw;
    }
}

} // namespace drf
