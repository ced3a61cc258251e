/*
 * Converts a set of revenue invoices in one go and compares every ledger line with a short text
 * showing entry, line, kind, account, side, amount, nature, rate and linked line. The tenant is
 * charged the amount with VAT, and the nature and VAT lines balance it.
 */
#include "revenue_fixture.h"

namespace drf::conversion::testing {
namespace {

using ::testing::ElementsAre;

using OtherRevenues = RevenueFixture;

TEST_F(OtherRevenues, AnInvoiceCallsItsAmountAndVatFromTheTenant)
{
    // An empty account makes nature 13 fall back on 70600000, and having no journal it leaves the
    // journal of its entry blank.
    run.revenues.push_back({.code_fic = 10, .code = 13, .regroup = 104, .compta = ""});
    run.tenants.push_back(
        {.code_fic = 2, .propr = 1, .code = tenant, .compt1 = "41100055"}); // replaces the first
    auto invoice = [&](int piece, Decimal ht, Decimal vat, int dc = 2, int code = nature::otherRevenue) {
        auto r = row(piece, code, dc);
        r.montant_ht = ht;
        r.tva = vat;
        r.libelle = "Remise en état";
        return r;
    };
    // dc 2 debits the tenant and dc 1 turns every side round. Voucher 3 and the rent and deposit
    // natures give no entry and take no number, so voucher 4 becomes entry 3 and voucher 8 entry
    // 4, whose tenant owes 10.00 and not 7.00.
    run.compta = {invoice(1, 100.00_eur, 20.00_eur),
                  invoice(2, 100.00_eur, 20.00_eur, 1),
                  invoice(3, 0.00_eur, 5.00_eur), // nothing excluding VAT: no entry
                  invoice(4, 50.00_eur, 0.00_eur, 2, 13),
                  invoice(5, 50.00_eur, 0.00_eur, 2, nature::rent),
                  invoice(6, 50.00_eur, 0.00_eur, 2, nature::deposit),
                  invoice(7, 50.00_eur, 0.00_eur, 2, nature::depositCall),
                  invoice(8, 10.00_eur, -3.00_eur)};
    convertOtherRevenues(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100055 D120.00 n0",        //
                                     "1.2 nature 70800004 C100.00 n4 t20 r3", //
                                     "1.3 vat 44570000 C20.00 n4 t20 r2",     //
                                     "2.1 tenant 41100055 C120.00 n0",        //
                                     "2.2 nature 70800004 D100.00 n4 t20 r3", //
                                     "2.3 vat 44570000 D20.00 n4 t20 r2",     //
                                     "3.1 tenant 41100055 D50.00 n0",         //
                                     "3.2 nature 70600000 C50.00 n13",        // the default account
                                     "4.1 tenant 41100055 D10.00 n0",         // a negative VAT is left out
                                     "4.2 nature 70800004 C10.00 n4"));
    const auto& vat = run.ledger.lines()[2];
    EXPECT_EQ(vat.libel, "TVA");
    EXPECT_EQ(vat.journal, "VT");
    EXPECT_EQ(vat.typnature, 1);
    EXPECT_EQ(vat.complt, 1);
    EXPECT_EQ(vat.piecev35, 1);
    EXPECT_EQ(run.ledger.lines()[1].libel, "Remise en état");
    EXPECT_EQ(run.ledger.lines()[6].journal, "") << "a nature without journal gives none";
}

} // namespace
} // namespace drf::conversion::testing
