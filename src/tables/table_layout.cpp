/*
 * Holds the non-template code behind the column and binding templates: it reads one field of a
 * record, words the errors, and turns layout descriptions into the field and tag definitions of a
 * new table. The readers expect a field index already matched to the record's own table.
 */
#include "tables/table_layout.h"

namespace drf::tables {

Error fieldError(const xbase::RecordView& record, int field, std::string_view what)
{
    const auto& table = record.table();
    return Error("Table " + table.path().string() + ", champ " + table.fields().at(field).name + " : " +
                 std::string(what));
}

namespace detail {

int readInt(const xbase::RecordView& record, int field)
{
    auto value = record.integer(field);
    // Checked before the cast, so that 2147483648 becomes an error naming the field instead of a
    // wrapped value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw fieldError(record, field, "nombre trop grand (" + std::to_string(value) + ")");
    return static_cast<int>(value);
}

std::string_view readText(const xbase::RecordView& record, int field, std::string& scratch)
{
    // The view may point into `scratch` or into the record, so both must outlive its use.
    return utf8Of(record.textView(field), scratch);
}

bool isMemo(const xbase::RecordView& record, int field)
{
    // Unlike `fieldError`, this does not range-check the index.
    return record.table().fields()[field].type == xbase::FieldType::Memo;
}

bool isMemo(const xbase::RecordBuffer& record, int field)
{
    return isMemo(record.view(), field);
}

} // namespace detail

xbase::FieldInfo fieldInfo(std::string_view name, FieldLayout layout)
{
    auto upper = toUpper(name);
    // Only Character and Numeric use the width and decimals; the 8 of `dateField()` goes no
    // further than here.
    switch (layout.kind) {
    case FieldLayout::Kind::Character:
        return xbase::FieldInfo::character(upper, layout.width);
    case FieldLayout::Kind::Numeric:
        return xbase::FieldInfo::numeric(upper, layout.width, layout.decimals);
    case FieldLayout::Kind::Date:
        return xbase::FieldInfo::date(upper);
    case FieldLayout::Kind::Logical:
        return xbase::FieldInfo::logical(upper);
    case FieldLayout::Kind::Integer:
        return xbase::FieldInfo::integer(upper);
    case FieldLayout::Kind::RecordKey:
        return xbase::FieldInfo::autoIncrementKey(upper);
    case FieldLayout::Kind::Memo:
        return xbase::FieldInfo::memo(upper);
    }
    throw Error("Type de champ inconnu : " + upper);
}

std::vector<xbase::TagDefinition> tagDefinitions(std::span<const TagLayout> tags)
{
    std::vector<xbase::TagDefinition> definitions;
    for (const auto& tag : tags)
        definitions.push_back({.name = toUpper(tag.name),
                               .expression = std::string(tag.expression),
                               .filter = std::string(tag.filter)});
    return definitions;
}

} // namespace drf::tables
