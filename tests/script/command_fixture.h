/*
 * Runs interpreter commands against objects held in memory and makes their effects comparable as
 * text. CommandFixture points the interpreter's context at its own members, and run executes a
 * command on that context, so variables, cursors, the selection and the log carry over from one
 * run to the next. A failure becomes the last line of the explorer's log. Because the context
 * holds addresses of sibling members, a fixture has to stay where it was built and must not be
 * copied.
 */
#pragma once
/// An explorer control that writes down what commands do to it, a main window, a cursor of
/// owners' lots, and an interpreter context that reaches them: what a list fill offers its
/// stored lines.

#include "script/interpreter.h"

#include <memory>
#include <string>
#include <vector>

namespace drf::testing {

/// Every member access becomes a line of its log: "lvtitletext = Clients", "lvaddcolumn(Nom, 120)".
/// It has every property but `lvnothing`.
class RecordingObject : public Object
{
public:
    // The name appears in error messages, as in « Propriété inconnue de l'explorateur ».
    explicit RecordingObject(std::string name)
        : name_(std::move(name))
    {}

    std::string objectName() const override { return name_; }

    Value property(std::string_view name) const override
    {
        // Reads are not logged. A name that was never set goes to the base class.
        for (auto& [key, value] : properties_)
            if (key == name)
                return value;
        return Object::property(name);
    }
    void setProperty(std::string_view name, const Value& value) override
    {
        // The base class refuses the name with an error, so nothing is logged or stored for it.
        if (name == "lvnothing")
            Object::setProperty(name, value);
        log.push_back(std::string(name) + " = " + value.toString());
        // A name is stored once, with its latest value, while the log keeps every assignment.
        for (auto& [key, old] : properties_)
            if (key == name) {
                old = value;
                return;
            }
        properties_.emplace_back(std::string(name), value);
    }
    void setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                            const Value& value) override
    {
        // Indexed values are logged and not kept, so they cannot be read back.
        log.push_back(std::string(name) + "(" + joined(index) + ") = " + value.toString());
    }
    Value call(std::string_view name, std::vector<Value>& arguments) override
    {
        // Returns the index of the new row, counted from 0, so that a command can use it: n =
        // .lvadditem('a;b') sets n to 0. lvclearlist does not restart the count.
        if (name == "lvadditem") {
            log.push_back("lvadditem(" + joined(arguments) + ")");
            return Value(static_cast<int>(rows_++));
        }
        if (name == "lvaddcolumn" || name == "lvclearlist") {
            log.push_back(std::string(name) + "(" + joined(arguments) + ")");
            return Value();
        }
        return Object::call(name, arguments);
    }

    std::vector<std::string> log;

private:
    static std::string joined(const std::vector<Value>& values)
    {
        std::string text;
        for (const Value& value : values)
            text += (text.empty() ? "" : ", ") + value.toString();
        return text;
    }

    std::string name_;
    std::vector<std::pair<std::string, Value>> properties_;
    std::size_t rows_ = 0;
};

/// A cursor `resultat` of four lots: (propr, code, nom, entree).
inline std::shared_ptr<Cursor> lots()
{
    // Tests rely on these rows and their order: record numbers run from 1 to 4, three lots have
    // propr 1, and Bernard has no entry date.
    auto cursor =
        std::make_shared<Cursor>("resultat", std::vector<Column>{{"propr", ColumnType::Number, 5, 0},
                                                                 {"code", ColumnType::Number, 5, 0},
                                                                 {"nom", ColumnType::Text, 30, 0},
                                                                 {"entree", ColumnType::Date, 8, 0}});
    cursor->append({1, 10, "Martin", Date::fromYmd(2010, 1, 1)});
    cursor->append({2, 20, "Durand", Date::fromYmd(2011, 2, 1)});
    cursor->append({1, 30, "Bernard", Date()});
    cursor->append({1, 40, "Albert", Date::fromYmd(2009, 5, 1)});
    return cursor;
}

struct CommandFixture
{
    CommandFixture()
    {
        workspace.putCursor(lots());
        context.self = explorer;
        context.mainWindow = window;
        context.locals = &locals;
        context.publics = &publics;
        context.workspace = &workspace;
        context.procedures = &procedures;
        context.forms = &forms;
        // A fixed day, so that DATE() gives the same result whenever the tests run.
        context.today = Date::fromYmd(2011, 3, 15);
        locals.set("plvtabname", "Lots");
        // Empty by default, which as a macro in a WHERE clause keeps every row.
        locals.set("sqlclauselv", "");
        locals.set("sql1", "");
    }

    /// Runs the command and returns the explorer's log, then "Erreur : ..." when it failed.
    std::vector<std::string> run(std::string_view command)
    {
        // A new interpreter for each command: what lasts between commands lives in the context.
        Interpreter interpreter(context);
        try {
            // The second argument is the record name that opens the error messages.
            interpreter.run(command, "ztab « Lots »");
        } catch (const Error& error) {
            explorer->log.push_back(std::string("Erreur : ") + error.what());
        }
        // This is the log since the fixture was built, not just the lines of this command.
        return explorer->log;
    }

    /// The rows of a cursor, one text per row: "1|10|Martin|01/01/2010".
    std::vector<std::string> rows(std::string_view name) const
    {
        std::vector<std::string> texts;
        auto cursor = workspace.cursor(name);
        // An unknown cursor gives the same empty list as one without rows; a test that needs the
        // difference has to look at the cursor itself.
        if (cursor == nullptr)
            return texts;
        // Goes by the visible rows, so filters and sorting show in the result.
        for (std::uint32_t row : cursor->visibleRows()) {
            std::string text;
            for (std::size_t column = 0; column < cursor->columnList().size(); ++column)
                text += (column == 0 ? "" : "|") + cursor->value(row, static_cast<int>(column)).toString();
            texts.push_back(text);
        }
        return texts;
    }

    std::shared_ptr<RecordingObject> explorer = std::make_shared<RecordingObject>("l'explorateur");
    std::shared_ptr<RecordingObject> window = std::make_shared<RecordingObject>("la fenêtre principale");
    Variables locals;
    Variables publics;
    Workspace workspace;
    Procedures procedures;
    // The kind decides the wording of an unknown name: « Formulaire inconnu » here, « Procédure
    // inconnue » for the other list.
    Procedures forms{Procedures::Kind::Form};
    CommandContext context;
};

} // namespace drf::testing
