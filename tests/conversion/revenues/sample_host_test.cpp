/*
 * Builds small release-3.5 hosts, converts them, and compares the copy's ledger, allocation, loan
 * schedule and tenant record with figures that can be worked out by hand. The fixture's
 * constructor does the whole conversion and gathers the owner's lines in run.ledger, so its tests
 * only read a finished result. The voucher numbers it keeps are the matching keys that the ledger
 * test expects. The last test needs a rent with VAT, so it builds and converts a host of its own.
 */
#include "revenue_fixture.h"

#include "computation/allocation.h"
#include "computation/host_books.h"
#include "conversion/installed_host.h"

namespace drf::conversion::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

/// Martin rents the first flat of the Durand building: January's rent is partly paid by a
/// housing benefit, February's is paid together with the deposit that the lease calls, and March
/// brings a repair billed to the tenant and a small isolated payment. The building is bought on
/// a loan of 600 over twelve months, whose second instalment the bank has invoiced.
struct SampleTenancy : RevenueFixture
{
    samplehost::Release35Host host;
    InstalledHost installed;
    int owner = 0;
    int january = 0, february = 0, repair = 0, loanInstalment = 0;

    SampleTenancy()
    {
        // The lender comes first because the loan and its invoice below both refer to it by the
        // code returned here.
        int lender = host.supplier("Banque du Centre");
        auto durand = host.owner("Durand");
        owner = durand.code();
        auto flat = durand.building("Les Tilleuls").lot("Appartement 1", {100});
        auto martin = flat.tenant("Martin").with([](tables::Client& c) { c.ch1 = 1; }); // agent fees billed

        auto rent = martin.rent({.loyer = 500.00_eur,
                                 .charg = 50.00_eur,
                                 .housingBenefit = 200.00_eur,
                                 .date = "01/01/2011",
                                 .libelle = "Loyer janvier"});
        // Of the 550.00 called, 200.00 falls to the benefit payer, so 350.00 settles Martin's own
        // share exactly.
        rent.pay(350.00_eur, "05/01/2011", 1);
        martin.benefitOf(rent).pay(200.00_eur, "10/01/2011", 1);
        january = rent.piece();

        auto next = martin.rent(
            {.loyer = 500.00_eur, .charg = 50.00_eur, .date = "01/02/2011", .libelle = "Loyer février"});
        next.pay(1050.00_eur, "05/02/2011", 1);
        february = next.piece();
        // The deposit takes the rent's voucher number, which ties it to the same notice. The
        // single payment of 1050.00 can then be divided into 550.00 of rent and provisions and
        // 500.00 of deposit.
        martin
            .invoice(natures::depositCall, 500.00_eur, {}, samplehost::When("01/02/2011"),
                     "Dépôt de garantie")
            .with([&](v35::Compta& call) { call.piece = february; });

        auto repairs = martin.invoice(natures::otherRevenue, 100.00_eur, 20.00_eur,
                                      samplehost::When("15/03/2011"), "Remise en état");
        repairs.pay(120.00_eur, "20/03/2011", 1);
        repair = repairs.piece();
        martin.payment(30.00_eur, "25/03/2011", 1);

        // At 6 percent a year, each month bears 0.5 percent. The first instalment holds 3.00 of
        // interest and repays 48.64, leaving 551.36; the second holds 2.76 of interest and repays
        // 48.88.
        flat.loan({.codfourn = lender,
                   .banq = 1,
                   .type = 1,
                   .jourda = 15,
                   .mois = 1,
                   .annee = 2011,
                   .periode = 12,
                   .taux = 6,
                   .montant = 600.00_eur,
                   .mensualite = 51.64_eur,
                   .libelle = "Prêt acquisition"});
        // The charges carry the interest within the 51.64; the 48.88 left is capital.
        loanInstalment =
            flat.invoice(lender, natures::loanCapital, 51.64_eur, {},
                         {.charges = 2.76_eur, .date = "15/02/2011", .libelle = "Échéance février"})
                .piece();

        // Every row must be in the host before it is written, and the host must be written before
        // the conversion reads it.
        installed.write(host);
        installed.convert(owner);
        for (const auto& line : installed.rows<tables::Mvtecr>("mvtecr"))
            if (line.propr == owner)
                run.ledger.lines().push_back(line);
    }

    // Matching keys are stored as text, so a voucher number is turned into text to be compared
    // with them.
    std::string key(int voucher) const { return std::to_string(voucher); }
};

