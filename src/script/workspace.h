#pragma once
/// The cursors and open tables that stored commands reach by name, and which one is selected.
///
/// Cursors belong to the workspace (a `SELECT ... INTO CURSOR ZSQL` replaces the previous
/// `ZSQL`); open tables belong to the table layer, which lends them while they are open.
/// Names are case-blind.

#include "script/cursor.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace drf {

class Workspace
{
public:
    /// Keeps the cursor under its name, replacing any cursor of that name, and returns it.
    Cursor& putCursor(std::shared_ptr<Cursor> cursor);
    /// The cursor of that name, or nullptr.
    std::shared_ptr<Cursor> cursor(std::string_view name) const;
    /// Forgets the cursor; the selection is cleared when it was selected.
    void closeCursor(std::string_view name);

    /// Lends an open table under its alias; it must stay alive until `detach`.
    void attach(CursorSource& table);
    void detach(std::string_view alias);

    /// A cursor or open table of that name (cursors first), or nullptr.
    CursorSource* source(std::string_view name) const;
    /// `SELECT name`; throws `Error` "Curseur ou table inconnu : name".
    void select(std::string_view name);
    /// The selected cursor or table, or nullptr.
    CursorSource* selected() const;

private:
    std::map<std::string, std::shared_ptr<Cursor>, std::less<>> cursors_;
    std::map<std::string, CursorSource*, std::less<>> tables_;
    std::string selected_;
};

} // namespace drf
