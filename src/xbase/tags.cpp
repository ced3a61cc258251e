/// Index tags bound to a table: the key and FOR expressions compiled once, the key of a record
/// computed from them, and look-ups by key.

#include "xbase/errors.h"
#include "xbase/table_impl.h"

#include "base/text.h"

#include <algorithm>

namespace drf::xbase {

namespace {

constexpr std::size_t maximumKeyLength = 240;

bool isSingleName(std::string_view expression, std::string_view name)
{
    auto text = trim(expression);
    if (auto dot = text.find('.'); dot != std::string_view::npos && dot > 0 &&
                                   text.substr(0, dot).find_first_of("(+") == std::string_view::npos)
        text = text.substr(dot + 1);
    return equalsNoCase(text, name);
}

/// Parses and binds an expression; nothing when we cannot evaluate it.
std::optional<Expression> compile(std::string_view text, const LayoutSchema& schema)
{
    try {
        auto expression = Expression::parse(text);
        expression.bind(&schema, nullptr);
        return expression;
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// The field names that an expression's text mentions, even when it does not bind.
std::optional<std::vector<int>> namedFields(std::string_view text, const LayoutSchema& schema)
{
    try {
        auto expression = Expression::parse(text);
        std::vector<int> fields;
        for (const auto& name : expression.fieldNames()) {
            auto dot = name.rfind('.');
            if (auto field = schema.find(dot == std::string::npos ? std::string_view(name)
                                                                  : std::string_view(name).substr(dot + 1)))
                fields.push_back(*field);
        }
        return fields;
    } catch (const Error&) {
        return std::nullopt;
    }
}

struct KeyShape
{
    KeyKind kind = KeyKind::Text;
    int field = -1;
    std::size_t keyLength = 0;
};

/// What kind of key an expression gives, found from its text and its value on a blank record.
std::optional<KeyShape> shapeOf(const Expression& key, const Table& table)
{
    const auto& layout = table.impl().header.layout;
    LayoutSchema schema(layout, table.alias(), true);
    if (key.fieldNames().size() == 1) {
        auto field = schema.find(key.fieldNames().front());
        if (field && isSingleName(key.text(), layout.fields[*field].name)) {
            auto type = layout.fields[*field].type;
            if (type == FieldType::Integer)
                return KeyShape{KeyKind::IntegerField, *field, integerKeyLength};
            if (type == FieldType::Numeric || type == FieldType::Float)
                return KeyShape{KeyKind::NumberField, *field, numberKeyLength};
        }
    }
    RecordBuffer blank(table);
    Value value;
    try {
        value = key.evaluate(blank.view());
    } catch (const Error&) {
        return std::nullopt;
    }
    switch (value.type()) {
    case Value::Type::Text:
        return KeyShape{KeyKind::Text, -1, toCp1252(value.text()).size()};
    case Value::Type::Number:
        return KeyShape{KeyKind::Number, -1, numberKeyLength};
    case Value::Type::Date:
        return KeyShape{KeyKind::Date, -1, numberKeyLength};
    case Value::Type::Logical:
        return KeyShape{KeyKind::Logical, -1, 1};
    default:
        return std::nullopt;
    }
}

IndexKey plainKey(const BoundTag& tag, const RecordView& record)
{
    std::size_t length = tag.keyLength - (tag.nullable ? 1 : 0);
    switch (tag.kind) {
    case KeyKind::IntegerField:
        return integerKey(static_cast<std::int32_t>(record.integer(tag.field)));
    case KeyKind::NumberField:
        if (auto key = numberKeyFromText(record.raw(tag.field)))
            return *key;
        record.number(tag.field);
        throw fieldError("Valeur numérique illisible", record.table().fields()[tag.field].name,
                         record.table().impl().fileName);
    default:
        break;
    }
    auto value = tag.key->evaluate(record);
    switch (tag.kind) {
    case KeyKind::Text:
        return characterKey(toCp1252(value.text()), length);
    case KeyKind::Number:
        return numberKey(value.number());
    case KeyKind::Date:
        return dateKey(value.date());
    case KeyKind::Logical:
        return logicalKey(value.logical());
    default:
        return {};
    }
}

bool nullKeyFor(const BoundTag& tag, const RecordView& record)
{
    if (!tag.nullable)
        return false;
    if (tag.field >= 0)
        return record.isNull(tag.field);
    return tag.key->evaluate(record).isNull();
}

BoundTag bindTag(const IndexTag& stored, std::size_t position, const Table& table)
{
    const auto& layout = table.impl().header.layout;
    LayoutSchema schema(layout, table.alias(), true);
    BoundTag tag;
    tag.position = position;
    tag.keyLength = stored.keyLength;
    tag.nullable = stored.nullable;
    tag.info = {.name = stored.name,
                .expression = stored.keyExpression,
                .filter = stored.forExpression,
                .unique = stored.unique,
                .candidate = stored.candidate,
                .descending = stored.descending,
                .maintainable = false};
    auto keyFields = namedFields(stored.keyExpression, schema);
    auto filterFields = stored.forExpression.empty() ? std::optional<std::vector<int>>(std::vector<int>())
                                                     : namedFields(stored.forExpression, schema);
    if (keyFields && filterFields) {
        tag.fieldsUsed = *keyFields;
        tag.fieldsUsed->insert(tag.fieldsUsed->end(), filterFields->begin(), filterFields->end());
    }
    tag.filterReadsDeleted =
        !stored.forExpression.empty() || toUpper(stored.keyExpression).find("DELETED") != std::string::npos;
    if (!stored.writable())
        return tag;
    tag.key = compile(stored.keyExpression, schema);
    if (!stored.forExpression.empty())
        tag.filter = compile(stored.forExpression, schema);
    if (!tag.key || (!stored.forExpression.empty() && !tag.filter))
        return tag;
    auto shape = shapeOf(*tag.key, table);
    if (!shape)
        return tag;
    if (shape->kind == KeyKind::Text && shape->keyLength + (tag.nullable ? 1 : 0) != stored.keyLength)
        shape->keyLength = stored.keyLength - (tag.nullable ? 1 : 0);
    if (shape->kind != KeyKind::Text && shape->keyLength + (tag.nullable ? 1 : 0) != stored.keyLength)
        return tag;
    if (tag.filter) {
        try {
            RecordBuffer blank(table);
            tag.filter->test(blank.view());
        } catch (const Error&) {
            return tag;
        }
    }
    tag.kind = shape->kind;
    tag.field = shape->field;
    tag.filterReadsDeleted = tag.filter && tag.filter->readsDeleted();
    tag.info.maintainable = true;
    return tag;
}

/// The key bytes to look for in a tag, from a value given by the caller; text gives a prefix.
IndexKey searchKey(const BoundTag& tag, const Value& key)
{
    IndexKey bytes;
    switch (key.type()) {
    case Value::Type::Text:
        bytes = toCp1252(key.text());
        break;
    case Value::Type::Number:
        bytes = tag.kind == KeyKind::IntegerField
                    ? integerKey(static_cast<std::int32_t>(key.number().truncated()))
                    : numberKey(key.number());
        break;
    case Value::Type::Date:
        bytes = dateKey(key.date());
        break;
    case Value::Type::Logical:
        bytes = logicalKey(key.logical());
        break;
    default:
        throw Error("Valeur de recherche invalide pour l'index " + tag.info.name);
    }
    return tag.nullable ? nullableKey(bytes) : bytes;
}

} // namespace

std::optional<IndexKey> BoundTag::entryFor(const RecordView& record) const
{
    if (filter && !filter->test(record))
        return std::nullopt;
    if (nullKeyFor(*this, record))
        return nullKey(keyLength);
    auto plain = plainKey(*this, record);
    return nullable ? nullableKey(plain) : plain;
}

void bindTagsOf(const Table& table)
{
    auto& impl = table.impl();
    impl.tags.clear();
    if (!impl.index)
        return;
    const auto& stored = impl.index->tags();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        auto tag = bindTag(stored[i], i, table);
        if (tag.info.maintainable)
            impl.index->setKeyFill(i, tag.kind == KeyKind::Text ? KeyFill::Blank : KeyFill::Zero);
        impl.tags.push_back(std::move(tag));
    }
}

PreparedTag prepareTag(const TagDefinition& definition, bool nullable, const Table& table)
{
    const auto& impl = table.impl();
    LayoutSchema schema(impl.header.layout, table.alias(), true);
    auto refuse = [&](std::string_view what) {
        return fileError("Index " + toUpper(definition.name) + " : " + std::string(what), impl.fileName);
    };
    auto name = toUpper(definition.name);
    if (name.empty() || name.size() > 10)
        throw refuse("nom invalide (10 caractères au plus)");
    PreparedTag prepared;
    auto& tag = prepared.bound;
    tag.key = compile(definition.expression, schema);
    if (!tag.key)
        throw refuse("expression de clé non prise en charge « " + definition.expression + " »");
    if (!definition.filter.empty()) {
        tag.filter = compile(definition.filter, schema);
        if (!tag.filter)
            throw refuse("filtre non pris en charge « " + definition.filter + " »");
    }
    auto shape = shapeOf(*tag.key, table);
    if (!shape)
        throw refuse("expression de clé non prise en charge « " + definition.expression + " »");
    if (shape->keyLength == 0 || shape->keyLength > maximumKeyLength)
        throw refuse("clé trop longue ou vide");
    tag.kind = shape->kind;
    tag.field = shape->field;
    tag.nullable = nullable;
    tag.keyLength = shape->keyLength + (nullable ? 1 : 0);
    tag.info = {.name = name,
                .expression = definition.expression,
                .filter = definition.filter,
                .unique = definition.unique,
                .candidate = definition.candidate,
                .descending = definition.descending,
                .maintainable = true};
    prepared.header = {.name = name,
                       .keyExpression = definition.expression,
                       .forExpression = definition.filter,
                       .keyLength = tag.keyLength,
                       .fill = shape->kind == KeyKind::Text ? KeyFill::Blank : KeyFill::Zero,
                       .unique = definition.unique,
                       .candidate = definition.candidate,
                       .nullable = nullable,
                       .descending = definition.descending};
    return prepared;
}

std::vector<std::uint32_t> Table::seek(std::string_view tagName, const Value& key) const
{
    auto& impl = *impl_;
    auto found = std::find_if(impl.tags.begin(), impl.tags.end(),
                              [&](const BoundTag& tag) { return equalsNoCase(tag.info.name, tagName); });
    if (found == impl.tags.end())
        throw fileError("Index " + std::string(tagName) + " absent de la table", impl.fileName);
    if (!found->info.maintainable)
        throw fileError("Index " + found->info.name +
                            " illisible (ordre de tri ou expression non pris en charge)",
                        impl.fileName);
    auto prefix = searchKey(*found, key);
    impl.applyDeferred();
    HeldLocks locks;
    if (impl.shared() && !impl.held) {
        locks.take(impl.indexFile(), indexLockRange, impl.options.lockWait);
        if (impl.index->refresh())
            bindTagsOf(*this);
    }
    std::vector<std::uint32_t> recnos;
    for (auto cursor = impl.index->seek(found->position, prefix); !cursor.atEnd(); cursor.next()) {
        const auto& entry = cursor.entry();
        if (entry.key.compare(0, prefix.size(), prefix) != 0)
            break;
        recnos.push_back(entry.recno);
    }
    return recnos;
}

} // namespace drf::xbase