TEST_F(SampleTenancy, TheTenancyBecomesBalancedEntriesOfTheCopy)
{
    // Each string starts with entry and line number. The order is that of the ledger's lines, not
    // of the entries: 6.3, the deposit's share of February's payment, comes after entry 8, yet
    // completes entry 6 (550.00 and 500.00 credited against 1050.00 debited).
    EXPECT_THAT(lines(), ElementsAre(
                             // January's rent, the benefit called from its payer, and the payer's payment.
                             "1.1 tenant 41100001 D550.00 n10", "1.2 tenant 41100001 C200.00 n11",
                             "1.3 tenant 46700000 D200.00 n21", "1.4 nature 70600001 C500.00 n1 b200.00",
                             "1.5 nature 70600002 C50.00 n2", "2.1 tenant 46700000 C200.00 n1",
                             "2.2 bank 51200001 D200.00 n1",
                             // February's rent and the repair billed to the tenant.
                             "3.1 tenant 41100001 D550.00 n10", "3.2 nature 70600001 C500.00 n1",
                             "3.3 nature 70600002 C50.00 n2", "4.1 tenant 41100001 D120.00 n0",
                             "4.2 nature 70600004 C100.00 n4 t20 r3", "4.3 vat 44570000 C20.00 n4 t20 r2",
                             // The tenant's payments: February's gives the deposit its own line.
                             "5.1 tenant 41100001 C350.00 n1", "5.2 bank 51200001 D350.00 n1",
                             "6.1 tenant 41100001 C550.00 n1", "6.2 bank 51200001 D1050.00 n1",
                             "7.1 tenant 41100001 C120.00 n1", "7.2 bank 51200001 D120.00 n1",
                             "8.1 tenant 41100001 C30.00 n1", "8.2 bank 51200001 D30.00 n1",
                             "6.3 tenant 16500000 C500.00 n1",
                             // The bank's instalment.
                             "9.1 supplier 40100001 C51.64 n0", "9.2 nature 61100006 D2.76 n6",
                             "9.3 nature 61100007 D48.88 n7"));
    EXPECT_THAT(imbalances(), Each(Pair(::testing::_, Decimal{})));

    std::vector<std::pair<int, std::string>> keys;
    for (const auto& line : run.ledger.lines())
        if (!line.lettrage.empty())
            keys.emplace_back(line.ecriture * 10 + line.ligne, line.lettrage.str());
    EXPECT_THAT(keys, ElementsAre(Pair(11, key(january)), Pair(12, key(january)), Pair(13, key(january)),
                                  Pair(21, key(january)), Pair(31, key(february)), Pair(41, key(repair)),
                                  Pair(51, key(january)), Pair(61, key(february)), Pair(71, key(repair)),
                                  Pair(81, ::testing::_), Pair(91, key(loanInstalment))));
}

TEST_F(SampleTenancy, TheAllocationPaysTheRentsInFullAndTheDepositNot)
{
    AllocationSettings settings{.fiscal = {day(1, 1), day(31, 12)}, .callsOfKind5 = false};
    auto books = readBooks(installed.installation, settings, owner);
    auto paid = ventilreglt(books.at(owner), readSharedTables(installed.installation), settings);

    std::map<int, Decimal> byNature;
    for (const auto& row : paid)
        byNature[row.nnature] += row.ht;
    // The two rents give 1000.00 and their provisions 100.00, while the repair counts 100.00
    // without its 20.00 of VAT. The matcher accepts no further nature, so a row for the deposit
    // would fail the test.
    EXPECT_THAT(byNature, ElementsAre(Pair(natures::rent, 1000.00_eur), Pair(natures::provisions, 100.00_eur),
                                      Pair(natures::otherRevenue, 100.00_eur)));
}

TEST_F(SampleTenancy, TheLoanIsScheduledAndItsInvoicedInstalmentTiedToIt)
{
    auto schedules = installed.rows<tables::Echeancier>("echeancier");
    auto annuities = installed.rows<tables::Annuite>("annuite");
    ASSERT_EQ(schedules.size(), 1u);
    // Twelve monthly instalments starting on 15 January end on 15 December.
    EXPECT_EQ(schedules[0].fin, day(15, 12));
    EXPECT_EQ(schedules[0].libelregl, "Règlement Prêt acquisition");
    ASSERT_EQ(annuities.size(), 12u);
    // Index 1 is February's instalment, the one invoiced, so it points to ledger entry 9;
    // January's has no invoice and keeps 0.
    EXPECT_EQ(annuities[1].ecriture, 9);
    EXPECT_EQ(annuities[1].mtamortis, 48.88_eur);
    EXPECT_EQ(annuities[0].ecriture, 0);
    // Comparing the two conditions checks both directions: every line of entry 9 has the mark 4,
    // and no other line has it.
    for (const auto& line : run.ledger.lines())
        EXPECT_EQ(line.complt == 4, line.ecriture == 9) << describe(line);
}

TEST_F(SampleTenancy, ATenantsAgentFeeFlagEarnsNoDeduction)
{
    auto tenants = installed.rows<tables::Client>("client", {"propr", "code", "ch1", "code1"});
    ASSERT_EQ(tenants.size(), 1u);
    // The fixture sets ch1 to 1 in the host. Copied as it stands, that 1 would take on another
    // meaning, so the flag has to arrive as a nature in code1 instead.
    EXPECT_EQ(tenants[0].ch1, 0) << "the copy reads ch1 as a deduction-rate code";
    EXPECT_EQ(tenants[0].code1, natures::agentFees);
}

TEST(InstalledCodeLists, TheVatLabelsAndSplitNaturesThatTheModuleShipsFitTheHost)
{
    samplehost::Release35Host host;
    auto owner = host.owner("Durand");
    owner.building("Les Tilleuls")
        .lot("Appartement 1", {100})
        .tenant("Martin")
        .rent({.loyer = 500.00_eur,
               .charg = 50.00_eur,
               .tva = 110.00_eur,
               .tvacharg = 10.00_eur,
               .libelle = " Loyer mars "});
    InstalledHost installed;
    installed.write(host);
    installed.convert(owner.code());

    std::vector<std::string> vatLabels;
    for (const auto& line : installed.rows<tables::Mvtecr>("mvtecr"))
        if (line.typtiers == static_cast<int>(tables::LineKind::Vat))
            vatLabels.push_back(std::string(line.libel) + " " + line.mtcrdt.toString(2));
    // The 110.00 of VAT includes the 10.00 on provisions, which leaves 100.00 for the rent. The
    // blanks around the rent's label must be gone from both texts.
    EXPECT_THAT(vatLabels, ElementsAre("TVA Loyer mars 100.00", "TVA provisions Loyer mars 10.00"));
    EXPECT_THAT(installed.feedback.messages, ::testing::IsEmpty())
        << "the natures that the split of charges asks for are those of the host";
}

} // namespace
} // namespace drf::conversion::testing
