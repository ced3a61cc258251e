/*
 * Builds V35 rent rows in memory, runs convertRentInvoices on them and compares the ledger it
 * writes. A test fills `run.compta` through the fixture's `rent()` and `benefitOf()`, converts,
 * then reads `run.ledger` twice over: as the short strings of `lines()`, and by index for labels,
 * journals and dates that those strings leave out. The indexes count lines in written order across
 * entries, so one line more in an early entry shifts the later checks. Entries add up in the
 * ledger, so a test that compares several conversions replaces `run.ledger` between them.
 */
#include "revenue_fixture.h"

#include "base/error.h"

namespace drf::conversion::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

using RentInvoices = RevenueFixture;

// Voucher 11 has `apl` set but no payer's row beside it, and it is called like the plain rent of
// voucher 10: the tenant owes the whole 500.00 + 50.00 in both entries.
TEST_F(RentInvoices, APlainRentCallsTheRentAndItsProvisionFromTheTenant)
{
    auto benefitNotFound = rent(11, 500.00_eur, 50.00_eur);
    benefitNotFound.apl = 3;
    run.compta = {rent(10, 500.00_eur, 50.00_eur), benefitNotFound};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D550.00 n10", //
                                     "1.2 nature 70600001 C500.00 n1",  //
                                     "1.3 nature 70800002 C50.00 n2",   //
                                     "2.1 tenant 41100005 D550.00 n10", //
                                     "2.2 nature 70600001 C500.00 n1",  //
                                     "2.3 nature 70800002 C50.00 n2"));
    // The tenant line keeps the row's own label, trailing space included, while the rent and
    // provision lines take theirs from rows 16 and 17 of code list CONVS.
    const auto& tenantLine = run.ledger.lines()[0];
    EXPECT_EQ(tenantLine.libel, "Loyer mars ");
    EXPECT_EQ(tenantLine.journal, "LO");
    EXPECT_EQ(tenantLine.complt, 1);
    EXPECT_EQ(tenantLine.piecev35, 10);
    EXPECT_EQ(tenantLine.date, day(1, 3));
    EXPECT_EQ(run.ledger.lines()[1].libel, "Loyer");
    EXPECT_EQ(run.ledger.lines()[2].libel, "Provisions sur charges");
}

// The benefit moves 200.00 of the tenant's debt to the payer's account within the rent entry:
// debits of 550.00 + 200.00 meet credits of 200.00 + 500.00 + 50.00. The payer's payments become
// entries 2 and 3, before the next rent takes number 4.
TEST_F(RentInvoices, AHousingBenefitIsCalledFromItsPayerAndItsPaymentsFollowTheRent)
{
    auto withBenefit = rent(20, 500.00_eur, 50.00_eur);
    withBenefit.apl = 1;
    auto benefit = benefitOf(withBenefit, 200.00_eur);
    // Slot 1 was already paid by `benefitOf()` with movement 4, hence the n4 of entry 2. A zero
    // amount gives no line and uses up no entry number, even with a date and a bank.
    benefit.setSlot({.number = 2, .date = day(20, 3), .amount = 0.00_eur, .bank = bank}); // nothing paid
    // Bank 0 falls back on the run's default bank, whose account is 51200100. The slot sets no
    // movement, so its lines show n0, and its 2012 date lies outside the period set below.
    benefit.setSlot({.number = 3, .date = day(1, 2, 2012), .amount = 5.00_eur, .bank = 0, .statement = 12});
    run.tparam.period = {day(1, 1), day(31, 12)}; // the benefit's slots are taken whatever their date
    run.compta = {withBenefit, benefit, rent(30, 100.00_eur, 0.00_eur)};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D550.00 n10",        //
                                     "1.2 tenant 41100005 C200.00 n11",        //
                                     "1.3 tenant 46700000 D200.00 n21",        //
                                     "1.4 nature 70600001 C500.00 n1 b200.00", //
                                     "1.5 nature 70800002 C50.00 n2",          //
                                     "2.1 tenant 46700000 C200.00 n4",         //
                                     "2.2 bank 51200003 D200.00 n4",           //
                                     "3.1 tenant 46700000 C5.00 n0",           //
                                     "3.2 bank 51200100 D5.00 n0",             //
                                     "4.1 tenant 41100005 D100.00 n10",        //
                                     "4.2 nature 70600001 C100.00 n1"));
    const auto& payer = run.ledger.lines()[5];
    EXPECT_EQ(payer.code, 0);
    EXPECT_EQ(payer.libel, "Règlement AL mars");
    EXPECT_EQ(payer.typnature, 3);
    EXPECT_EQ(payer.complt, 3);
    EXPECT_EQ(payer.piecev35, 20);
    EXPECT_EQ(payer.date, day(10, 3));
    // Indexes 6 and 8 are the bank lines of entries 2 and 3; the slot's statement number 12
    // arrives as text.
    EXPECT_EQ(run.ledger.lines()[6].code, bank);
    EXPECT_EQ(run.ledger.lines()[8].code, provisionalBank);
    EXPECT_EQ(run.ledger.lines()[8].rapproch, "12");
    EXPECT_EQ(run.ledger.lines()[1].libel, "AL mars");
}

