/*
 * Resolves names to cursors and lent tables through two maps with lower-case keys. A name may be
 * in both, and `source` then prefers the cursor. The selection is kept as a name and looked up
 * again by `selected`, so replacing the selected cursor selects the new one.
 */
#include "script/workspace.h"

#include "base/error.h"
#include "base/text.h"

namespace drf {

Cursor& Workspace::putCursor(std::shared_ptr<Cursor> cursor)
{
    // Taken before the pointer moves into the map, which leaves `cursor` empty; the argument must
    // not be null.
    Cursor& kept = *cursor;
    cursors_.insert_or_assign(toLower(cursor->name()), std::move(cursor));
    return kept;
}

std::shared_ptr<Cursor> Workspace::cursor(std::string_view name) const
{
    auto found = cursors_.find(toLower(name));
    return found == cursors_.end() ? nullptr : found->second;
}

void Workspace::closeCursor(std::string_view name)
{
    std::string key = toLower(name);
    cursors_.erase(key);
    // The selection survives when a table has the same name: with "zsql" in both maps, closing the
    // cursor leaves the table selected.
    if (selected_ == key && tables_.find(key) == tables_.end())
        selected_.clear();
}

void Workspace::attach(CursorSource& table)
{
    tables_.insert_or_assign(toLower(table.alias()), &table);
}

void Workspace::detach(std::string_view alias)
{
    std::string key = toLower(alias);
    tables_.erase(key);
    if (selected_ == key && cursors_.find(key) == cursors_.end())
        selected_.clear();
}

CursorSource* Workspace::source(std::string_view name) const
{
    std::string key = toLower(name);
    if (auto found = cursors_.find(key); found != cursors_.end())
        return found->second.get();
    if (auto found = tables_.find(key); found != tables_.end())
        return found->second;
    return nullptr;
}

void Workspace::select(std::string_view name)
{
    // Checked before the assignment, so an unknown name leaves the former selection in place.
    if (source(name) == nullptr)
        throw Error("Curseur ou table inconnu : " + std::string(name));
    selected_ = toLower(name);
}

CursorSource* Workspace::selected() const
{
    return selected_.empty() ? nullptr : source(selected_);
}

} // namespace drf
