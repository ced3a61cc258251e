/*
 * Turns a computed declaration view into named cursors, choosing columns by what the view holds.
 * Column lists and value lists are built by separate functions and meet only by position in
 * `Cursor::append`, so a change to one needs the same change in the other. `viewCursors` drives
 * the rest: it picks the normal or empty shape from `hasOwnerRows`, and adds the share column when
 * the associates' view made the result. The view is only read, and each cursor gets its own rows.
 */
#include "computation/declaration_cursors.h"

namespace drf {

namespace {

Column number(std::string name, int width, int decimals = 0)
{
    return {std::move(name), ColumnType::Number, width, decimals};
}
Column text(std::string name, int width)
{
    return {std::move(name), ColumnType::Text, width, 0};
}
Column amount(std::string name)
{
    return number(std::move(name), 14, 2);
}

/// The columns of a line in the normal shape, `taux` included for the per-rate lines.
std::vector<Column> lineColumns(bool perRate)
{
    // The order here must match `lineValues` item for item, because values reach the cursor
    // without their names.
    std::vector<Column> columns = {number("propr", 3), text("cerfa", 5), text("ordre", 5), text("groupe", 5),
                                   text("type", 5),    text("rub", 5),   text("srub", 5),  text("texte", 80),
                                   number("ncol", 1),  text("t", 1),     text("bold", 1)};
    // `taux` sits between `bold` and `montant`; `lineValues` inserts its value at the same place
    // under the same flag.
    if (perRate)
        columns.push_back(number("taux", 6, 2));
    columns.push_back(number("montant", 20, 2));
    columns.push_back(number("annee", 4));
    return columns;
}

std::vector<Value> lineValues(const FormLine& line, bool perRate)
{
    std::vector<Value> values = {line.propr, line.cerfa, line.ordre, line.groupe, line.type, line.rub,
                                 line.srub,  line.texte, line.ncol,  line.t,      line.bold};
    if (perRate)
        values.emplace_back(line.taux);
    values.emplace_back(line.montant);
    values.emplace_back(line.annee);
    return values;
}

// When `shares` is given it runs parallel to `lines`: entry i is the share of line i, so it must
// hold at least as many entries. `drfassoc` fills one per line. A null `shares` leaves out
// `montant2` altogether.
std::shared_ptr<Cursor> linesCursor(std::string name, const std::vector<FormLine>& lines, bool perRate,
                                    const std::vector<Decimal>* shares)
{
    auto columns = lineColumns(perRate);
    if (shares)
        columns.push_back(amount("montant2"));
    auto cursor = std::make_shared<Cursor>(std::move(name), std::move(columns));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto values = lineValues(lines[i], perRate);
        if (shares)
            values.emplace_back((*shares)[i]);
        cursor->append(values);
    }
    return cursor;
}

// No row is ever appended here. Besides lacking `cerfa`, this shape declares `groupe` as a number,
// where the normal shape has it as text.
std::shared_ptr<Cursor> emptyCerfat2(std::string name, bool withShare)
{
    std::vector<Column> columns = {number("propr", 3), text("texte", 50), amount("montant"),
                                   number("annee", 4), text("ordre", 5),  text("rub", 3),
                                   number("groupe", 3)};
    if (withShare)
        columns.push_back(amount("montant2"));
    return std::make_shared<Cursor>(std::move(name), std::move(columns));
}

void addColumnAmounts(std::vector<Column>& columns)
{
    for (int k = 1; k <= addressColumns; ++k)
        columns.push_back(amount("montant" + std::to_string(k)));
    columns.push_back(amount("total"));
}

std::shared_ptr<Cursor> resultatadr(const DeclarationView& view)
{
    std::vector<Column> columns;
    // Only the `Full` shape comes with rows: `combine` returns before adding any line when no
    // column is filled. The other two shapes therefore need columns but no matching values.
    switch (view.shape) {
    case ColumnsShape::Initial:
        columns = {number("code_fic", 8), text("rub", 50), text("texte", 50)};
        break;
    case ColumnsShape::WithoutFilledColumn:
        columns = {number("propr", 3), text("cerfa", 5), text("ordre", 5), text("groupe", 5),
                   text("type", 5),    text("rub", 5),   text("srub", 5),  text("texte", 5),
                   number("ncol", 1),  text("t", 1),     text("bold", 1),  amount("montant"),
                   number("annee", 4)};
        break;
    case ColumnsShape::Full:
        columns = lineColumns(false);
        break;
    }
    addColumnAmounts(columns);
    auto cursor = std::make_shared<Cursor>("Resultatadr", std::move(columns));
    for (const auto& line : view.resultatadr) {
        auto values = lineValues(line.line, false);
        // The column amounts and then the total follow the line's own values, the order in which
        // `addColumnAmounts` declares them.
        for (auto each : line.montant)
            values.emplace_back(each);
        values.emplace_back(line.total);
        cursor->append(values);
    }
    return cursor;
}

} // namespace

// `kind` must name the view that really built `view`. Asking for `Associates` on a result of `drf`
// that has lines would index share lists that `drf` leaves unfilled.
ViewCursors viewCursors(const DeclarationView& view, ViewKind kind)
{
    bool associates = kind == ViewKind::Associates;
    ViewCursors cursors;
    const auto* lineShares = associates ? &view.cerfat2Share : nullptr;
    const auto* rateShares = associates ? &view.cerfaT2TXShare : nullptr;
    cursors.cerfat2 = view.node.hasOwnerRows ? linesCursor("cerfat2", view.node.cerfat2, false, lineShares)
                                             : emptyCerfat2("cerfat2", associates);
    cursors.cerfaT2TX = linesCursor("cerfaT2TX", view.node.cerfaT2TX, true, rateShares);
    // This second cursor is built from the lines again rather than sharing the pointer, so moving
    // in or changing one does not affect the other.
    if (!associates)
        cursors.cerfat2_1 = view.node.hasOwnerRows
                                ? linesCursor("cerfat2_1", view.node.cerfat2, false, nullptr)
                                : emptyCerfat2("cerfat2_1", false);
    cursors.resultatadr = resultatadr(view);
    return cursors;
}

} // namespace drf
