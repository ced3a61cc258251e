/*
 * Implements the checked reads and conversions of `Value` and the default behaviour of `Object`.
 * The typed accessors test the stored type before reading the variant, so a wrong type ends in an
 * `Error` worded with `typeName`. `compare` settles nulls first, then rejects mixed types, and
 * only then reads both sides as the same alternative; the header's `operator==` goes through it,
 * so testing equality can throw too. The `Object` defaults reject the member, except `call`, which
 * forwards to `indexedProperty`.
 */
#include "expression/value.h"

#include "base/error.h"
#include "base/text.h"

#include <string>

namespace drf {

namespace {

[[noreturn]] void throwMismatch(Value::Type expected, Value::Type found)
{
    throw Error("Type incompatible : " + std::string(typeName(expected)) + " attendu, " +
                std::string(typeName(found)) + " trouvé");
}

// `objectName` is virtual, so the message carries the derived object's own name. With the default
// name and a member `largeur` it reads "Propriété inconnue de l'objet : largeur".
[[noreturn]] void throwUnknownMember(const Object& object, std::string_view unknown, std::string_view name)
{
    throw Error(std::string(unknown) + " de " + object.objectName() + " : " + std::string(name));
}

} // namespace

Value Object::property(std::string_view name) const
{
    throwUnknownMember(*this, "Propriété inconnue", name);
}

void Object::setProperty(std::string_view name, const Value&)
{
    throwUnknownMember(*this, "Propriété inconnue", name);
}

Value Object::indexedProperty(std::string_view name, const std::vector<Value>&) const
{
    throwUnknownMember(*this, "Membre inconnu", name);
}

void Object::setIndexedProperty(std::string_view name, const std::vector<Value>&, const Value&)
{
    throwUnknownMember(*this, "Propriété inconnue", name);
}

// An object that overrides only `indexedProperty` thereby answers the method syntax too. With
// neither overridden, the error is the "Membre inconnu" of `indexedProperty`.
Value Object::call(std::string_view name, std::vector<Value>& arguments)
{
    return indexedProperty(name, arguments);
}

std::string_view typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Number:
        return "nombre";
    case Value::Type::Text:
        return "texte";
    case Value::Type::Logical:
        return "logique";
    case Value::Type::Date:
        return "date";
    case Value::Type::Object:
        return "objet";
    }
    return "?";
}

Decimal Value::number() const
{
    if (!isNumber())
        throwMismatch(Type::Number, type());
    return std::get<Decimal>(data_);
}

const std::string& Value::text() const
{
    if (!isText())
        throwMismatch(Type::Text, type());
    return std::get<std::string>(data_);
}

bool Value::logical() const
{
    if (!isLogical())
        throwMismatch(Type::Logical, type());
    return std::get<bool>(data_);
}

Date Value::date() const
{
    if (!isDate())
        throwMismatch(Type::Date, type());
    return std::get<Date>(data_);
}

// A `Value` built from a null shared pointer still has type Object, so the pointer is tested as
// well; `object` relies on this to dereference without a check of its own.
const std::shared_ptr<Object>& Value::objectPointer() const
{
    if (!isObject() || std::get<std::shared_ptr<Object>>(data_) == nullptr)
        throwMismatch(Type::Object, type());
    return std::get<std::shared_ptr<Object>>(data_);
}

Object& Value::object() const
{
    return *objectPointer();
}

bool Value::isEmpty() const
{
    switch (type()) {
    case Type::Null:
        return true;
    case Type::Number:
        return std::get<Decimal>(data_).isZero();
    case Type::Text:
        return trim(std::get<std::string>(data_)).empty();
    case Type::Logical:
        return !std::get<bool>(data_);
    case Type::Date:
        return std::get<Date>(data_).isEmpty();
    case Type::Object:
        return false;
    }
    return false;
}

std::string Value::toString() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Number:
        return std::get<Decimal>(data_).toString();
    case Type::Text:
        return std::get<std::string>(data_);
    case Type::Logical:
        return std::get<bool>(data_) ? ".T." : ".F.";
    case Type::Date:
        return std::get<Date>(data_).french();
    case Type::Object:
        return "(objet)";
    }
    return {};
}

std::strong_ordering compareTexts(std::string_view a, std::string_view b)
{
    // For an all-blank text `find_last_not_of` gives npos, and npos + 1 wraps to 0, so the view
    // becomes empty and equals "". Only spaces are dropped: a trailing tab still counts.
    a = a.substr(0, a.find_last_not_of(' ') + 1);
    b = b.substr(0, b.find_last_not_of(' ') + 1);
    return a.compare(b) <=> 0;
}

std::strong_ordering Value::compare(const Value& a, const Value& b)
{
    // The flags are negated to put null first: null against 5 compares false with true, hence
    // less. Two nulls are equal.
    if (a.isNull() || b.isNull())
        return !a.isNull() <=> !b.isNull();
    if (a.type() != b.type())
        throw Error("Type incompatible : comparaison d'un " + std::string(typeName(a.type())) + " et d'un " +
                    std::string(typeName(b.type())));
    switch (a.type()) {
    case Type::Number:
        return std::get<Decimal>(a.data_) <=> std::get<Decimal>(b.data_);
    case Type::Text:
        return compareTexts(std::get<std::string>(a.data_), std::get<std::string>(b.data_));
    case Type::Logical:
        return std::get<bool>(a.data_) <=> std::get<bool>(b.data_);
    case Type::Date:
        return std::get<Date>(a.data_) <=> std::get<Date>(b.data_);
    default:
        break;
    }
    // Only objects get here, since nulls returned above. Comparing the pointers makes equality
    // mean identity.
    return std::get<std::shared_ptr<Object>>(a.data_) <=> std::get<std::shared_ptr<Object>>(b.data_);
}

} // namespace drf
