#pragma once
/// Runs the commands stored in the metadata tables (list definitions, list bars, menus).
///
/// One statement a line, or several separated by `;`; a blank line or one that begins with `*`
/// does nothing:
///
///     name = expression          .member = expression          .member(i) = expression
///     name(arguments)            DO name [WITH arguments]      object.method(arguments)
///     DO FORM name [WITH arguments]
///     SELECT * | expression [AS name], ... FROM source [WHERE condition]
///            [ORDER BY name [DESC], ...] INTO CURSOR name
///     SELECT source
///     SET FILTER TO [condition]
///
/// A command reaches only what its context gives: the current object (`this`, and a leading
/// `.`), the main window (`thisform`, `ofrmref`), the variables, the cursors and open tables of
/// the workspace and the registered procedures and forms. Nothing else: no files, no programs.
///
/// A name is a field of the selected cursor or table, else `this`, `thisform` or `ofrmref` when
/// the context gives them, else a local variable, else a public one. Assigning to a name that
/// exists nowhere creates it among the local variables when there are some, else among the
/// public ones; `this`, `thisform` and `ofrmref` cannot be assigned.
///
/// The first error stops the command and is raised once, as one `Error` that names the origin
/// (the stored record), the line and the column: "ztab « Clients », ligne 3, colonne 12 : ...".

#include "expression/expression.h"
#include "script/procedures.h"
#include "script/workspace.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace drf {

/// Named values; a value keeps its address while it exists, so bound expressions may hold it.
class Variables
{
public:
    /// The variable, or nullptr. Names are case-blind.
    Value* find(std::string_view name);
    /// Sets the variable, creating it when needed, and returns its slot.
    Value& set(std::string_view name, Value value);
    /// The value, or null when there is no such variable.
    Value get(std::string_view name) const;
    void erase(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<Value>, std::less<>> values_;
};

/// What a command may reach. Pointers may be null when the caller has nothing to offer.
struct CommandContext
{
    std::shared_ptr<Object> self;       ///< `this`, and what a leading `.` addresses
    std::shared_ptr<Object> mainWindow; ///< `thisform`, `ofrmref`
    Variables* locals = nullptr;        ///< the variables of a list fill, say
    Variables* publics = nullptr;
    Workspace* workspace = nullptr;
    const Procedures* procedures = nullptr;
    const Procedures* forms = nullptr;
    /// The day DATE() gives; today when empty.
    Date today;
};

class Interpreter : private Scope
{
public:
    explicit Interpreter(CommandContext context);
    ~Interpreter() override;

    /// Runs every statement of `commands`; `origin` names where they are stored, for messages.
    void run(std::string_view commands, std::string_view origin);
    /// The value of one expression, in this context (procedures allowed).
    Value evaluate(std::string_view expression, std::string_view origin);

    const CommandContext& context() const { return context_; }
    /// The scope through which expressions of this context see names.
    Scope& scope() { return *this; }

private:
    struct State;

    Value* variable(std::string_view name) override;
    const Callable* procedure(std::string_view name) override;
    Date today() const override;

    CommandContext context_;
    std::unique_ptr<State> state_;
};

} // namespace drf
