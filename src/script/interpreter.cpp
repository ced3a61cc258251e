/*
 * Runs stored command text and gives single expressions their value. Each line is tokenized whole,
 * cut into statements at the ';' outside parentheses, and each statement goes to a short-lived
 * runner that picks a handler from its first tokens. The handlers walk the tokens for the
 * command's own syntax but hand the text to the expression parser, then map the offset where it
 * stopped back to a token index. Names resolve through the interpreter, which is itself the scope
 * that expressions bind to, so what one statement assigns or selects is seen by the next. Errors
 * get their place in the line here, and the origin and line number are added once, at the
 * outermost level.
 */
#include "script/interpreter.h"

#include "base/error.h"
#include "base/text.h"
#include "expression/lexer.h"

#include <algorithm>

namespace drf {

Value* Variables::find(std::string_view name)
{
    auto found = values_.find(toLower(name));
    return found == values_.end() ? nullptr : found->second.get();
}

Value& Variables::set(std::string_view name, Value value)
{
    std::string key = toLower(name);
    auto found = values_.find(key);
    if (found == values_.end())
        found = values_.emplace(std::move(key), std::make_unique<Value>()).first;
    // Assigns into the existing Value instead of replacing the pointer, so a slot obtained earlier
    // from find() or set() sees the new value.
    return *found->second = std::move(value);
}

// Returns a copy, so a missing variable and one that holds null look the same here; find() tells
// them apart.
Value Variables::get(std::string_view name) const
{
    auto found = values_.find(toLower(name));
    return found == values_.end() ? Value() : *found->second;
}

void Variables::erase(std::string_view name)
{
    // Destroys the value: a pointer or reference to its slot must not be used afterwards. Erasing
    // an unknown name does nothing.
    values_.erase(toLower(name));
}

namespace {

/// Names that a command cannot assign.
bool isContextName(std::string_view lower)
{
    // The comparison is exact, so the caller must pass a name already in lower case.
    return lower == "this" || lower == "thisform" || lower == "ofrmref";
}

[[noreturn]] void failAt(std::string_view line, std::size_t offset, const std::string& message)
{
    throw Error(message + placeOf(line, offset));
}

/// Rows of empty values of a source's column types: evaluating a SELECT column on it gives
/// the column's type even when no row is selected.
class EmptyRow final : public Row
{
public:
    // Keeps a reference to the columns, which must outlive the row.
    explicit EmptyRow(const std::vector<Column>& columns)
        : columns_(columns)
    {}
    // The index is not checked: it must be a position within the columns.
    Value field(int index) const override
    {
        switch (columns_[static_cast<std::size_t>(index)].type) {
        case ColumnType::Number:
            return Value(Decimal());
        case ColumnType::Text:
            return Value(std::string());
        case ColumnType::Logical:
            return Value(false);
        case ColumnType::Date:
            return Value(Date());
        }
        return Value();
    }
    bool deleted() const override { return false; }
    std::uint32_t recno() const override { return 0; }

private:
    const std::vector<Column>& columns_;
};

/// The names that a filter reads, copied when it is bound: a filter outlives the command that
/// set it, and the variables of a list fill with it, so it keeps their values of that moment.
class SnapshotScope final : public Scope
{
public:
    // The day is fixed here as well, so a filter that uses the current day keeps the day on which
    // it was set.
    explicit SnapshotScope(Scope& names)
        : names_(&names)
        , today_(names.today())
    {}

    // The first request for a name copies the live value, and later ones return that same copy, so
    // assigning the variable afterwards does not change the filter. Once sealed, a name that was
    // not copied is reported as missing.
    Value* variable(std::string_view name) override
    {
        if (auto kept = values_.find(name); kept != values_.end())
            return kept->second.get();
        const Value* live = names_ != nullptr ? names_->variable(name) : nullptr;
        if (live == nullptr)
            return nullptr;
        return values_.emplace(std::string(name), std::make_unique<Value>(*live)).first->second.get();
    }
    Date today() const override { return today_; }
    /// Binding is over: nothing more is copied.
    void seal() { names_ = nullptr; }

private:
    // Set only while binding: the scope it points to may be gone by the time the filter tests its
    // rows.
    Scope* names_;
    Date today_;
    std::map<std::string, std::unique_ptr<Value>, std::less<>> values_;
};

// A value of another kind, such as null, has no column type; callers must then find the type
// elsewhere or fail.
std::optional<ColumnType> columnTypeOf(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Number:
        return ColumnType::Number;
    case Value::Type::Text:
        return ColumnType::Text;
    case Value::Type::Logical:
        return ColumnType::Logical;
    case Value::Type::Date:
        return ColumnType::Date;
    default:
        return std::nullopt;
    }
}

} // namespace

