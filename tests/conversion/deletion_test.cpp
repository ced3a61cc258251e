/*
 * Checks how rows are removed from the converted copy, under rules that are themselves rows of the
 * suppr table. The fixture converts one owner; a test may then install other rules and read them
 * back through installedRules(), where a bad rule is refused. The deletions by owner, party and
 * period receive the rules that were read, while RAZALL takes none. What is left is judged from
 * the copy's own tables.
 */
#include "installed_host.h"

#include "base/error.h"
#include "conversion/deletion.h"
#include "tables/catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::HasSubstr;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

/// A converted owner: a tenant in place who paid a rent on 5 January 2011, and a supplier paid
/// on 31 December 2010.
struct DeletionFixture : testing::Test
{
    InstalledHost installed;
    Period year2011{Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};

    DeletionFixture()
    {
        samplehost::Release35Host host;
        int plumber = host.supplier("Plomberie Martin");
        auto lot = host.owner("Durand").lot();
        lot.tenant("Moreau").rent({.loyer = 400.00_eur}).pay(400.00_eur, "05/01/2011", 1);
        // This invoice and its payment make four ledger lines dated 2010; the rent and its payment
        // make the other four. The counts of 8 and 4 below rest on this.
        lot.invoice(plumber, natures::repairs, 10.00_eur, {}, {.date = samplehost::When("31/12/2010")})
            .pay(10.00_eur, "31/12/2010", 1);
        installed.write(host);
        installed.convert(1, {});
    }

    /// Replaces the installed rules.
    void rules(std::vector<tables::Suppr> rows)
    {
        const auto& description = *tables::findTable(tables::convertedCopyTables(), "suppr");
        // The old table goes with its memo and index files, so the new one holds just the given
        // rows. Removing a file that does not exist is no error.
        for (auto extension : {".dbf", ".fpt", ".cdx"})
            std::filesystem::remove(installed.installation.velmsys / ("suppr" + std::string(extension)));
        auto table = tables::createTable(installed.installation.velmsys, description);
        tables::appendAll<tables::Suppr>(table, rows);
    }

    DeletionRules installedRules() const { return DeletionRules::read(installed.installation); }
    std::size_t ledgerLines() const { return installed.rows<tables::Mvtecr>("mvtecr", {"propr"}).size(); }
};

TEST_F(DeletionFixture, ARuleMayNameOnlyATableOfTheDataFolderAndCallOnlyBuiltInFunctions)
{
    for (std::string table : {"../propr", "sub/propr", "C:\\propr", "", "propr.dbf"}) {
        rules({{.type = 5, .active = true, .table = table, .champ = "propr"}});
        EXPECT_THROW(installedRules(), Error) << table;
    }
    rules({{.type = 5, .active = true, .table = "mvtecr", .champ = "propr", .conditions = "calculdrf(1)"}});
    EXPECT_THROW(installedRules(), Error);
    rules({{.type = 5, .active = true, .table = "mvtecr", .champ = "proprietaire"}});
    EXPECT_THROW(installedRules(), Error) << "a field that the table lacks";
    rules({{.type = 5, .active = true, .table = "mvtecr", .champ = "propr", .conditions = "montant > 0"}});
    EXPECT_THROW(installedRules(), Error) << "a condition over a field that the table lacks";
    rules({{.type = 5, .active = true, .table = "absente", .champ = "propr"}});
    EXPECT_THROW(installedRules(), Error) << "a table that the copy lacks";

    // The cases above stop at reading the rules; this one runs a whole conversion, which must meet
    // the bad rule before it removes any ledger line.
    auto before = ledgerLines();
    rules({{.type = 5, .active = true, .table = "..\\Datadrf\\foncier", .champ = "propr"}});
    EXPECT_THAT([&] { installed.convert(1, {}); }, testing::ThrowsMessage<Error>(HasSubstr("foncier")));
    EXPECT_EQ(ledgerLines(), before);
}

