#include "charge_fixture.h"
#include "sample_run.h"

namespace drf::conversion::charges_test {
namespace {

using testing::ElementsAre;

struct SampleOwner : testing::Test
{
    Durand durand = durandHost();
    SampleRun sample{durand.host, durand.owner};
};

TEST_F(SampleOwner, AYearOfChargesBecomesBalancedEntriesInTheDriversOrder)
{
    auto& run = sample.run;
    auto entry = [&](int ecriture) { return entryLines(run, ecriture); };
    convertCharges(run);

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
