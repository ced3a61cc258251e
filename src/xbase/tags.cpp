/// Index tags bound to a table: the key and FOR expressions compiled once, the key of a record
/// computed from them, and look-ups by key.

#include "xbase/errors.h"
#include "xbase/table_impl.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <bit>

namespace drf::xbase {

namespace {

// Limit in bytes that prepareTag puts on the evaluated key of a new tag; bindTag does not measure
// tags already in the index against it.
constexpr std::size_t maximumKeyLength = 240;

// True when the expression is just `name`, in any case, optionally behind an alias: `CLIENTS.CODE`
// matches `CODE`.
bool isSingleName(std::string_view expression, std::string_view name)
{
    auto text = trim(expression);
    // Text before the first dot counts as an alias only without `(` or `+`, so `STR(A.B)` is
    // compared whole and does not match `B`.
    if (auto dot = text.find('.'); dot != std::string_view::npos && dot > 0 &&
                                   text.substr(0, dot).find_first_of("(+") == std::string_view::npos)
        text = text.substr(dot + 1);
    return equalsNoCase(text, name);
}

/// Parses and binds an expression; nothing when we cannot evaluate it.
std::optional<Expression> compile(std::string_view text, const LayoutSchema& schema)
{
    // Both parsing and binding can throw. The error becomes an empty result so that callers
    // choose: bindTag keeps the tag as not maintainable, prepareTag refuses it.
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
        // Parsed but deliberately not bound: a name the layout lacks is then skipped below instead
        // of losing the whole list.
        auto expression = Expression::parse(text);
        std::vector<int> fields;
        for (const auto& name : expression.fieldNames()) {
            // Drops everything up to the last dot, so `CLIENTS.CODE` is looked up as `CODE`.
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

// What shapeOf finds out about a key. `keyLength` leaves out the leading byte of a nullable tag,
// which callers add, and `field` stays -1 unless the key is a single field with a kind of its own.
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
    // A key that is one numeric field is settled by the field's type, without evaluating. One
    // field name is not enough, as `QTY+1` has one too, hence the isSingleName test. Fields of
    // other types, such as character or date, go on to the evaluation below.
    if (key.fieldNames().size() == 1) {
        auto field = schema.find(key.fieldNames().front());
        if (field && isSingleName(key.text(), layout.fields[*field].name)) {
            auto type = layout.fields[*field].type;
            if (type == FieldType::Integer)
                return KeyShape{KeyKind::IntegerField, *field, integerKeyLength};
            if (type == FieldType::Numeric || type == FieldType::Float)
                return KeyShape{KeyKind::NumberField, *field, numberKeyLength};
            if (type == FieldType::Double)
                return KeyShape{KeyKind::DoubleField, *field, numberKeyLength};
        }
    }
    // A blank record shows the type of the result and, for text, its length: `STR(QTY,5)+CODE`
    // with a `CODE` of 10 characters gives 15. An expression that cannot be evaluated even here
    // has no shape.
    RecordBuffer blank(table);
    Value value;
    try {
        value = key.evaluate(blank.view());
    } catch (const Error&) {
        return std::nullopt;
    }
    switch (value.type()) {
    case Value::Type::Text:
        // Measured after conversion to code page 1252, since plainKey stores the key in those
        // bytes.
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

/// When `text` is `name(inside)` in any case, blanks allowed around, with no parenthesis inside:
/// `inside`.
std::optional<std::string_view> callArguments(std::string_view text, std::string_view name)
{
    text = trim(text);
    // The 2 leaves room for the parentheses, which also keeps the `substr` below within the text.
    if (text.size() < name.size() + 2 || !equalsNoCase(text.substr(0, name.size()), name))
        return std::nullopt;
    // What follows the name must start with `(`, so `STRING(A)` is not taken for a call of `str`.
    auto rest = trim(text.substr(name.size()));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')
        return std::nullopt;
    auto inside = rest.substr(1, rest.size() - 2);
    // Besides nested calls such as `STR(ABS(A),5)`, this refuses `STR(A,5)-STR(B,5)`, which also
    // starts with the name and ends with a parenthesis but is not one call.
    if (inside.find_first_of("()") != std::string_view::npos)
        return std::nullopt;
    return inside;
}

// Reads an unsigned whole number of one to three digits, blanks allowed around it: ` 10 ` gives
// 10, while `-1`, `1000` and an empty text give nothing. The digit limit keeps `std::stoi` from
// overflowing.
std::optional<int> smallNumber(std::string_view text)
{
    text = trim(text);
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoi(std::string(text));
}

/// A field of the layout named by `text` alone, of one of the given types and never null.
std::optional<int> plainField(std::string_view text, const Layout& layout, const LayoutSchema& schema,
                              std::initializer_list<FieldType> types)
{
    text = trim(text);
    // The allowed characters exclude the dot, so a name with an alias is refused here and its key
    // goes through the evaluator.
    if (text.empty() ||
        text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string_view::npos)
        return std::nullopt;
    auto field = schema.find(text);
    if (!field)
        return std::nullopt;
    const auto& f = layout.fields[*field];
    if (f.nullable || layout.nullBit[*field] >= 0 ||
        std::find(types.begin(), types.end(), f.type) == types.end())
        return std::nullopt;
    return field;
}

// Reads one operand of the join. `CODE` gives a character piece; `STR(QTY, 8, 2)` gives width 8
// and 2 decimals; `STR(QTY, 8)` gives 0 decimals. `STR(QTY)` is refused, since a piece needs an
// explicit width.
std::optional<KeyPiece> keyPiece(std::string_view text, const Layout& layout, const LayoutSchema& schema)
{
    if (auto field = plainField(text, layout, schema, {FieldType::Character}))
        return KeyPiece{.field = *field};
    auto arguments = callArguments(text, "str");
    if (!arguments)
        return std::nullopt;
    auto parts = split(*arguments, ',');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    auto field = plainField(parts[0], layout, schema, {FieldType::Numeric, FieldType::Float});
    auto width = smallNumber(parts[1]);
    auto decimals = parts.size() == 3 ? smallNumber(parts[2]) : std::optional<int>(0);
    // The optionals are tested before they are dereferenced, so the order of these conditions
    // matters.
    if (!field || !width || !decimals || *width < 1 || *width > 255 || *decimals > Decimal::scaleDigits)
        return std::nullopt;
    return KeyPiece{.field = *field, .number = true, .width = *width, .decimals = *decimals};
}

/// The pieces of a key expression that joins only number fields through STR() and character
/// fields; nothing for any other expression.
std::vector<KeyPiece> keyPieces(std::string_view expression, const Table& table)
{
    // A literal may itself contain `+`, as in `CODE+"+"`, and the split below would cut through
    // it. Expressions with quotes or brackets are therefore left to the evaluator.
    if (expression.find_first_of("\"'[]") != std::string_view::npos)
        return {};
    const auto& layout = table.impl().header.layout;
    LayoutSchema schema(layout, table.alias(), true);
    std::vector<KeyPiece> pieces;
    // The split ignores parentheses, but a call cut in two does no harm: `STR(A+B,5)` becomes
    // `STR(A` and `B,5)`, and keyPiece refuses both. One refused part drops the whole list,
    // because a partial list would build a wrong key.
    for (auto part : split(expression, '+')) {
        auto piece = keyPiece(part, layout, schema);
        if (!piece)
            return {};
        pieces.push_back(*piece);
    }
    return pieces;
}

/// STR(value, width, decimals): rounded, right-aligned over `width`, or asterisks when too wide.
void appendStr(std::string& key, Decimal value, int width, int decimals)
{
    std::array<char, 32> buffer;
    const auto text = value.toString(decimals, buffer);
    const auto size = static_cast<std::size_t>(width);
    // Either way exactly `width` characters are added, so the pieces that follow keep their place
    // in the key. With width 6 and 2 decimals, 3.14159 gives two blanks and `3.14`; 12345 with
    // width 3 gives `***`.
    if (text.size() > size) {
        key.append(size, '*');
        return;
    }
    key.append(size - text.size(), ' ');
    key.append(text);
}

/// The key text from the tag's pieces; nothing when a record needs the evaluator (a character
/// field that is not plain ASCII, a number that does not read), which then gives the same text or
/// the same error.
std::optional<std::string> keyFromPieces(const BoundTag& tag, const RecordView& record)
{
    std::string key;
    // Pieces are joined in the order of the expression: a 4-character field holding `AB` and then
    // 7 through a `STR` of width 3 give `AB`, four blanks and `7`. Field bytes keep their trailing
    // blanks, which hold the later pieces in position.
    for (const auto& piece : tag.pieces) {
        if (!piece.number) {
            auto bytes = record.raw(piece.field);
            if (std::any_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                return std::nullopt;
            key += bytes;
            continue;
        }
        try {
            appendStr(key, record.number(piece.field), piece.width, piece.decimals);
        } catch (const Error&) {
            return std::nullopt;
        }
    }
    return key;
}

// Computes the key without the leading byte of a nullable tag; entryFor adds that byte and handles
// null keys first. Field kinds are encoded from the record's stored value, and the rest goes
// through the pieces or the evaluator.
IndexKey plainKey(const BoundTag& tag, const RecordView& record)
{
    // `keyLength` counts the nullable tag's leading byte, which is not part of the text: a
    // nullable tag of length 11 leaves 10 for characterKey.
    std::size_t length = tag.keyLength - (tag.nullable ? 1 : 0);
    switch (tag.kind) {
    case KeyKind::IntegerField:
        return integerKey(static_cast<std::int32_t>(record.integer(tag.field)));
    case KeyKind::NumberField:
        if (auto key = numberKeyFromText(record.raw(tag.field)))
            return std::move(*key);
        // Called only for the error it raises on text that does not read, its result being unused.
        // The throw after it covers the case where it returns normally.
        record.number(tag.field);
        throw fieldError("Valeur numérique illisible", record.table().fields()[tag.field].name,
                         record.table().impl().fileName);
    case KeyKind::DoubleField: {
        std::uint64_t bits = 0;
        const auto raw = record.raw(tag.field);
        // Starting from the last byte puts the most significant one first whatever the host's byte
        // order: 1.0 is stored as 00 00 00 00 00 00 F0 3F and gives 0x3FF0000000000000.
        for (std::size_t i = raw.size(); i-- > 0;) // stored little-endian
            bits = bits << 8 | static_cast<unsigned char>(raw[i]);
        return numberKey(std::bit_cast<double>(bits));
    }
    case KeyKind::Text:
        // No pieces, or a record they cannot handle, leaves the switch for the evaluation below.
        if (tag.pieces.empty())
            break;
        if (auto text = keyFromPieces(tag, record))
            return characterKey(*text, length);
        break;
    default:
        break;
    }
    // Reached by computed keys only, since the three field kinds have returned or thrown above. It
    // needs `tag.key` to be set and bound.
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

// Whether the record's key is null. A single-field key asks the record directly; another
// expression is evaluated here and, when not null, again in plainKey. Tags that are not nullable
// skip both.
bool nullKeyFor(const BoundTag& tag, const RecordView& record)
{
    if (!tag.nullable)
        return false;
    if (tag.field >= 0)
        return record.isNull(tag.field);
    return tag.key->evaluate(record).isNull();
}

// Always returns a tag, even one we cannot keep up to date: each early return leaves
// `maintainable` false, with the name and expressions still filled in for listing. seek refuses
// such a tag.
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
    // An absent filter gives an empty list rather than nothing; otherwise the test below would
    // treat every tag without a filter as having unknown fields.
    auto filterFields = stored.forExpression.empty() ? std::optional<std::vector<int>>(std::vector<int>())
                                                     : namedFields(stored.forExpression, schema);
    if (keyFields && filterFields) {
        tag.fieldsUsed = *keyFields;
        tag.fieldsUsed->insert(tag.fieldsUsed->end(), filterFields->begin(), filterFields->end());
    }
    // A cautious answer from the text alone, for tags that return early below: any filter counts,
    // and so does `DELETED` anywhere in the key.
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
    // Kinds other than text have a fixed length, so a difference means the stored keys are not
    // what we would compute. A logical key, for example, must be stored with length 1, or 2 when
    // nullable. Text keys instead follow the stored length.
    if (shape->kind != KeyKind::Text && shape->keyLength + (tag.nullable ? 1 : 0) != stored.keyLength)
        return tag;
    // Binding does not prove that the filter evaluates, so it is tried on a blank record. Only an
    // error matters here; the result is ignored.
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
    if (tag.kind == KeyKind::Text && !tag.nullable)
        tag.pieces = keyPieces(stored.keyExpression, table);
    tag.filterReadsDeleted = tag.filter && tag.filter->readsDeleted();
    // Set only once every check has passed, so a maintainable tag has a bound key, and a bound
    // filter if it declares one.
    tag.info.maintainable = true;
    return tag;
}

/// The key bytes to look for in a tag, from a value given by the caller; text gives a prefix.
IndexKey searchKey(const BoundTag& tag, const Value& key)
{
    IndexKey bytes;
    switch (key.type()) {
    case Value::Type::Text:
        // Not padded to the key length, which is what lets a shorter text act as a prefix: `AB`
        // finds `ABC`.
        bytes = toCp1252(key.text());
        break;
    case Value::Type::Number:
        // Integer field tags encode their keys differently from other numbers, so the tag's kind
        // chooses the encoding and not the value alone.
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
    // Entries of a nullable tag start with an extra byte, which the searched bytes need too in
    // order to line up with them.
    return tag.nullable ? nullableKey(bytes) : bytes;
}

} // namespace

// The filter comes first, so the key of a record it excludes is never computed and cannot raise an
// error. The null test must precede plainKey, which does not handle null.
std::optional<IndexKey> BoundTag::entryFor(const RecordView& record) const
{
    if (filter && !filter->test(record))
        return std::nullopt;
    if (nullKeyFor(*this, record))
        return nullKey(keyLength);
    auto plain = plainKey(*this, record);
    if (nullable)
        return nullableKey(plain);
    return plain;
}

void bindTagsOf(const Table& table)
{
    auto& impl = table.impl();
    impl.tags.clear();
    if (!impl.index)
        return;
    const auto& stored = impl.index->tags();
    // Tags that cannot be maintained are added too, so an entry's place in `impl.tags` equals its
    // `position` in the index.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        auto tag = bindTag(stored[i], i, table);
        // `kind` is only meaningful for a maintainable tag. The others still have the default
        // `Text`, which would choose blanks whatever their keys hold.
        if (tag.info.maintainable)
            impl.index->setKeyFill(i, tag.kind == KeyKind::Text ? KeyFill::Blank : KeyFill::Zero);
        impl.tags.push_back(std::move(tag));
    }
}

// Makes the same checks of expression and shape as bindTag but throws where that one quietly gives
// up, as a new tag has to be maintainable. `position` and `fieldsUsed` keep their defaults here;
// bindTag sets them when the tag is bound from the index.
PreparedTag prepareTag(const TagDefinition& definition, bool nullable, const Table& table)
{
    const auto& impl = table.impl();
    LayoutSchema schema(impl.header.layout, table.alias(), true);
    // Builds the error without throwing it, so each caller writes `throw refuse(...)`.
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
    // Length 0 comes from a text expression that is empty on a blank record, which leaves no width
    // to give the key.
    if (shape->keyLength == 0 || shape->keyLength > maximumKeyLength)
        throw refuse("clé trop longue ou vide");
    tag.kind = shape->kind;
    tag.field = shape->field;
    tag.nullable = nullable;
    if (tag.kind == KeyKind::Text && !nullable)
        tag.pieces = keyPieces(definition.expression, table);
    // The opposite of the subtraction in plainKey: a 10-byte text gives 10, or 11 when nullable.
    // The header below must carry the same length.
    tag.keyLength = shape->keyLength + (nullable ? 1 : 0);
    tag.info = {.name = name,
                .expression = definition.expression,
                .filter = definition.filter,
                .unique = definition.unique,
                .candidate = definition.candidate,
                .descending = definition.descending,
                .maintainable = true};
    // The fill follows the rule of bindTagsOf, blanks for text and zeros for the rest; the two
    // must agree or the tag would be read differently from how it was built.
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

// Returns the record numbers of the entries whose key starts with `key`, in index order, and an
// empty list when none does. An unknown tag or one that cannot be maintained is an error.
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
    // Changes held back by a transaction are not in the index yet; without this, the search would
    // miss new entries and return removed ones.
    impl.applyDeferred();
    // Declared outside the block below so that a lock taken there lasts until the cursor has
    // finished reading.
    HeldLocks locks;
    if (impl.shared() && !impl.held) {
        locks.take(impl.indexFile(), indexLockRange, impl.options.lockWait);
        if (impl.index->refresh())
            bindTagsOf(*this);
    }
    std::vector<std::uint32_t> recnos;
    for (auto cursor = impl.index->seek(found->position, prefix); !cursor.atEnd(); cursor.next()) {
        const auto& entry = cursor.entry();
        // Keys sharing a prefix lie next to each other, so the first mismatch ends the search: for
        // `AB`, `ABA` and `ABZ` are taken and `AC` stops it.
        if (entry.key.compare(0, prefix.size(), prefix) != 0)
            break;
        recnos.push_back(entry.recno);
    }
    return recnos;
}

} // namespace drf::xbase