TEST_F(RentInvoices, TheVatOfARentAndOfItsChargesFollowTheirLines)
{
    auto taxed = rent(40, 1000.00_eur, 250.00_eur);
    taxed.tva = 250.00_eur;
    taxed.tvacharg = 50.00_eur;
    // The same row with `dc` 1 instead of 2 swaps debit and credit on its lines, while amounts,
    // rates and links stay as they were.
    auto refund = taxed;
    refund.piece = 41;
    refund.dc = 1;
    run.compta = {taxed, refund};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D1500.00 n10",       //
                                     "1.2 nature 70600001 C1000.00 n1 t20 r3", //
                                     "1.3 vat 44570000 C200.00 n1 t20 r2",     //
                                     "1.4 nature 70800002 C250.00 n2 t20 r5",  //
                                     "1.5 vat 44570000 C50.00 n2 t20 r4",      //
                                     "2.1 tenant 41100005 C1500.00 n10",       //
                                     "2.2 nature 70600001 D1000.00 n1 t20 r3", //
                                     "2.3 vat 44570000 D200.00 n1 t20 r2",     //
                                     "2.4 nature 70800002 D250.00 n2 t20 r5",  //
                                     "2.5 vat 44570000 D50.00 n2 t20 r4"));
    // LOYER 19 trims the row's label, so the trailing space of "Loyer mars " is gone here, unlike
    // on the tenant line. LOYER 21 is a constant text.
    EXPECT_EQ(run.ledger.lines()[2].libel, "TVA Loyer mars") << "the label expression reads the row";
    EXPECT_EQ(run.ledger.lines()[4].libel, "TVA charges");
}

// The contribution is rated against the rent, 15.00 / 600.00 = 2.5%, and linked both ways with the
// rent line in the way a VAT line is.
TEST_F(RentInvoices, ARentalContributionIsTheRentsOwnLineAndNoProvision)
{
    auto withContribution = rent(50, 600.00_eur, 0.00_eur);
    withContribution.ch4 = 1;
    withContribution.autre2 = 15.00_eur;
    // `charges` includes the 15.00 of `autre2`. Taking it out leaves a provision of zero, so no
    // provision line appears; the two amounts have to be changed together.
    withContribution.charges = 15.00_eur;
    withContribution.libautr2 = "CRL";
    withContribution.tva = 120.00_eur; // neither written nor called
    run.compta = {withContribution};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D615.00 n10",        //
                                     "1.2 nature 70600001 C600.00 n1 t2.5 r3", //
                                     "1.3 contribution 44580000 C15.00 n1 t2.5 r2"));
    EXPECT_EQ(run.ledger.lines()[2].libel, "CRL");
}

// The provision is computed as `charges` less the other amounts. `allBalanced()` is not asserted
// because the first row has no rent, hence no tenant line to stand against its 30.00.
TEST_F(RentInvoices, ProvisionsAndOtherAmountsAreLinesOfTheirOwn)
{
    auto noRent = rent(60, 0.00_eur, 30.00_eur);
    auto madeUp = rent(61, 100.00_eur, 40.00_eur); // the stored total says the provision is 50
    madeUp.autre1 = 10.00_eur;
    // With `ch1` at 1 the 10.00 of `autre1` goes under nature 11, still on the provision account
    // 70800002. The provision is 60.00 - 10.00 = 50.00 and the tenant owes 100.00 + 50.00 + 10.00
    // = 160.00.
    madeUp.ch1 = 1;
    madeUp.libautr1 = " Honoraires ";
    madeUp.charges = 60.00_eur;
    auto negative = rent(62, 300.00_eur, 0.00_eur);
    // A negative amount becomes a debit of 20.00, not a negative credit. Here `charges` less
    // `autre3` is zero, so there is no provision line, and the total is 300.00 - 20.00 + 12.00 =
    // 292.00.
    negative.autre3 = -20.00_eur;
    negative.charges = -20.00_eur;
    negative.dtbail = 12.00_eur;
    run.compta = {noRent, madeUp, negative};
    convertRentInvoices(run);

    EXPECT_THAT(lines(), ElementsAre("1.1 nature 70800002 C30.00 n2",   // no rent: no tenant line
                                     "2.1 tenant 41100005 D160.00 n10", //
                                     "2.2 nature 70600001 C100.00 n1",  //
                                     "2.3 nature 70800002 C50.00 n2",   //
                                     "2.4 nature 70800002 C10.00 n11",  // an agent fee
                                     "3.1 tenant 41100005 D292.00 n10", //
                                     "3.2 nature 70600001 C300.00 n1",  //
                                     "3.3 nature 70800002 D20.00 n2",   //
                                     "3.4 nature 70800002 C12.00 n2")); // the lease duty
    EXPECT_EQ(run.ledger.lines()[4].libel, "Honoraires");
    EXPECT_EQ(run.ledger.lines()[8].libel, "");
}

