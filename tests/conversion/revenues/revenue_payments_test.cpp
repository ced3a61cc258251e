/*
 * Checks how payments held in the slots of V35 rows become ledger entries, and how a deposit call
 * settled with the rent is taken out of the tenant's payment. The order of the steps counts:
 * invoices, where a test needs them, come first, then `convertPayments()`, then
 * convertDepositCalls, which reworks payment lines already in `run.ledger`. Entry numbers run on
 * through these steps, so the expected strings depend on that order as much as on the rows.
 */
#include "revenue_fixture.h"

namespace drf::conversion::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds the rows that payments start from to the common fixture: a rent with its first slot paid,
// and a deposit call with no slot paid. `convertPayments()` joins the two payment conversions so
// that tests run them in one order.
struct RevenuePayments : RevenueFixture
{
    /// A rent of `piece` whose first slot holds the tenant's payment of `amount`.
    v35::Compta paidRent(int piece, Decimal amount, int natureCode = nature::rent)
    {
        // The rent equals the payment, so the voucher is settled in full unless a test changes
        // `loyer` afterwards.
        auto r = rent(piece, amount, 0.00_eur);
        // Replaces the rent nature set by `rent()`; the tests use it to get a paid row of the
        // deposit call nature.
        r.codcharg = natureCode;
        r.setSlot({.number = 1, .date = day(5, 3), .amount = amount, .mvt = 1, .bank = bank});
        return r;
    }

    /// An unpaid deposit call of `total` under `piece`.
    v35::Compta call(int piece, Decimal total, int dc = 2)
    {
        // The total goes into `ttc` and no slot is filled, so the row yields no payment of its
        // own.
        auto r = row(piece, nature::depositCall, dc);
        r.ttc = total;
        r.libelle = "Appel dépôt de garantie";
        return r;
    }

    void convertPayments()
    {
        // Isolated payments come second and are numbered after the others: entries 4 and 5 in the
        // first test below.
        convertRevenuePayments(run);
        convertIsolatedRevenuePayments(run);
    }
};

// A payment received credits the tenant and debits the bank. Five of the slots below lead to
// entries; the negative one and the benefit payer's do not.
TEST_F(RevenuePayments, EachPaidSlotIsAnEntryOfTheTenantAndTheBank)
{
    auto paid = paidRent(10, 200.00_eur);
    // Setting slot 1 again replaces the one from `paidRent()`, now with a statement, a
    // reconciliation mark and a cheque to follow to the bank line.
    paid.setSlot({.number = 1,
                  .date = day(5, 3),
                  .amount = 200.00_eur,
                  .mvt = 1,
                  .bank = bank,
                  .statement = 12,
                  .pointage = 1,
                  .cheque = "CH1"});
    // A negative amount is passed over without using a number: slot 3 becomes entry 2.
    paid.setSlot({.number = 2, .date = day(6, 3), .amount = -5.00_eur, .bank = bank});
    paid.setSlot({.number = 3, .date = day(20, 3), .amount = 150.00_eur, .mvt = 2, .bank = 0});
    // The deposit call nature sends the tenant's side to 16500005, the account of CONVS 28,
    // instead of the tenant's own 41100005.
    auto deposit = paidRent(11, 100.00_eur, nature::depositCall);
    auto isolated = row(12, nature::rent, 1);
    isolated.reglt = v35::isolatedPayment;
    isolated.setSlot({.number = 1, .date = day(25, 3), .amount = 50.00_eur, .bank = bank});
    // This row has the same `isolatedPayment` mark as voucher 12 but a non-zero `apl`, and no
    // entry comes of it here.
    auto benefit = benefitOf(rent(13, 300.00_eur, 0.00_eur), 80.00_eur); // left to its rent
    benefit.apl = 1;
    // With `dc` 2 an isolated payment goes the other way: the tenant is debited and the bank
    // credited in entry 5.
    auto refund = isolated;
    refund.piece = 14;
    refund.dc = 2;
    run.compta = {paid, deposit, isolated, benefit, refund};
    convertPayments();
    EXPECT_TRUE(allBalanced());

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 C200.00 n1", //
                                     "1.2 bank 51200003 D200.00 n1",   //
                                     "2.1 tenant 41100005 C150.00 n2", //
                                     "2.2 bank 51200100 D150.00 n2",   // no bank: the provisional one
                                     "3.1 tenant 16500005 C100.00 n1", // the deposit account
                                     "3.2 bank 51200003 D100.00 n1",   //
                                     "4.1 tenant 41100005 C50.00 n0",  // an isolated payment received
                                     "4.2 bank 51200003 D50.00 n0",    //
                                     "5.1 tenant 41100005 D50.00 n0",  // and one paid out
                                     "5.2 bank 51200003 C50.00 n0"));
    // Index 1 is the bank line of entry 1. Cheque, statement and reconciliation mark belong to it;
    // the tenant line at index 0 has none of the cheque or mark.
    const auto& first = run.ledger.lines()[1];
    EXPECT_EQ(first.code, bank);
    EXPECT_EQ(first.pointage, 1);
    EXPECT_EQ(first.rapproch, "12");
    EXPECT_EQ(first.piece, "CH1");
    EXPECT_EQ(first.journal, "BQ");
    EXPECT_EQ(first.date, day(5, 3));
    EXPECT_EQ(first.libel, "Règlement Loyer mars ");
    EXPECT_EQ(first.typnature, 3);
    EXPECT_EQ(first.complt, 3);
    EXPECT_EQ(first.piecev35, 10);
    EXPECT_EQ(run.ledger.lines()[0].code, tenant);
    EXPECT_EQ(run.ledger.lines()[0].pointage, 0);
    EXPECT_EQ(run.ledger.lines()[0].piece, "");
    EXPECT_EQ(run.ledger.lines()[3].code, provisionalBank);
    EXPECT_EQ(run.ledger.lines()[6].libel, "Loyer mars ") << "an isolated payment has no prefix";
}

