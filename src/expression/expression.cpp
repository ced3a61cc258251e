/*
 * Builds expressions as trees of nodes and computes their values. The parser yields a tree of the
 * node types defined here; bind then walks it to settle what each name means (a field index, a
 * variable slot or a procedure), and evaluate walks it again using those answers without any
 * further lookup. An expression with names, procedures or macros must therefore be bound before it
 * is evaluated, and what its nodes point to in the scope must stay alive. Nodes carry offsets into
 * the source text, so that errors can tell where they arose.
 */
#include "expression/expression.h"

#include "base/text.h"
#include "expression/lexer.h"
#include "expression/nodes.h"

#include <algorithm>
#include <array>

namespace drf {

namespace detail {

// `offset` counts within `text`, so callers pass the very text the node was parsed from: the
// expression's source, or a macro's own text.
void fail(std::string_view text, std::size_t offset, const std::string& message)
{
    throw LocatedError(message + placeOf(text, offset));
}

namespace {

/// Runs `body`; an error from it that does not yet say where it happened is placed at `node`,
/// after `what` (the operator, or the function's name in capitals) when given.
template <class F> Value located(const Node& node, const Env& env, F&& body, std::string_view what = {})
{
    try {
        return body();
    } catch (const LocatedError&) {
        // An error that already names its place passes unchanged, so that the place nearest the
        // cause is kept and no second one is appended.
        throw;
    } catch (const Error& error) {
        fail(env.text, node.offset, what.empty() ? error.what() : toUpper(what) + " : " + error.what());
    }
}

std::string_view symbolOf(BinaryOperator op)
{
    static constexpr std::string_view symbols[] = {
        "*", "/", "%", "+", "-", "=", "==", "<>", "<", "<=", ">", ">=", "$"};
    // Indexed by the enumerator's value: the table must follow the declaration order of
    // BinaryOperator, and a new operator needs its symbol at the same position.
    return symbols[static_cast<int>(op)];
}

struct Literal final : Node
{
    Literal(std::size_t at, Value v)
        : Node(at)
        , value(std::move(v))
    {}
    Value eval(const Env&) const override { return value; }
    Value value;
};

Value readField(const Node& node, const Env& env, int index)
{
    // The row is null when the expression is evaluated without one; constants and variables still
    // work then, but a field cannot be read.
    if (env.row == nullptr)
        fail(env.text, node.offset, "Aucune ligne courante pour lire ce champ");
    return env.row->field(index);
}

// A bare name, settled by bind as a field of the schema or else a variable of the scope. The field
// wins, so it hides a variable of the same name.
struct Name final : Node
{
    Name(std::size_t at, std::string n)
        : Node(at)
        , name(std::move(n))
    {}

    Value eval(const Env& env) const override
    {
        if (field >= 0)
            return readField(*this, env, field);
        // Read through the pointer at each evaluation, so a value assigned to the slot after bind
        // is seen without binding again.
        return *slot;
    }

    void bind(BindContext& context) override
    {
        // Both answers are dropped first, since the same tree may be bound again to another schema
        // or scope and eval tests `field` before `slot`.
        field = -1;
        slot = nullptr;
        if (context.schema != nullptr)
            if (auto index = context.schema->fieldIndex("", name)) {
                field = *index;
                // Reported to the expression, which builds its list of field names from these
                // entries.
                context.fields.push_back(name);
                return;
            }
        if (context.scope != nullptr)
            slot = context.scope->variable(name);
        if (slot == nullptr)
            fail(context.text, offset, "Nom inconnu : " + name);
    }

    std::string name;
    int field = -1;
    const Value* slot = nullptr;
};

// `object.name`, which is a field qualified by its table's alias or a property of an object value;
// bind decides which.
struct Member final : Node
{
    Member(std::size_t at, NodePtr o, std::string n)
        : Node(at)
        , object(std::move(o))
        , name(std::move(n))
    {}

