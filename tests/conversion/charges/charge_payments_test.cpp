/*
 * Fills the numbered payment slots of invoice rows and checks the two-line entries, supplier
 * against bank, that the payment steps make of them. convertChargePayments handles the slots of
 * invoices and credit notes, convertIsolatedChargePayments the rows marked as isolated payments,
 * and the same sense gives opposite sides in the two. Both read the same rows of the run, so the
 * tests also check that neither takes the other's. The ledger is replaced before a second
 * conversion wherever the first one left lines in it.
 */
#include "charge_fixture.h"

namespace drf::conversion::charges_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct ChargePayments : ChargeFixture
{
    // The row is taken by value, so the caller's own row stays as it was, and the result can be
    // passed in again to fill a further slot.
    static v35::Compta paid(v35::Compta row, const v35::PaymentSlot& slot)
    {
        row.setSlot(slot);
        return row;
    }
};

TEST_F(ChargePayments, EachPaidSlotOfAnInvoiceDebitsTheSupplierAndCreditsTheBank)
{
    // Entries are numbered per payment and not per invoice: slots 1 and 2 give entries 1 and 2,
    // slot 3 uses up no number, and the credit note's payment is therefore entry 3.
    auto bill = invoice(10, nature::water, 100.00_eur, 20.00_eur);
    bill = paid(bill, {.number = 1,
                       .date = day(15, 3),
                       .amount = 70.00_eur,
                       .mvt = 4,
                       .bank = 1,
                       .statement = 12,
                       .pointage = 1,
                       .cheque = "1234567"});
    bill = paid(bill, {.number = 2, .date = day(15, 4), .amount = 50.00_eur, .mvt = 5});
    bill = paid(bill, {.number = 3, .date = day(15, 5), .amount = -10.00_eur, .bank = 1});
    auto credit = paid(invoice(11, nature::water, 10.00_eur, 0.00_eur, 2),
                       {.number = 1, .date = day(1, 6), .amount = 10.00_eur, .bank = 1});
    run.compta = {bill, credit};
    convertChargePayments(run);

    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 D70.00", "2 B 51200001 C70.00"));
    EXPECT_THAT(entry(2), ElementsAre("1 F 40100007 D50.00", "2 B  C50.00"))
        << "bank 0 is the provisional bank 100, which this owner does not have";
    EXPECT_THAT(entry(3), ElementsAre("1 F 40100007 C10.00", "2 B 51200001 D10.00"))
        << "the negative third slot gives nothing; a credit note's payment goes the other way";
    expectBalanced();

    // Both lines share label, date and voucher, and take the slot's mvt as nnature. The statement,
    // the cheque number and the pointage go to the bank line alone, so the supplier line has to
    // leave them empty.
    const auto& supplier = run.ledger.lines()[0];
    const auto& bank = run.ledger.lines()[1];
    EXPECT_EQ(supplier.libel, "Règlement Facture 10");
    EXPECT_EQ(bank.libel, "Règlement Facture 10");
    for (const auto& line : {supplier, bank}) {
        EXPECT_EQ(line.journal, "BQ");
        EXPECT_EQ(line.date, day(15, 3));
        EXPECT_EQ(line.typnature, 3);
        EXPECT_EQ(line.nnature, 4);
        EXPECT_EQ(line.complt, 3);
        EXPECT_EQ(line.piecev35, 10);
    }
    EXPECT_EQ(supplier.code, 7);
    EXPECT_EQ(supplier.pointage, 0);
    EXPECT_TRUE(supplier.rapproch.empty() && supplier.piece.empty());
    EXPECT_EQ(bank.code, 1);
    EXPECT_EQ(bank.pointage, 1);
    EXPECT_EQ(bank.rapproch, "12");
    EXPECT_EQ(bank.piece, "1234567");
    // Index 3 is the bank line of entry 2. It keeps the provisional code 100 even though its
    // account is empty.
    EXPECT_EQ(run.ledger.lines()[3].code, 100);
}

