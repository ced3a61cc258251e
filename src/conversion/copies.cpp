/*
 * Moves release 3.5 data into the copy in two stages. `copieV35VELMDRFC` first brings the snapshot
 * folder level with the host's table files; `copyOwners` then reads that snapshot, so it has to
 * run later. It adds the rows of the owners being converted, replaces the reference tables whole,
 * and fills in fields that the plain copy by field name leaves unset. `initpropr` stands apart: it
 * loads owners, associates, tenants and lots straight from the host. The two `honor...` functions
 * touch no table and only adjust accounting rows already in memory.
 */
#include "conversion/copies.h"

#include "base/error.h"
#include "base/text.h"
#include "conversion/field_copy.h"
#include "conversion/table_files.h"
#include "tables/layouts.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace drf::conversion {

namespace {

namespace fs = std::filesystem;
namespace v35 = tables::v35;
using xbase::OpenMode;

// `assoc`, `indiv` and `sci` are not listed, because `copyAssociates` tests for them itself and
// does nothing when one is absent.
constexpr std::string_view hostTables[] = {"compta",   "compteur", "propr", "client",   "lot",   "banque",
                                           "fourniss", "mandat",   "charg", "civilite", "reduc", "regroup",
                                           "revenus",  "tva",      "indic", "mvt"};
// Holds each host name except `compta`, whose rows reach the copy as converted entries, plus the
// tables that receive rows of the conversion's own.
constexpr std::string_view copyTables[] = {
    "propr",  "client",      "lot",       "banque",   "fourniss",      "mandat",     "charg",      "civilite",
    "reduc",  "regroup",     "revenus",   "tva",      "indic",         "mvt",        "associndiv", "plan",
    "mvtecr", "repartition", "tcompteur", "compteur", "histocompteur", "echeancier", "annuite"};
constexpr std::string_view referenceTables[] = {"charg",   "civilite", "reduc", "regroup",
                                                "revenus", "tva",      "indic", "mvt"};
// Each name here must also stand in `referenceTables`: `copyOwners` looks it up while walking that
// list, so a name found only here would have no effect.
constexpr std::string_view deduplicated[] = {"charg", "regroup", "revenus"};
// The `.fpt` memo and `.cdx` index files travel with their `.dbf`; a table beside another day's
// memo file would point at the wrong texts.
constexpr std::string_view snapshotExtensions[] = {".dbf", ".fpt", ".cdx"};

/// True when the two files hold the same bytes. Reading a file costs far less than writing it, and
/// unlike its size and time its bytes cannot hide a change.
bool sameBytes(const fs::path& a, const fs::path& b)
{
    if (fs::file_size(a) != fs::file_size(b))
        return false;
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    // A file that cannot be opened counts as different, so the caller copies it again rather than
    // trusting it.
    if (!first || !second)
        return false;
    constexpr std::size_t chunk = 1 << 16;
    std::string one(chunk, '\0');
    std::string other(chunk, '\0');
    for (;;) {
        first.read(one.data(), chunk);
        second.read(other.data(), chunk);
        auto read = static_cast<std::size_t>(first.gcount());
        // Only the bytes of this round are compared, since a short last read leaves the previous
        // chunk's bytes in the rest of the buffer.
        if (read != static_cast<std::size_t>(second.gcount()) ||
            std::string_view(one).substr(0, read) != std::string_view(other).substr(0, read))
            return false;
        // A short read marks the end: 70,000 bytes take a round of 65,536 and one of 4,464. A file
        // of exactly 65,536 needs a second round that reads 0 bytes and compares two empty views.
        if (read < chunk)
            return true;
    }
}

bool isTableFile(const fs::path& file)
{
    auto extension = file.extension().string();
    return std::ranges::any_of(snapshotExtensions, [&](auto e) { return equalsNoCase(extension, e); });
}

/// Keeps the owners' records: those whose `field` is one of `owners`.
RecordFilter ofOwners(const xbase::Table& source, std::string_view field, const std::set<int>& owners)
{
    // The filter keeps a reference to `owners` and a field index valid for `source` alone, so it
    // must not outlive the set or be used on another table.
    auto index = source.requireField(field);
    return [index, &owners](const xbase::RecordView& r) {
        return owners.contains(static_cast<int>(r.number(index).truncated()));
    };
}

/// Empties `name` of the copy and copies every row of the same table of `from` into it, unless
/// the copy holds those rows already; `renumbered` names a field that the conversion rewrites after
/// the copy, which the comparison leaves out.
void replaceWhole(const fs::path& from, const fs::path& copy, std::string_view name,
                  std::string_view renumbered = {})
{
    auto source = openTable(from, name, OpenMode::ReadOnly);
    auto target = openTable(copy, name);
    // Leaving early spares the copy a rewrite and keeps the values of the `renumbered` field as
    // the conversion last set them.
    if (holdsCopy(source, target, renumbered))
        return;
    markAllDeleted(target);
    appendByFieldName(source, target);
}

/// Gives each owner a copy of every record of `name`: release 3.5 keeps one list for all owners.
void copyToEachOwner(const fs::path& from, const fs::path& copy, std::string_view name,
                     const std::set<int>& owners)
{
    // With 3 banks and 2 owners the target gains 6 records, all in one transaction. Existing rows
    // are not marked deleted first, unlike in `replaceWhole`.
    auto source = openTable(from, name, OpenMode::ReadOnly);
    auto target = openTable(copy, name);
    int owner = target.requireField("propr");
    xbase::Transaction transaction({&target});
    for (int propr : owners)
        appendCopies(source, target, {},
                     [&](xbase::RecordBuffer& record) { record.setInteger(owner, propr); });
    transaction.commit();
}

/// Copies the owners' own records of `name`, those whose `field` names one of them.
void copyOwnRows(const fs::path& from, const fs::path& copy, std::string_view name, std::string_view field,
                 const std::set<int>& owners)
{
    auto source = openTable(from, name, OpenMode::ReadOnly);
    auto target = openTable(copy, name);
    appendByFieldName(source, target, ofOwners(source, field, owners));
}

/// `supprimer_double`: of the rows sharing a code, the one with the lowest `code_fic` stays.
void supprimer_double(xbase::Table& table)
{
    int code = table.requireField("code");
    int key = table.requireField("code_fic");
    // Maps each code to the lowest `code_fic` met so far and its record number. Say code 5 has key
    // 9 in record 2, then key 4 in records 7 and 8: record 7 displaces record 2, record 8 is not
    // lower, and records 2 and 8 are deleted. On equal keys the earlier record stays.
    std::unordered_map<std::int64_t, std::pair<std::int64_t, std::uint32_t>> kept;
    std::vector<std::uint32_t> doubles;
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        auto c = record->number(code).truncated();
        auto k = record->number(key).truncated();
        auto [at, fresh] = kept.try_emplace(c, k, record->recno());
        if (fresh)
            continue;
        if (k < at->second.first) {
            doubles.push_back(at->second.second);
            at->second = {k, record->recno()};
        } else
            doubles.push_back(record->recno());
    }
    // The list can be out of record order, because a displaced record is added only when its
    // replacement is read.
    std::ranges::sort(doubles);
    xbase::Transaction transaction({&table});
    table.setDeleted(doubles, true);
    transaction.commit();
}