    Value eval(const Env& env) const override
    {
        if (aliasField >= 0)
            return readField(*this, env, aliasField);
        // The object is evaluated outside `located`, so its own errors keep their place; only the
        // property access is reported at this node.
        Value owner = object->eval(env);
        return located(*this, env, [&] { return owner.object().property(name); });
    }

    void bind(BindContext& context) override
    {
        aliasField = -1;
        // Only a plain name on the left can be an alias. When the schema knows the pair, that name
        // is not bound itself, so no variable called like the alias is needed.
        if (auto* alias = dynamic_cast<const Name*>(object.get());
            alias != nullptr && context.schema != nullptr)
            if (auto index = context.schema->fieldIndex(alias->name, name)) {
                aliasField = *index;
                context.fields.push_back(alias->name + "." + name);
                return;
            }
        // Not a field: the left side is an ordinary expression, and an unknown name in it fails
        // here rather than at evaluation.
        object->bind(context);
    }

    NodePtr object;
    std::string name;
    int aliasField = -1;
};

void bindAll(std::vector<NodePtr>& nodes, BindContext& context)
{
    for (auto& node : nodes)
        node->bind(context);
}

// Evaluates from left to right and stops at the first argument that throws, so that one's error is
// the one reported.
std::vector<Value> evalAll(const std::vector<NodePtr>& nodes, const Env& env)
{
    std::vector<Value> values;
    values.reserve(nodes.size());
    for (const auto& node : nodes)
        values.push_back(node->eval(env));
    return values;
}

struct MethodCall final : Node
{
    MethodCall(std::size_t at, NodePtr o, std::string n, std::vector<NodePtr> a)
        : Node(at)
        , object(std::move(o))
        , name(std::move(n))
        , arguments(std::move(a))
    {}

    Value eval(const Env& env) const override
    {
        // The object comes before the arguments, and both before the call, so side effects of
        // nested calls happen in reading order.
        Value owner = object->eval(env);
        std::vector<Value> values = evalAll(arguments, env);
        return located(*this, env, [&] { return owner.object().call(name, values); });
    }

    void bind(BindContext& context) override
    {
        object->bind(context);
        bindAll(arguments, context);
    }

    NodePtr object;
    std::string name;
    std::vector<NodePtr> arguments;
};

struct BuiltinCall final : Node
{
    BuiltinCall(std::size_t at, const Builtin& f, std::vector<NodePtr> a)
        : Node(at)
        , function(&f)
        , arguments(std::move(a))
    {}

    Value eval(const Env& env) const override
    {
        // The limit is inclusive: four arguments go on the stack, five into a vector. Both paths
        // must treat errors alike.
        if (arguments.size() <= small)
            return evalSmall(env);
        std::vector<Value> values = evalAll(arguments, env);
        return located(
            *this, env, [&] { return function->call(values, env); }, function->name);
    }

    /// Most calls take a few arguments: they are kept on the stack.
    Value evalSmall(const Env& env) const
    {
        std::array<Value, small> values;
        for (std::size_t i = 0; i < arguments.size(); ++i)
            values[i] = arguments[i]->eval(env);
        // The array holds four values whatever the call, so the span is cut to the real count:
        // with two arguments the function sees two, not two empty extras.
        return located(
            *this, env,
            [&] { return function->call(std::span<const Value>(values.data(), arguments.size()), env); },
            function->name);
    }

    // The function was already chosen when the node was built, so only its arguments have names to
    // settle.
    void bind(BindContext& context) override { bindAll(arguments, context); }

    static constexpr std::size_t small = 4;
    // Not owned: the function handed to the constructor must outlive the node.
    const Builtin* function;
    std::vector<NodePtr> arguments;
};

struct ProcedureCall final : Node
{
    ProcedureCall(std::size_t at, std::string n, std::vector<NodePtr> a)
        : Node(at)
        , name(std::move(n))
        , arguments(std::move(a))
    {}

    Value eval(const Env& env) const override
    {
        std::vector<Value> values = evalAll(arguments, env);
        return located(*this, env, [&] { return (*procedure)(values); });
    }