// The period is tested against the slot's date, not the row's: `dat3` is set to 2010 and the
// payment is still kept.
TEST_F(RevenuePayments, APeriodKeepsTheSlotsPaidWithinIt)
{
    auto paid = paidRent(10, 200.00_eur);                           // paid on 05/03
    paid.setSlot({.number = 2, .amount = 20.00_eur, .bank = bank}); // undated
    paid.dat3 = day(1, 1, 2010);
    run.compta = {paid};

    // The payment falls on the last day, which shows that the end is inclusive. The undated slot
    // is dropped as soon as a period applies.
    run.tparam.period = {day(1, 3), day(5, 3)};
    convertPayments();
    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 C200.00 n1", "1.2 bank 51200003 D200.00 n1"));

    // A fresh ledger makes the count of four below that of the second run alone.
    run.ledger = ConvertedLedger();
    run.tparam.period = {day(5, 3), day(1, 3)}; // ends before it starts: no restriction
    convertPayments();
    ASSERT_EQ(lines().size(), 4u);
    // Index 2 opens entry 2, the undated slot: it is converted with its date left empty.
    EXPECT_TRUE(run.ledger.lines()[2].date.isEmpty());
}

// Tenant 9 is put ahead of tenant 5 in `run.tenants` to tell the two orders apart. Invoices come
// out with 5 before 9, while payments follow the tenant list, 9 before 5, although voucher 10
// precedes voucher 20 in `run.compta`.
TEST_F(RevenuePayments, InvoicesFollowTheTenantsCodesAndPaymentsTheirRows)
{
    run.tenants.insert(run.tenants.begin(), {.code_fic = 9, .propr = 1, .code = 9, .compt1 = "41100009"});
    auto later = paidRent(20, 70.00_eur);
    later.codcf = 9;
    run.compta = {paidRent(10, 50.00_eur), later};
    convertRentInvoices(run);
    convertPayments();

    EXPECT_THAT(lines(), ElementsAre("1.1 tenant 41100005 D50.00 n10", "1.2 nature 70600001 C50.00 n1", //
                                     "2.1 tenant 41100009 D70.00 n10", "2.2 nature 70600001 C70.00 n1", //
                                     "3.1 tenant 41100009 C70.00 n1", "3.2 bank 51200003 D70.00 n1",    //
                                     "4.1 tenant 41100005 C50.00 n1", "4.2 bank 51200003 D50.00 n1"));
}

