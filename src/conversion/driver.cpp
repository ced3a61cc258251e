/*
 * Converts a set of owners from the V35 host into the module's copy. `prepare` reads and checks
 * the codes, parameters, rules and tables first; then the owners' old rows are deleted, the
 * snapshot is refreshed, and the host's rows are copied and their accounts corrected. Only after
 * that are the copy's rows read, once for all the owners, and dealt out to one `ConversionRun` per
 * owner, on which the steps work in memory. What the runs produce is collected in `Produced` and
 * written at the end in one transaction. The functions that reshape the `lettrage` field also
 * stand here.
 */
#include "conversion/driver.h"

#include "base/error.h"
#include "base/text.h"
#include "conversion/accounts.h"
#include "conversion/conversion_run.h"
#include "conversion/copies.h"
#include "conversion/deletion.h"
#include "conversion/families.h"
#include "conversion/table_files.h"
#include "tables/layouts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace drf::conversion {

namespace {

namespace v35 = tables::v35;
using xbase::OpenMode;

/// A step that writes entries or completes them, in the driver's order.
struct Step
{
    std::string_view name;
    void (*run)(ConversionRun&);
};

// The order of this array is the order of execution. The steps share one `ConversionRun`, so each
// finds what the earlier ones left there; `lettrage` comes last, when the entries of the others
// are present.
constexpr Step steps[] = {
    {"loyers_compta", &convertRentInvoices},
    {"revenus_compta", &convertOtherRevenues},
    {"REGLT_REV_compta", &convertRevenuePayments},
    {"REGLT_REV_compta_isole", &convertIsolatedRevenuePayments},
    {"adg_compta", &convertDepositCalls},
    {"chg_210_330_340_310_compta", &convertSpecialCharges},
    {"chg_compta", &convertChargeInvoices},
    {"reglt_chg_compta", &convertChargePayments},
    {"REGLT_CHG_compta_isole", &convertIsolatedChargePayments},
    {"repartition", &distributeCharges},
    {"echeancier", &convertLoans},
    {"lettrage", &matchEntries},
};

// Stops at the first table that is absent and gives its full path in the message.
void requireTables(const std::filesystem::path& folder, std::span<const std::string_view> names)
{
    for (auto name : names)
        if (!tableExists(folder, name))
            throw Error("Conversion refusée, table introuvable : " +
                        (folder / (std::string(name) + ".dbf")).string());
}

/// Everything that the conversion needs, read before anything is changed.
struct Prepared
{
    ConversionCodes codes;
    ConversionParameters tparam;
    DeletionRules rules;
};

Prepared prepare(const tables::Installation& installation, const ConversionRequest& request)
{
    auto codes = ConversionCodes::read(installation);
    auto tparam = parametre(codes, request.period);
    // Checked ahead of `DeletionRules::read`, which opens this table, so that its absence gives
    // the refusal message above.
    requireTables(installation.velmsys, std::array<std::string_view, 1>{"suppr"});
    auto rules = DeletionRules::read(installation);
    // The tables are looked for in the host's folder, not in the snapshot, which is refreshed only
    // later in `convertOwners`.
    requireTables(installation.vpathinit, requiredHostTables());
    requireTables(installation.velmdata, requiredCopyTables());
    return {std::move(codes), std::move(tparam), std::move(rules)};
}

/// What the owners' conversions read besides their `compta` rows: their V35 rows of the snapshot
/// and the copy's rows as the copies and the renumbering left them (`ouvrir`), each table read
/// once for all the owners.
struct OwnersRows
{
    std::map<int, std::vector<tables::Propr>> owners;
    std::map<int, std::vector<tables::Client>> tenants;
    std::map<int, std::vector<tables::Fourniss>> suppliers;
    std::map<int, std::vector<tables::Banque>> banks;
    std::map<int, std::vector<tables::Lot>> lots;
    std::vector<tables::Nature> charges;
    std::vector<tables::Nature> revenues;
    std::vector<tables::Tcompteur> meterTypes;
    std::map<int, std::vector<tables::Compteur41>> meters;
    std::map<int, std::vector<tables::Echeancier>> schedules;
    std::map<int, std::vector<v35::Compteur>> readings;
    // Empty when the snapshot has no `remind1` table, which differs from a table without rows for
    // these owners.
    std::optional<std::map<int, std::vector<v35::Remind1>>> loans;
    std::map<int, std::vector<tables::Mvtecr>> ledger;
};

// Must run after the copies and the account corrections, since the steps work on these rows and do
// not see later changes to the tables.
OwnersRows readCopyRows(const tables::Installation& installation, const std::set<int>& owners)
{
    auto snapshot = snapshotFolder(installation);
    auto copy = [&](std::string_view name) {
        return openTable(installation.velmdata, name, OpenMode::ReadOnly);
    };
    OwnersRows rows;
    rows.owners = readOwnersRows<tables::Propr>(copy("propr"), "code", owners);
    rows.tenants = readOwnersRows<tables::Client>(copy("client"), "propr", owners);
    rows.suppliers = readOwnersRows<tables::Fourniss>(copy("fourniss"), "propr", owners);
    rows.banks = readOwnersRows<tables::Banque>(copy("banque"), "propr", owners);
    rows.lots = readOwnersRows<tables::Lot>(copy("lot"), "propr", owners);
    rows.charges = tables::readAll<tables::Nature>(copy("charg"));
    rows.revenues = tables::readAll<tables::Nature>(copy("revenus"));
    rows.meterTypes = tables::readAll<tables::Tcompteur>(copy("tcompteur"));
    rows.meters = readOwnersRows<tables::Compteur41>(copy("compteur"), "propr", owners);
    // Only the number of each schedule is needed, to find the highest one in `fillRun`; the other
    // fields are not requested.
    rows.schedules =
        readOwnersRows<tables::Echeancier>(copy("echeancier"), "propr", owners, {"propr", "echeancier"});
    rows.readings =
        readOwnersRows<v35::Compteur>(openTable(snapshot, "compteur", OpenMode::ReadOnly), "propr", owners);
    // Readings whose `general` is not zero are dropped here, so no step meets them.
    for (auto& [propr, readings] : rows.readings)
        std::erase_if(readings, [](const v35::Compteur& r) { return r.general != 0; });
    if (tableExists(snapshot, "remind1"))
        rows.loans = readOwnersRows<v35::Remind1>(openTable(snapshot, "remind1", OpenMode::ReadOnly),
                                                  "codpropr", owners);
    // The lines that the deletion left in the ledger, reduced to the three fields that identify
    // them.
    rows.ledger =
        readOwnersRows<tables::Mvtecr>(copy("mvtecr"), "propr", owners, {"propr", "ecriture", "ligne"});
    return rows;
}

/// One owner's run, from the rows read for all the owners.
void fillRun(ConversionRun& run, OwnersRows& rows)
{
    // Moves the owner's rows out of `rows`, so it can serve each owner only once. An owner without
    // rows in a table gets an empty list, which `operator[]` creates.
    int propr = run.propr;
    if (auto& owners = rows.owners[propr]; !owners.empty())
        run.owner = owners.front();
    run.tenants = std::move(rows.tenants[propr]);
    run.suppliers = std::move(rows.suppliers[propr]);
    run.banks = std::move(rows.banks[propr]);
    run.lots = std::move(rows.lots[propr]);
    // These three tables belong to no owner and are copied, not moved, because the next run needs
    // them too.
    run.charges = rows.charges;
    run.revenues = rows.revenues;
    run.meterTypes = rows.meterTypes;
    run.meters = std::move(rows.meters[propr]);
    // Keeps the highest schedule number in the copy: rows numbered 3, 7 and 5 raise a lower
    // starting value to 7.
    for (const auto& schedule : rows.schedules[propr])
        run.lastSchedule = std::max(run.lastSchedule, schedule.echeancier);
    run.readings = std::move(rows.readings[propr]);
    // Without the table, `run.loans` keeps its initial value; with it, an owner who has no loan
    // gets an empty list.
    if (rows.loans)
        run.loans = std::move((*rows.loans)[propr]);
    run.ledger = ConvertedLedger(rows.ledger[propr]);
}

template <class Row> void append(xbase::Table& table, const std::vector<Row>& rows)
{
    if (!rows.empty())
        tables::appendAll<Row>(table, rows);
}

template <class Row> void add(std::vector<Row>& to, const std::vector<Row>& rows)
{
    to.insert(to.end(), rows.begin(), rows.end());
}

/// What the owners' runs produced, to be written to the copy together.
struct Produced
{
    std::vector<tables::Mvtecr> ledger;
    AddedRows added;

