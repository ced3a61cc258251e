/*
 * Converts table rows to and from maps of text keyed by lower-case field name, so that a form can
 * work with strings alone. Reading goes from a key through `find` to a record number, then through
 * `valueText`. Writing goes through `fill` and `setValue` into a blank buffer, which reaches the
 * table in one call once the values have been converted. Rows are located by a scan rather than an
 * index lookup, and the sort order of `keys` is worked out in memory from the tag's expression.
 */
#include "explorer/forms/record_source.h"

#include "base/text.h"
#include "expression/expression.h"
#include "platform/path.h"
#include "xbase/errors.h"

#include <algorithm>

namespace drf::explorer {

namespace {

using xbase::FieldType;

bool isNumeric(FieldType type)
{
    return type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Integer ||
           type == FieldType::Double || type == FieldType::Currency;
}

// The text form of one field, which `setValue` must be able to read back: dates in French form, an
// empty date as an empty string, logicals as "T" or "F". A change to a form here needs the same
// change there.
std::string valueText(const xbase::RecordView& record, int field)
{
    const auto& info = record.table().fields()[static_cast<std::size_t>(field)];
    if (info.type == FieldType::Memo)
        return record.memo(field);
    if (isNumeric(info.type))
        return record.number(field).toString();
    if (info.type == FieldType::Date) {
        const Date date = record.date(field);
        return date.isEmpty() ? std::string() : date.french();
    }
    if (info.type == FieldType::Logical)
        return record.logical(field) ? "T" : "F";
    return record.text(field);
}

Error badValue(const xbase::Table& table, const xbase::FieldInfo& info, std::string_view what)
{
    return xbase::fieldError(what, toLower(info.name), platform::toUtf8(table.path()));
}

// Converts by field type and throws on text that does not fit. This touches only the buffer, so a
// bad value in the third field of a write leaves the first two unwritten as well.
void setValue(const xbase::Table& table, xbase::RecordBuffer& record, int field, std::string_view text)
{
    const auto& info = table.fields()[static_cast<std::size_t>(field)];
    if (info.type == FieldType::Memo) {
        record.setMemo(field, text);
    } else if (isNumeric(info.type)) {
        // Blank text is a valid entry meaning zero; without this case, emptying a numeric box
        // would depend on what the parser makes of an empty string. Dates below follow the same
        // rule and become the empty date.
        const auto number =
            trim(text).empty() ? std::optional<Decimal>(Decimal()) : Decimal::parseLocal(text);
        if (!number)
            throw badValue(table, info, "Nombre illisible « " + std::string(text) + " »");
        record.setNumber(field, *number);
    } else if (info.type == FieldType::Date) {
        const auto date = trim(text).empty() ? std::optional<Date>(Date()) : Date::parseFrench(trim(text));
        if (!date)
            throw badValue(table, info, "Date illisible « " + std::string(text) + " »");
        record.setDate(field, *date);
    } else if (info.type == FieldType::Logical) {
        // Exactly "T" is true; anything else, an empty text or "t" included, is stored as false
        // without an error.
        record.setLogical(field, text == "T");
    } else {
        record.setText(field, text, xbase::RecordBuffer::TooLong::Refuse);
    }
}

/// The record number of the visible row `key`, or 0.
std::uint32_t find(const xbase::Table& table, int key)
{
    // Key 0 means no row, so a stored row whose key happens to be 0 is not matched. The result 0
    // can stand for "not found" because record numbers start at 1.
    if (key == 0)
        return 0;
    const int keyField = table.requireField("code_fic");
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted() && record->integer(keyField) == key)
            return record->recno();
    return 0;
}

std::uint32_t require(const xbase::Table& table, int key)
{
    if (const auto recno = find(table, key))
        return recno;
    throw xbase::fileError("L'enregistrement n° " + std::to_string(key) +
                               " a été supprimé ou n'existe plus, rien n'a été enregistré",
                           platform::toUtf8(table.path()));
}

/// Sets every field of `values` except the key; a field the table lacks is an error.
std::vector<int> fill(const xbase::Table& table, xbase::RecordBuffer& record, const RecordValues& values)
{
    // The field numbers are collected because `write` passes them on: its buffer starts blank, and
    // the list is what tells the table which of its fields carry real values.
    std::vector<int> fields;
    for (const auto& [name, text] : values) {
        if (name == "code_fic")
            continue;
        const int field = table.requireField(name);
        setValue(table, record, field, text);
        fields.push_back(field);
    }
    return fields;
}

// Deleted rows count too: with keys 4 and 9, where 9 is marked deleted, the next key is 10, so a
// row recalled later does not share its key with a new one. An empty table gives 0, hence a first
// key of 1.
int highestKey(const xbase::Table& table)
{
    const int keyField = table.requireField("code_fic");
    std::int64_t highest = 0;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        highest = std::max(highest, record->integer(keyField));
    return static_cast<int>(highest);
}

} // namespace