// What the scope hands out by pointer and must therefore own: variable() returns the address of
// the two objects' values, and procedure() that of a callable. Map nodes do not move, so adding a
// callable leaves earlier pointers valid.
struct Interpreter::State
{
    Value self;
    Value mainWindow;
    std::map<std::string, Callable, std::less<>> callables;
};

namespace {

/// Reads and runs one statement: the tokens of its line from `first` up to, not including,
/// `last` (a ';' or the end of the line).
class StatementRunner
{
public:
    // The index `last` must be that of a real token. The text is cut at that token so that an
    // expression cannot read into the next statement, but it still begins at the line's start, so
    // offsets agree with the tokens and error columns count from the line's beginning. For `a = 1;
    // b = 2` the first statement gets the text `a = 1`, the second the whole line with `first` at
    // 4.
    StatementRunner(Interpreter& interpreter, std::string_view line, const std::vector<Token>& tokens,
                    std::size_t first, std::size_t last)
        : interpreter_(interpreter)
        , context_(interpreter.context())
        , line_(line)
        , text_(line.substr(0, tokens[last].offset))
        , tokens_(tokens)
        , first_(first)
        , last_(last)
    {}

    // The command words are tested before the assignment, so `set = 1` is read as a SET command
    // and fails: variables named do, select or set cannot be assigned. Needs at least one token,
    // which runLine() ensures.
    void run()
    {
        const Token& head = token(first_);
        if (head.isWord("do"))
            return token(first_ + 1).isWord("form") ? runDo(first_ + 2, true) : runDo(first_ + 1, false);
        // Exactly two tokens, the second a name, select a source, as in `SELECT clients`; anything
        // else must be a full query.
        if (head.isWord("select"))
            return last_ - first_ == 2 && token(first_ + 1).kind == Token::Kind::Name ? runSelectSource()
                                                                                      : runSelectInto();
        if (head.isWord("set"))
            return runSetFilter();
        if (std::optional<std::size_t> equals = assignmentSign())
            return runAssignment(*equals);
        runCall();
    }

private:
    // An index past the end gives the closing token, so the handlers can look ahead in a truncated
    // statement without a bounds check.
    const Token& token(std::size_t index) const { return tokens_[std::min(index, last_)]; }

    [[noreturn]] void failAtToken(std::size_t index, const std::string& message) const
    {
        failAt(line_, token(index).offset, message);
    }

    void expectWord(std::size_t index, std::string_view lower, std::string_view spelled) const
    {
        if (!token(index).isWord(lower))
            failAtToken(index, "« " + std::string(spelled) + " » attendu");
    }

    std::size_t expectName(std::size_t index, std::string_view what) const
    {
        if (token(index).kind != Token::Kind::Name)
            failAtToken(index, std::string(what) + " attendu");
        return index;
    }

    /// The index of the token that starts at `offset` (the end token for the statement's end).
    std::size_t tokenAt(std::size_t offset) const
    {
        // The parser may stop on the blanks before a token, hence the first token at or after the
        // offset and not one exactly there.
        for (std::size_t i = first_; i < last_; ++i)
            if (tokens_[i].offset >= offset)
                return i;
        return last_;
    }

    /// The expression that starts at token `index`; `index` moves past it.
    Expression expressionAt(std::size_t& index) const
    {
        // The offset goes in as the start of the expression and comes back as the place where
        // parsing stopped. In `SELECT a + 1 FROM t ...` the index enters as 1 and leaves as 4, on
        // FROM.
        std::size_t offset = token(index).offset;
        if (index >= last_)
            failAtToken(index, "Expression attendue");
        Expression expression = Expression::parsePrefix(text_, offset);
        index = tokenAt(offset);
        return expression;
    }

