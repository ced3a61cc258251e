/// The lists of paid revenues and charges: one row per payment line, its amounts spread over the
/// columns of a column model by grouping code.

#include "output/lists/list_cursor.h"

#include "base/text.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace drf::lists {

namespace {

// Values of typnature that the node lists select on. Neither may become 0, which Selection reads
// as no restriction.
constexpr int revenue = 1;
constexpr int charge = 2;
/// The first list column that a revenue list's model titles.
constexpr int firstTitledColumn = 6;

// Collects pointers into sources.codeliste, so the sources must outlive the result. The order
// returned here fixes the meaning of each index: PaymentRow::columns, the COL columns and the
// titles of enteteliste all follow it.
std::vector<const tables::Codeliste*> modelRows(const ListSources& sources, std::string_view model)
{
    std::vector<const tables::Codeliste*> rows;
    for (const auto& row : sources.codeliste)
        if (trim(row.table) == model)
            rows.push_back(&row);
    // Rows that share a code keep their table order, so each call on the same sources gives the
    // same column positions.
    std::ranges::stable_sort(rows, {}, &tables::Codeliste::code);
    return rows;
}

/// One row of the result: the payment line's keys and its summed amounts.
struct PaymentKey
{
    int propr = 0, imm = 0, lot = 0;
    Date regltdate;
    int regltecr = 0, regltligne = 0;
    std::string regltlibel;
    Decimal regltmt;
    int code = 0, crl = 0;
    Decimal taux;
    std::string piece, lettrage;
    int typnature = 0;

