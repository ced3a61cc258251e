/*
 * Evaluates a layout over a cursor and produces the ReportBody of plain strings that the renderer
 * paints. evaluateReport binds the expressions first, then evaluates headings, footer and column
 * captions on the first visible row, and lastly feeds the rows one by one to BodyBuilder. That
 * builder watches the grouping key, writes captions and subtotals when it changes, and keeps two
 * sets of totals, one for the report and one for the current group. An expression that fails is
 * reported with the layout line it was written on.
 */
#include "report/report_body.h"

#include "base/error.h"
#include "base/text.h"

namespace drf::report {
namespace {

constexpr std::string_view totalLabel = "Total";
constexpr std::string_view subtotalLabel = "Sous-total";
constexpr std::string_view noRowText = "Aucune ligne à imprimer.";

void bindOne(LayoutExpression& item, const Layout& layout, const Cursor& cursor, Scope& variables)
{
    try {
        item.expression.bind(&cursor, &variables);
    } catch (const Error& error) {
        throw error.withContext(layoutPlace(layout.name, item.line));
    }
}

// Covers each LayoutExpression that a Layout can hold, the optional ones when present; an
// expression added to Layout has to be bound here before Evaluator uses it.
void bindLayout(Layout& layout, const Cursor& cursor, Scope& variables)
{
    for (auto& heading : layout.headings)
        bindOne(heading, layout, cursor, variables);
    if (layout.footer)
        bindOne(*layout.footer, layout, cursor, variables);
    for (auto& column : layout.columns) {
        bindOne(column.value, layout, cursor, variables);
        if (column.captionValue)
            bindOne(*column.captionValue, layout, cursor, variables);
    }
    if (layout.grouping) {
        bindOne(layout.grouping->key, layout, cursor, variables);
        if (layout.grouping->caption)
            bindOne(*layout.grouping->caption, layout, cursor, variables);
    }
}

/// Evaluates one layout expression over one cursor row; a fault names the layout line and row.
class Evaluator
{
public:
    Evaluator(const Layout& layout, const Cursor& cursor)
        : layout_(layout)
        , cursor_(cursor)
    {}

    Value operator()(const LayoutExpression& item, std::size_t row) const
    {
        try {
            return item.expression.evaluate(cursor_.row(row));
        } catch (const Error& error) {
            // The record number is the cursor's own row index plus 1, not a position among the
            // printed rows.
            throw error.withContext(layoutPlace(layout_.name, item.line) + " (enregistrement " +
                                    std::to_string(row + 1) + " de " + cursor_.name() + ")");
        }
    }

    /// A heading or footer: over the first row, or blank when it reads fields and there is none.
    std::string page(const LayoutExpression& item, const std::vector<std::uint32_t>& rows) const
    {
        if (!rows.empty())
            return headingText((*this)(item, rows.front()));
        // With no row to read, an expression that uses fields gives a blank, while one made of
        // constants and variables is still evaluated, so an empty report can keep its title.
        if (!item.expression.fieldNames().empty())
            return {};
        try {
            return headingText(item.expression.evaluate());
        } catch (const Error& error) {
            throw error.withContext(layoutPlace(layout_.name, item.line));
        }
    }

    [[noreturn]] void failTotal(const LayoutColumn& column, std::size_t row, const Value& value) const
    {
        throw Error(layoutPlace(layout_.name, column.value.line) + " (enregistrement " +
                    std::to_string(row + 1) + " de " + cursor_.name() + ") : la colonne « " + column.caption +
                    " » totalise une valeur de type " + std::string(typeName(value.type())));
    }

private:
    const Layout& layout_;
    const Cursor& cursor_;
};

/// The running totals of the total columns, for the report and for the current group.
class Totals
{
public:
    explicit Totals(const Layout& layout)
        : layout_(layout)
        , sums_(layout.columns.size())
    {}

    /// Adds the amount as it is printed, so that a total is the sum of the lines above it.
    void add(std::size_t column, const Value& value, std::size_t row, const Evaluator& evaluate)
    {
        if (value.isNull())
            return;
        if (!value.isNumber())
            evaluate.failTotal(layout_.columns[column], row, value);
        // With 2 places, three amounts of 1.004 print as 1.00 each and add up to 3.00; rounding
        // only their sum, 3.012, would show 3.01.
        sums_[column] += value.number().round(layout_.columns[column].places);
    }