    /// Expressions separated by commas from `index`, up to the statement's end or a ')'.
    std::vector<Expression> expressionList(std::size_t& index) const
    {
        // At least one expression is required, so `DO name WITH` without arguments fails. What
        // follows the list is left for the caller to check.
        std::vector<Expression> list;
        list.push_back(expressionAt(index));
        while (token(index).isSymbol(",")) {
            ++index;
            list.push_back(expressionAt(index));
        }
        return list;
    }

    // The parser stops quietly at what it cannot use, so without this check the rest of a
    // statement would be ignored.
    void expectEnd(std::size_t index) const
    {
        if (index != last_)
            failAtToken(index, "Fin d'instruction attendue au lieu de « " +
                                   std::string(token(index).spelling) + " »");
    }

    CursorSource* selected() const { return context_.workspace ? context_.workspace->selected() : nullptr; }

    /// Binds to the selected cursor or table and the interpreter's names, then evaluates on the
    /// selected row.
    Value evaluate(Expression& expression) const
    {
        // Binding is done just before evaluating, so the expression sees the source selected at
        // that moment, including by an earlier statement of the same line. Without a source or a
        // current row, it is evaluated without a row.
        CursorSource* source = selected();
        expression.bind(source, &interpreter_.scope());
        const Row* row = source != nullptr ? source->currentRow() : nullptr;
        return row != nullptr ? expression.evaluate(*row) : expression.evaluate();
    }

    std::vector<Value> evaluateAll(std::vector<Expression>& expressions) const
    {
        std::vector<Value> values;
        values.reserve(expressions.size());
        for (Expression& expression : expressions)
            values.push_back(evaluate(expression));
        return values;
    }

    // For the commands that cannot work without a workspace; selected() instead treats a missing
    // one as having nothing selected.
    Workspace& workspace() const
    {
        if (context_.workspace == nullptr)
            failAtToken(first_, "Aucun curseur n'est accessible ici");
        return *context_.workspace;
    }

    /// `DO name [WITH arguments]`, `DO FORM name [WITH arguments]`.
    void runDo(std::size_t nameIndex, bool form)
    {
        const Procedures* registry = form ? context_.forms : context_.procedures;
        std::string name(token(expectName(nameIndex, "Nom de procédure")).spelling);
        std::size_t index = nameIndex + 1;
        std::vector<Expression> arguments;
        if (token(index).isWord("with")) {
            ++index;
            arguments = expressionList(index);
        }
        // The whole statement is checked before an argument is evaluated, because an argument may
        // itself call a procedure.
        expectEnd(index);
        std::vector<Value> values = evaluateAll(arguments);
        if (registry == nullptr)
            failAtToken(nameIndex, (form ? "Formulaire inconnu : " : "Procédure inconnue : ") + name);
        try {
            registry->call(interpreter_, name, values);
        } catch (const Error& error) {
            // An error from inside the procedure is raised again at its name, so the column refers
            // to the calling line.
            failAtToken(nameIndex, error.what());
        }
    }

    /// `SELECT name`
    void runSelectSource()
    {
        try {
            workspace().select(token(first_ + 1).spelling);
        } catch (const Error& error) {
            failAtToken(first_ + 1, error.what());
        }
    }

    /// `SET FILTER TO [condition]`
    void runSetFilter()
    {
        expectWord(first_ + 1, "filter", "FILTER");
        expectWord(first_ + 2, "to", "TO");
        CursorSource* source = selected();
        if (source == nullptr)
            failAtToken(first_, "Aucun curseur ni table n'est sélectionné");
        std::size_t index = first_ + 3;
        // `SET FILTER TO` with nothing after it removes the filter.
        if (index == last_)
            return source->setFilter(std::nullopt, nullptr);
        Expression condition = expressionAt(index);
        expectEnd(index);
        requirePure(condition, first_ + 3);
        // The snapshot is shared because the source may keep it as long as the filter. The
        // condition has to be bound during setFilter(): after seal(), names that were not read yet
        // can no longer be found.
        auto snapshot = std::make_shared<SnapshotScope>(interpreter_.scope());
        source->setFilter(std::move(condition), snapshot);
        snapshot->seal();
    }