TEST_F(DeletionFixture, InactiveRulesAreSkippedConditionsNarrowAndTheResetEmptiesEveryNamedTable)
{
    rules({{.type = 5, .active = false, .table = "client", .champ = "propr"},
           {.type = 5,
            .active = true,
            .table = "mvtecr",
            .champ = "propr",
            .alias = "ecr",
            .conditions = "ecr.typtiers = 3 .AND. mtdebt > 0"}});
    // The tenant's payment debits the bank and the supplier's payment credits it, so mtdebt > 0
    // picks one of the two bank lines.
    auto before = installed.rows<tables::Mvtecr>("mvtecr", {"typtiers", "mtdebt"});
    supprimerpropr(installed.installation, installedRules(), 1);
    auto after = installed.rows<tables::Mvtecr>("mvtecr", {"typtiers", "mtdebt"});
    EXPECT_EQ(after.size(), before.size() - 1) << "only the bank line of the tenant's payment";
    EXPECT_TRUE(std::ranges::none_of(after, [](auto& l) { return l.typtiers == 3 && l.mtdebt > Decimal{}; }));
    EXPECT_EQ(installed.rows<tables::Client>("client", {"code"}).size(), 1u);

    // Both rules are still installed, yet the reset ignores the inactive flag and the condition:
    // client and mvtecr are emptied whole.
    RAZALL(installed.installation, installed.feedback);
    EXPECT_TRUE(installed.rows<tables::Client>("client", {"code"}).empty());
    EXPECT_TRUE(installed.rows<tables::Mvtecr>("mvtecr", {"code"}).empty());
    ASSERT_EQ(installed.feedback.messages.size(), 1u);
    EXPECT_THAT(installed.feedback.messages.front(), HasSubstr("remises à blanc"));
}

TEST_F(DeletionFixture, APartyIsDeletedOnlyWhenItHasLeftAndHasNoEntryInTheYear)
{
    auto rules = installedRules();
    // A refusal comes back as text, with each reason after a carriage return; an empty string
    // means that the party was deleted. Here two reasons apply and are joined.
    EXPECT_EQ(
        supprimerloc(installed.installation, rules, 1, 1, year2011),
        "\rCe locataire est en cours.\rDes écritures existent dans l'exercice en cours pour ce locataire.");
    EXPECT_EQ(supprimerloc(installed.installation, rules, 1, 9, year2011),
              "\rLe locataire N°9 est introuvable.");
    EXPECT_EQ(supprimerbanque(installed.installation, rules, 1, 1, year2011),
              "\rDes écritures existent dans l'exercice en cours.");
    EXPECT_EQ(ledgerLines(), 8u);

    // Supplier 1 has entries only in 2010, so nothing holds it back. The charge and bank lines of
    // its entries go with the supplier lines, from 8 lines to 4.
    EXPECT_EQ(supprimerfourn(installed.installation, rules, 1, 1, year2011), "") << "paid in 2010";
    EXPECT_TRUE(installed.rows<tables::Fourniss>("fourniss", {"code"}).empty());
    EXPECT_EQ(ledgerLines(), 4u) << "the supplier's invoice and payment entries are gone";
}

TEST_F(DeletionFixture, APeriodDeletionTakesTheEntriesDatedOnItsBounds)
{
    // Both bounds are the same day, so the entries are found only if start and end are both
    // included.
    supprimerexe(installed.installation, installedRules(), 1,
                 {Date::fromYmd(2010, 12, 31), Date::fromYmd(2010, 12, 31)});
    auto left = installed.rows<tables::Mvtecr>("mvtecr", {"date"});
    // all_of is true for an empty list, so this guards against a deletion that took everything.
    ASSERT_FALSE(left.empty());
    EXPECT_TRUE(std::ranges::all_of(left, [](auto& l) { return l.date.year() == 2011; }));
}

} // namespace
} // namespace drf::conversion
