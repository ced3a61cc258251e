/// Recursive descent over the tokens, one function for each precedence level, loosest first:
/// OR, AND, NOT, comparisons, + -, * / %, unary -, then member accesses and calls.
///
/// A stored or typed text must not exhaust the stack, here or when its tree is evaluated: an
/// expression holds at most `maxTokens` tokens, so its tree is at most that deep, and nests
/// parentheses, NOT and unary minus at most `maxNesting` deep.

#include "expression/lexer.h"
#include "expression/nodes.h"

#include <algorithm>

namespace drf::detail {

namespace {

struct Comparison
{
    std::string_view symbol;
    BinaryOperator op;
};

// The comparisons share one precedence level. `<>`, `#` and `!=` are the same operator, while `=`
// and `==` are distinct ones.
constexpr Comparison comparisons[] = {
    {"=", BinaryOperator::Equal},           {"==", BinaryOperator::ExactlyEqual},
    {"<>", BinaryOperator::NotEqual},       {"#", BinaryOperator::NotEqual},
    {"!=", BinaryOperator::NotEqual},       {"<", BinaryOperator::Less},
    {"<=", BinaryOperator::LessOrEqual},    {">", BinaryOperator::Greater},
    {">=", BinaryOperator::GreaterOrEqual}, {"$", BinaryOperator::Contains},
};

// Limits the tokens consumed, not those in the text, so in a prefix parse the statement's
// remaining words do not count.
constexpr std::size_t maxTokens = 1000;
// The outermost `orLevel` already counts as one level, so 99 nested parentheses pass and the
// hundredth fails.
constexpr int maxNesting = 100;

// Serves for one parse: `run` moves the result out and `index_` only advances. The text from the
// offset on is tokenized in the constructor, so a lexical fault is thrown before any parsing, even
// when it lies after the end of the expression.
class Parser
{
public:
    Parser(std::string_view text, std::size_t offset, bool allowMacros)
        : text_(text)
        , tokens_(tokenize(text, offset))
        , allowMacros_(allowMacros)
    {}

    ParseResult run(std::size_t& offset, bool wholeText)
    {
        if (peek().kind == Token::Kind::End)
            failHere("Expression attendue");
        result_.root = orLevel();
        if (wholeText && peek().kind != Token::Kind::End)
            failHere("Opérateur ou fin attendu(e) au lieu de « " + std::string(peek().spelling) + " »");
        // Set only on success, to the start of the first unread token: blanks after the expression
        // are skipped, and at the end of the text it is the text's length.
        offset = peek().offset;
        return std::move(result_);
    }

private:
    const Token& peek(std::size_t ahead = 0) const
    {
        // Past the end this keeps giving the End token, which `tokenize` puts last, so `peek(1)`
        // and `peek(2)` need no check.
        return tokens_[std::min(index_ + ahead, tokens_.size() - 1)];
    }
    // Callers first make sure by `peek` that the token is not End, since the index is not clamped
    // here. The reference stays good during deeper parsing because `tokens_` does not change after
    // construction.
    const Token& take()
    {
        if (index_ >= maxTokens)
            failHere("Expression trop longue (plus de " + std::to_string(maxTokens) + " éléments)");
        return tokens_[index_++];
    }

    /// Counts how deep the parser has recursed, for as long as it lives.
    class Nesting
    {
    public:
        explicit Nesting(Parser& parser)
            : parser_(parser)
        {
            if (++parser_.nesting_ > maxNesting)
                parser_.failHere("Expression trop imbriquée");
        }
        // Leaving a level gives its depth back, so parentheses side by side do not add up: `(a) +
        // (b)` reaches the same depth as `(a)`.
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Points at the next unread token. A fault about a token already taken must call `fail` with
    // that token's own offset, as `number` does.
    [[noreturn]] void failHere(const std::string& message) const
    {
        const Token& token = peek();
        fail(text_, token.offset, token.kind == Token::Kind::End ? message + " en fin de texte" : message);
    }

    void expect(std::string_view symbol)
    {
        if (!peek().isSymbol(symbol))
            failHere("« " + std::string(symbol) + " » attendu");
        take();
    }

    // Entered again for each parenthesis and each argument, hence the depth count here. The loop
    // groups to the left, `a or b or c` becoming (a or b) or c; it adds no recursion while
    // parsing, but each operator deepens the tree by one, which `maxTokens` bounds.
    NodePtr orLevel()
    {
        Nesting nesting(*this);
        NodePtr left = andLevel();
        while (peek().isWord("or")) {
            std::size_t at = take().offset;
            left = logicalOr(at, std::move(left), andLevel());
        }
        return left;
    }

    // Operands of AND are read one level tighter than those of OR, so `a or b and c` is a or (b
    // and c).
    NodePtr andLevel()
    {
        NodePtr left = notLevel();
        while (peek().isWord("and")) {
            std::size_t at = take().offset;
            left = logicalAnd(at, std::move(left), notLevel());
        }
        return left;
    }

