/*
 * Runs convertFamily over a small in-memory owner and checks which rows reach the ledger, in what
 * order, and with which party and bank. The fixture fills the tables of one ConversionRun, the
 * tests set run.compta and, where it matters, the period, and a recording family writes one line
 * per work row so that its fields show what the join produced. The tests read ledger.lines()
 * straight after the call, so convertFamily has to append the staged lines itself. Its boolean
 * answer is checked apart from the lines.
 */
#include "conversion/family.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::ElementsAre;

// Takes the day before the month, the reverse of fromYmd: day(1, 2) is 1 February.
Date day(int d, int m, int y = 2011)
{
    return Date::fromYmd(y, m, d);
}

/// A run of owner 1 with two suppliers sharing code 5, one charge nature and one bank.
struct FamilyFixture : testing::Test
{
    tables::Installation installation;
    RecordingFeedback feedback;
    // Initialised from the two members above, which therefore have to stay declared before it.
    ConversionRun run{.installation = installation, .feedback = feedback, .codes = ConversionCodes({})};

    FamilyFixture()
    {
        run.propr = 1;
        // Code 5 comes twice and ahead of code 2, so a result in table order, or one joined to the
        // first match, would show up in the accounts.
        run.suppliers = {{.code_fic = 1, .propr = 1, .code = 5, .compta = "401OLD"},
                         {.code_fic = 2, .propr = 1, .code = 5, .compta = "401NEW"},
                         {.code_fic = 3, .propr = 1, .code = 2, .compta = "4010002"}};
        // Nature 61 has regroup 210, the value that the natures predicate of recording() turns
        // down.
        run.charges = {{.code_fic = 1, .code = 60, .regroup = 320, .compta = "611"},
                       {.code_fic = 2, .code = 61, .regroup = 210, .compta = "612"}};
        run.banks = {{.propr = 1, .code = 100, .compta = "5120100"}};
        run.banqdefaut = 100;
    }

    v35::Compta invoice(int piece, int supplier, Date date, int dc = 1, int nature = 60)
    {
        v35::Compta row;
        row.propr = 1;
        row.cf = 2;
        row.piece = piece;
        row.codcf = supplier;
        row.codcharg = nature;
        row.dat3 = date;
        row.dc = dc;
        return row;
    }

    /// Writes one line per work row: the voucher in `piecev35`, the slot in `ligne`'s place
    /// through `nnature`, and the party's account.
    Family<tables::Fourniss> recording(RowKind rows, bool slots)
    {
        return {.stem = "test",
                .side = v35::PartySide::Supplier,
                .rows = rows,
                .paymentSlots = slots,
                .natures = [](const tables::Nature& n) { return n.regroup != 210; },
                .insert =
                    [](const WorkRow<tables::Fourniss>& w, ConversionRun& r) {
                        Entry entry(r.ledger,
                                    entryFields(*w, "ACH", w.slot.date, tables::EntryKind::ChargeInvoice));
                        auto line = entry.line();
                        line.compte = w.party->compta;
                        line.nnature = w.slot.number;
                        // -1 marks a row joined to no bank, which no bank code in the fixture can
                        // be confused with.
                        line.code = w.bank ? w.bank->code : -1;
                        entry.stage(line);
                    }};
    }
};

TEST_F(FamilyFixture, InvoicesJoinTheLastPartyOfACodeInCodeThenVoucherOrder)
{
    // Vouchers 20, 10 and 30 remain: supplier 2 sorts before supplier 5, whose vouchers then run
    // 10, 30 although 30 stands first in the table. Rows left out use up no entry number, hence
    // ecriture 1 to 3.
    run.compta = {invoice(30, 5, day(1, 2)),        invoice(10, 5, day(1, 3)),
                  invoice(20, 2, day(1, 4)),        invoice(40, 9, day(1, 4)), // no such supplier
                  invoice(50, 5, day(1, 4), 3),                                // neither debit nor credit
                  invoice(60, 5, day(1, 4), 1, 61), // nature excluded by the family
                  invoice(70, 5, day(1, 1, 2012))}; // outside the period
    run.tparam.period = {day(1, 1), day(31, 12)};

    EXPECT_TRUE(convertFamily(run, recording(RowKind::Invoices, false)));
    std::vector<std::pair<int, std::string>> converted;
    for (const auto& l : run.ledger.lines())
        converted.emplace_back(l.piecev35, std::string(l.compte));
    EXPECT_THAT(converted,
                ElementsAre(std::pair{20, std::string("4010002")}, std::pair{10, std::string("401NEW")},
                            std::pair{30, std::string("401NEW")}));
    EXPECT_EQ(run.ledger.lines().front().ecriture, 1);
    EXPECT_EQ(run.ledger.lines().back().ecriture, 3);
}

TEST_F(FamilyFixture, PaymentSlotsAreRowsOfTheirOwnKeptByTheirOwnDate)
{
    auto paid = invoice(10, 5, day(1, 2));
    // Slots are set in the order 3, 1, 2, while the rows are expected in slot order.
    paid.setSlot({.number = 3, .date = day(5, 4), .amount = 30.00_eur, .bank = 0});
    paid.setSlot({.number = 1, .date = day(5, 2), .amount = 10.00_eur, .bank = 100});
    paid.setSlot({.number = 2, .date = day(5, 1, 2012), .amount = 20.00_eur, .bank = 7});
    auto unpaid = invoice(11, 5, day(1, 2));
    run.compta = {paid, unpaid};
    run.tparam.period = {day(1, 1), day(31, 12)};

    EXPECT_TRUE(convertFamily(run, recording(RowKind::Invoices, true)));
    std::vector<std::pair<int, int>> slots;
    for (const auto& l : run.ledger.lines())
        slots.emplace_back(l.nnature, l.code);
    // Slot 2 lies outside the period; slot 3 has no bank and takes the provisional one.
    EXPECT_THAT(slots, ElementsAre(std::pair{1, 100}, std::pair{3, 100}));

    run.tparam.period = {};
    // Drops the two lines of the first conversion, which would otherwise be counted with the three
    // expected now.
    run.ledger = ConvertedLedger();
    convertFamily(run, recording(RowKind::Invoices, true));
    ASSERT_EQ(run.ledger.lines().size(), 3u);
    EXPECT_EQ(run.ledger.lines()[1].code, -1) << "a slot whose bank is missing keeps its row, with no bank";
}

TEST_F(FamilyFixture, TheAnswerTellsNothingToDoFromNothingToJoinWith)
{
    EXPECT_TRUE(convertFamily(run, recording(RowKind::Invoices, false))) << "no row";
    run.compta = {invoice(10, 5, day(1, 2))};
    EXPECT_TRUE(convertFamily(run, recording(RowKind::IsolatedPayments, false))) << "no row of the kind";

    // The invoice stays in run.compta, so there is now a row to convert and no party to join it
    // with.
    run.suppliers.clear();
    EXPECT_FALSE(convertFamily(run, recording(RowKind::Invoices, false))) << "no supplier";
    EXPECT_TRUE(run.ledger.lines().empty());
}

} // namespace
} // namespace drf::conversion
