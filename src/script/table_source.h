#pragma once
/// An open table as a source of rows for stored commands: `SELECT ... FROM alias`, `SELECT alias`
/// and `SET FILTER TO` reach it by its alias, and the list pane reads the rows that pass its filter.
///
/// The table stays owned by whoever opened it; the source only lends it to a workspace. Rows are
/// visited in the order of an index tag when one is given, else in record order; deleted records
/// are skipped. Fields read as the table gives them (`xbase::RecordView::value`).

#include "script/cursor.h"
#include "xbase/table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

class TableSource final : public CursorSource
{
public:
    /// `alias` is the name that commands use (any case); `order` an index tag, or empty.
    TableSource(const xbase::Table& table, std::string_view alias, std::string_view order = {});

    const xbase::Table& table() const { return *table_; }

    /// Makes record `recno` (from 1) the row that commands read.
    void goTo(std::uint32_t recno);
    /// Visits the rows that pass the filter, in the source's order.
    void scanVisible(const std::function<void(const xbase::RecordView&)>& visit) const;

    // CursorSource
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override;
    std::string_view alias() const override { return alias_; }
    std::vector<Column> columns() const override;
    void scan(const std::function<void(const Row&)>& visit) const override;
    const Row* currentRow() const override;
    void setFilter(std::optional<Expression> condition, std::shared_ptr<Scope> scope) override;

private:
    void visitInOrder(const std::function<void(const xbase::RecordView&)>& visit) const;
    void loadFirstRow();

    const xbase::Table* table_;
    std::string alias_;
    std::string order_;
    std::optional<Expression> filter_;
    std::shared_ptr<Scope> filterScope_;
    std::optional<xbase::RecordBuffer> current_;
    std::optional<xbase::RecordView> currentView_;
};

} // namespace drf