    // The condition is tested row by row, as often as the rows are read, so it must not call
    // procedures that could have effects. `at` is the token where the condition starts.
    void requirePure(const Expression& condition, std::size_t at) const
    {
        if (!condition.isPure())
            failAtToken(at, "Une condition ne doit appeler que des fonctions du langage");
    }

    struct SelectItem
    {
        std::optional<Expression> expression; ///< none for '*'
        std::string name;
        std::size_t at = 0;
    };

    /// `SELECT items FROM source [WHERE condition] [ORDER BY keys] INTO CURSOR name`
    void runSelectInto()
    {
        // The whole statement is parsed before the source is looked up, so a syntax error is
        // raised before a row is read or the workspace changed.
        std::size_t index = first_ + 1;
        std::vector<SelectItem> items = selectItems(index);
        expectWord(index, "from", "FROM");
        std::size_t sourceIndex = expectName(++index, "Nom de curseur ou de table");
        ++index;
        std::optional<Expression> where;
        // Kept because parsing moves the index past the condition, while a purity error must point
        // at its start.
        std::size_t whereIndex = index + 1;
        if (token(index).isWord("where")) {
            ++index;
            where = expressionAt(index);
            requirePure(*where, whereIndex);
        }
        std::vector<std::pair<std::size_t, bool>> orderKeys;
        if (token(index).isWord("order")) {
            expectWord(++index, "by", "BY");
            ++index;
            orderKeys = orderBy(index);
        }
        expectWord(index, "into", "INTO");
        expectWord(++index, "cursor", "CURSOR");
        std::size_t targetIndex = expectName(++index, "Nom du curseur");
        expectEnd(index + 1);

        CursorSource* source = workspace().source(token(sourceIndex).spelling);
        if (source == nullptr)
            failAtToken(sourceIndex,
                        "Curseur ou table inconnu : " + std::string(token(sourceIndex).spelling));
        auto result = select(*source, items, where, std::string(token(targetIndex).spelling));
        // Sorting comes before the cursor is put in the workspace, so an unknown ORDER BY column
        // leaves the workspace as it was.
        sortResult(*result, orderKeys);
        workspace().putCursor(result);
        // The result becomes the selected source, so the statements that follow read its fields.
        workspace().select(result->name());
    }

    std::vector<SelectItem> selectItems(std::size_t& index) const
    {
        std::vector<SelectItem> items;
        do {
            // From the second round on, the index rests on the comma that kept the loop going.
            if (!items.empty())
                ++index;
            SelectItem item;
            item.at = index;
            // `*` is tested first because it is not an expression. It may stand beside others, as
            // in `SELECT *, a + b AS total`.
            if (token(index).isSymbol("*"))
                ++index;
            else
                item.expression = expressionAt(index);
            if (token(index).isWord("as")) {
                item.name = std::string(token(expectName(++index, "Nom de colonne")).spelling);
                ++index;
            }
            items.push_back(std::move(item));
        } while (token(index).isSymbol(","));
        return items;
    }

    /// `name [DESC|ASC], ...`: each key is a token index and whether it descends.
    std::vector<std::pair<std::size_t, bool>> orderBy(std::size_t& index) const
    {
        // Keys stay token indexes because the result's columns do not exist yet; sortResult()
        // resolves them, and can still point at the token in an error. `ORDER BY 2 DESC, nom`
        // gives the token of 2 with true, then that of nom with false.
        std::vector<std::pair<std::size_t, bool>> keys;
        do {
            if (!keys.empty())
                ++index;
            if (token(index).kind != Token::Kind::Name && token(index).kind != Token::Kind::Number)
                failAtToken(index, "Nom ou numéro de colonne attendu");
            std::size_t key = index++;
            bool descending = token(index).isWord("desc");
            if (descending || token(index).isWord("asc"))
                ++index;
            keys.emplace_back(key, descending);
        } while (token(index).isSymbol(","));
        return keys;
    }

