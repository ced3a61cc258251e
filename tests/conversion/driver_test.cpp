/*
 * Runs whole conversions on installed sample hosts and checks what they must leave unchanged as
 * well as what they produce. The usual path is to write the host, convert an owner, and compare
 * ledger, paid-ledger or file contents taken before and after a further step. Some tests damage
 * the setup between two conversions, through deleteCode, setCode or a removed file, to see where a
 * conversion stops. The calculation tests call initpropr first and hand the conversion in as a
 * callback, so that the paid ledger can be compared too.
 */
#include "installed_host.h"

#include "base/error.h"
#include "base/text.h"
#include "computation/calculation_services.h"
#include "computation/paid_ledger.h"
#include "conversion/copies.h"
#include "conversion/table_files.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::HasSubstr;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

/// Two owners, each with a rented lot and a paid supplier invoice.
samplehost::Release35Host twoOwners()
{
    // Codes follow the order of creation: owners 1 and 2, and one supplier, 1, that both share.
    // Each rent of 500.00 + 50.00 and each invoice of 100.00 + 20.00 is paid in full, by 550.00
    // and 120.00.
    samplehost::Release35Host host;
    int plumber = host.supplier("Plomberie Martin");
    for (auto name : {"Durand", "Lefèvre"}) {
        auto owner = host.owner(name);
        auto lot = owner.building("Les Tilleuls").lot("Appartement 1", {100});
        lot.tenant("Bernard")
            .rent({.loyer = 500.00_eur, .charg = 50.00_eur})
            .pay(550.00_eur, "05/01/2011", 1);
        lot.invoice(plumber, natures::repairs, 100.00_eur, 20.00_eur).pay(120.00_eur, "10/02/2011", 1);
    }
    return host;
}

std::string fileBytes(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are on Windows. A file that cannot be opened gives an
    // empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Every file of a folder with its bytes.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
}

/// The owner's ledger as text, one line per ledger line, without the record identifiers.
std::string ledgerOf(const InstalledHost& installed, int propr)
{
    std::ostringstream text;
    // Lines are written in the order in which rows returns them, so two equal texts mean the same
    // lines in the same order, not just the same set.
    for (const auto& l : installed.rows<tables::Mvtecr>("mvtecr"))
        if (l.propr == propr)
            text << l.ecriture << '/' << l.ligne << ' ' << l.date.dtos() << ' ' << l.typtiers << ' ' << l.code
                 << ' ' << std::string_view(l.compte) << ' ' << l.mtdebt.toString(2) << ' '
                 << l.mtcrdt.toString(2) << ' ' << std::string_view(l.lettrage) << ' ' << l.typnature << ' '
                 << l.nnature << ' ' << l.complt << ' ' << l.piecev35 << '\n';
    return text.str();
}

void deleteCode(const tables::Installation& installation, std::string_view list, int code)
{
    auto table = openTable(installation.velmdrfs, "codeliste");
    tables::Binding<tables::Codeliste> binding(table, tables::layoutOf<tables::Codeliste>(),
                                               {"table", "code"});
    xbase::RecordReader reader(table);
    // Matches are gathered during the scan and marked afterwards, so the reader does not walk a
    // table that is being changed.
    std::vector<std::uint32_t> found;
    while (auto record = reader.next()) {
        auto row = binding.read(*record);
        if (!record->deleted() && row.table == list && row.code == code)
            found.push_back(record->recno());
    }
    table.setDeleted(found, true);
}

TEST(Conversion, AMissingParameterOrHostTableRefusesBeforeAnythingIsDeleted)
{
    InstalledHost installed;
    installed.write(twoOwners());
    installed.convert(1);
    auto before = ledgerOf(installed, 1);
    ASSERT_FALSE(before.empty());

    deleteCode(installed.installation, "CONVS", 18);
    try {
        installed.convert(1);
        // FAIL returns from the test and by default does not throw, so the catch below sees the
        // conversion's own error.
        FAIL() << "a conversion without its rent nature must be refused";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("CONVS 18"));
    }
    EXPECT_EQ(ledgerOf(installed, 1), before);

    // A fresh installation is needed: the first one still lacks CONVS 18 and could be refused for
    // that instead of the missing table.
    InstalledHost other;
    other.write(twoOwners());
    other.convert(1);
    auto converted = ledgerOf(other, 1);
    std::filesystem::remove(other.installation.vpathinit / "compteur.dbf");
    try {
        other.convert(1);
        FAIL() << "a conversion without the host's meter readings must be refused";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("compteur.dbf"));
    }
    EXPECT_EQ(ledgerOf(other, 1), converted);
}

