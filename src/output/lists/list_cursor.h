#pragma once
/// What the list producers share: the columns of their cursors, the node of a tree, the foncier
/// columns that several results repeat.

#include "output/lists/annex_lists.h"

#include <functional>

namespace drf::lists {

inline Column numberColumn(std::string name, int width, int decimals = 0)
{
    return {std::move(name), ColumnType::Number, width, decimals};
}
inline Column textColumn(std::string name, int width)
{
    return {std::move(name), ColumnType::Text, width, 0};
}
inline Column dateColumn(std::string name)
{
    return {std::move(name), ColumnType::Date, 8, 0};
}
inline Column amountColumn(std::string name)
{
    return numberColumn(std::move(name), 14, 2);
}

/// True when a row of owner `propr` on (`imm`, `lot`) lies under a node of the property tree.
inline bool inPropertyNode(const TreeNode& node, int propr, int imm, int lot)
{
    return propr == node.owner && (node.level < 2 || imm == node.child) &&
           (node.level < 3 || lot == node.lot);
}

inline bool handlesLevel(const TreeNode& node, int deepest)
{
    return node.level >= 1 && node.level <= deepest;
}

/// The columns of `foncier`, in their order.
std::vector<Column> foncierColumns();
/// The values of a `foncier` row in that order.
std::vector<Value> foncierValues(const tables::Foncier& row);

/// The rows of `cursor` for which `condition` holds, in order, in a new cursor of the same name.
CursorPtr keepWhere(const Cursor& cursor, std::string_view condition, Scope* scope);

/// A sort key of a cursor by column name.
std::vector<Cursor::SortKey> keys(const Cursor& cursor, std::initializer_list<std::string_view> names);

} // namespace drf::lists