    void bind(BindContext& context) override
    {
        // Without a scope there are no procedures, so the call fails at bind. The check comes
        // before the arguments are bound, hence an unknown procedure is reported ahead of an
        // unknown name among them.
        procedure = context.scope != nullptr ? context.scope->procedure(name) : nullptr;
        if (procedure == nullptr)
            fail(context.text, offset, "Fonction ou procédure inconnue : " + name);
        bindAll(arguments, context);
    }

    std::string name;
    std::vector<NodePtr> arguments;
    // Borrowed from the scope and called through at each evaluation; binding again replaces it.
    const Callable* procedure = nullptr;
};

// Evaluates an operand that must be logical. Nothing is converted, so a number is refused, and the
// error is placed at the operand rather than at the operator that wanted it.
bool condition(const Node& node, const Env& env, std::string_view what)
{
    Value value = node.eval(env);
    if (!value.isLogical())
        fail(env.text, node.offset,
             std::string(what) + " : logique attendu, " + std::string(typeName(value.type())) + " trouvé");
    return value.logical();
}

struct Iif final : Node
{
    Iif(std::size_t at, NodePtr c, NodePtr t, NodePtr f)
        : Node(at)
        , test(std::move(c))
        , whenTrue(std::move(t))
        , whenFalse(std::move(f))
    {}

    Value eval(const Env& env) const override
    {
        // Only the chosen branch is evaluated, so the test can guard a branch that would fail, as
        // in a division by a tested number.
        return condition(*test, env, "IIF") ? whenTrue->eval(env) : whenFalse->eval(env);
    }

    void bind(BindContext& context) override
    {
        // Both branches are bound whatever the test will give: an unknown name in a branch that
        // never runs is still an error.
        test->bind(context);
        whenTrue->bind(context);
        whenFalse->bind(context);
    }

    NodePtr test, whenTrue, whenFalse;
};

struct Negate final : Node
{
    Negate(std::size_t at, NodePtr o)
        : Node(at)
        , operand(std::move(o))
    {}
    Value eval(const Env& env) const override
    {
        Value value = operand->eval(env);
        // The operand is already computed here, so only a failure to take or negate its number is
        // reported under "-".
        return located(
            *this, env, [&] { return Value(-value.number()); }, "-");
    }
    void bind(BindContext& context) override { operand->bind(context); }
    NodePtr operand;
};

struct Not final : Node
{
    Not(std::size_t at, NodePtr o)
        : Node(at)
        , operand(std::move(o))
    {}
    Value eval(const Env& env) const override { return Value(!condition(*operand, env, "NOT")); }
    void bind(BindContext& context) override { operand->bind(context); }
    NodePtr operand;
};

// AND and OR in one node: `conjunction` is also the value of the left side for which the right
// side still has to be looked at.
struct AndOr final : Node
{
    AndOr(std::size_t at, bool isAnd, NodePtr l, NodePtr r)
        : Node(at)
        , conjunction(isAnd)
        , left(std::move(l))
        , right(std::move(r))
    {}

    Value eval(const Env& env) const override
    {
        std::string_view what = conjunction ? "AND" : "OR";
        bool first = condition(*left, env, what);
        // False settles AND and true settles OR. For false AND x, false differs from true and is
        // returned at once; x is neither evaluated nor checked to be logical.
        if (first != conjunction)
            return Value(first);
        return Value(condition(*right, env, what));
    }

    void bind(BindContext& context) override
    {
        left->bind(context);
        right->bind(context);
    }

