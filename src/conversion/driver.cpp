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

#include <filesystem>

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
    requireTables(installation.velmsys, std::array<std::string_view, 1>{"suppr"});
    auto rules = DeletionRules::read(installation);
    requireTables(installation.vpathinit, requiredHostTables());
    requireTables(installation.velmdata, requiredCopyTables());
    return {std::move(codes), std::move(tparam), std::move(rules)};
}

/// The owner's V35 rows of the snapshot and the copy's rows as the copies and the renumbering
/// left them (`ouvrir`).
void readRun(ConversionRun& run)
{
    const auto& installation = run.installation;
    auto snapshot = snapshotFolder(installation);
    int propr = run.propr;
    auto copy = [&](std::string_view name) {
        return openTable(installation.velmdata, name, OpenMode::ReadOnly);
    };

    auto owners = readOwnerRows<tables::Propr>(copy("propr"), "code", propr);
    if (!owners.empty())
        run.owner = owners.front();
    run.tenants = readOwnerRows<tables::Client>(copy("client"), "propr", propr);
    run.suppliers = readOwnerRows<tables::Fourniss>(copy("fourniss"), "propr", propr);
    run.banks = readOwnerRows<tables::Banque>(copy("banque"), "propr", propr);
    run.lots = readOwnerRows<tables::Lot>(copy("lot"), "propr", propr);
    run.charges = tables::readAll<tables::Nature>(copy("charg"));
    run.revenues = tables::readAll<tables::Nature>(copy("revenus"));
    run.meterTypes = tables::readAll<tables::Tcompteur>(copy("tcompteur"));
    run.meters = readOwnerRows<tables::Compteur41>(copy("compteur"), "propr", propr);

    run.readings =
        readOwnerRows<v35::Compteur>(openTable(snapshot, "compteur", OpenMode::ReadOnly), "propr", propr);
    std::erase_if(run.readings, [](const v35::Compteur& r) { return r.general != 0; });
    if (tableExists(snapshot, "remind1"))
        run.loans = readOwnerRows<v35::Remind1>(openTable(snapshot, "remind1", OpenMode::ReadOnly),
                                                "codpropr", propr);

    run.ledger = ConvertedLedger(
        readOwnerRows<tables::Mvtecr>(copy("mvtecr"), "propr", propr, {"propr", "ecriture", "ligne"}));
}

template <class Row> void append(xbase::Table& table, const std::vector<Row>& rows)
{
    if (!rows.empty())
        tables::appendAll<Row>(table, rows);
}

/// `fermer`: writes what the steps produced to the copy, all tables in one transaction.
void writeRun(const ConversionRun& run)
{
    const auto& folder = run.installation.velmdata;
    auto ledger = openTable(folder, "mvtecr");
    auto repartition = openTable(folder, "repartition");
    auto meterTypes = openTable(folder, "tcompteur");
    auto meters = openTable(folder, "compteur");
    auto history = openTable(folder, "histocompteur");
    auto schedules = openTable(folder, "echeancier");
    auto instalments = openTable(folder, "annuite");
    xbase::Transaction transaction(
        {&ledger, &repartition, &meterTypes, &meters, &history, &schedules, &instalments});
    append(ledger, run.ledger.lines());
    append(repartition, run.added.repartition);
    append(meterTypes, run.added.tcompteur);
    append(meters, run.added.compteur);
    append(history, run.added.histocompteur);
    append(schedules, run.added.echeancier);
    append(instalments, run.added.annuite);
    transaction.commit();
}

} // namespace

namespace {

/// Gives the field `lettrage` of the table at `path` the form of a text of `width` characters
/// that may not be null, unless it has that form already.
void setMatchingKey(const std::filesystem::path& path, int width)
{
    {
        auto table = xbase::Table::open(path, OpenMode::ReadOnly);
        const auto& field = table.fields()[static_cast<std::size_t>(table.requireField("lettrage"))];
        if (field.type == xbase::FieldType::Character && field.width == width && !field.nullable)
            return;
    }
    auto table = xbase::Table::open(path, OpenMode::Exclusive);
    int key = table.requireField("lettrage");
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

void modifstructFONCIER2(const tables::Installation& installation)
{
    setMatchingKey(tablePath(installation.velmdrfd, "foncier"), 2);
}

void convertir(const tables::Installation& installation, const ConversionRequest& request, Feedback& feedback)
{
    auto prepared = prepare(installation, request);
    const auto& tparam = prepared.tparam;
    int propr = request.propr;

    modifstructmvtecr(installation);
    supprimerpropr(installation, prepared.rules, propr);
    copieV35VELMDRFC(installation);

    auto snapshot = snapshotFolder(installation);
    auto compta =
        readOwnerRows<v35::Compta>(openTable(snapshot, "compta", OpenMode::ReadOnly), "propr", propr);
    if (request.honor) {
        honorcompta(compta, propr, tparam.agentFeeNature);
        if (request.honorttc)
            honorcomptattc(compta, propr, tparam.agentFeeNature);
    }
    copyOwner(installation, prepared.codes, propr, request.today);
    packer(installation);

    ConversionRun run{.installation = installation,
                      .feedback = feedback,
                      .propr = propr,
                      .today = request.today,
                      .tparam = tparam,
                      .codes = prepared.codes};
    run.compta = std::move(compta);
    run.banqdefaut =
        verifbanq0(installation, prepared.codes, propr, run.compta, request.period, tparam.accountOption);
    correction_compte(installation, prepared.codes, propr, tparam.accountOption);
    readRun(run);

    for (const auto& step : steps)
        step.run(run);
    writeRun(run);
}

} // namespace drf::conversion