// `mandat` holds the owner's number and becomes `propr`. The fields to watch are those that change
// name, such as `sadr1`, `sville` and `date`, which fill the three `naiss...` fields.
tables::Associndiv associateOf(const v35::Assoc& a)
{
    tables::Associndiv row;
    row.code = a.code;
    row.propr = a.mandat;
    row.nom = a.nom;
    row.pnom = a.pnom;
    row.tit = a.tit;
    row.respons = a.respons;
    row.tel = a.tel;
    row.fax = a.fax;
    row.email = a.email;
    row.adr1 = a.adr1;
    row.adr2 = a.adr2;
    row.adr3 = a.adr3;
    row.codp = a.codp;
    row.ville = a.ville;
    row.naissdep = a.sadr1;
    row.naissville = a.sville;
    row.naissdate = a.date;
    row.quotepart = a.coeffn;
    row.notes = a.notes;
    return row;
}

/// Adds the associates of `rows` whose `mandat` is the owner to `copies`.
void addAssociates(std::vector<tables::Associndiv>& copies, const std::vector<v35::Assoc>& rows, int propr)
{
    for (const auto& a : rows)
        if (a.mandat == propr)
            copies.push_back(associateOf(a));
}

void appendAssociates(xbase::Table& target, const std::vector<tables::Associndiv>& copies)
{
    if (copies.empty())
        return;
    xbase::Transaction transaction({&target});
    tables::appendAll<tables::Associndiv>(target, copies);
    transaction.commit();
}