    bool conjunction;
    NodePtr left, right;
};

/// Text minus text: the left text's trailing blanks move to the end of the result.
std::string subtractTexts(const std::string& left, const std::string& right)
{
    // "AB  " minus "CD" keeps 2 characters and gives "ABCD  ". A left text that is blank
    // throughout keeps 0, so the right text comes first and all the blanks follow; the length is
    // always the sum of both.
    std::size_t kept = left.find_last_not_of(' ');
    kept = kept == std::string::npos ? 0 : kept + 1;
    return left.substr(0, kept) + right + std::string(left.size() - kept, ' ');
}

/// A number of days to add to a date: whole, and within the calendar's span.
int dayCount(const Value& number)
{
    // Fractions of a day are dropped, and the range is checked in 64 bits before narrowing, so the
    // cast to int cannot overflow.
    std::int64_t days = number.number().truncated();
    if (days < -3'700'000 || days > 3'700'000)
        throw Error("nombre de jours hors limites : " + number.toString());
    return static_cast<int>(days);
}

// The operand types choose the meaning, text on the left being tested first. A date may stand on
// either side, so 3 + date and date + 3 give the same day.
Value add(const Value& a, const Value& b)
{
    if (a.isText())
        return Value(a.text() + b.text());
    if (a.isDate())
        return Value(a.date().addDays(dayCount(b)));
    if (b.isDate())
        return Value(b.date().addDays(dayCount(a)));
    return Value(a.number() + b.number());
}

Value subtract(const Value& a, const Value& b)
{
    if (a.isText())
        return Value(subtractTexts(a.text(), b.text()));
    // Two dates must be tested before the single date below, which would take the right one for a
    // number of days.
    if (a.isDate() && b.isDate()) {
        if (a.date().isEmpty() || b.date().isEmpty())
            throw Error("Soustraction d'une date vide");
        // The difference in days, negative when the left date is earlier: 1 March 2011 minus 1
        // February 2011 gives 28.
        return Value(Decimal(a.date().julian() - b.date().julian()));
    }
    if (a.isDate())
        return Value(a.date().addDays(-dayCount(b)));
    return Value(a.number() - b.number());
}

// `a $ b` asks whether the left text occurs within the right one: "bc" $ "abcd" is true. An empty
// left text is found in every text, even an empty one.
bool contains(const Value& needle, const Value& haystack)
{
    return haystack.text().find(needle.text()) != std::string::npos;
}

// Both operands are already evaluated. Whatever is thrown here is caught by Binary's `located` and
// reported under the operator's symbol.
Value apply(BinaryOperator op, const Value& a, const Value& b)
{
    switch (op) {
    case BinaryOperator::Multiply:
        return Value(a.number() * b.number());
    case BinaryOperator::Divide:
        return Value(a.number() / b.number());
    case BinaryOperator::Modulo:
        return Value(a.number() % b.number());
    case BinaryOperator::Add:
        return add(a, b);
    case BinaryOperator::Subtract:
        return subtract(a, b);
    case BinaryOperator::Equal:
        return Value(std::is_eq(Value::compare(a, b)));
    // Differs from "=" only between two texts, which must match character for character; other
    // operands go through the same comparison as "=".
    case BinaryOperator::ExactlyEqual:
        if (a.isText() && b.isText())
            return Value(a.text() == b.text());
        return Value(std::is_eq(Value::compare(a, b)));
    case BinaryOperator::NotEqual:
        return Value(std::is_neq(Value::compare(a, b)));
    case BinaryOperator::Less:
        return Value(std::is_lt(Value::compare(a, b)));
    case BinaryOperator::LessOrEqual:
        return Value(std::is_lteq(Value::compare(a, b)));
    case BinaryOperator::Greater:
        return Value(std::is_gt(Value::compare(a, b)));
    case BinaryOperator::GreaterOrEqual:
        return Value(std::is_gteq(Value::compare(a, b)));
    case BinaryOperator::Contains:
        return Value(contains(a, b));
    }
    // Reached only by a value that no case names; it gives such a value a defined result.
    return Value();
}

struct Binary final : Node
{
    Binary(std::size_t at, BinaryOperator o, NodePtr l, NodePtr r)
        : Node(at)
        , op(o)
        , left(std::move(l))
        , right(std::move(r))
    {}

    Value eval(const Env& env) const override
    {
        // Both sides are always evaluated, left first, unlike AND and OR, which have their own
        // node.
        Value a = left->eval(env);
        Value b = right->eval(env);
        return located(
            *this, env, [&] { return apply(op, a, b); }, symbolOf(op));
    }

