/*
 * Serves as schema, row and scope at once, so one object can carry an expression from binding to
 * evaluation. `fieldIndex` turns a name into a position, and `field` reads that position in the
 * row last chosen with `moveTo`, the first row by default. At least one row must be added before a
 * field is read.
 */
#pragma once
/// A small table of owners for expression tests: fields by name, one current row, and a scope of
/// variables with a fixed day.

#include "base/error.h"
#include "base/text.h"
#include "expression/expression.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace drf::testing {

class SampleRows : public Schema, public Row, public Scope
{
public:
    SampleRows(std::string alias, std::vector<std::string> fields)
        : alias_(std::move(alias))
        , fields_(std::move(fields))
    {}

    // Values follow the order of the constructor's field names, since `field` uses the same
    // positions; nothing checks their number.
    void addRow(std::vector<Value> values, bool isDeleted = false)
    {
        rows_.push_back({std::move(values), isDeleted});
    }
    void moveTo(std::size_t row) { current_ = row; }
    // Replaces an existing value; the reference stays valid as other variables are added, since
    // map nodes do not move.
    Value& set(const std::string& name, Value value) { return variables_[name] = std::move(value); }
    void addProcedure(const std::string& name, Callable body) { procedures_[name] = std::move(body); }

    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override
    {
        // An empty alias matches this table; any other must be equal, case included.
        if (!alias.empty() && alias != alias_)
            return std::nullopt;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i] == field)
                return static_cast<int>(i);
        return std::nullopt;
    }

    Value field(int index) const override { return rows_[current_].values[static_cast<std::size_t>(index)]; }
    bool deleted() const override { return rows_[current_].deleted; }
    // Record numbers start at 1: `moveTo(0)` gives 1.
    std::uint32_t recno() const override { return static_cast<std::uint32_t>(current_ + 1); }

    Value* variable(std::string_view name) override
    {
        // `find` rather than `[]`, so that looking up an unknown name does not create it.
        auto found = variables_.find(std::string(name));
        return found == variables_.end() ? nullptr : &found->second;
    }
    const Callable* procedure(std::string_view name) override
    {
        auto found = procedures_.find(std::string(name));
        return found == procedures_.end() ? nullptr : &found->second;
    }
    Date today() const override { return Date::fromYmd(2011, 3, 15); }

private:
    struct Stored
    {
        std::vector<Value> values;
        bool deleted;
    };
    std::string alias_;
    std::vector<std::string> fields_;
    std::vector<Stored> rows_;
    std::size_t current_ = 0;
    std::map<std::string, Value> variables_;
    std::map<std::string, Callable> procedures_;
};

/// The value's text, or "Erreur : message" when parsing, binding or evaluating throws.
inline std::string evaluateText(std::string_view text, SampleRows& rows)
{
    // Only `Error` becomes text; other exceptions reach the caller.
    try {
        return Expression::parse(text).bind(&rows, &rows).evaluate(rows).toString();
    } catch (const Error& error) {
        return std::string("Erreur : ") + error.what();
    }
}

} // namespace drf::testing
