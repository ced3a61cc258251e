#include "charge_fixture.h"
#include "sample_run.h"

#include <optional>

namespace drf::conversion::charges_test {
namespace {

using samplehost::Release35Host;
using testing::ElementsAre;
namespace natures = samplehost::release35;

/// The Durand building: two flats of 400 and 600 shares under key 2, Martin in the first, and a
/// year of charges from three suppliers.
struct SampleOwner : testing::Test
{
    Release35Host host;
    int plumber = host.supplier("Plomberie Rousseau");
    int waterBoard = host.supplier("Eaux de la Vallée");
    int taxOffice = host.supplier("Trésor public");
    std::optional<SampleRun> sample;

    SampleOwner()
    {
        auto owner = host.owner("Durand");
        auto building = owner.building("Les Tilleuls");
        auto flat1 = building.lot("Appartement 1", {0, 400});
        building.lot("Appartement 2", {0, 600});
        flat1.tenant("Martin");

        flat1.invoice(plumber, natures::repairs, 250.00_eur, 50.00_eur, {.date = "10/03/2011"})
            .pay(300.00_eur, "15/03/2011", 1, "0004512");
        building.self().invoice(
            waterBoard, natures::water, 1000.00_eur, 55.00_eur,
            {.charges = 600.00_eur, .tvacharg = 33.00_eur, .repart = 2, .date = "31/03/2011"});
        building.self().invoice(taxOffice, natures::propertyTax, 800.00_eur, 0.00_eur,
                                {.charges = 120.00_eur, .date = "15/10/2011"});
        flat1.supplierPayment(plumber, natures::repairs, 45.00_eur, "20/06/2011", 1);

        sample.emplace(host, owner.code());
    }
};

TEST_F(SampleOwner, AYearOfChargesBecomesBalancedEntriesInTheDriversOrder)
{
    auto& run = sample->run;
    auto entry = [&](int ecriture) { return entryLines(run, ecriture); };
    convertSpecialCharges(run);
    convertChargeInvoices(run);
    convertChargePayments(run);
    convertIsolatedChargePayments(run);
    distributeCharges(run);

    // The split comes first: the water board's invoice, 600.00 of it recoverable with
    // 600 × 55 / 1,000 = 33.00 VAT, the rest not deductible; then the property tax, whose
    // 120.00 part is household waste.
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100002 C1055.00", "2 N 61100013 D600.00 n13 t5.5 r3",
                                      "3 V 44560000 D33.00 n13 t5.5 r2", "4 N 61100002 D400.00 n2 t5.5 r5",
                                      "5 V 44560000 D22.00 n2 t5.5 r4"));
    EXPECT_THAT(entry(2), ElementsAre("1 F 40100003 C800.00", "2 N 61100003 D120.00 n3 t0 r0",
                                      "3 N 61100004 D680.00 n4 t0 r0"));
    // Then the plumber's ordinary invoice, its payment, and the isolated payment.
    EXPECT_THAT(entry(3), ElementsAre("1 F 40100001 C300.00", "2 N 61100001 D250.00 n1 t20 r3",
                                      "3 V 44560000 D50.00 n1 t20 r2"));
    EXPECT_THAT(entry(4), ElementsAre("1 F 40100001 D300.00", "2 B 51200001 C300.00"));
    EXPECT_THAT(entry(5), ElementsAre("1 F 40100001 D45.00", "2 B 51200001 C45.00"));
    EXPECT_THAT(entry(6), testing::IsEmpty());
    expectBalancedEntries(run);

    // The recoverable part, 600.00 and 33.00, goes 40 % to Martin's flat and 60 % to the empty one.
    std::vector<std::string> shares;
    for (const auto& row : run.added.repartition)
        shares.push_back(std::to_string(row.ecriture) + "/" + std::to_string(row.ligne) + " lot " +
                         std::to_string(row.lot) + " tenant " + std::to_string(row.code) + " " +
                         row.mtdebtht.toString(2) + " " + row.mtdebtva.toString(2));
    EXPECT_THAT(shares, ElementsAre("1/2 lot 1 tenant 1 240.00 13.20", "1/2 lot 2 tenant 0 360.00 19.80"));
    EXPECT_EQ(run.ledger.lines()[1].reptyp, 2);
    EXPECT_EQ(run.ledger.lines()[1].repbase, 1000);
}

} // namespace
} // namespace drf::conversion::charges_test