// `banqdefaut` is still set, but with no bank rows there is no fallback: the tenant's side is not
// written alone either.
TEST_F(RevenuePayments, AnOwnerWithoutBanksGetsNoPayment)
{
    run.banks.clear();
    run.compta = {paidRent(10, 200.00_eur)};
    convertPayments();
    EXPECT_THAT(run.ledger.lines(), IsEmpty());
}

/// A deposit call paid with the rent of the same voucher, against the tenant's payment of it.
struct DepositCase
{
    const char* what;
    // Amount of the rent's payment, which the calls are set against in turn.
    Decimal paid;
    // Totals of the calls, in the order their rows are added after the rent.
    std::vector<Decimal> calls;
    // The whole ledger after both steps, as `lines()` gives it.
    std::vector<std::string> expected;
};

// A call moves only when it is strictly below what is left of the payment. With 350.00 and two
// calls of 200.00, the first leaves 150.00 and the second stays; with 500.00, the first leaves
// 300.00 and the second brings it to 100.00. The bank line keeps the full amount throughout.
TEST_F(RevenuePayments, ADepositCallPaidWithTheRentMovesOutOfThePayment)
{
    const DepositCase cases[] = {
        {"a call of nothing stays",
         600.00_eur,
         {0.00_eur},
         {"1.1 tenant 41100005 C600.00 n1", "1.2 bank 51200003 D600.00 n1"}},
        {"a call below the payment moves",
         600.00_eur,
         {500.00_eur},
         {"1.1 tenant 41100005 C100.00 n1", "1.2 bank 51200003 D600.00 n1",
          "1.3 tenant 16500005 C500.00 n1"}},
        {"a call that takes the whole payment stays",
         500.00_eur,
         {500.00_eur},
         {"1.1 tenant 41100005 C500.00 n1", "1.2 bank 51200003 D500.00 n1"}},
        {"the second call is tested against what the first left",
         350.00_eur,
         {200.00_eur, 200.00_eur},
         {"1.1 tenant 41100005 C150.00 n1", "1.2 bank 51200003 D350.00 n1",
          "1.3 tenant 16500005 C200.00 n1"}},
        {"two calls both fit",
         500.00_eur,
         {200.00_eur, 200.00_eur},
         {"1.1 tenant 41100005 C100.00 n1", "1.2 bank 51200003 D500.00 n1", "1.3 tenant 16500005 C200.00 n1",
          "1.4 tenant 16500005 C200.00 n1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run.ledger = ConvertedLedger();
        run.compta = {paidRent(120, c.paid)};
        // The calls share voucher 120 with the rent, which is what ties them to its payment.
        for (Decimal total : c.calls)
            run.compta.push_back(call(120, total));
        convertPayments();
        // Has to follow `convertPayments()`, since it lowers the tenant line that step wrote and
        // adds its own lines to the same entry.
        convertDepositCalls(run);
        EXPECT_EQ(lines(), c.expected);
        // ElementsAre also demands that entry 1 be the sole entry: a moved call does not open a
        // new one.
        EXPECT_THAT(imbalances(), ElementsAre(::testing::Pair(1, Decimal{})));
    }
    const auto& moved = run.ledger.lines().back();
    EXPECT_EQ(moved.libel, "Appel dépôt de garantie");
    EXPECT_EQ(moved.date, day(5, 3));
    EXPECT_EQ(moved.typnature, 3);
    EXPECT_EQ(moved.complt, 3);
    EXPECT_EQ(moved.journal, "BQ");
}

// Surrounds one movable call, 500.00 on voucher 130, with payments and calls that must stay as
// they are. The amounts would allow a move in those too, so it is not the amount that holds them
// back.
TEST_F(RevenuePayments, ADepositCallLooksOnlyAtTheTenantsOwnPaymentOfTheOwner)
{
    auto withBenefit = paidRent(130, 600.00_eur);
    withBenefit.loyer = 800.00_eur;
    withBenefit.apl = 1;
    // The payer's 700.00 is on voucher 130 as well and exceeds the call, yet the 500.00 comes out
    // of the tenant's own 600.00.
    auto benefit = benefitOf(withBenefit, 700.00_eur);
    // 50.00 is below the 300.00 paid on voucher 131, so `dc` 1 is what keeps this call from
    // moving.
    auto credited = call(131, 50.00_eur, 1); // a credit note of a call: left alone
    auto paid = paidRent(131, 300.00_eur);
    paid.libelle = "Loyer avril";
    // Again the amount would fit, 40.00 against the 90.00 of voucher 132; the slot becomes entry 7
    // on the deposit account instead.
    auto slotPaid = call(132, 40.00_eur); // its own first slot is paid: not a call paid with the rent
    slotPaid.setSlot({.number = 1, .date = day(2, 3), .amount = 40.00_eur, .bank = bank});
    run.compta = {withBenefit, benefit,  call(130, 500.00_eur),   credited,
                  paid,        slotPaid, paidRent(132, 90.00_eur)};
    // Placed in the ledger before any conversion, with the same voucher, tenant code and payment
    // type as the one looked for, so that `propr` is what sets it apart.
    tables::Mvtecr elsewhere; // another owner's payment of the same voucher, numbered lower
    elsewhere.propr = 2;
    elsewhere.ecriture = 1;
    elsewhere.piecev35 = 130;
    elsewhere.code = tenant;
    elsewhere.typnature = 3;
    elsewhere.mtcrdt = 900.00_eur;
    // Kinds 1 and 3 are the tenant and bank kinds of `describe()`, giving the foreign entry both
    // sides of a payment.
    for (int kind : {1, 3}) {
        elsewhere.typtiers = kind;
        run.ledger.lines().push_back(elsewhere);
    }

    convertRentInvoices(run);
    convertPayments();
    convertDepositCalls(run);

    // The other owner's credit is unchanged, and its entry 1 does not shift the numbering of owner
    // 1, which starts at 1 too.
    EXPECT_EQ(run.ledger.lines()[0].mtcrdt, 900.00_eur);
    auto described = lines();
    // Drops the two foreign lines, which `lines()` lists along with those of owner 1.
    described.erase(described.begin(), described.begin() + 2);
    EXPECT_THAT(described, ElementsAre("1.1 tenant 41100005 D800.00 n10",        // the rent with its benefit
                                       "1.2 tenant 41100005 C700.00 n11",        //
                                       "1.3 tenant 46700000 D700.00 n21",        //
                                       "1.4 nature 70600001 C800.00 n1 b700.00", //
                                       "2.1 tenant 46700000 C700.00 n4",   // the payer's payment, untouched
                                       "2.2 bank 51200003 D700.00 n4",     //
                                       "3.1 tenant 41100005 D300.00 n10",  //
                                       "3.2 nature 70600001 C300.00 n1",   //
                                       "4.1 tenant 41100005 D90.00 n10",   //
                                       "4.2 nature 70600001 C90.00 n1",    //
                                       "5.1 tenant 41100005 C100.00 n1",   // the tenant's own payment
                                       "5.2 bank 51200003 D600.00 n1",     //
                                       "6.1 tenant 41100005 C300.00 n1",   //
                                       "6.2 bank 51200003 D300.00 n1",     //
                                       "7.1 tenant 16500005 C40.00 n0",    // the call's own slot
                                       "7.2 bank 51200003 D40.00 n0",      //
                                       "8.1 tenant 41100005 C90.00 n1",    //
                                       "8.2 bank 51200003 D90.00 n1",      //
                                       "5.3 tenant 16500005 C500.00 n1")); // appended when the step ends
}

} // namespace
} // namespace drf::conversion::testing