/// Record numbers and rows of the owners' records of an open copy table.
template <class Row>
std::vector<std::pair<std::uint32_t, Row>> ownerRecords(const xbase::Table& table,
                                                        const std::set<int>& owners, tables::FieldNames names,
                                                        std::string_view ownerField = "propr")
{
    // All matching rows are gathered before returning, so callers can update the table without a
    // reader still running over it. `ownerField` is `code` for the `propr` table, where the
    // record's own code is the owner's number.
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), names);
    int owner = table.requireField(ownerField);
    std::vector<std::pair<std::uint32_t, Row>> rows;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted() && owners.contains(static_cast<int>(record->number(owner).truncated())))
            rows.emplace_back(record->recno(), binding.read(*record));
    return rows;
}

void completeTenants(const fs::path& copy, const ConversionCodes& codes, const std::set<int>& owners,
                     Date today)
{
    auto table = openTable(copy, "client");
    // Serves both the read and the write-back, so a field assigned in the loop below must be
    // listed here as well.
    const tables::FieldNames fields = {"code",  "dateb",  "frequ", "revision", "caf",     "ch1",
                                       "ch4",   "autre2", "mtcrl", "codelo",   "codepr",  "code1",
                                       "code2", "code3",  "code4", "libello",  "libelpr", "compt1"};
    const auto* caf = codes.find("CONVS", 11);
    xbase::Transaction transaction({&table});
    for (auto& [recno, c] : ownerRecords<tables::Client>(table, owners, fields)) {
        // A positive `frequ` is essential: with a step of 0, `revisionDate` would never get past a
        // lease start that lies before today.
        if (!c.dateb.isEmpty() && c.frequ > 0)
            c.revision = revisionDate(c.dateb, c.frequ, today);
        if (caf)
            c.caf = caf->charac;
        // The amount is moved, not duplicated: an `autre2` of 50 becomes an `mtcrl` of 50 and
        // leaves `autre2` at 0.
        if (c.ch4 == 1 && !c.autre2.isZero()) {
            c.mtcrl = c.autre2;
            c.autre2 = {};
        }
        c.codelo = codes.number("CONVS", 18);
        c.codepr = codes.number("CONVS", 19);
        c.code1 = codes.number("CONVS", c.ch1 == 1 ? 24 : 20);
        // V35 flags an agent fee in `ch1`; the copy reads `ch1` as the tenant's deduction-rate
        // code, so once the flag has given `code1` it is cleared, lest it earn a deduction.
        c.ch1 = 0;
        c.code2 = codes.number("CONVS", 21);
        c.code3 = codes.number("CONVS", 22);
        c.code4 = codes.number("CONVS", 23);
        c.libello = codes.text("CONVS", 16);
        c.libelpr = codes.text("CONVS", 17);
        // Tenant 42 gets the account 4110000042. An account that already begins with 411 is kept,
        // and a code of more than 7 digits makes the account longer instead of being cut.
        if (!c.compt1.starts_with("411"))
            c.compt1 = fmt::format("411{:07}", c.code);
        tables::updateRow(table, recno, c, fields);
    }
    transaction.commit();
}

void completeOwners(const fs::path& copy, const ConversionCodes& codes, const std::set<int>& owners)
{
    // Without this code-list row the owners keep the `crl` they were copied with, and the table is
    // not even opened.
    const auto* crl = codes.find("CONVS", 12);
    if (!crl)
        return;
    auto table = openTable(copy, "propr");
    xbase::Transaction transaction({&table});
    for (auto& [recno, p] : ownerRecords<tables::Propr>(table, owners, {"code", "crl"}, "code")) {
        p.crl = crl->charac;
        tables::updateRow(table, recno, p, {"crl"});
    }
    transaction.commit();
}

