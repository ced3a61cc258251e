#include "computation/paid_ledger.h"

#include "base/error.h"
#include "base/text.h"
#include "computation/declaration_views.h"
#include "computation/host_books.h"
#include "expression/value.h"
#include "tables/layouts.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <iterator>
#include <set>
#include <span>
#include <thread>
#include <unordered_map>

namespace drf {
namespace {

using tables::Foncier;
using tables::HostRelease;

/// A run over all owners commits its owners together by batches of about this many rows, which
/// bounds the memory that the rows waiting to be written take. Smaller batches would cost more
/// commits; larger ones more memory new to the process, which costs more than those commits.
constexpr std::size_t rowsPerCommit = 50'000;

/// The tag of `foncier` that the module installs, by which one owner's rows are found.
constexpr std::string_view ownerTag = "propr";
constexpr std::string_view ownerTagExpression = "STR(propr,3)";

/// Fills `f`, a fresh row, from a paid row; rows are filled where they are stored, as they are wide.
void storedRow(const PaidRow& r, Foncier& f)
{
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
}

/// The entries that hold a revenue of grouping code 310, ascending.
std::vector<int> entriesToFold(std::span<const Foncier> rows)
{
    std::vector<int> entries;
    for (const auto& r : rows)
        if (r.typnature == static_cast<int>(tables::NatureKind::Revenue) && r.regroup == vatFoldGroup)
            entries.push_back(r.ecriture);
    std::ranges::sort(entries);
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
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

/// `foncierRows`, appended to `rows`.
void appendFoncierRows(const std::vector<PaidRow>& paid, bool subjectToVat, std::vector<Foncier>& rows)
{
    // The rows are put in order through keys of two words: (propr, code) then (regltdate, index),
    // each number biased to compare unsigned; the index keeps the sort stable.
    auto biased = [](std::int32_t n) { return std::uint64_t{static_cast<std::uint32_t>(n) ^ 0x8000'0000u}; };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> order;
    order.reserve(paid.size());
    for (std::uint32_t i = 0; i < paid.size(); ++i)
        order.emplace_back(biased(paid[i].propr) << 32 | biased(paid[i].code),
                           biased(paid[i].regltdate.julian()) << 32 | i);
    std::ranges::sort(order);
    std::size_t first = rows.size();
    for (const auto& key : order)
        storedRow(paid[static_cast<std::uint32_t>(key.second)], rows.emplace_back());
    if (!subjectToVat) {
        auto added = std::span(rows).subspan(first);
        auto entries = entriesToFold(added);
        for (auto& row : added)
            if (std::ranges::binary_search(entries, row.ecriture))
                foldVat(row);
    }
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
        throw unknownOwner(propr);
    return *found;
}

OwnerResult computeOwner(const tables::Propr& owner, const OwnerBooks& books, const SharedTables& shared,
                         const AllocationSettings& settings, std::vector<Foncier>& stored)
{
    std::size_t first = stored.size();
    appendFoncierRows(ventilreglt(books, shared, settings), owner.tva != 0, stored);
    return {.propr = owner.code, .nometat = std::string(owner.formCode()), .rows = stored.size() - first};
}

/// The record numbers of the live rows of a table, by owner.
using RowsByOwner = std::unordered_map<int, std::vector<std::uint32_t>>;

template <class Row> RowsByOwner liveRows(const xbase::Table& table)
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), {"propr"});
    RowsByOwner rows;
    xbase::RecordReader reader(table);
    Row row;
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        binding.read(*record, row);
        rows[row.propr].push_back(record->recno());
    }
    return rows;
}

xbase::Table openModuleTable(const tables::Installation& installation, std::string_view name,
                             xbase::OpenMode mode)
{
    return xbase::Table::open(tableFile(installation.velmdrfd, name), mode);
}

/// The stored rows of `foncier` by owner, read once for a whole run.
RowsByOwner storedRows(const tables::Installation& installation)
{
    return liveRows<Foncier>(openModuleTable(installation, "foncier", xbase::OpenMode::ReadOnly));
}

/// The live rows of one owner in `foncier`, found through its owner tag when it has one.
RowsByOwner storedRowsOf(const tables::Installation& installation, int propr)
{
    auto table = openModuleTable(installation, "foncier", xbase::OpenMode::ReadOnly);
    auto tags = table.tags();
    bool tagged = std::any_of(tags.begin(), tags.end(), [](const xbase::TagInfo& tag) {
        return equalsNoCase(tag.name, ownerTag) && equalsNoCase(tag.expression, ownerTagExpression) &&
               tag.filter.empty() && tag.maintainable;
    });
    if (!tagged)
        return liveRows<Foncier>(table);
    RowsByOwner rows;
    auto& live = rows[propr];
    for (auto recno : table.seek(ownerTag, Value(fmt::format("{:3d}", propr))))
        if (!table.read(recno).view().deleted())
            live.push_back(recno);
    std::ranges::sort(live);
    return rows;
}

void markDeleted(xbase::Table& table, const RowsByOwner& rows, const std::set<int>& owners)
{
    for (int owner : owners)
        if (auto found = rows.find(owner); found != rows.end())
            table.setDeleted(found->second, true);
}

/// Where the new rows of the computed owners go: over the slots of their stored rows, in order, so
/// that computing an owner again leaves `foncier` as large as it was, then after the last record.
struct Placement
{
    std::vector<std::uint32_t> slots; ///< by new row; 0 for a row to append
    std::vector<std::uint32_t> spare; ///< the stored rows left over, to delete, ascending
};

Placement placeRows(const std::vector<Foncier>& rows, const RowsByOwner& stored,
                    const std::set<int>& computed)
{
    Placement placement;
    placement.slots.reserve(rows.size());
    std::unordered_map<int, std::size_t> used;
    for (const auto& row : rows) {
        auto found = computed.contains(row.propr) ? stored.find(row.propr) : stored.end();
        if (found == stored.end()) {
            placement.slots.push_back(0);
            continue;
        }
        auto& next = used[row.propr];
        placement.slots.push_back(next < found->second.size() ? found->second[next++] : 0);
    }
    for (int owner : computed)
        if (auto found = stored.find(owner); found != stored.end())
            placement.spare.insert(placement.spare.end(),
                                   std::next(found->second.begin(), static_cast<std::ptrdiff_t>(used[owner])),
                                   found->second.end());
    std::ranges::sort(placement.spare);
    return placement;
}

/// Writes the owners' rows of `foncier` in place of their live rows, which `stored` lists, and
/// clears their address choice, all or nothing.
void writeOwnerRows(const tables::Installation& installation, const std::set<int>& computed,
                    const std::vector<Foncier>& rows, const RowsByOwner& stored)
{
    auto foncier = openModuleTable(installation, "foncier", xbase::OpenMode::Shared);
    auto cmodeselect = openModuleTable(installation, "cmodeselect", xbase::OpenMode::Shared);
    xbase::Transaction transaction({&foncier, &cmodeselect});
    markDeleted(cmodeselect, liveRows<tables::Cmodeselect>(cmodeselect), computed);
    auto placement = placeRows(rows, stored, computed);
    tables::writeAll<Foncier>(foncier, rows, placement.slots);
    foncier.setDeleted(placement.spare, true);
    transaction.commit();
}

/// How many times a replacement starts over when another copy of the module, computing other
/// owners at the same moment, wrote `foncier` between its reading and its commit.
constexpr int replacementAttempts = 5;

/// `writeOwnerRows`, started over with the stored rows read again when another copy of the module
/// changed the tables meanwhile.
void replaceOwnerRows(const tables::Installation& installation, const std::set<int>& computed,
                      const std::vector<Foncier>& rows, const RowsByOwner& stored)
{
    RowsByOwner reread;
    const RowsByOwner* current = &stored;
    for (int attempt = 1;; ++attempt) {
        try {
            writeOwnerRows(installation, computed, rows, *current);
            return;
        } catch (const xbase::ChangedMeanwhile&) {
            if (attempt == replacementAttempts)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
        reread =
            computed.size() == 1 ? storedRowsOf(installation, *computed.begin()) : storedRows(installation);
        current = &reread;
    }
}

} // namespace

bool needsConversion(const tables::Installation& installation)
{
    return installation.versionvelm != HostRelease::V40 && installation.versionvelm != HostRelease::V50;
}

std::vector<tables::Foncier> foncierRows(const std::vector<PaidRow>& paid, bool subjectToVat)
{
    std::vector<Foncier> rows;
    rows.reserve(paid.size());
    appendFoncierRows(paid, subjectToVat, rows);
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
    replaceOwnerRows(installation, {propr}, stored, storedRowsOf(installation, propr));
    return result;
}

std::optional<OwnerResult> calculautodrf(const tables::Installation& installation, const TreeNode& node,
                                         CalculationSettings settings, const OwnerConversion& convert)
{
    if (node.level < 1 || node.level > 3)
        return std::nullopt;
    settings.honor = true;
    settings.honorttc = true;
    return calculdrf(installation, node.owner, settings, convert);
}

std::vector<OwnerResult> calculdrftspropr(const tables::Installation& installation,
                                          const CalculationSettings& settings, Feedback& feedback,
                                          const OwnerConversion& convert)
{
    auto all = owners(installation);
    auto allocation = allocationSettings(installation, settings);
    bool converting = needsConversion(installation);
    // A converted copy gets its shared tables from its first conversion: read them after it.
    std::optional<SharedTables> shared;
    std::map<int, OwnerBooks> books;
    if (!converting) {
        shared = readSharedTables(installation);
        books = readBooks(installation, allocation, std::nullopt);
    }
    feedback.progressStart(static_cast<int>(all.size()));
    std::vector<OwnerResult> results;
    std::vector<Foncier> stored;
    // Room for a whole batch at once: growing to it would touch twice the memory, and memory is
    // most of what the batch costs; room that no row fills is never touched.
    stored.reserve(2 * rowsPerCommit);
    std::set<int> computed;
    auto previous = storedRows(installation);
    for (const auto& owner : all) {
        feedback.progressStep(owner.nom);
        if (converting) {
            if (convert)
                convert(owner.code, settings);
            if (!shared)
                shared = readSharedTables(installation);
            books = readBooks(installation, allocation, owner.code);
        }
        results.push_back(computeOwner(owner, books[owner.code], *shared, allocation, stored));
        books.erase(owner.code);
        computed.insert(owner.code);
        if (stored.size() >= rowsPerCommit) {
            replaceOwnerRows(installation, computed, stored, previous);
            computed.clear();
            stored.clear();
        }
    }
    replaceOwnerRows(installation, computed, stored, previous);
    feedback.progressEnd();
    return results;
}

} // namespace drf