    // To be called once the last step has run, as it copies the run's state at that moment.
    // Everything that `lines()` returns is later appended to `mvtecr`, beside the rows already
    // there.
    void take(const ConversionRun& run)
    {
        add(ledger, run.ledger.lines());
        add(added.repartition, run.added.repartition);
        add(added.tcompteur, run.added.tcompteur);
        add(added.compteur, run.added.compteur);
        add(added.histocompteur, run.added.histocompteur);
        add(added.echeancier, run.added.echeancier);
        add(added.annuite, run.added.annuite);
    }
};

/// `fermer`: writes what the steps produced to the copy, all tables in one transaction.
void write(const tables::Installation& installation, const Produced& produced)
{
    const auto& folder = installation.velmdata;
    // The tables are declared before the transaction, which holds pointers to them, and so are
    // destroyed after it.
    auto ledger = openTable(folder, "mvtecr");
    auto repartition = openTable(folder, "repartition");
    auto meterTypes = openTable(folder, "tcompteur");
    auto meters = openTable(folder, "compteur");
    auto history = openTable(folder, "histocompteur");
    auto schedules = openTable(folder, "echeancier");
    auto instalments = openTable(folder, "annuite");
    // Names all seven tables, so that the entries and the rows that go with them are committed
    // together. A table added to the appends below belongs in this list as well.
    xbase::Transaction transaction(
        {&ledger, &repartition, &meterTypes, &meters, &history, &schedules, &instalments});
    append(ledger, produced.ledger);
    append(repartition, produced.added.repartition);
    append(meterTypes, produced.added.tcompteur);
    append(meters, produced.added.compteur);
    append(history, produced.added.histocompteur);
    append(schedules, produced.added.echeancier);
    append(instalments, produced.added.annuite);
    transaction.commit();
}

} // namespace

