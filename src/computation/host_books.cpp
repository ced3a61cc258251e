/*
 * Loads the host's tables into memory for the allocation: code tables shared by all owners, and
 * one set of books per owner holding its lots, tenants, shares and ledger lines. The tables are
 * opened read-only, and rows are filtered by owner when one is asked for. The ledger is read last,
 * in two passes when all owners are wanted: one to count lines and reserve room, one to keep those
 * that the ledger reader accepts. A separate predicate states which lines take part, by line kind,
 * nature, matching and fiscal period.
 */
#include "computation/host_books.h"

#include "computation/ledger_reader.h"
#include "platform/path.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace drf {
namespace {

using tables::LineKind;
using tables::NatureKind;

constexpr std::string_view crlList = "DRF03";

xbase::Table openForReading(const tables::Installation& installation, std::string_view name)
{
    return xbase::Table::open(tableFile(installation.velmdata, name), xbase::OpenMode::ReadOnly);
}

bool inPeriod(const LedgerLine& line, const AllocationSettings& settings)
{
    return settings.fiscal.contains(line.date);
}

// An empty or all-blank `lettrage` counts as unmatched; one non-blank character is enough to
// match.
bool isMatched(const LedgerLine& line)
{
    auto key = line.lettrage.view();
    return std::any_of(key.begin(), key.end(), [](char c) { return c != ' '; });
}

// Without `propr` every row passes. The filter reads the row's `propr`, so `fields` must name it.
// Each row is handed to `add` as an rvalue, which may move from it.
template <class Row, class Owner>
void readOwnerRows(const xbase::Table& table, tables::FieldNames fields, std::optional<int> propr,
                   Owner&& add)
{
    for (auto& row :
         tables::readWhere<Row>(table, fields, [&](const Row& r) { return !propr || r.propr == *propr; }))
        add(std::move(row));
}

/// How many ledger lines each owner has, by owner code, deleted lines aside: a first quick pass
/// over the ledger, so that each owner's kept lines go straight into room of their final size
/// instead of being moved each time the room grows.
std::vector<std::size_t> linesByOwner(const xbase::Table& table, const LedgerReader& ledger)
{
    // Indexed by owner code, so its size is the highest code plus one: owners 2 and 5 give six
    // entries, with zeros between. Lines are counted before any test of whether they take part, so
    // a count can exceed the lines kept.
    std::vector<std::size_t> lines;
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        int propr = ledger.owner(*record);
        if (propr < 0) // a negative code is given no room ahead
            continue;
        if (static_cast<std::size_t>(propr) >= lines.size())
            lines.resize(static_cast<std::size_t>(propr) + 1);
        ++lines[static_cast<std::size_t>(propr)];
    }
    return lines;
}

/// The ledger, each line decoded only as far as needed to know that it takes no part.
void readLedger(const tables::Installation& installation, const AllocationSettings& settings,
                std::optional<int> propr, std::map<int, OwnerBooks>& books)
{
    auto table = openForReading(installation, "mvtecr");
    LedgerReader ledger(table);
    // One owner's lines are too few for their moves to matter.
    auto room = propr ? std::vector<std::size_t>() : linesByOwner(table, ledger);
    xbase::RecordReader reader(table);
    LedgerLine line;
    // The lines of one entry follow each other: their owner is looked up once.
    OwnerBooks* owner = nullptr;
    while (auto record = reader.next()) {
        if (record->deleted() || !ledger.read(*record, propr, settings, line))
            continue;
        // The pointer stays valid while other owners are added, because a `std::map` does not move
        // its elements.
        if (owner == nullptr || owner->propr != line.propr) {
            owner = &books[line.propr];
            owner->propr = line.propr;
            // The emptiness test limits reserving to an owner's first kept line, as its lines may
            // resume after another owner's. For a single requested owner `room` is empty, so the
            // size test skips this block.
            if (owner->ledger.empty() && line.propr >= 0 &&
                static_cast<std::size_t>(line.propr) < room.size()) {
                const auto lines = room[static_cast<std::size_t>(line.propr)];
                owner->ledger.reserve(lines);
                // A label and a voucher take a score of bytes or so: room for most at once.
                owner->texts.reserve(lines * 24);
            }
        }
        // Texts are read only for lines that passed the test above, which spares that work for the
        // rest.
        ledger.readTexts(*record, line, *owner);
        owner->ledger.push_back(line);
    }
}

} // namespace