RecordSource::RecordSource(std::filesystem::path file, std::string order, xbase::OpenOptions options)
    : file_(std::move(file))
    , order_(std::move(order))
    , options_(options)
{}

xbase::Table RecordSource::open(xbase::OpenMode mode) const
{
    return xbase::Table::open(file_, mode, options_);
}

std::vector<int> RecordSource::keys() const
{
    const auto table = open(xbase::OpenMode::ReadOnly);
    const int keyField = table.requireField("code_fic");
    std::optional<xbase::TagInfo> tag;
    if (!order_.empty()) {
        // The tag is matched in any case. An order that was asked for but is missing from the
        // table is an error, not a silent fall back to file order.
        for (auto& candidate : table.tags())
            if (equalsNoCase(candidate.name, order_))
                tag = candidate;
        if (!tag)
            throw xbase::fileError("Index " + order_ + " absent", platform::toUtf8(file_));
    }
    std::optional<Expression> keyOf;
    std::optional<Expression> kept;
    if (tag) {
        keyOf = Expression::parse(tag->expression);
        keyOf->bind(&table, nullptr);
        if (!tag->filter.empty()) {
            kept = Expression::parse(tag->filter);
            kept->bind(&table, nullptr);
        }
    }
    struct Entry
    {
        Value order;
        int key;
    };
    std::vector<Entry> entries;
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        // A filtered tag lists just the rows that pass its condition, so the same test is applied
        // here along with the deletion mark.
        if (record->deleted() || (kept && !kept->test(*record)))
            continue;
        entries.push_back(
            {keyOf ? keyOf->evaluate(*record) : Value(), static_cast<int>(record->integer(keyField))});
    }
    if (keyOf) {
        // The sort is stable, so rows with equal tag values stay in record order. For a descending
        // tag the whole list is then reversed, which also reverses such ties.
        std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) {
            return std::is_lt(Value::compare(a.order, b.order));
        });
        if (tag->descending)
            std::ranges::reverse(entries);
    }
    std::vector<int> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries)
        keys.push_back(entry.key);
    return keys;
}

std::optional<RecordValues> RecordSource::read(int key) const
{
    const auto table = open(xbase::OpenMode::ReadOnly);
    const auto recno = find(table, key);
    if (recno == 0)
        return std::nullopt;
    const auto record = table.read(recno);
    const auto view = record.view();
    RecordValues values;
    const auto& fields = table.fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].system)
            values.emplace(toLower(fields[i].name), valueText(view, static_cast<int>(i)));
    return values;
}

void RecordSource::write(int key, const RecordValues& changes) const
{
    // Returns before the table is opened, so an empty set of changes succeeds even when the row
    // has gone.
    if (changes.empty())
        return;
    auto table = open(xbase::OpenMode::Shared);
    const auto recno = require(table, key);
    auto record = table.blank();
    const auto fields = fill(table, record, changes);
    table.updateFields(recno, record, fields);
}

int RecordSource::append(const RecordValues& values) const
{
    auto table = open(xbase::OpenMode::Shared);
    const int keyField = table.requireField("code_fic");
    auto record = table.blank();
    fill(table, record, values);
    const bool tableGivesKey = table.fields()[static_cast<std::size_t>(keyField)].autoIncrement;
    if (!tableGivesKey)
        record.setInteger(keyField, highestKey(table) + 1);
    table.append(record);
    // The key is read from the buffer after the append, because an auto-increment value does not
    // exist before it.
    return static_cast<int>(record.view().integer(keyField));
}

void RecordSource::markDeleted(int key) const
{
    auto table = open(xbase::OpenMode::Shared);
    table.setDeleted(require(table, key), true);
}

std::vector<xbase::FieldInfo> RecordSource::fields() const
{
    const auto table = open(xbase::OpenMode::ReadOnly);
    std::vector<xbase::FieldInfo> fields;
    for (const auto& field : table.fields())
        if (!field.system)
            fields.push_back(field);
    return fields;
}

} // namespace drf::explorer