    std::shared_ptr<Cursor> select(CursorSource& source, std::vector<SelectItem>& items,
                                   std::optional<Expression>& where, std::string target) const
    {
        std::vector<Column> sourceColumns = source.columns();
        Scope* scope = &interpreter_.scope();
        // Everything is bound once, before the scan; each row is then only evaluated.
        if (where)
            where->bind(&source, scope);
        for (SelectItem& item : items)
            if (item.expression)
                item.expression->bind(&source, scope);
        ResultColumns columns = resultColumns(source, sourceColumns, items);
        std::shared_ptr<Cursor> result;
        source.scan([&](const Row& row) {
            if (where && !where->test(row))
                return;
            // Values must be added in the order in which resultColumns() lays out the columns,
            // with `*` expanded in place, since both are matched by position.
            std::vector<Value> values;
            for (const SelectItem& item : items)
                if (item.expression)
                    values.push_back(item.expression->evaluate(row));
                else
                    for (std::size_t i = 0; i < sourceColumns.size(); ++i)
                        values.push_back(row.field(static_cast<int>(i)));
            // The cursor is created at the first row kept, since the untyped columns need its
            // values. The columns are moved out at most once: the creation after the scan happens
            // only when no row was kept.
            if (!result)
                result = std::make_shared<Cursor>(target, typedByFirstRow(std::move(columns), values));
            result->append(values);
        });
        if (!result)
            result = std::make_shared<Cursor>(std::move(target), std::move(columns.columns));
        return result;
    }

    /// The result's columns, with those whose type only the first row can tell: without rows,
    /// they stay text.
    struct ResultColumns
    {
        std::vector<Column> columns;
        /// Column position and token of each column left to the first row's value.
        std::vector<std::pair<std::size_t, std::size_t>> untyped;
    };

    ResultColumns resultColumns(const CursorSource& source, const std::vector<Column>& sourceColumns,
                                const std::vector<SelectItem>& items) const
    {
        ResultColumns result;
        EmptyRow empty(sourceColumns);
        // On a source of three fields, `SELECT *, f(x)` with a registered procedure f gives
        // positions 0 to 2 to `*`. The call is impure, so position 3 is recorded as untyped, and
        // its column is named exp_2 because the number counts items, not columns.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const SelectItem& item = items[i];
            if (!item.expression) {
                result.columns.insert(result.columns.end(), sourceColumns.begin(), sourceColumns.end());
                continue;
            }
            Column column;
            // An expression whose text is just a field name takes the field's column whole; others
            // get only a type, from the empty row or later from the first row.
            if (auto field = source.fieldIndex("", toLower(item.expression->text())))
                column = sourceColumns[static_cast<std::size_t>(*field)]; // named and typed as the field
            else if (!typeOnEmptyRow(*item.expression, empty, column))
                result.untyped.emplace_back(result.columns.size(), item.at);
            column.name = !item.name.empty()     ? item.name
                          : !column.name.empty() ? column.name
                                                 : "exp_" + std::to_string(i + 1);
            result.columns.push_back(std::move(column));
        }
        return result;
    }

    /// Types the column by the expression's value on a row of empty values, so that a result
    /// without rows has its columns too. Only a pure expression is tried: a procedure is never
    /// called for a row that does not exist. False when that tells nothing (an impure
    /// expression, or one that an empty value stops, as 100 / code does).
    static bool typeOnEmptyRow(const Expression& expression, const Row& empty, Column& column)
    {
        if (!expression.isPure())
            return false;
        try {
            if (auto type = columnTypeOf(expression.evaluate(empty))) {
                column.type = *type;
                return true;
            }
        } catch (const Error&) {
        }
        return false;
    }

    /// The columns, those left untyped taking the type of their value in the first row.
    std::vector<Column> typedByFirstRow(ResultColumns columns, const std::vector<Value>& values) const
    {
        // A position serves both the columns and the values, which have the same order. If the
        // first row's value has no column type, null for instance, the statement fails at that
        // item, even if a later row would have given one.
        for (auto [position, at] : columns.untyped) {
            auto type = columnTypeOf(values[position]);
            if (!type)
                failAtToken(at, "Le type de cette colonne ne peut être déterminé");
            columns.columns[position].type = *type;
        }
        // A member of a parameter is not moved implicitly on return; without the move the columns
        // would be copied.
        return std::move(columns.columns);
    }