    // NOT covers a whole comparison: `not a = b` is not (a = b). Calling itself lets `not not a`
    // nest, and each step counts towards `maxNesting`.
    NodePtr notLevel()
    {
        if (peek().isWord("not") || peek().isSymbol("!")) {
            std::size_t at = take().offset;
            Nesting nesting(*this);
            return logicalNot(at, notLevel());
        }
        return comparisonLevel();
    }

    NodePtr comparisonLevel()
    {
        NodePtr left = additiveLevel();
        // Comparisons also chain to the left: `a = b = c` compares the logical result of a = b
        // with c.
        while (const Comparison* comparison = comparisonAhead()) {
            std::size_t at = take().offset;
            left = binary(at, comparison->op, std::move(left), additiveLevel());
        }
        return left;
    }

    // Looks without consuming; the caller takes the token once it has the operator. Null ends the
    // comparison loop.
    const Comparison* comparisonAhead() const
    {
        if (peek().kind != Token::Kind::Symbol)
            return nullptr;
        auto found = std::find_if(std::begin(comparisons), std::end(comparisons),
                                  [&](const Comparison& c) { return c.symbol == peek().word; });
        return found == std::end(comparisons) ? nullptr : found;
    }

    NodePtr additiveLevel()
    {
        NodePtr left = multiplicativeLevel();
        // The loop makes subtraction group to the left: `10 - 3 - 2` is (10 - 3) - 2, or 5, where
        // recursion on the right side would give 9.
        while (peek().isSymbol("+") || peek().isSymbol("-")) {
            const Token& token = take();
            auto op = token.word == "+" ? BinaryOperator::Add : BinaryOperator::Subtract;
            left = binary(token.offset, op, std::move(left), multiplicativeLevel());
        }
        return left;
    }

    NodePtr multiplicativeLevel()
    {
        NodePtr left = unaryLevel();
        while (peek().isSymbol("*") || peek().isSymbol("/") || peek().isSymbol("%")) {
            const Token& token = take();
            auto op = token.word == "*"   ? BinaryOperator::Multiply
                      : token.word == "/" ? BinaryOperator::Divide
                                          : BinaryOperator::Modulo;
            left = binary(token.offset, op, std::move(left), unaryLevel());
        }
        return left;
    }

    // The sign binds tighter than `*` and looser than member access: `-a.b * c` is (-(a.b)) * c. A
    // unary plus makes no node, but its recursion is counted all the same.
    NodePtr unaryLevel()
    {
        if (peek().isSymbol("-")) {
            std::size_t at = take().offset;
            Nesting nesting(*this);
            return negate(at, unaryLevel());
        }
        if (peek().isSymbol("+")) {
            take();
            Nesting nesting(*this);
            return unaryLevel();
        }
        return postfixLevel();
    }

    /// A primary followed by any number of `.member` and `.member(arguments)`.
    NodePtr postfixLevel()
    {
        NodePtr node = primary();
        // A point not followed by a name is left unread, and a parse of the whole text then
        // reports it as unexpected.
        while (peek().isSymbol(".") && peek(1).kind == Token::Kind::Name)
            node = memberOf(std::move(node));
        return node;
    }

    // The caller has checked that a point and a name come next. The node is placed at the point,
    // and only a call, not a plain member access, makes the expression impure.
    NodePtr memberOf(NodePtr object)
    {
        std::size_t at = take().offset;
        const Token& memberName = take();
        if (!peek().isSymbol("("))
            return member(at, std::move(object), memberName.word);
        result_.pure = false;
        return methodCall(at, std::move(object), memberName.word, arguments());
    }

    NodePtr primary()
    {
        const Token& token = peek();
        switch (token.kind) {
        case Token::Kind::Number:
            return number();
        case Token::Kind::Text:
            take();
            return literal(token.offset, Value(token.word));
        case Token::Kind::Logical:
            take();
            return literal(token.offset, Value(token.word == "t"));
        case Token::Kind::Macro:
            return macroReference();
        case Token::Kind::Name:
            return nameOrCall();
        case Token::Kind::Symbol:
            if (token.isSymbol("("))
                return parenthesised();
            // The object is a `name` node for "this" that has no token of its own. It bypasses
            // `noteName`, so "this" is not listed among the possible fields. `memberOf` takes the
            // point itself.
            if (token.isSymbol(".") && peek(1).kind == Token::Kind::Name)
                return memberOf(name(token.offset, "this"));
            break;
        case Token::Kind::End:
            break;
        }
        failHere(token.kind == Token::Kind::End
                     ? "Opérande attendu"
                     : "Opérande attendu au lieu de « " + std::string(token.spelling) + " »");
    }

    NodePtr number()
    {
        const Token& token = take();
        std::optional<Decimal> value = Decimal::parse(token.word);
        // The lexer has already ensured the shape, digits with at most one inner point, so a
        // refusal is reported as a number out of range.
        if (!value)
            fail(text_, token.offset, "Nombre hors limites : " + token.word);
        return literal(token.offset, Value(*value));
    }