namespace {

/// Gives the field `lettrage` of the table at `path` the form of a text of `width` characters
/// that may not be null, unless it has that form already.
void setMatchingKey(const std::filesystem::path& path, int width)
{
    {
        // The inner block closes this read-only handle before the table is opened exclusively. A
        // field that has the right form already ends the call here, without exclusive access.
        auto table = xbase::Table::open(path, OpenMode::ReadOnly);
        const auto& field = table.fields()[static_cast<std::size_t>(table.requireField("lettrage"))];
        if (field.type == xbase::FieldType::Character && field.width == width && !field.nullable)
            return;
    }
    auto table = xbase::Table::open(path, OpenMode::Exclusive);
    int key = table.requireField("lettrage");
    // All the keys are measured before the field is altered, so a refusal leaves the table
    // unchanged. The size is taken without blanks: for a width of 2, "AB" passes and "ABC" is
    // refused. Rows marked as deleted are measured too.
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (auto text = record->text(key); static_cast<int>(trim(text).size()) > width)
            throw Error("Table " + path.string() + ", champ lettrage : la clé « " + std::string(trim(text)) +
                        " » ne tient pas en " + std::to_string(width) +
                        " caractères, la table est laissée telle quelle.");
    table.alterField("lettrage", xbase::FieldInfo::character("LETTRAGE", width));
}

} // namespace

void modifstructmvtecr(const tables::Installation& installation)
{
    setMatchingKey(tablePath(installation.velmdata, "mvtecr"), 4);
}

void modifstructFONCIER4(const tables::Installation& installation)
{
    setMatchingKey(tablePath(installation.velmdrfd, "foncier"), 4);
}

// Narrowing from 4 to 2 characters is where the length check matters: a single key of three or
// four characters makes the call throw.
void modifstructFONCIER2(const tables::Installation& installation)
{
    setMatchingKey(tablePath(installation.velmdrfd, "foncier"), 2);
}

// The owner comes from `request.propr`; `convertOwners` itself reads only its list and ignores
// that field.
void convertir(const tables::Installation& installation, const ConversionRequest& request, Feedback& feedback)
{
    convertOwners(installation, {request.propr}, request, feedback);
}

void convertOwners(const tables::Installation& installation, const std::vector<int>& owners,
                   const ConversionRequest& request, Feedback& feedback)
{
    // Comes before any change, so a missing table or a bad rule stops the conversion with the copy
    // as it was. It also runs for an empty list of owners.
    auto prepared = prepare(installation, request);
    const auto& tparam = prepared.tparam;
    // The set drops repeated numbers; an owner listed twice would otherwise be run twice, the
    // second time on rows already moved away.
    const std::set<int> converted(owners.begin(), owners.end());
    if (converted.empty())
        return;

    modifstructmvtecr(installation);
    deleteOwners(installation, prepared.rules, converted);
    copieV35VELMDRFC(installation);

    // Read after the snapshot has been refreshed. The fee adjustments below change these rows in
    // memory only.
    auto compta = readOwnersRows<v35::Compta>(
        openTable(snapshotFolder(installation), "compta", OpenMode::ReadOnly), "propr", converted);
    // `honorttc` has an effect only together with `honor`.
    if (request.honor)
        for (auto& [propr, rows] : compta) {
            honorcompta(rows, propr, tparam.agentFeeNature);
            if (request.honorttc)
                honorcomptattc(rows, propr, tparam.agentFeeNature);
        }
    // The old rows were marked by `deleteOwners` above; `packer` now removes them from the files
    // for good.
    copyOwners(installation, prepared.codes, converted, request.today);
    packer(installation);

    // Works on `compta` as adjusted above, and must precede the loop, which moves each owner's
    // rows out of it.
    auto banqdefaut = verifbanq0(installation, prepared.codes, compta, request.period, tparam.accountOption);
    correction_compte(installation, prepared.codes, converted, tparam.accountOption);
    auto rows = readCopyRows(installation, converted);

    Produced produced;
    for (int propr : converted) {
        ConversionRun run{.installation = installation,
                          .feedback = feedback,
                          .propr = propr,
                          .today = request.today,
                          .tparam = tparam,
                          .codes = prepared.codes};
        run.compta = std::move(compta[propr]);
        run.banqdefaut = banqdefaut[propr];
        fillRun(run, rows);
        // The steps' results stay in memory until `write`, so if one throws, none of the runs'
        // results has been appended to the copy.
        for (const auto& step : steps)
            step.run(run);
        produced.take(run);
    }
    write(installation, produced);
}

} // namespace drf::conversion