    // Keys are looked up in the result, not in the source: an AS name or a generated exp_ name can
    // be sorted on, a source field that was not selected cannot.
    void sortResult(Cursor& result, const std::vector<std::pair<std::size_t, bool>>& keys) const
    {
        std::vector<Cursor::SortKey> sortKeys;
        for (auto [index, descending] : keys) {
            const Token& key = token(index);
            std::optional<int> column;
            if (key.kind == Token::Kind::Number) {
                // Positions count from 1: `ORDER BY 2` sorts on index 1, while 0 or a number
                // beyond the last column is reported as unknown.
                int position = std::atoi(key.word.c_str());
                if (position >= 1 && static_cast<std::size_t>(position) <= result.columnList().size())
                    column = position - 1;
            } else
                column = result.columnIndex(key.word);
            if (!column)
                failAtToken(index, "Colonne inconnue du résultat : " + std::string(key.spelling));
            sortKeys.push_back({*column, descending});
        }
        if (!sortKeys.empty())
            result.sort(sortKeys);
    }

    /// The '=' of an assignment, when the statement starts with a target: a name, or a chain of
    /// `.member` and `.member(i)`, possibly after a leading '.'.
    std::optional<std::size_t> assignmentSign() const
    {
        // Only looks at tokens and evaluates nothing. `.list(3).caption = 1` is walked over the
        // dot, the name, the parentheses and the member, to the '=' at token 7. In `f(a = 1)` the
        // parentheses are skipped whole, so the '=' inside is not taken for an assignment.
        std::size_t index = first_;
        if (token(index).isSymbol("."))
            ++index;
        if (token(index).kind != Token::Kind::Name)
            return std::nullopt;
        ++index;
        while (true) {
            if (token(index).isSymbol("("))
                index = closingParenthesis(index) + 1;
            else if (token(index).isSymbol(".") && token(index + 1).kind == Token::Kind::Name)
                index += 2;
            else
                break;
        }
        return token(index).isSymbol("=") ? std::optional(index) : std::nullopt;
    }

    // `open` must be the index of a '('. In `f(g(1), 2)`, starting from token 1, the depth goes 1,
    // 2, 1, 0 and the result is token 8.
    std::size_t closingParenthesis(std::size_t open) const
    {
        int depth = 0;
        for (std::size_t i = open; i < last_; ++i) {
            if (tokens_[i].isSymbol("("))
                ++depth;
            else if (tokens_[i].isSymbol(")") && --depth == 0)
                return i;
        }
        failAtToken(open, "« ) » manquante");
    }

    void runAssignment(std::size_t equals)
    {
        std::size_t valueIndex = equals + 1;
        Expression valueExpression = expressionAt(valueIndex);
        expectEnd(valueIndex);
        // The token before the '=' decides the form: a ')' means an indexed member, the
        // statement's first token a plain variable, and otherwise it is a member name with its '.'
        // just before. For `thisform.page.caption = 1`, the owner is `thisform.page`.
        std::size_t end = equals - 1;
        if (token(end).isSymbol(")"))
            return assignIndexed(equals, valueExpression);
        if (end == first_)
            return assignVariable(valueExpression);
        // The owner is evaluated before the value; this order shows when either one calls
        // something.
        Value owner = ownerOf(end - 1);
        Value value = evaluate(valueExpression);
        try {
            owner.object().setProperty(token(end).word, value);
        } catch (const Error& error) {
            failAtToken(end, error.what());
        }
    }

