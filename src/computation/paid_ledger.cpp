#include "computation/paid_ledger.h"

#include "base/error.h"
#include "computation/host_books.h"
#include "tables/layouts.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <unordered_set>

namespace drf {
namespace {

using tables::Foncier;
using tables::HostRelease;

/// A run over all owners commits its owners together by batches of about this many rows, which
/// bounds the memory that the rows waiting to be written take.
constexpr std::size_t rowsPerCommit = 100'000;

tables::Foncier storedRow(const PaidRow& r)
{
    Foncier f;
    f.propr = r.propr;
    f.imm = r.imm;
    f.lot = r.lot;
    f.ecriture = r.ecriture;
    f.ligne = r.ligne;
    f.regltecr = r.recriture;
    f.regltligne = r.rligne;
    f.regltdate = r.regltdate;
    f.regltlibel = r.rlibel;
    f.regltmt = r.regltmt;
    f.total = r.total;
    f.code = r.code;
    f.date = r.date;
    f.libel = r.libel;
    f.appht = r.appht;
    f.apptva = r.apptva;
    f.appttc = r.appttc;
    f.ht = r.ht;
    f.tva = r.tva;
    f.ttc = r.ttc;
    f.typnature = r.typnature;
    f.nnature = r.nnature;
    f.regroup = r.regroup;
    f.crl = r.crl;
    f.taux = r.tauxl > 0 ? r.tauxl : r.taux;
    f.piece = r.piece;
    f.lettrage = r.lettrage;
    f.meuble = r.meuble;
    return f;
}

/// The entries that hold a revenue of grouping code 310.
std::unordered_set<int> entriesToFold(const std::vector<Foncier>& rows)
{
    std::unordered_set<int> entries;
    for (const auto& r : rows)
        if (r.typnature == static_cast<int>(tables::NatureKind::Revenue) && r.regroup == vatFoldGroup)
            entries.insert(r.ecriture);
    return entries;
}

void foldVat(Foncier& row)
{
    row.code = 0;
    row.appht = row.appttc;
    row.apptva = 0;
    row.ht = row.ttc;
    row.tva = 0;
}

bool needsConversion(const tables::Installation& installation)
{
    return installation.versionvelm != HostRelease::V40 && installation.versionvelm != HostRelease::V50;
}

AllocationSettings allocationSettings(const tables::Installation& installation,
                                      const CalculationSettings& settings)
{
    return {.fiscal = settings.fiscal,
            .vmeuble = settings.vmeuble,
            .callsOfKind5 = installation.versionvelm != HostRelease::V35};
}

std::vector<tables::Propr> owners(const tables::Installation& installation)
{
    auto table = xbase::Table::open(tableFile(installation.velmdata, "propr"), xbase::OpenMode::ReadOnly);
    auto rows = tables::readAll<tables::Propr>(table, {"code", "nom", "sci", "tva"});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    return rows;
}

const tables::Propr& requireOwner(const std::vector<tables::Propr>& all, int propr)
{
    auto found = std::find_if(all.begin(), all.end(), [&](const auto& o) { return o.code == propr; });
    if (found == all.end())
        throw Error(fmt::format("Propriétaire inconnu : {:03d}", propr));
    return *found;
}

OwnerResult computeOwner(const tables::Propr& owner, const OwnerBooks& books, const SharedTables& shared,
                         const AllocationSettings& settings, std::vector<Foncier>& stored)
{
    auto rows = foncierRows(ventilreglt(books, shared, settings), owner.tva != 0);
    OwnerResult result{.propr = owner.code, .nometat = std::string(owner.formCode()), .rows = rows.size()};
    stored.insert(stored.end(), rows.begin(), rows.end());
    return result;
}

/// Marks deleted every live row of `table` whose `propr` is one of `owners`.
template <class Row> void markOwnersDeleted(xbase::Table& table, const std::set<int>& owners)
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), {"propr"});
    std::vector<std::uint32_t> doomed;
    xbase::RecordReader reader(table);
    Row row;
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        binding.read(*record, row);
        if (owners.contains(row.propr))
            doomed.push_back(record->recno());
    }
    for (auto recno : doomed)
        table.setDeleted(recno, true);
}

/// Replaces the owners' rows of `foncier` and clears their address choice, all or nothing.
void replaceOwnerRows(const tables::Installation& installation, const std::set<int>& computed,
                      const std::vector<Foncier>& rows)
{
    auto foncier = xbase::Table::open(tableFile(installation.velmdrfd, "foncier"), xbase::OpenMode::Shared);
    auto cmodeselect =
        xbase::Table::open(tableFile(installation.velmdrfd, "cmodeselect"), xbase::OpenMode::Shared);
    xbase::Transaction transaction({&foncier, &cmodeselect});
    markOwnersDeleted<tables::Cmodeselect>(cmodeselect, computed);
    markOwnersDeleted<Foncier>(foncier, computed);
    tables::appendAll<Foncier>(foncier, rows);
    transaction.commit();
}

} // namespace

std::vector<tables::Foncier> foncierRows(const std::vector<PaidRow>& paid, bool subjectToVat)
{
    std::vector<Foncier> rows;
    rows.reserve(paid.size());
    for (const auto& r : paid)
        rows.push_back(storedRow(r));
    std::stable_sort(rows.begin(), rows.end(), [](const Foncier& a, const Foncier& b) {
        return std::tie(a.propr, a.code, a.regltdate) < std::tie(b.propr, b.code, b.regltdate);
    });
    if (!subjectToVat) {
        auto entries = entriesToFold(rows);
        for (auto& row : rows)
            if (entries.contains(row.ecriture))
                foldVat(row);
    }
    return rows;
}

OwnerResult calculdrf(const tables::Installation& installation, int propr,
                      const CalculationSettings& settings, const OwnerConversion& convert)
{
    auto all = owners(installation);
    requireOwner(all, propr);
    if (needsConversion(installation) && convert) {
        convert(propr, settings);
        all = owners(installation);
    }
    const auto& owner = requireOwner(all, propr);
    auto allocation = allocationSettings(installation, settings);
    auto books = readBooks(installation, allocation, propr);
    std::vector<Foncier> stored;
    auto result = computeOwner(owner, books[propr], readSharedTables(installation), allocation, stored);
    replaceOwnerRows(installation, {propr}, stored);
    return result;
}

std::vector<OwnerResult> calculdrftspropr(const tables::Installation& installation,
                                          const CalculationSettings& settings, Feedback& feedback,
                                          const OwnerConversion& convert)
{
    auto all = owners(installation);
    auto allocation = allocationSettings(installation, settings);
    auto shared = readSharedTables(installation);
    bool converting = needsConversion(installation);
    std::map<int, OwnerBooks> books;
    if (!converting)
        books = readBooks(installation, allocation, std::nullopt);
    feedback.progressStart(static_cast<int>(all.size()));
    std::vector<OwnerResult> results;
    std::vector<Foncier> stored;
    std::set<int> computed;
    for (const auto& owner : all) {
        feedback.progressStep(owner.nom);
        if (converting) {
            if (convert)
                convert(owner.code, settings);
            books = readBooks(installation, allocation, owner.code);
        }
        results.push_back(computeOwner(owner, books[owner.code], shared, allocation, stored));
        books.erase(owner.code);
        computed.insert(owner.code);
        if (stored.size() >= rowsPerCommit) {
            replaceOwnerRows(installation, computed, stored);
            computed.clear();
            stored.clear();
        }
    }
    replaceOwnerRows(installation, computed, stored);
    feedback.progressEnd();
    return results;
}

} // namespace drf