    void bind(BindContext& context) override
    {
        left->bind(context);
        right->bind(context);
    }

    BinaryOperator op;
    NodePtr left, right;
};

/// `&name`: the text of the variable, parsed and bound on its own at bind time.
struct Macro final : Node
{
    Macro(std::size_t at, std::string n)
        : Node(at)
        , name(std::move(n))
    {}

    Value eval(const Env& env) const override
    {
        // A blank variable leaves no tree and counts as true, so `x AND &filter` then gives just
        // x.
        if (inner == nullptr)
            return Value(true);
        // The macro's text replaces the outer one because the inner nodes' offsets count within
        // it; row and scope stay the same.
        return inner->eval(Env{env.row, env.scope, text});
    }

    void bind(BindContext& context) override
    {
        // A copy is kept, both for placing errors later and because eval uses the tree parsed from
        // it: a change to the variable takes effect only at the next bind, unlike that of a plain
        // name.
        text = variableText(context);
        // Done before the blank test, so a variable that has since become blank does not leave the
        // former tree in force.
        inner.reset();
        if (trim(text).empty())
            return;
        std::size_t start = 0;
        ParseResult parsed = parseExpression(text, start, true, false);
        // Checked at bind because the text is not known when the enclosing expression is parsed,
        // so that expression's own purity cannot account for it.
        if (!parsed.pure)
            fail(context.text, offset,
                 "La variable " + name + " ne doit appeler que des fonctions du langage");
        // A context of its own places errors within the macro's text; the schema and scope are
        // shared, so names mean the same inside as outside.
        BindContext own{context.schema, context.scope, text, {}, false};
        parsed.root->bind(own);
        // What the macro reads is handed up to the enclosing expression, whose field list and
        // deleted flag must cover it too.
        context.fields.insert(context.fields.end(), own.fields.begin(), own.fields.end());
        context.readsDeleted = context.readsDeleted || parsed.readsDeleted;
        inner = std::move(parsed.root);
    }

    // The variable must exist and hold text when bind runs. Errors are placed in the enclosing
    // text, where `&name` stands, not in the variable's.
    std::string variableText(const BindContext& context) const
    {
        const Value* slot = context.scope != nullptr ? context.scope->variable(name) : nullptr;
        if (slot == nullptr)
            fail(context.text, offset, "Variable inconnue : " + name);
        if (!slot->isText())
            fail(context.text, offset, "La variable " + name + " doit contenir un texte");
        return slot->text();
    }