    void assignIndexed(std::size_t equals, Expression& valueExpression)
    {
        std::size_t close = equals - 1;
        std::size_t open = openingParenthesis(close);
        std::size_t memberIndex = open - 1;
        // Refuses `f(1) = 2`, which has no owner, and `a(1)(2) = 3`, where no member name stands
        // before the last parentheses.
        if (memberIndex == first_ || !token(memberIndex - 1).isSymbol("."))
            failAtToken(first_, "On ne peut affecter qu'une variable ou un membre d'objet");
        Value owner = ownerOf(memberIndex - 1);
        std::size_t index = open + 1;
        std::vector<Expression> indexes = expressionList(index);
        // The list must end exactly at the parenthesis found by counting; otherwise something
        // unread remains between the indexes and the ')'.
        if (index != close)
            failAtToken(index, "« ) » attendue");
        std::vector<Value> at = evaluateAll(indexes);
        Value value = evaluate(valueExpression);
        try {
            owner.object().setIndexedProperty(token(memberIndex).word, at, value);
        } catch (const Error& error) {
            failAtToken(memberIndex, error.what());
        }
    }

    std::size_t openingParenthesis(std::size_t close) const
    {
        int depth = 0;
        // Starts one past `close` because the test decrements before the body runs: the first
        // token seen is `close`, the last is first_, and the unsigned index does not wrap within
        // the loop.
        for (std::size_t i = close + 1; i-- > first_;) {
            if (tokens_[i].isSymbol(")"))
                ++depth;
            else if (tokens_[i].isSymbol("(") && --depth == 0)
                return i;
        }
        failAtToken(close, "« ( » manquante");
    }

    /// The object before the '.' at `dot`: the current object for a leading '.'.
    Value ownerOf(std::size_t dot) const
    {
        if (dot == first_) {
            const Value* self = interpreter_.scope().variable("this");
            if (self == nullptr)
                failAtToken(first_, "Aucun objet courant pour « . »");
            return *self;
        }
        std::size_t offset = token(first_).offset;
        // The text is cut at the dot so that the parser cannot read the member being assigned: for
        // `a.b(2).c = 1` it sees `a.b(2)`. The owner is really evaluated, so a method in the chain
        // is called.
        Expression owner = Expression::parsePrefix(line_.substr(0, token(dot).offset), offset);
        return evaluate(owner);
    }

    void assignVariable(Expression& valueExpression)
    {
        const Token& target = token(first_);
        if (isContextName(target.word))
            failAtToken(first_, target.word + " ne peut pas être modifié");
        // The value comes first: evaluating it may call a procedure that creates or erases
        // variables, so the slot must be looked up afterwards.
        Value value = evaluate(valueExpression);
        // An existing public variable is changed, not hidden by a new local one.
        if (Value* slot = existingVariable(target.word))
            *slot = std::move(value);
        else if (Variables* home = context_.locals ? context_.locals : context_.publics)
            home->set(target.word, std::move(value));
        else
            failAtToken(first_, "Aucune variable ne peut être créée ici : " + std::string(target.spelling));
    }

    // Follows the same order as Interpreter::variable(), locals before publics; the two must
    // agree, or a command would assign a different variable from the one it reads.
    Value* existingVariable(std::string_view name) const
    {
        Value* slot = context_.locals ? context_.locals->find(name) : nullptr;
        if (slot == nullptr && context_.publics)
            slot = context_.publics->find(name);
        return slot;
    }

    /// `name(arguments)`, `object.method(arguments)`: an expression that calls something.
    void runCall()
    {
        const Token& head = token(first_);
        // A lone word or a misspelled command is reported by that word, before the parser can
        // raise a less telling error.
        if (head.kind == Token::Kind::Name && !token(first_ + 1).isSymbol("(") &&
            !token(first_ + 1).isSymbol("."))
            failAtToken(first_, "Instruction inconnue : " + std::string(head.spelling));
        std::size_t index = first_;
        Expression call = expressionAt(index);
        expectEnd(index);
        // A pure expression such as `1 + 2` would have no effect as a statement, so it is refused
        // instead of silently ignored.
        if (call.isPure())
            failAtToken(first_, "Instruction inconnue : « " +
                                    std::string(trim(text_.substr(token(first_).offset))) + " »");
        evaluate(call);
    }

    // The runner refers to the line, the tokens and the context without owning them, so it must
    // not outlive the call that made it.
    Interpreter& interpreter_;
    const CommandContext& context_;
    std::string_view line_;
    std::string_view text_;
    const std::vector<Token>& tokens_;
    std::size_t first_;
    std::size_t last_;
};