TEST_F(RentInvoices, TheVatOfTheChargesIsSharedInProportionToTheirAmounts)
{
    // `charges` of 150.00 splits into a provision of 100.00 and 50.00 of `autre1`, so the VAT of
    // 30.00 splits into 20.00 and 10.00. As `tva` equals `tvacharg`, nothing is left for the rent,
    // which is zero as well.
    auto taxedCharges = rent(70, 0.00_eur, 100.00_eur);
    taxedCharges.autre1 = 50.00_eur;
    taxedCharges.ch1 = 1;
    taxedCharges.charges = 150.00_eur;
    taxedCharges.tva = 30.00_eur;
    taxedCharges.tvacharg = 30.00_eur;
    auto refund = taxedCharges;
    refund.piece = 71;
    refund.dc = 1;
    // 10.00 x 100.00 / 300.00 rounds to 3.33 three times, so the tenant owes 100.00 + 20.00 +
    // 300.00 + 9.99 = 429.99. The rate of 3.333333 is that of 10.00 over 300.00, not of a rounded
    // share over its line.
    auto thirds = rent(72, 100.00_eur, 100.00_eur); // 10 of VAT over three equal amounts
    thirds.autre1 = thirds.autre3 = 100.00_eur;
    thirds.charges = 300.00_eur;
    thirds.tva = 30.00_eur;
    thirds.tvacharg = 10.00_eur;
    run.compta = {taxedCharges, refund, thirds};
    convertRentInvoices(run);

    EXPECT_THAT(lines(), ElementsAre("1.1 nature 70800002 C100.00 n2 t20 r2", //
                                     "1.2 vat 44570000 C20.00 n2 t20 r1",     //
                                     "1.3 nature 70800002 C50.00 n11 t20 r4", //
                                     "1.4 vat 44570000 C10.00 n11 t20 r3",    //
                                     "2.1 nature 70800002 D100.00 n2 t20 r2", //
                                     "2.2 vat 44570000 D20.00 n2 t20 r1",     //
                                     "2.3 nature 70800002 D50.00 n11 t20 r4", //
                                     "2.4 vat 44570000 D10.00 n11 t20 r3",    //
                                     // Each share is rounded on its own: the three of them lose a cent,
                                     // and the tenant's total follows the lines.
                                     "3.1 tenant 41100005 D429.99 n10",             //
                                     "3.2 nature 70600001 C100.00 n1 t20 r3",       //
                                     "3.3 vat 44570000 C20.00 n1 t20 r2",           //
                                     "3.4 nature 70800002 C100.00 n2 t3.333333 r5", //
                                     "3.5 vat 44570000 C3.33 n2 t3.333333 r4",      //
                                     "3.6 nature 70800002 C100.00 n2 t3.333333 r7", //
                                     "3.7 vat 44570000 C3.33 n2 t3.333333 r6",      //
                                     "3.8 nature 70800002 C100.00 n2 t3.333333 r9", //
                                     "3.9 vat 44570000 C3.33 n2 t3.333333 r8"));
}

/// The rows whose tenant total, as the older release booked it, missed what the other lines call.
struct Unbalanced
{
    // Goes to SCOPED_TRACE, so that a failure names its case.
    const char* what;
    // Alters a rent of 500.00 without charges. Being a plain function pointer, it accepts lambdas
    // without captures only.
    void (*change)(v35::Compta&);
    const char* tenantLine;
};