    /// The line of these totals; the label goes in the first cell, which the renderer spreads
    /// over the columns before the first total.
    BodyLine line(LineKind kind, const std::string& label) const
    {
        // One cell per column, blank unless filled below. A total in the first column replaces the
        // label. There must be at least one column, which parseLayout checks.
        BodyLine total{.kind = kind, .cells = std::vector<std::string>(sums_.size())};
        total.cells.front() = label;
        for (std::size_t i = 0; i < sums_.size(); ++i) {
            const auto& column = layout_.columns[i];
            if (column.total)
                total.cells[i] = sums_[i].toLocalString(column.places);
        }
        return total;
    }

    bool any() const
    {
        for (const auto& column : layout_.columns)
            if (column.total)
                return true;
        return false;
    }

    void clear() { std::fill(sums_.begin(), sums_.end(), Decimal()); }

private:
    const Layout& layout_;
    std::vector<Decimal> sums_;
};

// Fills four parallel vectors, indexed by column as the cells are. Left alignment is provisional:
// BodyBuilder::cell turns a column to the right when it meets a number, so the alignments are
// final only after the last row.
void setColumns(ReportBody& body, const Layout& layout, const Evaluator& evaluate,
                const std::vector<std::uint32_t>& rows)
{
    for (const auto& column : layout.columns) {
        body.captions.push_back(column.captionValue ? evaluate.page(*column.captionValue, rows)
                                                    : column.caption);
        body.widths.push_back(column.width);
        body.alignments.push_back(column.total ? Alignment::Right : Alignment::Left);
        body.totals.push_back(column.total);
    }
}

/// True when a row's bold field marks it: a true logical, a number other than 0, or a text other
/// than blank, "N", "NON", "F" or "0" (the forms mark their total lines "O").
bool marksBold(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Logical:
        return value.logical();
    case Value::Type::Number:
        return !value.number().isZero();
    case Value::Type::Text: {
        // Trimming and upper case make " n " count as "N", which does not mark the row.
        auto mark = toUpper(trim(value.text()));
        return !mark.empty() && mark != "N" && mark != "NON" && mark != "F" && mark != "0";
    }
    default:
        return false;
    }
}

/// Builds the rows, group captions and totals in cursor order.
class BodyBuilder
{
public:
    BodyBuilder(ReportBody& body, const Layout& layout, const Evaluator& evaluate, const Cursor& cursor)
        : body_(body)
        , layout_(layout)
        , evaluate_(evaluate)
        , cursor_(cursor)
        , reportTotals_(layout)
        , groupTotals_(layout)
    {
        // One layout serves every shape of its cursor: a shape without the field prints plainly.
        if (!layout.boldField.empty())
            boldColumn_ = cursor.columnIndex(layout.boldField);
    }

    void row(std::size_t row)
    {
        // Comes before the cells are evaluated: `cell` adds amounts to groupTotals_, so a finished
        // group must be closed and cleared first. The line below also takes its group number from
        // the caption just added.
        if (layout_.grouping)
            followGroup(row);
        BodyLine line{.kind = LineKind::Row, .group = body_.groupCaptions.size()};
        for (std::size_t i = 0; i < layout_.columns.size(); ++i)
            line.cells.push_back(cell(i, row));
        line.bold = boldColumn_ && marksBold(cursor_.value(row, *boldColumn_));
        body_.lines.push_back(std::move(line));
    }

