/*
 * Builds the pieces that list producers assemble into a cursor: the repeated foncier columns and
 * their row values, a filter that copies the matching rows, and sort keys looked up by name.
 * Columns and values are tied by position alone, so a producer that adds a column of its own, as
 * `etatdetail` does with `rub`, appends it at the end of both lists.
 */
#include "output/lists/list_cursor.h"

#include "base/text.h"

namespace drf::lists {

std::vector<Column> foncierColumns()
{
    return {numberColumn("propr", 3),
            numberColumn("imm", 3),
            numberColumn("lot", 3),
            numberColumn("ecriture", 8),
            numberColumn("ligne", 4),
            numberColumn("regltecr", 8),
            numberColumn("regltligne", 4),
            dateColumn("regltdate"),
            textColumn("regltlibel", 60),
            amountColumn("regltmt"),
            amountColumn("total"),
            numberColumn("code", 5),
            dateColumn("date"),
            textColumn("libel", 60),
            amountColumn("appht"),
            amountColumn("apptva"),
            amountColumn("appttc"),
            amountColumn("ht"),
            amountColumn("tva"),
            amountColumn("ttc"),
            numberColumn("typnature", 1),
            numberColumn("nnature", 5),
            numberColumn("regroup", 3),
            numberColumn("crl", 1),
            numberColumn("taux", 6, 2),
            textColumn("piece", 20),
            textColumn("lettrage", 4),
            numberColumn("meuble", 3)};
}

// Must stay in step with `foncierColumns`: 28 values for 28 columns, in the same order. A field
// inserted in one list alone would put the values after it under the wrong columns.
std::vector<Value> foncierValues(const tables::Foncier& row)
{
    return {row.propr,      row.imm,          row.lot,
            row.ecriture,   row.ligne,        row.regltecr,
            row.regltligne, row.regltdate,    row.regltlibel.view(),
            row.regltmt,    row.total,        row.code,
            row.date,       row.libel.view(), row.appht,
            row.apptva,     row.appttc,       row.ht,
            row.tva,        row.ttc,          row.typnature,
            row.nnature,    row.regroup,      row.crl,
            row.taux,       row.piece.view(), row.lettrage.view(),
            row.meuble};
}

CursorPtr keepWhere(const Cursor& cursor, std::string_view condition, Scope* scope)
{
    // The condition is parsed and bound once, then tested on each row. The source cursor is left
    // unchanged, and when no row passes the result is an empty cursor, not null.
    auto test = Expression::parse(condition);
    test.bind(&cursor, scope);
    auto kept = std::make_shared<Cursor>(cursor.name(), cursor.columnList());
    for (std::size_t i = 0; i < cursor.size(); ++i) {
        if (!test.test(cursor.row(i)))
            continue;
        std::vector<Value> values;
        values.reserve(cursor.columnList().size());
        for (int c = 0; c < static_cast<int>(cursor.columnList().size()); ++c)
            values.push_back(cursor.value(i, c));
        kept->append(values);
    }
    return kept;
}

// Each name must be a column of `cursor`, because the lookup result is dereferenced directly. The
// keys keep the order of `names`.
std::vector<Cursor::SortKey> keys(const Cursor& cursor, std::initializer_list<std::string_view> names)
{
    std::vector<Cursor::SortKey> sortKeys;
    for (auto name : names)
        sortKeys.push_back({.column = *cursor.columnIndex(name)});
    return sortKeys;
}

} // namespace drf::lists