TEST(Conversion, TheHostFilesAreOnlyReadAndTheSnapshotIsTheirCopy)
{
    InstalledHost installed;
    auto host = twoOwners();
    auto fee = host.owner("Girard").lot();
    // The sample leaves this invoice of 80.00 + 16.00 VAT unpaid, so the bank line expected at the
    // end can come only from taking it as paid.
    fee.invoice(1, natures::agentFees, 80.00_eur, 16.00_eur);
    installed.write(host);
    auto hostFiles = folderBytes(installed.installation.vpathinit);

    installed.convert(3, {}, true, true);
    // The second run starts from the files that the first one left, so a change written back to
    // the host or kept in the snapshot would show in the comparisons below.
    installed.convert(3, {}, true, true);

    EXPECT_EQ(folderBytes(installed.installation.vpathinit), hostFiles);
    auto snapshot = folderBytes(snapshotFolder(installed.installation));
    for (const auto& [name, bytes] : hostFiles)
        if (name != "velm35.exe") {
            ASSERT_TRUE(snapshot.contains(name)) << name;
            EXPECT_EQ(snapshot[name], bytes) << name;
        }
    EXPECT_FALSE(snapshot.contains("velm35.exe"));

    // The fees were taken as paid and tax included, in the copy only: the supplier line carries the
    // whole 96.00 and no VAT line follows the charge line.
    auto ledger = installed.rows<tables::Mvtecr>("mvtecr");
    std::erase_if(ledger, [](const tables::Mvtecr& l) { return l.propr != 3; });
    ASSERT_FALSE(ledger.empty());
    EXPECT_EQ(ledger.front().mtcrdt, 96.00_eur);
    EXPECT_TRUE(std::ranges::none_of(ledger, [](const tables::Mvtecr& l) { return l.typtiers == 9; }));
    EXPECT_TRUE(std::ranges::any_of(ledger, [](const tables::Mvtecr& l) { return l.typtiers == 3; }));
}

TEST(Conversion, TheSnapshotTakesAChangeThatKeptTheFilesSizeAndTime)
{
    InstalledHost installed;
    installed.write(twoOwners());
    installed.convert(1);
    auto compta = installed.installation.vpathinit / "compta.dbf";
    auto time = std::filesystem::last_write_time(compta);
    {
        auto table = xbase::Table::open(compta, xbase::OpenMode::Shared);
        // Record 1 is the first owner's rent, raised from 500 to 640. A number rewritten in its
        // fixed-width field leaves the file size as it was.
        auto record = table.read(1);
        record.setNumber(table.requireField("loyer"), 640);
        table.update(1, record);
    }
    // The time is restored after the block has closed the table, since a later write would change
    // it again. With size and time as before, only the contents reveal the new rent.
    std::filesystem::last_write_time(compta, time);

    installed.convert(1);
    auto ledger = installed.rows<tables::Mvtecr>("mvtecr", {"propr", "mtcrdt"});
    EXPECT_TRUE(std::ranges::any_of(ledger, [](auto& l) { return l.propr == 1 && l.mtcrdt == 640; }));
}

TEST(Conversion, ConvertingAgainChangesNothingAndLeavesTheOtherOwnersAsTheyWere)
{
    InstalledHost installed;
    installed.write(twoOwners());
    installed.convert(1);
    installed.convert(2);
    auto first = ledgerOf(installed, 1);
    auto second = ledgerOf(installed, 2);
    auto tenants =
        installed.rows<tables::Client>("client", {"propr", "code", "compt1", "caf", "revision"}).size();

    // Owner 1 is converted again after owner 2 has been added, so the removal must take just its
    // own rows and the entry numbers must come out as they did the first time.
    installed.convert(1);
    EXPECT_EQ(ledgerOf(installed, 1), first);
    EXPECT_EQ(ledgerOf(installed, 2), second);
    EXPECT_EQ(installed.rows<tables::Client>("client", {"propr", "code"}).size(), tenants);
    EXPECT_THAT(first, HasSubstr("1/1 "));
}

