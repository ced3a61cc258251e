/*
 * Pairs the fields of two tables by name, then carries values across record by record. The pairs
 * are worked out once per call and hold field positions, so copying and comparing both run over
 * the same list. A copy starts from a blank record of the target, takes the paired values, passes
 * through the caller's change and is appended. `holdsCopy` walks both tables side by side instead
 * and writes nothing.
 */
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
        // Fields that the target fills itself are never paired, so a copied row can't bring its
        // source's identifier with it, and a comparison doesn't fail on identifiers that differ.
        if (field.system || field.autoIncrement || equalsNoCase(field.name, "code_fic"))
            continue;
        using enum xbase::FieldType;
        // Types that `assign` can't convert are left out here; its last branch relies on this,
        // since only Date and DateTime are left to reach it.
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
    // The record came from `blank()`, so returning early leaves the field blank.
    if (value.isNull())
        return;
    if (isText(pair.type)) {
        // A number going into a text field is written out in its decimal form; a date or a logical
        // gives an empty text.
        std::string text = value.type() == Value::Type::Text     ? value.text()
                           : value.type() == Value::Type::Number ? value.number().toString()
                                                                 : std::string();
        if (pair.type == xbase::FieldType::Memo)
            record.setMemo(pair.target, text);
        else
            record.setText(pair.target, text, xbase::RecordBuffer::TooLong::Cut);
    } else if (isNumber(pair.type)) {
        // Stays unset for a date or a logical source, and the target field is then left blank
        // rather than set to 0.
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

/// A field's value in one form whatever its type, to compare a copy with its source.
std::string canonical(const Value& value)
{
    // Trailing blanks are dropped so that the same text held in fields of different widths
    // compares equal. A number and its copy in a text field also agree, as both become the same
    // digits. Types not named here give the empty text.
    switch (value.type()) {
    case Value::Type::Number:
        return value.number().toString();
    case Value::Type::Text:
        return std::string(trimRight(value.text()));
    case Value::Type::Logical:
        return value.logical() ? "T" : "F";
    case Value::Type::Date:
        return value.date().dtos();
    default:
        return {};
    }
}

} // namespace

bool holdsCopy(const xbase::Table& source, const xbase::Table& target, std::string_view ignored)
{
    auto pairs = pairsByName(source, target);
    // `ignored` is looked up among the target's names, without regard to case.
    std::erase_if(pairs, [&](const FieldPair& p) {
        return !ignored.empty() &&
               equalsNoCase(target.fields()[static_cast<std::size_t>(p.target)].name, ignored);
    });
    xbase::RecordReader from(source);
    xbase::RecordReader to(target);
    // Deleted records are skipped on each side separately, so the two tables may hold theirs at
    // different places.
    auto nextLive = [](xbase::RecordReader& reader) {
        auto record = reader.next();
        while (record && record->deleted())
            record = reader.next();
        return record;
    };
    for (;;) {
        auto a = nextLive(from);
        auto b = nextLive(to);
        // Both must run out in the same step; a live record left over on either side means that
        // the tables differ.
        if (!a || !b)
            return !a && !b;
        for (const auto& pair : pairs)
            if (canonical(a->value(pair.source)) != canonical(b->value(pair.target)))
                return false;
    }
}

std::vector<std::uint32_t> appendByFieldName(const xbase::Table& source, xbase::Table& target,
                                             const RecordFilter& keep, const RecordChange& change)
{
    // An exception from `keep`, `change` or the append leaves before `commit` is reached.
    xbase::Transaction transaction({&target});
    auto appended = appendCopies(source, target, keep, change);
    transaction.commit();
    return appended;
}

std::vector<std::uint32_t> appendCopies(const xbase::Table& source, xbase::Table& target,
                                        const RecordFilter& keep, const RecordChange& change)
{
    auto pairs = pairsByName(source, target);
    std::vector<std::uint32_t> appended;
    xbase::RecordReader reader(source);
    while (auto from = reader.next()) {
        if (from->deleted() || (keep && !keep(*from)))
            continue;
        auto record = target.blank();
        for (const auto& pair : pairs)
            assign(record, pair, from->value(pair.source));
        // Runs after the paired fields are set, so what it writes replaces the copied value.
        if (change)
            change(record);
        appended.push_back(target.append(record));
    }
    return appended;
}

void markAllDeleted(xbase::Table& table)
{
    // The numbers are gathered first, so the reading is over before the transaction starts to
    // change the table.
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
