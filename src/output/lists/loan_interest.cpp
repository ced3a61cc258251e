/// The loan-interest annex: interest paid in the period, per payment year, lot and loan.

#include "output/lists/list_cursor.h"

#include "base/text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace drf::lists {

namespace {

constexpr int loanInterest = 340;

/// The keys that one row of the annex gathers.
struct InterestKey
{
    int annee = 0, propr = 0, imm = 0, lot = 0;
    std::string pnom, fnom, fadr1, fadr2, fadr3;
    int fcodp = 0;
    std::string fville;
    Date datepret;

    // Decides both grouping and order. A field left out of the tie would merge rows that differ
    // only in it, and `annee` coming first makes the map run year by year. The tuple holds
    // references, so it must not outlive the key.
    auto tied() const
    {
        return std::tie(annee, propr, imm, lot, pnom, fnom, fadr1, fadr2, fadr3, fcodp, fville, datepret);
    }
    friend bool operator<(const InterestKey& a, const InterestKey& b) { return a.tied() < b.tied(); }
};

struct InterestRow
{
    // Repeats the map key so that a bare pointer to the row is enough for sorting and output.
    InterestKey key;
    std::set<std::pair<int, int>> lines; ///< the ledger lines counted, (ecriture, ligne)
    Decimal total;
};

// Finds the ledger line that a paid row settles, by entry and line number, accepting only a line
// of kind Nature. The result points into `sources.mvtecr`, or is null when nothing matches.
const tables::Mvtecr* settledNatureLine(const ListSources& sources, const tables::Foncier& row)
{
    auto it = std::ranges::find_if(sources.mvtecr, [&](const tables::Mvtecr& line) {
        return line.ecriture == row.ecriture && line.ligne == row.ligne &&
               line.lineKind() == tables::LineKind::Nature;
    });
    return it == sources.mvtecr.end() ? nullptr : &*it;
}

// Year comes from the payment date, so a payment on 15/03/2011 falls under 2011, whereas building
// and lot come from the instalment, not from the paid row.
InterestKey keyOf(const ListSources& sources, const tables::Foncier& row, const tables::Annuite& annuity,
                  const tables::Echeancier& schedule)
{
    InterestKey key;
    key.annee = row.regltdate.year();
    key.propr = annuity.propr;
    key.imm = annuity.imm;
    key.lot = annuity.lot;
    key.pnom = sources.owner.nom;
    key.datepret = schedule.debut;
    auto lender = std::ranges::find(sources.fourniss, schedule.tiers, &tables::Fourniss::code);
    // An unknown lender does not drop the row: its name and address stay blank and `fcodp` stays
    // 0.
    if (lender != sources.fourniss.end()) {
        key.fnom = lender->nom;
        key.fadr1 = lender->adr1;
        key.fadr2 = lender->adr2;
        key.fadr3 = lender->adr3;
        key.fcodp = lender->codp;
        key.fville = lender->ville;
    }
    return key;
}

// Joins each paid interest row to its ledger line, then to the instalments of the same entry and
// their loan schedules. A row lacking any of these links adds nothing.
std::map<InterestKey, InterestRow> gather(const ListSources& sources, int meuble)
{
    std::map<InterestKey, InterestRow> rows;
    for (const auto& row : sources.foncier) {
        if (row.meuble != meuble || row.regroup != loanInterest)
            continue;
        const auto* line = settledNatureLine(sources, row);
        if (!line)
            continue;
        for (const auto& annuity : sources.annuite) {
            // The match is on the entry alone, so one paid row can feed several annex rows:
            // instalments on lots 1 and 2 give one row for each lot.
            if (annuity.ecriture != row.ecriture)
                continue;
            auto schedule =
                std::ranges::find(sources.echeancier, annuity.echeancier, &tables::Echeancier::echeancier);
            if (schedule == sources.echeancier.end())
                continue;
            auto key = keyOf(sources, row, annuity, *schedule);
            auto& gathered = rows[key];
            gathered.key = key;
            // Two part payments of one line in the same year reach the same key twice, and the set
            // lets only the first add to the total. A line with debit 500 and credit 50 thus gives
            // 450, not 900.
            if (gathered.lines.insert({line->ecriture, line->ligne}).second)
                gathered.total += line->mtdebt - line->mtcrdt;
        }
    }
    return rows;
}

CursorPtr interestCursor(const std::vector<const InterestRow*>& rows)
{
    auto cursor = std::make_shared<Cursor>(
        "resultat",
        std::vector<Column>{numberColumn("annee", 4), numberColumn("propr", 3), numberColumn("imm", 3),
                            numberColumn("lot", 3), textColumn("pnom", 40), textColumn("fnom", 25),
                            textColumn("fadr1", 27), textColumn("fadr2", 27), textColumn("fadr3", 27),
                            numberColumn("fcodp", 5), textColumn("fville", 26), dateColumn("datepret"),
                            amountColumn("total")});
    for (const auto* row : rows) {
        const auto& k = row->key;
        // Values go by position and must follow the column list above.
        cursor->append({k.annee, k.propr, k.imm, k.lot, k.pnom, k.fnom, k.fadr1, k.fadr2, k.fadr3, k.fcodp,
                        k.fville, k.datepret, row->total});
    }
    return cursor;
}

} // namespace

CursorPtr drf2004int(const ListSources& sources, int meuble)
{
    auto gathered = gather(sources, meuble);
    std::vector<const InterestRow*> rows;
    rows.reserve(gathered.size());
    // The pointers refer to rows inside `gathered`, which must live until the cursor is filled. No
    // sort is needed, as the map already yields key order.
    for (const auto& [key, row] : gathered)
        rows.push_back(&row);
    return interestCursor(rows);
}

CursorPtr drfint(const ListSources& sources, const TreeNode& node, int meuble)
{
    if (!handlesLevel(node, 3))
        return nullptr;
    auto gathered = gather(sources, meuble);
    std::vector<const InterestRow*> rows;
    // The node is tested against the key, hence against the instalment's building and lot.
    for (const auto& [key, row] : gathered)
        if (inPropertyNode(node, key.propr, key.imm, key.lot))
            rows.push_back(&row);
    // A stable sort keeps the map's order among equal owners and start dates, so a loan's 2010 row
    // stays ahead of its 2011 row.
    std::ranges::stable_sort(rows, [](const InterestRow* a, const InterestRow* b) {
        return std::tie(a->key.propr, a->key.datepret) < std::tie(b->key.propr, b->key.datepret);
    });
    return interestCursor(rows);
}

} // namespace drf::lists
