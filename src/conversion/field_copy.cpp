#include "conversion/field_copy.h"

#include "base/text.h"
#include "expression/value.h"

#include <optional>

namespace drf::conversion {

namespace {

/// A target field and the source field of the same name.
struct FieldPair
{
    int target;
    int source;
    xbase::FieldType type;
};

bool isText(xbase::FieldType type)
{
    using enum xbase::FieldType;
    return type == Character || type == Varchar || type == Memo;
}

bool isNumber(xbase::FieldType type)
{
    using enum xbase::FieldType;
    return type == Numeric || type == Float || type == Integer || type == Double || type == Currency;
}

std::vector<FieldPair> pairsByName(const xbase::Table& source, const xbase::Table& target)
{
    std::vector<FieldPair> pairs;
    const auto& fields = target.fields();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const auto& field = fields[static_cast<std::size_t>(i)];
        if (field.system || field.autoIncrement || equalsNoCase(field.name, "code_fic"))
            continue;
        using enum xbase::FieldType;
        if (!isText(field.type) && !isNumber(field.type) && field.type != Date && field.type != DateTime &&
            field.type != Logical)
            continue;
        if (auto from = source.fieldIndex(field.name))
            pairs.push_back({i, *from, field.type});
    }
    return pairs;
}

void assign(xbase::RecordBuffer& record, const FieldPair& pair, const Value& value)
{
    if (value.isNull())
        return;
    if (isText(pair.type)) {
        std::string text = value.type() == Value::Type::Text     ? value.text()
                           : value.type() == Value::Type::Number ? value.number().toString()
                                                                 : std::string();
        if (pair.type == xbase::FieldType::Memo)
            record.setMemo(pair.target, text);
        else
            record.setText(pair.target, text, xbase::RecordBuffer::TooLong::Cut);
    } else if (isNumber(pair.type)) {
        std::optional<Decimal> number;
        if (value.type() == Value::Type::Number)
            number = value.number();
        else if (value.type() == Value::Type::Text)
            number = Decimal::parse(value.text());
        if (number)
            record.setNumber(pair.target, *number);
    } else if (pair.type == xbase::FieldType::Logical) {
        if (value.type() == Value::Type::Logical)
            record.setLogical(pair.target, value.logical());
    } else if (value.type() == Value::Type::Date) {
        record.setDate(pair.target, value.date());
    }
}

} // namespace

std::vector<std::uint32_t> appendByFieldName(const xbase::Table& source, xbase::Table& target,
                                             const RecordFilter& keep, const RecordChange& change)
{
    auto pairs = pairsByName(source, target);
    std::vector<std::uint32_t> appended;
    xbase::Transaction transaction({&target});
    xbase::RecordReader reader(source);
    while (auto from = reader.next()) {
        if (from->deleted() || (keep && !keep(*from)))
            continue;
        auto record = target.blank();
        for (const auto& pair : pairs)
            assign(record, pair, from->value(pair.source));
        if (change)
            change(record);
        appended.push_back(target.append(record));
    }
    transaction.commit();
    return appended;
}

void markAllDeleted(xbase::Table& table)
{
    std::vector<std::uint32_t> live;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted())
            live.push_back(record->recno());
    xbase::Transaction transaction({&table});
    table.setDeleted(live, true);
    transaction.commit();
}

} // namespace drf::conversion
