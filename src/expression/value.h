#pragma once
/// The values of the command language: what a field, a variable, a literal or a function gives.
///
/// A `Value` is null, an exact number (`Decimal`), a UTF-8 text, a logical, a date (possibly the
/// empty date) or an object. Objects are the system's own things that a stored command reaches
/// by name (the explorer control, the main window): they show named properties, indexed
/// properties and methods through the `Object` interface.
///
/// Comparison rules:
/// - numbers, dates and logicals compare by value (the empty date first, .F. before .T.);
/// - texts compare byte by byte, exactly, except that trailing blanks are ignored: "ab" = "ab  ";
/// - null equals only null and sorts before everything;
/// - objects are equal when they are the same object;
/// - any other pair of types is an error ("Type incompatible").

#include "base/date.h"
#include "base/decimal.h"

#include <compare>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drf {

class Value;

/// Something of the system that commands reach by its members. Member names arrive in lower
/// case, so an implementation compares them with ==. Every default throws an `Error` naming the
/// member, so an object overrides only what it offers.
class Object
{
public:
    virtual ~Object() = default;

    /// The object's name in messages: "l'explorateur", "la fenêtre principale".
    virtual std::string objectName() const { return "l'objet"; }

    virtual Value property(std::string_view name) const;
    virtual void setProperty(std::string_view name, const Value& value);
    /// An indexed property, `.lvcellpicture(row, column)`.
    virtual Value indexedProperty(std::string_view name, const std::vector<Value>& index) const;
    virtual void setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                                    const Value& value);
    /// A method, `.lvaddcolumn("Nom", 120)`. The language cannot tell `o.m(i)` the method from
    /// `o.m(i)` the indexed property, so the default reads the indexed property.
    virtual Value call(std::string_view name, std::vector<Value>& arguments);
};

class Value
{
public:
    enum class Type
    {
        Null,
        Number,
        Text,
        Logical,
        Date,
        Object
    };

    Value() = default;
    Value(Decimal number)
        : data_(number)
    {}
    Value(int number)
        : data_(Decimal(number))
    {}
    Value(std::string text)
        : data_(std::move(text))
    {}
    Value(std::string_view text)
        : data_(std::string(text))
    {}
    Value(const char* text)
        : data_(std::string(text))
    {}
    Value(bool logical)
        : data_(logical)
    {}
    Value(Date date)
        : data_(date)
    {}
    Value(std::shared_ptr<Object> object)
        : data_(std::move(object))
    {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isDate() const { return type() == Type::Date; }
    bool isObject() const { return type() == Type::Object; }

    /// Each accessor throws `Error` "Type incompatible : nombre attendu, texte trouvé" on a mismatch.
    Decimal number() const;
    const std::string& text() const;
    bool logical() const;
    Date date() const;
    Object& object() const;
    const std::shared_ptr<Object>& objectPointer() const;

    /// True for null, a blank text, zero, .F. and the empty date; an object is never empty.
    bool isEmpty() const;

    /// How a value reads in messages, labels and tests: "12.5", "abc", ".T.", "15/03/2011" (an
    /// empty date gives "  /  /    "), "" for null, "(objet)" for an object.
    std::string toString() const;

    friend bool operator==(const Value& a, const Value& b) { return std::is_eq(compare(a, b)); }
    /// Three-way comparison by the rules above; throws `Error` for types that do not compare.
    static std::strong_ordering compare(const Value& a, const Value& b);

private:
    std::variant<std::monostate, Decimal, std::string, bool, Date, std::shared_ptr<Object>> data_;
};

/// "nombre", "texte", "logique", "date", "objet", "null": the type's name in messages.
std::string_view typeName(Value::Type type);

/// Texts compare equal when they differ only by trailing blanks.
std::strong_ordering compareTexts(std::string_view a, std::string_view b);

} // namespace drf