Error unknownOwner(int propr)
{
    return Error(fmt::format("Propriétaire {:03d} introuvable dans la table des propriétaires.", propr));
}

// The name is matched whatever its case. When nothing matches, the plain path is returned all the
// same, so a result does not prove that the file exists.
std::filesystem::path tableFile(const std::filesystem::path& folder, std::string_view name)
{
    std::string file = std::string(name) + ".dbf";
    return platform::findNoCase(folder, file).value_or(folder / file);
}

// The fiscal period does not bind every kind. A matched call dated before the period takes part,
// while a matched payment of the same date does not. Revenue and charge lines pass at any date,
// but loan repayments must fall within the period. Callers that need a date limit on the other
// lines must apply it themselves.
bool takesPart(const LedgerLine& line, const AllocationSettings& settings)
{
    switch (line.lineKind()) {
    case LineKind::Tenant:
    case LineKind::Supplier:
    case LineKind::TenantLike:
        if (line.natureKind() == NatureKind::Call)
            return isMatched(line);
        return (line.natureKind() == NatureKind::Payment || line.natureKind() == NatureKind::PaymentLike) &&
               isMatched(line) && inPeriod(line, settings);
    case LineKind::Nature:
        return line.natureKind() == NatureKind::Revenue || line.natureKind() == NatureKind::Charge ||
               (line.entryKind() == tables::EntryKind::LoanRepayment && inPeriod(line, settings));
    case LineKind::Vat:
        return true;
    case LineKind::Bank:
        return line.entryKind() == tables::EntryKind::LoanRepayment && inPeriod(line, settings);
    default:
        return false;
    }
}

SharedTables readSharedTables(const tables::Installation& installation)
{
    SharedTables shared;
    shared.revenus =
        tables::readAll<tables::Nature>(openForReading(installation, "revenus"), {"code", "regroup"});
    shared.charg =
        tables::readAll<tables::Nature>(openForReading(installation, "charg"), {"code", "regroup"});
    shared.reduc = tables::readAll<tables::Reduc>(openForReading(installation, "reduc"), {"code", "taux"});
    // `vali` is cut to a whole number, not rounded: 3.7 would give 3.
    for (const auto& row : tables::codeList(installation, crlList))
        shared.crlGroups.push_back(static_cast<int>(row.vali.truncated()));
    return shared;
}

std::map<int, OwnerBooks> readBooks(const tables::Installation& installation,
                                    const AllocationSettings& settings, std::optional<int> propr)
{
    std::map<int, OwnerBooks> books;
    // A requested owner gets an entry even when no table has a row for it, so the caller finds
    // empty books rather than an empty map.
    if (propr)
        books[*propr].propr = *propr;
    readOwnerRows<tables::Lot>(openForReading(installation, "lot"), {"propr", "imm", "code", "reduc"}, propr,
                               [&](tables::Lot&& row) { books[row.propr].lots.push_back(std::move(row)); });
    readOwnerRows<tables::Client>(
        openForReading(installation, "client"),
        {"propr", "imm", "lot", "code", "entree", "sortie", "tvaon", "ch1", "common"}, propr,
        [&](tables::Client&& row) { books[row.propr].tenants.push_back(std::move(row)); });
    readOwnerRows<tables::Repartition>(
        openForReading(installation, "repartition"),
        {"propr", "imm", "lot", "code", "repdeb", "repfin", "quotepart", "mtdebtht", "mtcrdtht", "ecriture",
         "ligne", "mtdebtva", "mtcrdtva"},
        propr, [&](tables::Repartition&& row) { books[row.propr].shares.push_back(row); });
    readLedger(installation, settings, propr, books);
    // Entries first made by the lot, tenant or share rows have no owner code yet, as only the
    // ledger pass sets it; the map key supplies it for all.
    for (auto& [code, owner] : books)
        owner.propr = code;
    return books;
}

} // namespace drf
