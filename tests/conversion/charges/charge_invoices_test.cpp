/*
 * Converts small sets of invoice rows with convertChargeInvoices and compares the ledger lines
 * that result, mostly as short texts. A text such as "2 N 61100060 D100.00 n60 t20 r3" holds the
 * line number, the kind of line, the account, the side with its amount, the nature, the VAT rate
 * and the number of the linked line. The test that converts twice replaces the run's ledger in
 * between, so that the second result is read on its own.
 */
#include "charge_fixture.h"

namespace drf::conversion::charges_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using ChargeInvoices = ChargeFixture;

TEST_F(ChargeInvoices, AnInvoiceCreditsTheSupplierAndDebitsItsChargeAndVat)
{
    run.compta = {invoice(10, nature::water, 100.00_eur, 20.00_eur),
                  invoice(11, nature::water, 100.00_eur, 20.00_eur, 2)};
    convertChargeInvoices(run);

    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C120.00", "2 N 61100060 D100.00 n60 t20 r3",
                                      "3 V 44560000 D20.00 n60 t20 r2"));
    EXPECT_THAT(entry(2), ElementsAre("1 F 40100007 D120.00", "2 N 61100060 C100.00 n60 t20 r3",
                                      "3 V 44560000 C20.00 n60 t20 r2"))
        << "a credit note swaps every side";
    expectBalanced();

    // The ledger is one flat list, so index 2 is the VAT line of entry 1 and index 0 its supplier
    // line.
    const auto& vat = run.ledger.lines()[2];
    EXPECT_EQ(vat.journal, "ACH");
    EXPECT_EQ(vat.libel, "TVA Facture 10");
    EXPECT_EQ(vat.date, day(1, 3));
    EXPECT_EQ(vat.piecev35, 10);
    EXPECT_EQ(vat.typnature, 2);
    EXPECT_EQ(vat.complt, 0);
    EXPECT_EQ(run.ledger.lines()[0].code, 7);
    EXPECT_EQ(run.ledger.lines()[0].typnature, 0);
}

TEST_F(ChargeInvoices, AmountsAreKeptAsEnteredWhateverTheirSign)
{
    // These entries need not balance: the second credits 100.00 - 5.00 = 95.00 against a charge of
    // 100.00. The fourth keeps its r3 and r2 links at a rate of 0, because the links depend on the
    // VAT line and not on the rate.
    run.compta = {
        invoice(1, nature::water, 100.00_eur, 0.00_eur),         // no VAT: two lines, no rate, no link
        invoice(2, nature::water, 100.00_eur, -5.00_eur),        // negative VAT: no VAT line, yet H + T
        invoice(3, nature::water, -40.00_eur, 0.00_eur),         // a negative total still gives an entry
        invoice(4, nature::water, 0.00_eur, 10.00_eur),          // a rate over a base of 0 is 0
        invoice(5, nature::repairs, 50.00_eur, 0.00_eur),        // account "0": the default charge account
        invoice(6, nature::householdWaste, 80.00_eur, 0.00_eur), // converted here, as an ordinary charge
    };
    convertChargeInvoices(run);

    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C100.00", "2 N 61100060 D100.00 n60 t0 r0"));
    EXPECT_THAT(entry(2), ElementsAre("1 F 40100007 C95.00", "2 N 61100060 D100.00 n60 t0 r0"));
    EXPECT_THAT(entry(3), ElementsAre("1 F 40100007 C-40.00", "2 N 61100060 D-40.00 n60 t0 r0"));
    EXPECT_THAT(entry(4), ElementsAre("1 F 40100007 C10.00", "2 N 61100060 0 n60 t0 r3",
                                      "3 V 44560000 D10.00 n60 t0 r2"));
    EXPECT_THAT(entry(5), ElementsAre("1 F 40100007 C50.00", "2 N 61100000 D50.00 n61 t0 r0"));
    EXPECT_THAT(entry(6), ElementsAre("1 F 40100007 C80.00", "2 N 61100030 D80.00 n30 t0 r0"));
}

TEST_F(ChargeInvoices, TheSplitNaturesTheirPaymentsAndStrangersAreLeftOut)
{
    // Each row has one reason to be left out, so a filter that stops working shows up as lines in
    // a ledger expected to be empty.
    run.compta = {invoice(1, nature::propertyTax, 100.00_eur, 0.00_eur),
                  invoice(2, nature::lift, 100.00_eur, 0.00_eur),
                  invoice(3, nature::coOwnership, 100.00_eur, 0.00_eur),
                  invoice(4, nature::water, 100.00_eur, 0.00_eur, 3), // neither invoice nor credit note
                  invoice(5, 99, 100.00_eur, 0.00_eur),               // nature missing from `charg`
                  invoice(6, nature::water, 100.00_eur, 0.00_eur)};
    run.compta[5].codcf = 8; // supplier missing
    auto isolated = invoice(7, nature::water, 100.00_eur, 0.00_eur);
    isolated.reglt = v35::isolatedPayment;
    run.compta.push_back(isolated);
    auto tenantRow = invoice(8, nature::water, 100.00_eur, 0.00_eur);
    tenantRow.cf = static_cast<int>(v35::PartySide::Tenant);
    run.compta.push_back(tenantRow);

    convertChargeInvoices(run);
    EXPECT_THAT(run.ledger.lines(), IsEmpty());
}

TEST_F(ChargeInvoices, InvoicesGoSupplierBySupplierInVoucherOrderWithinThePeriod)
{
    // Supplier 7 now exists twice. The later row, stored after supplier 3, sets both the account
    // and the place in the order, so voucher 20 of supplier 3 comes before 10 and 30. Voucher 40,
    // dated 2012 below, falls outside the period.
    run.suppliers.push_back({.code_fic = 3, .propr = 1, .code = 7, .compta = "40100077"});
    run.compta = {
        invoice(30, nature::water, 1.00_eur, 0.00_eur), invoice(20, nature::water, 2.00_eur, 0.00_eur),
        invoice(10, nature::water, 3.00_eur, 0.00_eur), invoice(40, nature::water, 4.00_eur, 0.00_eur)};
    run.compta[1].codcf = 3;
    run.compta[3].dat3 = day(1, 1, 2012);
    run.tparam.period = {day(1, 1), day(31, 12)};

    convertChargeInvoices(run);
    std::vector<std::pair<int, std::string>> suppliers;
    for (const auto& line : run.ledger.lines())
        if (line.ligne == 1)
            suppliers.emplace_back(line.piecev35, std::string(line.compte));
    EXPECT_THAT(suppliers,
                ElementsAre(std::pair{20, std::string("40100003")}, std::pair{10, std::string("40100077")},
                            std::pair{30, std::string("40100077")}))
        << "of two suppliers sharing a code the later one counts, and the invoice is converted once";

    // With its limits swapped the period filters nothing, so voucher 40 is converted too and comes
    // last, as the highest voucher of the last supplier.
    run.tparam.period = {day(31, 12), day(1, 1)};
    run.ledger = ConvertedLedger();
    convertChargeInvoices(run);
    EXPECT_EQ(run.ledger.lines().back().piecev35, 40) << "an end before the start restricts nothing";
}

} // namespace
} // namespace drf::conversion::charges_test