/// Runs the statements of one line, split at the ';' outside parentheses.
void runLine(Interpreter& interpreter, std::string_view line)
{
    // The whole line is tokenized before its first statement runs, whereas a statement is parsed
    // only once those before it have run.
    std::vector<Token> tokens = tokenize(line);
    std::size_t first = 0;
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        depth += token.isSymbol("(") ? 1 : token.isSymbol(")") ? -1 : 0;
        // With `<= 0`, a stray ')' that makes the depth negative does not stop the next ';' from
        // ending its statement.
        bool ends = token.kind == Token::Kind::End || (token.isSymbol(";") && depth <= 0);
        if (!ends)
            continue;
        // Skips empty statements: in `a = 1;; b = 2` the second ';' is found at i equal to first,
        // so nothing runs for it.
        if (i > first)
            StatementRunner(interpreter, line, tokens, first, i).run();
        first = i + 1;
    }
}

} // namespace

Interpreter::Interpreter(CommandContext context)
    : context_(std::move(context))
    , state_(std::make_unique<State>())
{
    // Tests the member, since the parameter has been moved from. A missing object leaves a null
    // value, which variable() takes as not given.
    if (context_.self)
        state_->self = Value(context_.self);
    if (context_.mainWindow)
        state_->mainWindow = Value(context_.mainWindow);
}

// Defined here, where State is complete, as the unique_ptr needs in order to delete it.
Interpreter::~Interpreter() = default;

void Interpreter::run(std::string_view commands, std::string_view origin)
{
    std::size_t number = 0;
    for (std::string_view line : split(commands, '\n')) {
        ++number;
        // Only the right side is trimmed, so that error columns still count the leading blanks.
        // The fully trimmed text serves just to recognize blank and comment lines, which are
        // counted in the line number too.
        line = trimRight(line);
        std::string_view content = trim(line);
        if (content.empty() || content.front() == '*')
            continue;
        try {
            runLine(*this, line);
        } catch (const Error& error) {
            // The remaining lines are not run, but what the earlier statements changed stays
            // changed.
            throw Error(std::string(origin) + ", ligne " + std::to_string(number) + " : " + error.what());
        }
    }
}

// Follows the same binding rules as an expression within a command, but the error gets only the
// origin, without a line number.
Value Interpreter::evaluate(std::string_view expression, std::string_view origin)
{
    try {
        Expression parsed = Expression::parse(expression);
        CursorSource* source = context_.workspace ? context_.workspace->selected() : nullptr;
        parsed.bind(source, this);
        const Row* row = source != nullptr ? source->currentRow() : nullptr;
        return row != nullptr ? parsed.evaluate(*row) : parsed.evaluate();
    } catch (const Error& error) {
        throw Error(std::string(origin) + " : " + error.what());
    }
}

// Names are compared exactly with the lower-case words. When the context gives no such object, the
// name falls through to the variables like any other.
Value* Interpreter::variable(std::string_view name)
{
    if (name == "this" && !state_->self.isNull())
        return &state_->self;
    if ((name == "thisform" || name == "ofrmref") && !state_->mainWindow.isNull())
        return &state_->mainWindow;
    Value* slot = context_.locals ? context_.locals->find(name) : nullptr;
    if (slot == nullptr && context_.publics)
        slot = context_.publics->find(name);
    return slot;
}

const Callable* Interpreter::procedure(std::string_view name)
{
    if (auto found = state_->callables.find(name); found != state_->callables.end())
        return &found->second;
    // An unknown name is not remembered, so a procedure registered later will still be found.
    if (context_.procedures == nullptr || context_.procedures->find(name) == nullptr)
        return nullptr;
    // The name is copied because the callable outlives the view. It also holds this interpreter,
    // which must still exist whenever the callable is used.
    Callable call = [this, key = std::string(name)](std::vector<Value>& arguments) {
        return context_.procedures->call(*this, key, arguments);
    };
    return &state_->callables.emplace(std::string(name), std::move(call)).first->second;
}

Date Interpreter::today() const
{
    // Without a day in the context, the date is asked for anew at each call, so it may change
    // during a long run.
    return context_.today.isEmpty() ? Date::today() : context_.today;
}

} // namespace drf