    NodePtr macroReference()
    {
        const Token& token = take();
        // Refused while parsing, so text held by a macro cannot lead on to further macros when it
        // is bound.
        if (!allowMacros_)
            fail(text_, token.offset, "Une macro ne peut pas en contenir une autre");
        return macro(token.offset, token.word);
    }

    NodePtr parenthesised()
    {
        take();
        // Restarts at the loosest level and returns the inner node as is: parentheses shape the
        // tree but leave no node in it.
        NodePtr inner = orLevel();
        expect(")");
        return inner;
    }

    NodePtr nameOrCall()
    {
        const Token& token = take();
        // An operator word lands here when it stands where an operand should, as in `a = not b`:
        // NOT is looser than a comparison and cannot be its right side unless parenthesised.
        if (isReservedWord(token.word))
            fail(text_, token.offset, "Opérande attendu au lieu de « " + std::string(token.spelling) + " »");
        // Blanks are gone by now, so `left (x, 2)` is a call just like `left(x, 2)`. Only names
        // that are not called are noted as possible fields.
        if (!peek().isSymbol("(")) {
            noteName(token.word);
            return name(token.offset, token.word);
        }
        return call(token);
    }

    static bool isReservedWord(std::string_view word)
    {
        return word == "and" || word == "or" || word == "not";
    }

    void noteName(const std::string& word)
    {
        std::string full = word;
        // The name is already taken, so `peek()` is what follows it. `c.total` is noted as
        // "c.total", but `c.show(1)` as "c", since a called member cannot be a field; `a.b.c`
        // gives "a.b".
        if (peek().isSymbol(".") && peek(1).kind == Token::Kind::Name && !peek(2).isSymbol("("))
            full += "." + peek(1).word;
        if (std::find(result_.names.begin(), result_.names.end(), full) == result_.names.end())
            result_.names.push_back(full);
    }

    // IIF comes first, then the built-in functions, and whatever remains is a procedure, so a
    // procedure with a built-in's name cannot be reached by a call. An unknown name is no fault
    // here: it is looked up when the expression is bound.
    NodePtr call(const Token& function)
    {
        std::size_t at = function.offset;
        std::vector<NodePtr> list = arguments();
        if (function.word == "iif") {
            if (list.size() != 3)
                fail(text_, at, "IIF attend 3 arguments");
            return iif(at, std::move(list[0]), std::move(list[1]), std::move(list[2]));
        }
        if (const Builtin* builtin = findBuiltin(function.word)) {
            // The built-in functions rely on this check, as they read their arguments by index
            // without testing the count.
            if (list.size() < builtin->minArguments || list.size() > builtin->maxArguments)
                fail(text_, at, argumentCountMessage(*builtin, function.spelling));
            if (builtin->name == "deleted")
                result_.readsDeleted = true;
            return builtinCall(at, *builtin, std::move(list));
        }
        result_.pure = false;
        return procedureCall(at, function.word, std::move(list));
    }

    // Chooses among three wordings: LEFT has equal bounds and "attend 2 argument(s)", INLIST has
    // no upper bound and "attend au moins 2 arguments", SUBSTR "attend de 2 à 3 arguments".
    static std::string argumentCountMessage(const Builtin& builtin, std::string_view spelling)
    {
        std::string upper = toUpperAscii(spelling);
        if (builtin.minArguments == builtin.maxArguments)
            return upper + " attend " + std::to_string(builtin.minArguments) + " argument(s)";
        if (builtin.maxArguments == SIZE_MAX)
            return upper + " attend au moins " + std::to_string(builtin.minArguments) + " arguments";
        return upper + " attend de " + std::to_string(builtin.minArguments) + " à " +
               std::to_string(builtin.maxArguments) + " arguments";
    }

    static std::string toUpperAscii(std::string_view text)
    {
        std::string upper(text);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        return upper;
    }

    /// `( [expression {, expression}] )`
    std::vector<NodePtr> arguments()
    {
        expect("(");
        std::vector<NodePtr> list;
        if (peek().isSymbol(")")) {
            take();
            return list;
        }
        list.push_back(orLevel());
        // Each comma must be followed by an expression, so `f(a,)` fails on the missing operand.
        // Only an empty pair of parentheses gives an empty list.
        while (peek().isSymbol(",")) {
            take();
            list.push_back(orLevel());
        }
        expect(")");
        return list;
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
    int nesting_ = 0;
    bool allowMacros_;
    ParseResult result_;
};

} // namespace

ParseResult parseExpression(std::string_view text, std::size_t& offset, bool wholeText, bool allowMacros)
{
    // The constructor copies the offset and `run` writes it back, so the caller's value is
    // unchanged when parsing throws.
    return Parser(text, offset, allowMacros).run(offset, wholeText);
}

} // namespace drf::detail
