/// The works list: paid charges with their lot's address and their supplier.

#include "output/lists/list_cursor.h"

#include "base/text.h"

#include <algorithm>

namespace drf::lists {

namespace {

constexpr int charge = 2;

// The pointers refer to rows of ListSources, which must outlive this struct. paidCharges stores a
// row only once all five are found, and worksCursor relies on that when it dereferences them
// unchecked.
struct WorksRow
{
    const tables::Foncier* paid = nullptr;
    const tables::Lot* lot = nullptr;
    const tables::Nature* nature = nullptr;
    const tables::Mvtecr* supplierLine = nullptr;
    const tables::Fourniss* supplier = nullptr;
};

// Works as an inner join: a charge needs its lot, its nature and at least one supplier line with a
// known supplier to appear.
std::vector<WorksRow> paidCharges(const ListSources& sources, int meuble)
{
    std::vector<WorksRow> rows;
    for (const auto& paid : sources.foncier) {
        if (paid.typnature != charge || paid.meuble != meuble)
            continue;
        auto lot = std::ranges::find_if(
            sources.lots, [&](const tables::Lot& l) { return l.imm == paid.imm && l.code == paid.lot; });
        auto nature = std::ranges::find(sources.charg, paid.nnature, &tables::Nature::code);
        // Tested before the iterators are dereferenced below; a charge without lot or nature is
        // left out entirely.
        if (lot == sources.lots.end() || nature == sources.charg.end())
            continue;
        // Each matching supplier line makes its own row with the full amounts of the charge. An
        // entry with ht 100 and two known suppliers gives two rows of 100, so the ht column can
        // add up to more than was paid.
        for (const auto& line : sources.mvtecr) {
            if (line.ecriture != paid.ecriture || line.lineKind() != tables::LineKind::Supplier)
                continue;
            auto supplier = std::ranges::find(sources.fourniss, line.code, &tables::Fourniss::code);
            if (supplier != sources.fourniss.end())
                rows.push_back({&paid, &*lot, &*nature, &line, &*supplier});
        }
    }
    return rows;
}

// The 22 values appended per row must follow the order of the columns declared here. The text
// under libtrav comes from the supplier line, not from the paid line.
CursorPtr worksCursor(const std::vector<WorksRow>& rows)
{
    auto cursor = std::make_shared<Cursor>(
        "resultat",
        std::vector<Column>{numberColumn("propr", 3),    numberColumn("imm", 3),   numberColumn("lot", 3),
                            numberColumn("ecriture", 8), textColumn("ladr1", 40),  textColumn("ladr2", 40),
                            textColumn("ladr3", 40),     numberColumn("lcodp", 5), textColumn("lville", 30),
                            textColumn("lcharg", 40),    textColumn("nom", 25),    textColumn("fadr1", 27),
                            textColumn("fadr2", 27),     textColumn("fadr3", 27),  numberColumn("fcodp", 5),
                            textColumn("fville", 26),    dateColumn("regltdate"),  amountColumn("ht"),
                            amountColumn("tva"),         amountColumn("ttc"),      numberColumn("regroup", 3),
                            textColumn("libtrav", 60)});
    for (const auto& row : rows) {
        const auto& paid = *row.paid;
        cursor->append({paid.propr,         paid.imm,
                        paid.lot,           paid.ecriture,
                        row.lot->adr1,      row.lot->adr2,
                        row.lot->adr3,      row.lot->codp,
                        row.lot->ville,     row.nature->nom,
                        row.supplier->nom,  row.supplier->adr1,
                        row.supplier->adr2, row.supplier->adr3,
                        row.supplier->codp, row.supplier->ville,
                        paid.regltdate,     paid.ht,
                        paid.tva,           paid.ttc,
                        paid.regroup,       row.supplierLine->libel.view()});
    }
    return cursor;
}

// A blank filter or the exact word "NO FILTER" returns the same cursor; anything else goes to
// keepWhere as a condition, with `scope` passed along.
CursorPtr filtered(CursorPtr cursor, std::string_view filter, Scope* scope)
{
    auto condition = trim(filter);
    if (condition.empty() || condition == "NO FILTER")
        return cursor;
    return keepWhere(*cursor, condition, scope);
}

} // namespace

// Rows stay in ledger order, for whatever owners the sources hold.
CursorPtr drf2004travaux(const ListSources& sources, int meuble, std::string_view filter, Scope* scope)
{
    return filtered(worksCursor(paidCharges(sources, meuble)), filter, scope);
}

CursorPtr drftravaux(const ListSources& sources, const TreeNode& node, int meuble, std::string_view filter,
                     Scope* scope)
{
    // A refused level returns a null cursor, which callers must tell apart from a cursor without
    // rows.
    if (!handlesLevel(node, 3))
        return nullptr;
    auto rows = paidCharges(sources, meuble);
    std::erase_if(rows, [&](const WorksRow& row) {
        return !inPropertyNode(node, row.paid->propr, row.paid->imm, row.paid->lot);
    });
    // Payments of one owner on the same date keep their ledger order.
    std::ranges::stable_sort(rows, [](const WorksRow& a, const WorksRow& b) {
        return std::tie(a.paid->propr, a.paid->regltdate) < std::tie(b.paid->propr, b.paid->regltdate);
    });
    return filtered(worksCursor(rows), filter, scope);
}

} // namespace drf::lists