    // All fourteen fields take part in the comparison, so ledger lines merge only when they agree
    // in every one. A field added to the key must be added here too, or lines that differ in it
    // alone would be summed into one row.
    auto tied() const
    {
        return std::tie(propr, imm, lot, regltdate, regltecr, regltligne, regltlibel, regltmt, code, crl,
                        taux, piece, lettrage, typnature);
    }
    friend bool operator<(const PaymentKey& a, const PaymentKey& b) { return a.tied() < b.tied(); }
};

struct PaymentRow
{
    // Entry i belongs to row i of the model that spread was given.
    std::vector<Decimal> columns;
    // autreDeduc takes the non-zero grouping codes that no model row names, autreNDeduc takes
    // grouping code 0.
    Decimal autreDeduc, autreNDeduc, tva, total;
};

PaymentKey keyOf(const tables::Foncier& row)
{
    PaymentKey key;
    key.propr = row.propr;
    key.imm = row.imm;
    key.lot = row.lot;
    key.regltdate = row.regltdate;
    key.regltecr = row.regltecr;
    key.regltligne = row.regltligne;
    key.regltlibel = row.regltlibel.str();
    key.regltmt = row.regltmt;
    key.code = row.code;
    key.crl = row.crl;
    key.taux = row.taux;
    key.piece = row.piece.str();
    key.lettrage = row.lettrage.str();
    key.typnature = row.typnature;
    return key;
}

// Groups the ledger lines with the given meuble by key and adds each line's ht to the column whose
// vali equals its regroup. With model values 4 and 7, lines of one key with ht 100 in group 4, 30
// in group 9 and 20 in group 0 give columns 100 and 0, autreDeduc 30, autreNDeduc 20 and total
// 150.
std::map<PaymentKey, PaymentRow> spread(const ListSources& sources,
                                        const std::vector<const tables::Codeliste*>& model, int meuble)
{
    std::map<PaymentKey, PaymentRow> rows;
    for (const auto& paid : sources.foncier) {
        if (paid.meuble != meuble)
            continue;
        auto& row = rows[keyOf(paid)];
        // The first line of a key creates the row and sizes its columns; for later lines the size
        // is already right and the sums stay.
        row.columns.resize(model.size());
        bool named = false;
        // The loop doesn't stop at the first match: when two model rows carry the same value, both
        // columns receive the amount.
        for (std::size_t i = 0; i < model.size(); ++i)
            if (Decimal(paid.regroup) == model[i]->vali) {
                row.columns[i] += paid.ht;
                named = true;
            }
        // Tested before named, so a line of group 0 counts in autreNDeduc even if a model column
        // has taken it as well.
        if (paid.regroup == 0)
            row.autreNDeduc += paid.ht;
        else if (!named)
            row.autreDeduc += paid.ht;
        row.tva += paid.tva;
        // The total sums ht alone; tva is kept beside it and isn't included.
        row.total += paid.ht;
    }
    return rows;
}

// Joins the trimmed parts with single spaces and skips blank ones, so a missing part leaves no
// double space: "M.", "" and "Durand" give "M. Durand".
std::string joinedNonEmpty(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (auto part : parts) {
        auto trimmed = trim(part);
        if (trimmed.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += trimmed;
    }
    return out;
}

// Values are matched to these columns by position, so paymentCursor must append in exactly this
// order: 14 key fields, one amount per model row, 4 sums, then 13 owner and lot fields. A model of
// 5 rows therefore makes 36 columns. A column added, removed or moved here needs the same change
// there.
std::vector<Column> paymentColumns(const std::vector<const tables::Codeliste*>& model)
{
    std::vector<Column> columns = {
        numberColumn("propr", 3),     numberColumn("imm", 3),           numberColumn("lot", 3),
        dateColumn("regltdate"),      numberColumn("regltecriture", 8), numberColumn("regltligne", 4),
        textColumn("regltlibel", 60), amountColumn("regltmt"),          numberColumn("code", 5),
        numberColumn("crl", 1),       numberColumn("taux", 6, 2),       textColumn("piece", 20),
        textColumn("lettrage", 4),    numberColumn("typnature", 1)};
    // The name comes from the row's code, not its position: code 3 gives COL3, which paidList
    // pairs with the heading zCOL3.
    for (const auto* row : model)
        columns.push_back(amountColumn("COL" + std::to_string(row->code)));
    for (auto name : {"AutreDeduc", "AutreNDeduc", "tva", "Total"})
        columns.push_back(amountColumn(name));
    for (auto name : {"padr1", "padr2", "padr3"})
        columns.push_back(textColumn(name, 40));
    columns.push_back(numberColumn("pcodp", 5));
    columns.push_back(textColumn("pville", 30));
    columns.push_back(textColumn("ptitre", 80));
    columns.push_back(textColumn("psiret", 20));
    columns.push_back(textColumn("lotdesignation", 60));
    for (auto name : {"lotadr1", "lotadr2", "lotadr3"})
        columns.push_back(textColumn(name, 40));
    columns.push_back(numberColumn("lotcodp", 5));
    columns.push_back(textColumn("lotville", 30));
    return columns;
}

// Takes the first "TYPL" row with this code. An unknown type gives an empty text, and the payment
// still gets its row.
std::string lotDesignation(const ListSources& sources, int typ)
{
    for (const auto& row : sources.codeliste)
        if (trim(row.table) == "TYPL" && row.code == typ)
            return row.libelle;
    return {};
}

/// The result cursor, rows ordered by `order`; a row whose lot is unknown is left out.
CursorPtr paymentCursor(const ListSources& sources, const std::vector<const tables::Codeliste*>& model,
                        const std::vector<std::pair<const PaymentKey*, const PaymentRow*>>& rows)
{
    const auto& owner = sources.owner;
    // An owner whose title code isn't found is still named; joinedNonEmpty drops the empty title.
    auto title = std::ranges::find(sources.civilite, owner.tit, &tables::Civilite::code);
    auto ptitre = joinedNonEmpty(
        {title == sources.civilite.end() ? std::string_view() : title->nom, owner.nom, owner.pnom});
    auto cursor = std::make_shared<Cursor>("resultat", paymentColumns(model));
    for (const auto& [foundKey, amounts] : rows) {
        // A plain pointer for the lambda below, since some compilers reject the capture of a
        // structured binding.
        const auto* key = foundKey;
        // Building and lot code are both compared, because a lot code alone doesn't identify a lot
        // across buildings.
        auto lot = std::ranges::find_if(
            sources.lots, [&](const tables::Lot& l) { return l.imm == key->imm && l.code == key->lot; });
        if (lot == sources.lots.end())
            continue;
        std::vector<Value> values = {key->propr,    key->imm,        key->lot,        key->regltdate,
                                     key->regltecr, key->regltligne, key->regltlibel, key->regltmt,
                                     key->code,     key->crl,        key->taux,       key->piece,
                                     key->lettrage, key->typnature};
        for (auto amount : amounts->columns)
            values.emplace_back(amount);
        for (auto amount : {amounts->autreDeduc, amounts->autreNDeduc, amounts->tva, amounts->total})
            values.emplace_back(amount);
        for (const auto& text : {owner.adr1, owner.adr2, owner.adr3})
            values.emplace_back(text);
        values.emplace_back(owner.codp);
        values.emplace_back(owner.ville);
        values.emplace_back(ptitre);
        values.emplace_back(owner.matric);
        values.emplace_back(lotDesignation(sources, lot->typ));
        for (const auto& text : {lot->adr1, lot->adr2, lot->adr3})
            values.emplace_back(text);
        values.emplace_back(lot->codp);
        values.emplace_back(lot->ville);
        cursor->append(values);
    }
    return cursor;
}

/// Which rows of the owner a list keeps, and how it orders them.
struct Selection
{
    int typnature = 0; ///< 0: every kind
    // Both functions must be set: paidList calls them without a check, and an empty std::function
    // throws.
    std::function<bool(const PaymentKey&)> keep;
    std::function<bool(const PaymentKey&, const PaymentKey&)> before;
};

// Runs the whole chain: model rows, headings, spreading, selection, ordering, cursor. A model
// without rows ends it at once with a default list, for which no cursor is built.
PaidList paidList(const ListSources& sources, std::string_view model, int meuble, const Selection& selection)
{
    PaidList list;
    auto rows = modelRows(sources, model);
    if (rows.empty())
        return list;
    for (const auto* row : rows)
        list.headings["zCOL" + std::to_string(row->code)] = std::string(trim(row->charac));
    auto spreadRows = spread(sources, rows, meuble);
    // These pointers refer to entries of spreadRows, so the map must stay alive and unchanged
    // until the cursor has copied the values out.
    std::vector<std::pair<const PaymentKey*, const PaymentRow*>> kept;
    for (const auto& [key, amounts] : spreadRows)
        if ((selection.typnature == 0 || key.typnature == selection.typnature) && selection.keep(key))
            kept.emplace_back(&key, &amounts);
    // The map delivers rows in PaymentKey order, and the stable sort keeps that order wherever
    // `before` sees a tie. Payments of one owner on one date thus stay sorted by building and lot
    // under a level 1 order.
    std::ranges::stable_sort(
        kept, [&](const auto& a, const auto& b) { return selection.before(*a.first, *b.first); });
    list.resultat = paymentCursor(sources, rows, kept);
    return list;
}

/// `enteteliste`: the model's titles into list columns 6 onwards, one column per row of code above
/// 0; a column titled "*Autre" or "*TVA/CRL" keeps the list's own title.
std::map<int, std::string> enteteliste(const ListSources& sources, std::string_view model)
{
    std::map<int, std::string> titles;
    int column = firstTitledColumn;
    for (const auto* row : modelRows(sources, model)) {
        if (row->code <= 0)
            continue;
        auto title = std::string(trim(row->charac));
        if (title != "*Autre" && title != "*TVA/CRL")
            titles[column] = title;
        // Advances for skipped titles too, so later titles stay over their own columns. Codes 1, 2
        // and 3 titled "Loyers", "*Autre" and "Divers" give column 6 "Loyers", no entry for 7, and
        // column 8 "Divers".
        ++column;
    }
    return titles;
}

// Only release V35 uses "ETDR1"; each other release gets "ETDR3".
std::string_view revenueModel(tables::HostRelease release)
{
    return release == tables::HostRelease::V35 ? "ETDR1" : "ETDR3";
}

// Keeps the payments inside the node and orders them by as much of owner, building and lot as the
// node's level fixes, then by date. The lambdas hold copies of the node and its level, so they
// don't depend on the caller's object.
Selection byProperty(const TreeNode& node, int typnature)
{
    return {typnature, [node](const PaymentKey& k) { return inPropertyNode(node, k.propr, k.imm, k.lot); },
            [level = node.level](const PaymentKey& a, const PaymentKey& b) {
                if (level == 1)
                    return std::tie(a.propr, a.regltdate) < std::tie(b.propr, b.regltdate);
                if (level == 2)
                    return std::tie(a.propr, a.imm, a.regltdate) < std::tie(b.propr, b.imm, b.regltdate);
                return std::tie(a.propr, a.imm, a.lot, a.regltdate) <
                       std::tie(b.propr, b.imm, b.lot, b.regltdate);
            }};
}

// From level 2 on, node.child is compared with the payment's code; at level 1 the whole owner is
// kept. The order gains the code at the same depth.
Selection byTenant(const TreeNode& node, int typnature)
{
    return {typnature,
            [node](const PaymentKey& k) {
                return k.propr == node.owner && (node.level < 2 || k.code == node.child);
            },
            [level = node.level](const PaymentKey& a, const PaymentKey& b) {
                if (level == 1)
                    return std::tie(a.propr, a.regltdate) < std::tie(b.propr, b.regltdate);
                return std::tie(a.propr, a.code, a.regltdate) < std::tie(b.propr, b.code, b.regltdate);
            }};
}

// A level that handlesLevel refuses gives a default list, before any source is read.
PaidList nodeList(const ListSources& sources, const TreeNode& node, int meuble, std::string_view model,
                  int deepest, const Selection& selection)
{
    if (!handlesLevel(node, deepest))
        return {};
    return paidList(sources, model, meuble, selection);
}

/// A revenue list of a tree node, titled with the columns of the release's revenue model.
PaidList revenueNodeList(const ListSources& sources, const TreeNode& node, int meuble,
                         tables::HostRelease release, int deepest, const Selection& selection)
{
    auto model = revenueModel(release);
    auto list = nodeList(sources, node, meuble, model, deepest, selection);
    // Set after the call and whatever it returned, so a refused level or an empty selection still
    // carries its titles.
    list.columnTitles = enteteliste(sources, model);
    return list;
}

} // namespace

// The list without a tree node: revenues and charges together, nothing filtered but meuble,
// ordered by owner, code and date.
PaidList etatdrf(const ListSources& sources, std::string_view model, int meuble)
{
    return paidList(sources, model, meuble,
                    {0, [](const PaymentKey&) { return true; },
                     [](const PaymentKey& a, const PaymentKey& b) {
                         return std::tie(a.propr, a.code, a.regltdate) <
                                std::tie(b.propr, b.code, b.regltdate);
                     }});
}

PaidList etatdrfRimm(const ListSources& sources, const TreeNode& node, int meuble,
                     tables::HostRelease release)
{
    return revenueNodeList(sources, node, meuble, release, 3, byProperty(node, revenue));
}

// Charges have one model for all releases, so no release is passed, and columnTitles is left
// unset.
PaidList etatdrfCimm(const ListSources& sources, const TreeNode& node, int meuble)
{
    return nodeList(sources, node, meuble, "ETDR2", 3, byProperty(node, charge));
}

// Tenant lists go down to level 2 only, one less than the property lists, since byTenant has no
// third key to select on.
PaidList etatdrfRlocat(const ListSources& sources, const TreeNode& node, int meuble,
                       tables::HostRelease release)
{
    return revenueNodeList(sources, node, meuble, release, 2, byTenant(node, revenue));
}

PaidList etatdrfClocat(const ListSources& sources, const TreeNode& node, int meuble)
{
    return nodeList(sources, node, meuble, "ETDR2", 2, byTenant(node, charge));
}

} // namespace drf::lists