// Runs a full conversion per case and checks two things: the amount called from the tenant, and
// that entry 1 balances with it.
TEST_F(RentInvoices, EveryEntryWithATenantLineBalances)
{
    const Unbalanced cases[] = {
        {"a contribution on a rent with housing benefit gets its line",
         [](v35::Compta& r) {
             // `benefitOf()` copies `apl` from the changed row, so the two rows match. The tenant
             // owes 500.00 + 15.00, and the benefit does not lower that line.
             r.apl = 1;
             r.ch4 = 1;
             r.autre2 = r.charges = 15.00_eur;
         },
         "1.1 tenant 41100005 D515.00 n10"},
        {"a rent with VAT and a lease duty calls the duty",
         [](v35::Compta& r) {
             // `tvacharg` stays zero, so the whole 100.00 is the rent's VAT: 500.00 + 100.00 +
             // 12.00 = 612.00.
             r.tva = 100.00_eur;
             r.dtbail = 12.00_eur;
         },
         "1.1 tenant 41100005 D612.00 n10"},
        {"a contribution flag without contribution and a lease duty: no duty line, no duty called",
         [](v35::Compta& r) {
             // The flag alone is enough to drop the duty, even though `autre2` is zero; the total
             // stays at 500.00.
             r.ch4 = 1;
             r.dtbail = 12.00_eur;
         },
         "1.1 tenant 41100005 D500.00 n10"},
        {"a contribution with VAT on the charges calls that VAT",
         [](v35::Compta& r) {
             // The provision is 115.00 - 15.00 = 100.00 and the VAT belongs wholly to the charges:
             // 500.00 + 100.00 + 15.00 + 20.00 = 635.00.
             r.ch4 = 1;
             r.autre2 = 15.00_eur;
             r.charg = 100.00_eur;
             r.charges = 115.00_eur;
             r.tva = r.tvacharg = 20.00_eur;
         },
         "1.1 tenant 41100005 D635.00 n10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh ledger, `front()` would still be the first case's line and entry 1 would
        // be that case's entry.
        run.ledger = ConvertedLedger();
        auto r = rent(80, 500.00_eur, 0.00_eur);
        c.change(r);
        run.compta = {r, benefitOf(r, 100.00_eur)};
        convertRentInvoices(run);
        // Fatal on purpose: `front()` on an empty vector is undefined behaviour.
        ASSERT_FALSE(run.ledger.lines().empty());
        EXPECT_EQ(lines().front(), c.tenantLine);
        // Looks at entry 1 alone; other entries of the run may be present in the map.
        EXPECT_THAT(imbalances(), Contains(Pair(1, Decimal{})));
    }
}

// The benefit's pair of lines sits between the tenant and the rent, so the links become r5 and r4,
// still naming each other. The contribution's rate is 15.00 / 500.00 = 3%, and the benefit base of
// 100.00 stays on the rent line.
TEST_F(RentInvoices, AContributionBesideAHousingBenefitFollowsTheRentLine)
{
    auto r = rent(90, 500.00_eur, 0.00_eur);
    r.apl = 1;
    r.ch4 = 1;
    r.autre2 = r.charges = 15.00_eur;
    run.compta = {r, benefitOf(r, 100.00_eur)};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());
    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D515.00 n10",              //
                                     "1.2 tenant 41100005 C100.00 n11",              //
                                     "1.3 tenant 46700000 D100.00 n21",              //
                                     "1.4 nature 70600001 C500.00 n1 t3 r5 b100.00", //
                                     "1.5 contribution 44580000 C15.00 n1 t3 r4",    //
                                     "2.1 tenant 46700000 C100.00 n4",               //
                                     "2.2 bank 51200003 D100.00 n4"));
}

