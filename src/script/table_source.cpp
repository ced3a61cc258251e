/*
 * Presents an open table as rows for commands and keeps one current row beside the full passes
 * over the table. `visitInOrder` is the common path of those passes: it drops deleted records and
 * follows `order_` or the record order. `scan` adds no condition to it, while `scanVisible` also
 * applies the filter. The current row is a pair, `current_` holding the record and `currentView_`
 * looking into it, so the two must change together. The constructor and `setFilter` both go back
 * to the first visible row.
 */
#include "script/table_source.h"

#include "base/text.h"

namespace drf {

namespace {

ColumnType columnType(xbase::FieldType type)
{
    using xbase::FieldType;
    switch (type) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Double:
    case FieldType::Currency:
        return ColumnType::Number;
    case FieldType::Date:
    case FieldType::DateTime:
        return ColumnType::Date;
    case FieldType::Logical:
        return ColumnType::Logical;
    // Types not listed, including any added to `FieldType` later, are presented as text.
    default:
        return ColumnType::Text;
    }
}

} // namespace

TableSource::TableSource(const xbase::Table& table, std::string_view alias, std::string_view order)
    : table_(&table)
    , alias_(toLower(trim(alias)))
    , order_(trim(order))
{
    if (alias_.empty())
        alias_ = table.alias();
    loadFirstRow();
}

void TableSource::loadFirstRow()
{
    current_.reset();
    currentView_.reset();
    auto visible = [&](const xbase::RecordView& record) {
        return !record.deleted() && (!filter_ || filter_->test(record));
    };
    if (order_.empty()) {
        xbase::RecordReader reader(*table_);
        while (auto record = reader.next())
            if (visible(*record)) {
                // The record is read again by number because the reader hands out a view, and the
                // current row must outlast the reader.
                current_.emplace(table_->read(record->recno()));
                break;
            }
    } else
        for (auto recno : table_->seek(order_, Value(std::string()))) {
            auto record = table_->read(recno);
            if (visible(record.view())) {
                current_.emplace(std::move(record));
                break;
            }
        }
    // The view is taken from `current_` once the record is in its final place, not from the local
    // `record` that was moved. With no visible row both stay empty and `currentRow` returns null.
    if (current_)
        currentView_.emplace(current_->view());
}

void TableSource::goTo(std::uint32_t recno)
{
    // Dropped first so that no view is left on the buffer being replaced; if `read` throws, there
    // is then no current row. Neither the filter nor the deletion mark is tested here.
    currentView_.reset();
    current_.emplace(table_->read(recno));
    currentView_.emplace(current_->view());
}

void TableSource::visitInOrder(const std::function<void(const xbase::RecordView&)>& visit) const
{
    if (order_.empty()) {
        xbase::RecordReader reader(*table_);
        while (auto record = reader.next())
            if (!record->deleted())
                visit(*record);
        return;
    }
    for (auto recno : table_->seek(order_, Value(std::string()))) {
        auto record = table_->read(recno);
        if (!record.view().deleted())
            visit(record.view());
    }
}

void TableSource::scanVisible(const std::function<void(const xbase::RecordView&)>& visit) const
{
    visitInOrder([&](const xbase::RecordView& record) {
        if (!filter_ || filter_->test(record))
            visit(record);
    });
}

std::optional<int> TableSource::fieldIndex(std::string_view alias, std::string_view field) const
{
    // An empty alias stands for an unqualified field; otherwise the comparison is exact, letter
    // case included.
    if (!alias.empty() && alias != alias_)
        return std::nullopt;
    return table_->fieldIndex(field);
}

/// Every field, the hidden ones too, so that column i is field i of a row.
std::vector<Column> TableSource::columns() const
{
    std::vector<Column> result;
    for (const auto& field : table_->fields())
        result.push_back({field.name, columnType(field.type), field.width, field.decimals});
    return result;
}

void TableSource::scan(const std::function<void(const Row&)>& visit) const
{
    visitInOrder([&](const xbase::RecordView& record) { visit(record); });
}

const Row* TableSource::currentRow() const
{
    return currentView_ ? &*currentView_ : nullptr;
}

void TableSource::setFilter(std::optional<Expression> condition, std::shared_ptr<Scope> scope)
{
    filter_ = std::move(condition);
    filterScope_ = std::move(scope);
    // `bind` receives a bare pointer to the scope, so `filterScope_` keeps the scope alive as long
    // as the filter. An empty condition removes the filter.
    if (filter_)
        filter_->bind(this, filterScope_.get());
    // The current row may fail the new condition, so a position set by `goTo` is given up here.
    loadFirstRow();
}

} // namespace drf