TEST(Conversion, LoanSchedulesAreNumberedAfterThoseThatTheRulesLeaveInTheCopy)
{
    samplehost::Release35Host host;
    int lender = host.supplier("Crédit Mutuel");
    auto owner = host.owner("Durand");
    owner.building("Les Tilleuls")
        .lot("Appartement 1", {100})
        .loan({.codfourn = lender,
               .banq = 1,
               .type = 1,
               .jourda = 1,
               .mois = 3,
               .annee = 2011,
               .periode = 3,
               .montant = 300.00_eur,
               .mensualite = 100.00_eur}); // three monthly hundreds at 0 %
    InstalledHost installed;
    installed.write(host);
    {
        // Rules that keep the owner's schedules and annuities in the copy.
        auto rules = openTable(installed.installation.velmsys, "suppr");
        tables::Binding<tables::Suppr> binding(rules, tables::layoutOf<tables::Suppr>(), {"table"});
        std::vector<std::uint32_t> loanRules;
        xbase::RecordReader reader(rules);
        while (auto record = reader.next()) {
            const auto rule = binding.read(*record);
            if (auto table = trim(rule.table); table == "echeancier" || table == "annuite")
                loanRules.push_back(record->recno());
        }
        ASSERT_FALSE(loanRules.empty());
        // With these rules marked deleted, the second conversion leaves schedule 1 and its
        // annuities in place and adds its own. The block closes the table before the conversions
        // run.
        rules.setDeleted(loanRules, true);
    }

    installed.convert(1);
    installed.convert(1);
    // Multisets keep repeats: if numbering began again at 1, they would hold schedule 1 twice and
    // six annuities under it, where a set would hide the clash.
    std::multiset<int> schedules, annuities;
    for (const auto& s : installed.rows<tables::Echeancier>("echeancier", {"propr", "echeancier"}))
        schedules.insert(s.echeancier);
    for (const auto& a : installed.rows<tables::Annuite>("annuite", {"propr", "echeancier"}))
        annuities.insert(a.echeancier);
    EXPECT_EQ(schedules, (std::multiset<int>{1, 2}));
    EXPECT_EQ(annuities.count(1), 3U);
    EXPECT_EQ(annuities.count(2), 3U);
}

void setCode(const tables::Installation& installation, std::string_view list, int code,
             std::string_view charac)
{
    auto table = openTable(installation.velmdrfs, "codeliste");
    tables::Binding<tables::Codeliste> binding(table, tables::layoutOf<tables::Codeliste>(),
                                               {"table", "code"});
    xbase::RecordReader reader(table);
    std::vector<std::uint32_t> found;
    while (auto record = reader.next())
        if (auto row = binding.read(*record); !record->deleted() && row.table == list && row.code == code)
            found.push_back(record->recno());
    for (auto recno : found) {
        // The new row has just charac filled in, so the field list passed to updateRow keeps its
        // other, empty values from overwriting the record.
        tables::Codeliste row{.charac = std::string(charac)};
        tables::updateRow(table, recno, row, {"charac"});
    }
}

std::vector<std::string> paidRows(const InstalledHost& installed)
{
    std::vector<std::string> rows;
    for (const auto& r : tables::readFile<tables::Foncier>(installed.installation.velmdrfd / "foncier.dbf"))
        rows.push_back(std::to_string(r.propr) + " " + std::to_string(r.ecriture) + " " + r.ttc.toString(2));
    return rows;
}

TEST(Conversion, AFailedConversionLeavesThePaidLedgerAsItWasAndTheNextOneRepairsTheCopy)
{
    InstalledHost installed;
    installed.write(twoOwners());
    initpropr(installed.installation);
    CalculationSettings settings;
    settings.conversion = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    settings.fiscal = settings.conversion;
    // calculdrf calls the conversion through this callback, so a conversion error comes out of
    // compute itself, and the paid ledger must not have been touched by then.
    auto compute = [&] {
        calculdrf(installed.installation, 1, settings, [&](int owner, const CalculationSettings& s) {
            convertir(installed.installation, {.propr = owner, .period = s.conversion}, installed.feedback);
        });
    };
    compute();
    auto paid = paidRows(installed);
    auto ledger = ledgerOf(installed, 1);
    ASSERT_FALSE(paid.empty());

    // The rents' VAT label cannot be read: the conversion stops after it has removed the owner's rows.
    setCode(installed.installation, "LOYER", 19, "\"TVA \" +");
    EXPECT_THROW(compute(), Error);
    EXPECT_EQ(paidRows(installed), paid);
    EXPECT_NE(ledgerOf(installed, 1), ledger);

    setCode(installed.installation, "LOYER", 19, "\"TVA \" + ALLTRIM(libelle)");
    compute();
    EXPECT_EQ(ledgerOf(installed, 1), ledger);
    EXPECT_EQ(paidRows(installed), paid);
}