// Three entries come out of eight rows. Rows that are passed over use up no entry number, which is
// why parking, third among the rents and payments written, gets number 3.
TEST_F(RentInvoices, OnlyRentsOfKnownTenantsNaturesAndLotsAreConverted)
{
    auto bare = rent(1, 100.00_eur, 0.00_eur);
    // This nature's account is " 0 ", which counts as no account, so the rent line falls back on
    // 70600000 from CONVS 25.
    bare.codcharg = nature::bareRent;
    bare.apl = 2;
    auto parking = rent(2, 40.00_eur, 0.00_eur);
    // Two nature rows share this code, the first with grouping 210 and the later with 101. The
    // later one wins, which makes parking a rent.
    parking.codcharg = nature::parking;
    auto elsewhere = rent(3, 100.00_eur, 0.00_eur);
    // From here on, a row differs from a convertible rent in one respect: an unknown lot, an
    // unknown tenant, a `dc` that is neither 1 nor 2, then natures of groupings 103 and 0.
    elsewhere.lot = 9;
    auto stranger = rent(4, 100.00_eur, 0.00_eur);
    stranger.codcf = 8;
    auto sideways = rent(5, 100.00_eur, 0.00_eur);
    sideways.dc = 3;
    auto other = rent(6, 100.00_eur, 0.00_eur);
    other.codcharg = nature::otherRevenue;
    auto deposit = rent(7, 100.00_eur, 0.00_eur);
    deposit.codcharg = nature::deposit;
    run.compta = {bare, benefitOf(bare, 30.00_eur), parking, elsewhere, stranger, sideways, other, deposit};
    convertRentInvoices(run);
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D100.00 n10",       //
                                     "1.2 tenant 41100005 C30.00 n11",        //
                                     "1.3 tenant 46700000 D30.00 n21",        //
                                     "1.4 nature 70600000 C100.00 n8 b30.00", // the default account
                                     "2.1 tenant 46700000 C30.00 n4",         //
                                     "2.2 bank 51200003 D30.00 n4",           //
                                     "3.1 tenant 41100005 D40.00 n10",        //
                                     "3.2 nature 70600012 C40.00 n12"));
    // The first six lines are entries 1 and 2, so the benefit payment, bank line included, is in
    // the rent journal of LOYER 22 too and not in the "BQ" of TRESO 1.
    for (const auto& line : std::vector(run.ledger.lines().begin(), run.ledger.lines().begin() + 6))
        EXPECT_EQ(line.journal, "LOY") << "a nature without journal takes the rent journal";
}

TEST_F(RentInvoices, WithoutItsProvisionNatureTheFamilyWritesNothing)
{
    // The setting `provisionNature` still holds the code; what is gone is the nature row it refers
    // to. The tenant and rent lines are then not written either.
    std::erase_if(run.revenues, [](const tables::Nature& n) { return n.code == nature::provisions; });
    run.compta = {rent(10, 500.00_eur, 50.00_eur)};
    convertRentInvoices(run);
    EXPECT_THAT(run.ledger.lines(), IsEmpty());
}

// Label expressions see values of the conversion, not just the stored row: `charg` reads as the
// recomputed provision and `journ` as the journal given to the entry.
TEST_F(RentInvoices, ALabelReadsTheRecomputedProvisionAndTheEntrysJournal)
{
    // This list replaces the fixture's whole list, so LOYER 22 has to be repeated for the rent
    // journal to exist.
    run.codes = ConversionCodes({{.table = "LOYER", .code = 19, .charac = "journ + ' ' + STR(charg, 6, 2)"},
                                 {.table = "LOYER", .code = 21, .charac = "journ"},
                                 {.table = "LOYER", .code = 22, .charac = "LOY"}});
    auto taxed = rent(40, 1000.00_eur, 50.00_eur);
    taxed.codcharg = nature::bareRent; // a nature without journal: the entry is in the rent journal
    taxed.charges = 60.00_eur;         // stored apart from `charg`: the provision is 60.00
    taxed.tva = 200.00_eur;
    taxed.tvacharg = 12.00_eur;
    run.compta = {taxed};
    convertRentInvoices(run);

    // Indexes 2 and 4 are the VAT lines of the rent and of the charges. STR pads 60.00 to six
    // characters, which together with the literal space gives the two spaces in the first label.
    ASSERT_GE(run.ledger.lines().size(), 5U);
    EXPECT_EQ(run.ledger.lines()[2].libel, "LOY  60.00");
    EXPECT_EQ(run.ledger.lines()[4].libel, "LOY");
}

// The rent has no VAT, so no line would use these labels; the expressions are nevertheless read
// and their errors raised.
TEST_F(RentInvoices, ALabelExpressionThatCannotBeReadIsReportedWithItsCodeListRow)
{
    run.codes = ConversionCodes({{.table = "LOYER", .code = 19, .charac = "'TVA ' + "}});
    run.compta = {rent(10, 500.00_eur, 50.00_eur)};
    try {
        convertRentInvoices(run);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        // The message has to name the table and code, which is what lets a user find the row to
        // correct.
        EXPECT_THAT(error.what(), HasSubstr("Code liste LOYER 19"));
    }
    // This expression is well formed but names an unknown field, which is an error as well.
    run.codes = ConversionCodes({{.table = "LOYER", .code = 21, .charac = "montant_inconnu"}});
    EXPECT_THROW(convertRentInvoices(run), Error);
}

} // namespace
} // namespace drf::conversion::testing
