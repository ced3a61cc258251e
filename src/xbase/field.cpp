/*
 * Field descriptions for building a table: each factory sets type and width and checks nothing,
 * and offsets come later, from `layOut`.
 */
#include "xbase/table.h"

#include <utility>

namespace drf::xbase {

FieldInfo FieldInfo::character(std::string name, int width)
{
    return {.name = std::move(name), .type = FieldType::Character, .width = width};
}

FieldInfo FieldInfo::numeric(std::string name, int width, int decimals)
{
    return {.name = std::move(name), .type = FieldType::Numeric, .width = width, .decimals = decimals};
}

FieldInfo FieldInfo::date(std::string name)
{
    return {.name = std::move(name), .type = FieldType::Date, .width = 8};
}

FieldInfo FieldInfo::logical(std::string name)
{
    return {.name = std::move(name), .type = FieldType::Logical, .width = 1};
}

FieldInfo FieldInfo::integer(std::string name)
{
    return {.name = std::move(name), .type = FieldType::Integer, .width = 4, .binary = true};
}

FieldInfo FieldInfo::autoIncrementKey(std::string name, std::int32_t first, int step)
{
    // Starts from `integer` so that the key keeps its 4-byte width and its binary flag.
    auto field = integer(std::move(name));
    field.autoIncrement = true;
    field.autoIncrementNext = first;
    field.autoIncrementStep = step;
    return field;
}

FieldInfo FieldInfo::memo(std::string name)
{
    // `blankRecord` fills a memo of width 4 with zeros, one of width 10 with blanks.
    return {.name = std::move(name), .type = FieldType::Memo, .width = 4};
}

} // namespace drf::xbase