/// `assoc`: each owner's share count and associates, or its joint owners.
void copyAssociates(const fs::path& snapshot, const fs::path& copy, const std::set<int>& owners)
{
    if (!tableExists(snapshot, "assoc") || !tableExists(snapshot, "indiv") || !tableExists(snapshot, "sci"))
        return;
    auto ownerTable = openTable(copy, "propr");
    auto records = ownerRecords<tables::Propr>(ownerTable, owners, {"code", "sci", "nbparts"}, "code");
    auto shareCounts = tables::readFile<v35::Sci>(tablePath(snapshot, "sci"));
    auto companyAssociates = tables::readFile<v35::Assoc>(tablePath(snapshot, "assoc"));
    auto jointOwners = tables::readFile<v35::Assoc>(tablePath(snapshot, "indiv"));
    std::vector<tables::Associndiv> copies;
    xbase::Transaction transaction({&ownerTable});
    for (int propr : owners) {
        auto own = [propr](const auto& r) { return r.second.code == propr; };
        bool listed = false;
        for (const auto& s : shareCounts) {
            if (s.propr != propr)
                continue;
            // If `sci` lists an owner several times, the last row's share count stays. An owner of
            // another kind gets no count here, yet still counts as listed and receives its
            // associates.
            for (auto& [recno, p] : records)
                if (p.code == propr && p.kind() == tables::OwnerKind::Company) {
                    p.nbparts = s.parts;
                    tables::updateRow(ownerTable, recno, p, {"nbparts"});
                }
            listed = true;
        }
        // An owner listed twice in `sci` gets its associates once: twice would double its shares.
        if (listed)
            addAssociates(copies, companyAssociates, propr);
        auto joint =
            std::ranges::find_if(records, [&](const auto& r) { return own(r) && r.second.sci == 4; });
        if (joint != records.end()) {
            // Replaces any count set from `sci` above; an owner that is in both cases also
            // receives both lists of associates.
            joint->second.nbparts = 100;
            tables::updateRow(ownerTable, joint->first, joint->second, {"nbparts"});
            addAssociates(copies, jointOwners, propr);
        }
    }
    transaction.commit();
    // Associates are written only once the share counts are committed, in a transaction of their
    // own.
    auto associates = openTable(copy, "associndiv");
    appendAssociates(associates, copies);
}

} // namespace

fs::path snapshotFolder(const tables::Installation& installation)
{
    return installation.velmdrfc / "DATA";
}

// Both spans view constant arrays of static storage, so callers may keep them for the life of the
// program.
std::span<const std::string_view> requiredHostTables()
{
    return hostTables;
}

std::span<const std::string_view> requiredCopyTables()
{
    return copyTables;
}

// Returns the first date on or after `today` reached from the lease start in steps of `step`
// years, which must be positive. A start of 15 March 2020 with step 3, seen on 1 May 2024, passes
// 2020 and 2023 and gives 15 March 2026. A start still to come is returned as it is. For a 29
// February, years without that day are skipped: the same step and day give 2032.
Date revisionDate(Date leaseStart, int step, Date today)
{
    for (int year = leaseStart.year();; year += step)
        if (auto candidate = Date::tryYmd(year, leaseStart.month(), leaseStart.day());
            candidate && !(*candidate < today))
            return *candidate;
}

void initpropr(const tables::Installation& installation)
{
    const auto& host = installation.vpathinit;
    const auto& copy = installation.velmdata;
    auto owners = openTable(copy, "propr");
    auto associates = openTable(copy, "associndiv");
    // Old records are marked deleted before the append, so that the new ones stay live.
    markAllDeleted(associates);
    markAllDeleted(owners);
    appendByFieldName(openTable(host, "propr", OpenMode::ReadOnly), owners);

    auto shareCounts = tables::readFile<v35::Sci>(tablePath(host, "sci"));
    auto hostAssociates = tables::readFile<v35::Assoc>(tablePath(host, "assoc"));
    std::set<int> listed;
    std::vector<tables::Associndiv> copies;
    for (const auto& s : shareCounts) {
        for (auto& [recno, p] :
             ownerRecords<tables::Propr>(owners, {s.propr}, {"code", "sci", "nbparts"}, "code"))
            if (p.kind() == tables::OwnerKind::Company) {
                p.nbparts = s.parts;
                tables::updateRow(owners, recno, p, {"nbparts"});
            }
        // A repeated owner updates its share count again but adds its associates only the first
        // time, the same rule as in `copyAssociates`.
        if (listed.insert(s.propr).second)
            addAssociates(copies, hostAssociates, s.propr);
    }
    appendAssociates(associates, copies);
    for (auto name : {"client", "lot"})
        replaceWhole(host, copy, name);
}