TEST_F(ChargePayments, AnIsolatedPaymentsSenseNamesTheBanksSideAndCarriesNoPrefix)
{
    // The invoice amounts are 0 here, so the 30.00 and 40.00 can come from the slots alone. Sense
    // 1 debits the bank for the refund and sense 2 credits it, whereas the payment of a sense 1
    // invoice credits the bank.
    auto refund = paid(invoice(20, nature::water, 0.00_eur, 0.00_eur, 1),
                       {.number = 1, .date = day(2, 2), .amount = 30.00_eur, .bank = 1});
    auto payment = paid(invoice(21, nature::water, 0.00_eur, 0.00_eur, 2),
                        {.number = 2, .date = day(3, 2), .amount = 40.00_eur, .bank = 1});
    refund.reglt = payment.reglt = v35::isolatedPayment;
    run.compta = {refund, payment, invoice(22, nature::water, 5.00_eur, 0.00_eur)};
    run.compta.back() = paid(run.compta.back(), {.number = 1, .date = day(4, 2), .amount = 5.00_eur});

    convertIsolatedChargePayments(run);
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C30.00", "2 B 51200001 D30.00"));
    EXPECT_THAT(entry(2), ElementsAre("1 F 40100007 D40.00", "2 B 51200001 C40.00"));
    EXPECT_THAT(entry(3), IsEmpty()) << "the payment of an invoice is not an isolated payment";
    EXPECT_EQ(run.ledger.lines()[0].libel, "Facture 20");

    // On the same rows the other step starts at entry 1 with the 5.00 of voucher 22, which shows
    // that the two isolated rows before it were passed over.
    run.ledger = ConvertedLedger();
    convertChargePayments(run);
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 D5.00", "2 B  C5.00"));
}

TEST_F(ChargePayments, SuppliersPayInTheOrderTheyAreStoredAndSlotsInTheirOrder)
{
    auto other = invoice(1, nature::water, 1.00_eur, 0.00_eur);
    other.codcf = 3; // stored after supplier 7
    // Slot 2 is set first and dated a month before slot 1, and supplier 3's payment is the
    // earliest of all. The expected order follows neither the calls nor the dates: supplier 7 with
    // slots 1 and 2, then supplier 3.
    auto twice = invoice(2, nature::water, 3.00_eur, 0.00_eur);
    twice.setSlot({.number = 2, .date = day(1, 4), .amount = 2.00_eur, .mvt = 2, .bank = 1});
    twice.setSlot({.number = 1, .date = day(1, 5), .amount = 1.00_eur, .mvt = 1, .bank = 1});
    other.setSlot({.number = 1, .date = day(1, 2), .amount = 1.00_eur, .mvt = 3, .bank = 1});
    run.compta = {other, twice};
    convertChargePayments(run);

    std::vector<std::pair<int, int>> order;
    for (const auto& line : run.ledger.lines())
        if (line.ligne == 1)
            order.emplace_back(line.code, line.nnature);
    EXPECT_THAT(order, ElementsAre(std::pair{7, 1}, std::pair{7, 2}, std::pair{3, 3}));
}

TEST_F(ChargePayments, ThePaymentDateAloneDecidesThePeriod)
{
    // The two rows are opposites: an invoice of 2010 paid in January 2011 is taken, while an
    // invoice dated within 2011 but paid in January 2012 is not.
    auto early = invoice(1, nature::propertyTax, 100.00_eur, 0.00_eur);
    early.dat3 = day(1, 12, 2010);
    run.compta = {paid(early, {.number = 1, .date = day(10, 1), .amount = 100.00_eur, .bank = 1}),
                  paid(invoice(2, nature::water, 100.00_eur, 0.00_eur),
                       {.number = 1, .date = day(10, 1, 2012), .amount = 100.00_eur, .bank = 1})};
    run.tparam.period = {day(1, 1), day(31, 12)};
    convertChargePayments(run);

    ASSERT_EQ(run.ledger.lines().size(), 2u);
    EXPECT_EQ(run.ledger.lines()[0].piecev35, 1)
        << "a payment in the period of an invoice before it, of a nature that the split converts";

    run.tparam.period = {};
    run.ledger = ConvertedLedger();
    // This slot has an amount but no date, and the ledger line has to carry the empty date on
    // instead of borrowing the invoice's.
    run.compta = {
        paid(invoice(3, nature::water, 1.00_eur, 0.00_eur), {.number = 1, .amount = 1.00_eur, .bank = 1})};
    convertChargePayments(run);
    ASSERT_EQ(run.ledger.lines().size(), 2u) << "without a period, a slot without a date still counts";
    EXPECT_TRUE(run.ledger.lines()[0].date.isEmpty());
}

TEST_F(ChargePayments, WithoutABankOrAKnownNatureNothingIsPaid)
{
    auto bill =
        paid(invoice(1, 99, 100.00_eur, 0.00_eur), {.number = 1, .date = day(2, 2), .amount = 1.00_eur});
    run.compta = {bill};
    convertChargePayments(run);
    EXPECT_THAT(run.ledger.lines(), IsEmpty()) << "a nature missing from `charg`";

    // The nature is made valid first, so that the missing bank is the one reason left for an empty
    // ledger. An owner with some bank but not the one asked for still gets an entry, with an empty
    // account.
    run.compta[0].codcharg = nature::water;
    run.banks.clear();
    convertChargePayments(run);
    EXPECT_THAT(run.ledger.lines(), IsEmpty()) << "an owner without a bank";
}

} // namespace
} // namespace drf::conversion::charges_test
