#pragma once
/// The tree of a parsed expression. Private to the expression library: parser.cpp builds it,
/// expression.cpp binds and evaluates it, functions.cpp holds the built-in functions.
///
/// Every node knows its place in the text, so a fault found at evaluation points at the
/// operator or function that met it. Binding turns names into field indexes and variable slots
/// once; evaluation then does no look-up by name.

#include "base/error.h"
#include "expression/expression.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drf::detail {

/// What an evaluation runs against.
struct Env
{
    const Row* row = nullptr;
    Scope* scope = nullptr;
    std::string_view text; ///< the expression's text, for the place of a fault
};

/// What binding resolves names against, and what it learns on the way.
struct BindContext
{
    const Schema* schema = nullptr;
    Scope* scope = nullptr;
    std::string_view text;
    std::vector<std::string> fields;
    bool readsDeleted = false;
};

/// An `Error` that already says where it happened, so that enclosing nodes pass it on as is.
class LocatedError : public Error
{
public:
    using Error::Error;
};

[[noreturn]] void fail(std::string_view text, std::size_t offset, const std::string& message);

struct Node
{
    explicit Node(std::size_t at)
        : offset(at)
    {}
    virtual ~Node() = default;
    virtual Value eval(const Env& env) const = 0;
    virtual void bind(BindContext&) {}

    std::size_t offset;
};

using NodePtr = std::unique_ptr<Node>;

/// A built-in function: `call` receives the evaluated arguments.
struct Builtin
{
    std::string_view name; ///< lower case
    std::size_t minArguments;
    std::size_t maxArguments; ///< SIZE_MAX for INLIST
    Value (*call)(std::span<const Value> arguments, const Env& env);
};

/// The built-in function of that lower-case name, or nullptr. IIF is not among them: it
/// evaluates only the branch that it takes.
const Builtin* findBuiltin(std::string_view name);

enum class BinaryOperator
{
    Multiply,
    Divide,
    Modulo,
    Add,
    Subtract,
    Equal,
    ExactlyEqual,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains
};

NodePtr literal(std::size_t at, Value value);
NodePtr name(std::size_t at, std::string lowerName);
/// `object.member`; also `alias.field` when `object` is a plain name that the schema knows as an alias.
NodePtr member(std::size_t at, NodePtr object, std::string lowerName);
NodePtr methodCall(std::size_t at, NodePtr object, std::string lowerName, std::vector<NodePtr> arguments);
NodePtr builtinCall(std::size_t at, const Builtin& function, std::vector<NodePtr> arguments);
NodePtr procedureCall(std::size_t at, std::string lowerName, std::vector<NodePtr> arguments);
NodePtr iif(std::size_t at, NodePtr condition, NodePtr whenTrue, NodePtr whenFalse);
NodePtr negate(std::size_t at, NodePtr operand);
NodePtr logicalNot(std::size_t at, NodePtr operand);
NodePtr logicalAnd(std::size_t at, NodePtr left, NodePtr right);
NodePtr logicalOr(std::size_t at, NodePtr left, NodePtr right);
NodePtr binary(std::size_t at, BinaryOperator op, NodePtr left, NodePtr right);
NodePtr macro(std::size_t at, std::string lowerName);

/// What the parser learns besides the tree.
struct ParseResult
{
    NodePtr root;
    bool pure = true;
    bool readsDeleted = false;
    std::vector<std::string> names; ///< plain and alias.field names, lower case
};

/// Parses from `offset`; with `wholeText` the expression must end the text. `allowMacros` is
/// false inside a macro's own text.
ParseResult parseExpression(std::string_view text, std::size_t& offset, bool wholeText, bool allowMacros);

} // namespace drf::detail