    std::string name;
    std::string text;
    NodePtr inner;
};

} // namespace

// These factories are the only way to the node types from outside, which see a NodePtr alone. `at`
// is the node's offset in the text being parsed, as later used to place errors.
NodePtr literal(std::size_t at, Value value)
{
    return std::make_unique<Literal>(at, std::move(value));
}
NodePtr name(std::size_t at, std::string lowerName)
{
    return std::make_unique<Name>(at, std::move(lowerName));
}
NodePtr member(std::size_t at, NodePtr object, std::string lowerName)
{
    return std::make_unique<Member>(at, std::move(object), std::move(lowerName));
}
NodePtr methodCall(std::size_t at, NodePtr object, std::string lowerName, std::vector<NodePtr> arguments)
{
    return std::make_unique<MethodCall>(at, std::move(object), std::move(lowerName), std::move(arguments));
}
NodePtr builtinCall(std::size_t at, const Builtin& function, std::vector<NodePtr> arguments)
{
    return std::make_unique<BuiltinCall>(at, function, std::move(arguments));
}
NodePtr procedureCall(std::size_t at, std::string lowerName, std::vector<NodePtr> arguments)
{
    return std::make_unique<ProcedureCall>(at, std::move(lowerName), std::move(arguments));
}
NodePtr iif(std::size_t at, NodePtr condition, NodePtr whenTrue, NodePtr whenFalse)
{
    return std::make_unique<Iif>(at, std::move(condition), std::move(whenTrue), std::move(whenFalse));
}
NodePtr negate(std::size_t at, NodePtr operand)
{
    return std::make_unique<Negate>(at, std::move(operand));
}
NodePtr logicalNot(std::size_t at, NodePtr operand)
{
    return std::make_unique<Not>(at, std::move(operand));
}
// AND and OR build the same node and differ only in the flag.
NodePtr logicalAnd(std::size_t at, NodePtr left, NodePtr right)
{
    return std::make_unique<AndOr>(at, true, std::move(left), std::move(right));
}
NodePtr logicalOr(std::size_t at, NodePtr left, NodePtr right)
{
    return std::make_unique<AndOr>(at, false, std::move(left), std::move(right));
}
NodePtr binary(std::size_t at, BinaryOperator op, NodePtr left, NodePtr right)
{
    return std::make_unique<Binary>(at, op, std::move(left), std::move(right));
}
NodePtr macro(std::size_t at, std::string lowerName)
{
    return std::make_unique<Macro>(at, std::move(lowerName));
}

} // namespace detail

// Defaulted here, where the node type is complete, as destroying the owned tree requires.
Expression::Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::parse(std::string_view text)
{
    std::size_t offset = 0;
    return fromParse(text, offset, true);
}

// Parses one expression from `offset` on and moves `offset` past it, so that the caller can go on
// with what follows in the same text.
Expression Expression::parsePrefix(std::string_view text, std::size_t& offset)
{
    return fromParse(text, offset, false);
}

Expression Expression::fromParse(std::string_view text, std::size_t& offset, bool wholeText)
{
    // Remembered because the parser advances `offset`; the two together delimit the part that was
    // read.
    std::size_t start = offset;
    detail::ParseResult parsed = detail::parseExpression(text, offset, wholeText, true);
    Expression expression;
    // The entire text is kept even for a prefix, since the nodes' offsets are looked up in it;
    // `text_` holds only the trimmed part that was parsed.
    expression.source_ = std::string(text);
    expression.text_ = std::string(trim(text.substr(start, offset - start)));
    expression.root_ = std::move(parsed.root);
    expression.pure_ = parsed.pure;
    expression.readsDeleted_ = parsed.readsDeleted;
    // Provisional names from the parser, replaced at bind by the fields that the schema really
    // resolved.
    expression.fieldNames_ = std::move(parsed.names);
    return expression;
}

// Settles the names against a schema and a scope, either of which may be null if nothing needs it.
// It may be called again to bind the same tree elsewhere, and returns the expression for chaining.
Expression& Expression::bind(const Schema* schema, Scope* scope)
{
    detail::BindContext context{schema, scope, source_, {}, false};
    root_->bind(context);
    // Kept for evaluate but not owned, so the scope must live as long as the expression is
    // evaluated.
    scope_ = scope;
    fieldNames_.clear();
    // A field read several times is listed once, at its first use: a, b, a becomes a, b.
    for (auto& field : context.fields)
        if (std::find(fieldNames_.begin(), fieldNames_.end(), field) == fieldNames_.end())
            fieldNames_.push_back(std::move(field));
    // Only ever switched on: once parsing or a macro has set it, a later bind does not clear it.
    readsDeleted_ = readsDeleted_ || context.readsDeleted;
    return *this;
}

// The nodes hold bare field indexes, so the row's fields must be in the order of the schema given
// to bind.
Value Expression::evaluate(const Row& row) const
{
    return root_->eval(detail::Env{&row, scope_, source_});
}

// For expressions of constants, variables and calls; reading a field fails for want of a row.
Value Expression::evaluate() const
{
    return root_->eval(detail::Env{nullptr, scope_, source_});
}

// Evaluates the expression as a condition on the row. As with the operands of AND, another type is
// an error, placed at the root of the tree, and not taken for false.
bool Expression::test(const Row& row) const
{
    Value value = evaluate(row);
    if (!value.isLogical())
        detail::fail(source_, root_->offset,
                     "Condition : logique attendu, " + std::string(typeName(value.type())) + " trouvé");
    return value.logical();
}

} // namespace drf