void copieV35VELMDRFC(const tables::Installation& installation)
{
    auto snapshot = snapshotFolder(installation);
    fs::create_directories(snapshot);
    // Begins as the list of all host table files and shrinks to those that need copying: a
    // snapshot file with identical bytes strikes its name off, while one that differs or has no
    // host file is removed. Whatever remains is then copied. Names are matched in their exact
    // spelling, although extensions are accepted in any case.
    std::map<std::string, fs::path> hostFiles;
    for (const auto& entry : fs::directory_iterator(installation.vpathinit))
        if (entry.is_regular_file() && isTableFile(entry.path()))
            hostFiles.emplace(entry.path().filename().string(), entry.path());
    for (const auto& entry : fs::directory_iterator(snapshot)) {
        if (!entry.is_regular_file() || !isTableFile(entry.path()))
            continue;
        auto source = hostFiles.find(entry.path().filename().string());
        if (source != hostFiles.end() && sameBytes(source->second, entry.path()))
            hostFiles.erase(source);
        else
            fs::remove(entry.path());
    }
    for (const auto& [name, source] : hostFiles)
        fs::copy_file(source, snapshot / name, fs::copy_options::overwrite_existing);
}

// A fee row counts as unpaid only if no slot has a date or an amount; one of the two is enough to
// leave the row alone. An unpaid row with a `ttc` of 120 gets an `mreglt` of 120, dated by its
// `dat3`.
void honorcompta(std::vector<v35::Compta>& rows, int propr, int feeNature)
{
    for (auto& row : rows)
        if (row.propr == propr && row.cf == static_cast<int>(v35::PartySide::Supplier) &&
            row.codcharg == feeNature &&
            std::ranges::none_of(row.paymentSlots(), [](const v35::PaymentSlot& slot) {
                return !slot.date.isEmpty() || !slot.amount.isZero();
            })) {
            row.dat2 = row.dat3;
            row.mreglt = row.ttc;
        }
}

// Folds the VAT into the net amount: 100 plus 20 with a `ttc` of 120 becomes 120 plus 0. Since
// `ttc` is left unchanged, this and `honorcompta` may run in either order.
void honorcomptattc(std::vector<v35::Compta>& rows, int propr, int feeNature)
{
    for (auto& row : rows)
        if (row.propr == propr && row.cf == static_cast<int>(v35::PartySide::Supplier) &&
            row.codcharg == feeNature) {
            row.montant_ht = row.ttc;
            row.tva = {};
        }
}

void copyOwners(const tables::Installation& installation, const ConversionCodes& codes,
                const std::set<int>& owners, Date today)
{
    auto snapshot = snapshotFolder(installation);
    const auto& copy = installation.velmdata;
    copyToEachOwner(snapshot, copy, "banque", owners);
    copyToEachOwner(snapshot, copy, "fourniss", owners);
    copyOwnRows(snapshot, copy, "lot", "propr", owners);
    copyOwnRows(snapshot, copy, "client", "propr", owners);
    // Must follow the copy of `client`, because it works on the rows now in the copy;
    // `completeOwners` depends on the `propr` copy in the same way.
    completeTenants(copy, codes, owners, today);
    copyOwnRows(snapshot, copy, "propr", "code", owners);
    completeOwners(copy, codes, owners);
    replaceWhole(snapshot, copy, "mandat");
    for (auto name : referenceTables) {
        // The account renumbering rewrites `compta` in these two tables, so comparing it would
        // make them look changed and bring the old accounts back.
        replaceWhole(snapshot, copy, name, name == "charg" || name == "revenus" ? "compta" : "");
        if (std::ranges::find(deduplicated, name) != std::end(deduplicated)) {
            auto table = openTable(copy, name);
            supprimer_double(table);
        }
    }
    // Comes after the `propr` copy because it looks up the owners' kind and writes their share
    // counts in the copy's records.
    copyAssociates(snapshot, copy, owners);
}

} // namespace drf::conversion
