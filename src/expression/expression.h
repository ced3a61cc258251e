#pragma once
/// Expressions of the command language: filters, index keys, labels, report cells, and the
/// right-hand sides of stored commands.
///
/// An expression is parsed once (`parse`), its names are bound once to a row layout and a scope
/// (`bind`), then it is evaluated for as many rows as needed (`evaluate`) with no look-up by name:
/// a field is read by its index, a variable through the slot that the scope gave at bind time.
///
/// A name is, in this order: a field of the schema, else a variable of the scope. `alias.field`
/// names a field of that alias only; `object.member` and `object.member(i)` reach an object's
/// members; a leading `.member` addresses the scope's current object (`this`).
///
/// A *pure* expression calls only the built-in functions (a filter, an index key, a label or a
/// report cell must be pure); an impure one may also call procedures and object methods.
///
/// `&name` stands for the pure expression held in the text variable `name`: at bind time that
/// text is parsed and bound on its own, never pasted into the surrounding text, so it cannot
/// change how the rest of the expression reads. An empty text is true. A macro may not hold
/// another macro.

#include "expression/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

/// A row layout that expressions bind field names against (a table, a cursor).
class Schema
{
public:
    virtual ~Schema() = default;
    /// Index of the field named `field` (lower case), or nothing. `alias` is empty for a plain
    /// name, else the lower-case alias written before the dot; a schema answers only for its own
    /// alias.
    virtual std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const = 0;
};

/// The current row of whatever a bound expression reads fields from.
class Row
{
public:
    virtual ~Row() = default;
    virtual Value field(int index) const = 0;
    virtual bool deleted() const = 0;
    /// The record number, from 1.
    virtual std::uint32_t recno() const = 0;
};

/// A procedure or method reached from an expression: takes the evaluated arguments.
using Callable = std::function<Value(std::vector<Value>& arguments)>;

/// Names that are not fields: variables, `this`, `thisform`, `ofrmref`, procedures, and the clock.
class Scope
{
public:
    virtual ~Scope() = default;
    /// The slot of the variable `name` (lower case), or nullptr when there is none. The slot must
    /// stay valid, at the same address, as long as expressions bound to this scope are evaluated.
    virtual Value* variable(std::string_view name) = 0;
    /// The procedure `name` (lower case), or nullptr; only impure expressions ask.
    virtual const Callable* procedure(std::string_view /*name*/) { return nullptr; }
    /// What DATE() gives; tests inject their own day.
    virtual Date today() const { return Date::today(); }
};

namespace detail {
struct Node;
}

class Expression
{
public:
    /// Parses the whole text; throws `Error` "... (colonne N) dans « text »" at the first fault.
    static Expression parse(std::string_view text);
    /// Parses the longest expression that starts at `offset` and moves `offset` past it, so that
    /// a statement can read keywords after it (`... AS name`, `... ORDER BY`). Columns in errors
    /// count from the start of `text`.
    static Expression parsePrefix(std::string_view text, std::size_t& offset);

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    ~Expression();

    /// Resolves every name once. Either argument may be null: without a schema every name is a
    /// variable, without a scope every name is a field. Throws `Error` for a name that is
    /// neither, or for an unknown procedure. May be called again to bind to another layout.
    Expression& bind(const Schema* schema, Scope* scope);

    /// The value for `row`; throws `Error` for a type mismatch, naming the operator or function.
    Value evaluate(const Row& row) const;
    /// The value of an expression that reads no field.
    Value evaluate() const;
    /// `evaluate` that must give a logical (a condition); throws otherwise.
    bool test(const Row& row) const;

    /// The expression as written, without surrounding blanks.
    const std::string& text() const { return text_; }
    /// Calls only built-in functions, and no object method.
    bool isPure() const { return pure_; }
    /// Reads DELETED().
    bool readsDeleted() const { return readsDeleted_; }
    /// Lower-case names that may be fields: before `bind` every plain and `alias.field` name,
    /// after `bind` those that were bound to fields.
    const std::vector<std::string>& fieldNames() const { return fieldNames_; }

private:
    Expression();
    static Expression fromParse(std::string_view text, std::size_t& offset, bool wholeText);

    std::string source_; ///< the text that columns in messages count in
    std::string text_;
    Scope* scope_ = nullptr;
    std::unique_ptr<detail::Node> root_;
    bool pure_ = true;
    bool readsDeleted_ = false;
    std::vector<std::string> fieldNames_;
};

} // namespace drf
