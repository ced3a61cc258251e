#pragma once
/// Cursors: named, typed columns and rows of values, the one dynamic table of the system.
///
/// A cursor is what stored commands, lists and reports read: C++ producers fill one, `SELECT`
/// builds one from another cursor or an open table, and the list pane shows one row by row.
/// Columns are stored one vector per column in their own type, so a cursor of 100,000 rows
/// costs little more than its data. A column holds only values of its type: null becomes the
/// type's empty value (0, "", .F., the empty date) and any other type is refused.
///
/// `CursorSource` is what `SELECT ... FROM name` reads: a cursor or an open table of the table
/// layer, which implements it there.

#include "expression/expression.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drf {

enum class ColumnType
{
    Number,
    Text,
    Logical,
    Date
};

struct Column
{
    std::string name; ///< as the producer wrote it; looked up case-blind
    ColumnType type = ColumnType::Text;
    int width = 0;    ///< for lists and exports; 0 when unknown
    int decimals = 0; ///< numbers only
};

/// Rows that a `SELECT` can read, by the name they are known under.
class CursorSource : public Schema
{
public:
    /// The name (alias) in lower case.
    virtual std::string_view alias() const = 0;
    virtual std::vector<Column> columns() const = 0;
    /// Visits every row in the source's current order, skipping deleted ones and ignoring any
    /// filter, as `SELECT` reads.
    virtual void scan(const std::function<void(const Row&)>& visit) const = 0;
    /// The row that a command's field names read, or nullptr when there is none.
    virtual const Row* currentRow() const { return nullptr; }
    /// `SET FILTER TO`: from now on only rows where `condition` is true are shown; nothing
    /// clears the filter. The source binds the condition to itself and to `scope` (which may be
    /// null), and keeps the scope as long as the filter.
    virtual void setFilter(std::optional<Expression> condition, std::shared_ptr<Scope> scope) = 0;
};

class Cursor final : public CursorSource
{
public:
    Cursor(std::string name, std::vector<Column> columns);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Column>& columnList() const { return columns_; }
    std::optional<int> columnIndex(std::string_view name) const;

    /// Every row, filtered or not.
    std::size_t size() const { return rowCount_; }
    /// Adds a row; throws `Error` when the count or a type does not fit the columns.
    void append(const std::vector<Value>& row);
    /// Each access throws `Error` for a row or column that does not exist.
    Value value(std::size_t row, int column) const;
    void setValue(std::size_t row, int column, const Value& value);
    /// A typed read without building a `Value`, for lists and producers; throws `Error` when the
    /// column holds another type.
    const std::string& textAt(std::size_t row, int column) const;
    Decimal numberAt(std::size_t row, int column) const;

    struct SortKey
    {
        int column = 0;
        bool descending = false;
    };
    /// Stable sort by the keys, each compared by the language's rules.
    void sort(const std::vector<SortKey>& keys);

    /// The rows that pass the filter, in order (every row without a filter).
    const std::vector<std::uint32_t>& visibleRows() const;

    /// Makes `row` (from 0) the current row, the one that commands read; it starts at the first.
    void goTo(std::size_t row);
    std::size_t current() const { return current_.recno() - 1; }

    /// A row of this cursor as an expression reads it; `recno` is the row number from 1.
    class RowView final : public Row
    {
    public:
        RowView(const Cursor& cursor, std::size_t row)
            : cursor_(&cursor)
            , row_(row)
        {}
        Value field(int index) const override { return cursor_->value(row_, index); }
        bool deleted() const override { return false; }
        std::uint32_t recno() const override { return static_cast<std::uint32_t>(row_ + 1); }
        void moveTo(std::size_t row) { row_ = row; }

    private:
        const Cursor* cursor_;
        std::size_t row_;
    };
    RowView row(std::size_t row) const { return RowView(*this, row); }

    // CursorSource
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override;
    std::string_view alias() const override { return lowerName_; }
    std::vector<Column> columns() const override { return columns_; }
    void scan(const std::function<void(const Row&)>& visit) const override;
    const Row* currentRow() const override { return current() < rowCount_ ? &current_ : nullptr; }
    void setFilter(std::optional<Expression> condition, std::shared_ptr<Scope> scope) override;

private:
    using Storage =
        std::variant<std::vector<Decimal>, std::vector<std::string>, std::vector<bool>, std::vector<Date>>;

    void store(std::size_t row, int column, const Value& value);
    template <class T> const std::vector<T>& typedColumn(std::size_t row, int column, ColumnType type) const;
    void checkRow(std::size_t row) const;
    void checkColumn(int column) const;

    std::string name_;
    std::string lowerName_;
    std::vector<Column> columns_;
    std::vector<std::string> lowerColumnNames_;
    std::vector<Storage> data_;
    std::size_t rowCount_ = 0;
    RowView current_{*this, 0};
    std::optional<Expression> filter_;
    std::shared_ptr<Scope> filterScope_;
    mutable std::vector<std::uint32_t> visible_;
    mutable bool visibleKnown_ = false;
};

} // namespace drf