TEST(Conversion, TheCalculationOfAllOwnersConvertsThemInOneRunAndComputesEachAsAlone)
{
    CalculationSettings settings;
    settings.conversion = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    settings.fiscal = settings.conversion;
    // A fixed day and the same period for both installations leave the way of running, one by one
    // or together, as the difference under test.
    auto request = [](int propr, const CalculationSettings& s) {
        return ConversionRequest{.propr = propr, .period = s.conversion, .today = Date::fromYmd(2011, 6, 1)};
    };

    InstalledHost alone;
    alone.write(twoOwners());
    initpropr(alone.installation);
    InstallationCalculation oneByOne(alone.installation, [&](int owner, const CalculationSettings& s) {
        convertir(alone.installation, request(owner, s), alone.feedback);
    });
    oneByOne.calculdrf(1, settings);
    oneByOne.calculdrf(2, settings);
    auto paid = paidRows(alone);
    ASSERT_FALSE(paid.empty());

    InstalledHost together;
    together.write(twoOwners());
    initpropr(together.installation);
    std::vector<std::vector<int>> runs;
    // The first callback converts one owner, the second a list. Calling the first here fails the
    // test, and runs records each list received, so two runs of one owner could not pass for one
    // run of two.
    InstallationCalculation inOneRun(
        together.installation, [](int, const CalculationSettings&) { FAIL() << "no owner converted alone"; },
        [&](const std::vector<int>& owners, const CalculationSettings& s) {
            runs.push_back(owners);
            convertOwners(together.installation, owners, request(0, s), together.feedback);
        });
    inOneRun.calculdrftspropr(settings, together.feedback);
    EXPECT_EQ(runs, (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(paidRows(together), paid);
    // Owner 2 comes second in the shared run, so anything carried over from owner 1 would show
    // here.
    EXPECT_EQ(ledgerOf(together, 2), ledgerOf(alone, 2));
}

TEST(Conversion, TheLedgerKeyIsWidenedOnlyWhenItIsNotYetFourCharacters)
{
    InstalledHost installed;
    auto ledger = installed.data("mvtecr");
    // An unchanged write time is the sign that the table was not rewritten when the field already
    // had width 4.
    auto untouched = std::filesystem::last_write_time(ledger);
    modifstructmvtecr(installed.installation);
    EXPECT_EQ(std::filesystem::last_write_time(ledger), untouched);

    {
        auto table = xbase::Table::open(ledger, xbase::OpenMode::Exclusive);
        // Width 12 is more than 4, and the call must still bring it to 4, so a check for narrower
        // fields alone would not do.
        table.alterField("lettrage", xbase::FieldInfo::character("LETTRAGE", 12));
    }
    modifstructmvtecr(installed.installation);
    auto table = xbase::Table::open(ledger, xbase::OpenMode::ReadOnly);
    EXPECT_EQ(table.fields()[static_cast<std::size_t>(table.requireField("lettrage"))].width, 4);
}

TEST(Conversion, ThePaidLedgersKeyIsNarrowedOnlyWhenEveryKeyFits)
{
    InstalledHost installed;
    auto paid = installed.installation.velmdrfd / "foncier.dbf";
    {
        auto table = xbase::Table::open(paid, xbase::OpenMode::Shared);
        // A key of three characters fits in 4 but not in 2, so it separates the two calls below.
        tables::Foncier row{.propr = 1, .lettrage = "A12"};
        tables::appendAll<tables::Foncier>(table, std::span(&row, 1));
    }
    // The file is opened anew on each call, so the width is the one on disk after the step just
    // run.
    auto widthOfKey = [&] {
        auto table = xbase::Table::open(paid, xbase::OpenMode::ReadOnly);
        return table.fields()[static_cast<std::size_t>(table.requireField("lettrage"))].width;
    };
    modifstructFONCIER4(installed.installation);
    EXPECT_EQ(widthOfKey(), 4);
    EXPECT_THROW(modifstructFONCIER2(installed.installation), Error) << "« A12 » would lose a character";
    EXPECT_EQ(widthOfKey(), 4);
    ASSERT_EQ(tables::readFile<tables::Foncier>(paid, {"lettrage"}).front().lettrage, "A12");
}

} // namespace
} // namespace drf::conversion