    void finish()
    {
        // The last group has no following key to close it.
        if (layout_.grouping && started_)
            closeGroup();
        // Tested before the total line is added, which would make `lines` non-empty. A report
        // without rows shows this notice and then, if it has total columns, totals of zero.
        if (body_.lines.empty())
            body_.lines.push_back({.kind = LineKind::Empty, .cells = {std::string(noRowText)}});
        if (reportTotals_.any())
            body_.lines.push_back(reportTotals_.line(LineKind::Total, std::string(totalLabel)));
    }

private:
    std::string cell(std::size_t column, std::size_t row)
    {
        const auto& item = layout_.columns[column];
        auto value = evaluate_(item.value, row);
        if (item.total) {
            reportTotals_.add(column, value, row, evaluate_);
            groupTotals_.add(column, value, row, evaluate_);
        } else if (value.isNumber()) {
            // One number is enough to align the whole column right, and nothing turns it back;
            // total columns start that way in setColumns.
            body_.alignments[column] = Alignment::Right;
        }
        // Tested on the rounded amount: 0.004 with 2 places would print as a zero, so it is blank
        // too. Totals::line does not look at blankZero, so a zero total is still shown.
        if (item.blankZero && value.isNumber() && value.number().round(item.places).isZero())
            return {};
        return cellText(value, item.places);
    }

    void followGroup(std::size_t row)
    {
        auto key = evaluate_(layout_.grouping->key, row);
        // The key is compared with the group in progress only: keys A, A, B, A make three groups,
        // not two.
        if (started_ && sameKey(key, row))
            return;
        // Comes before the new caption is added, since closeGroup takes its label and group number
        // from the last caption.
        if (started_)
            closeGroup();
        const auto& caption = layout_.grouping->caption;
        auto text = headingText(caption ? evaluate_(*caption, row) : key);
        body_.groupCaptions.push_back(text);
        body_.lines.push_back(
            {.kind = LineKind::GroupCaption, .cells = {text}, .group = body_.groupCaptions.size()});
        key_ = std::move(key);
        started_ = true;
    }

    bool sameKey(const Value& key, std::size_t row) const
    {
        try {
            return std::is_eq(Value::compare(key, key_));
        } catch (const Error& error) {
            throw error.withContext(layoutPlace(layout_.name, layout_.grouping->key.line) +
                                    " (enregistrement " + std::to_string(row + 1) + ")");
        }
    }

    void closeGroup()
    {
        if (groupTotals_.any()) {
            auto label = std::string(subtotalLabel) + " " + body_.groupCaptions.back();
            auto line = groupTotals_.line(LineKind::Subtotal, label);
            line.group = body_.groupCaptions.size();
            body_.lines.push_back(std::move(line));
        }
        groupTotals_.clear();
    }

    ReportBody& body_;
    const Layout& layout_;
    const Evaluator& evaluate_;
    const Cursor& cursor_;
    std::optional<int> boldColumn_;
    Totals reportTotals_;
    Totals groupTotals_;
    Value key_;
    bool started_ = false;
};

} // namespace

std::string cellText(const Value& value, int places)
{
    switch (value.type()) {
    case Value::Type::Number:
        // Rounded to the same places as in Totals::add, which keeps the printed amounts in step
        // with their sums.
        return value.number().round(places).toLocalString(places);
    case Value::Type::Text:
        // Leading spaces are kept, so an indented label stays indented.
        return std::string(trimRight(value.text()));
    case Value::Type::Logical:
        return value.logical() ? "Oui" : "Non";
    case Value::Type::Date:
        return value.date().isEmpty() ? std::string() : value.date().french();
    case Value::Type::Null:
        return {};
    case Value::Type::Object:
        break;
    }
    return value.toString();
}

std::string headingText(const Value& value)
{
    if (!value.isNumber())
        return cellText(value, 0);
    // A number in a heading is not rounded to a column's places: one that reads "12.5" becomes
    // "12,5".
    return replaceAll(value.number().toString(), ".", ",");
}

ReportBody evaluateReport(Layout& layout, const Cursor& cursor, Scope& variables)
{
    bindLayout(layout, cursor, variables);
    Evaluator evaluate(layout, cursor);
    const auto& rows = cursor.visibleRows();

    ReportBody body;
    for (const auto& heading : layout.headings)
        body.headings.push_back(evaluate.page(heading, rows));
    if (layout.footer)
        body.footer = evaluate.page(*layout.footer, rows);
    // Has to come before the builder runs, as `cell` writes to `alignments` by column index.
    setColumns(body, layout, evaluate, rows);

    BodyBuilder builder(body, layout, evaluate, cursor);
    for (auto row : rows)
        builder.row(row);
    builder.finish();
    return body;
}

} // namespace drf::report
