/*
 * Checks that honorcompta() fills the first payment slot of an agent's fee that shows no payment
 * at all, using the invoice's own date and total. It changes the rows in place and leaves alone
 * those of another owner or nature.
 */
#include "conversion/copies.h"

#include "revenue_fixture.h"

namespace drf::conversion::testing {
namespace {

using ::testing::ElementsAre;

constexpr int feeNature = 11;

TEST(AgentFees, OnlyAFeeWithNoPaymentInAnySlotIsTakenAsPaidOnItsDate)
{
    auto fee = [](int piece, int propr = 1, int nature = feeNature) {
        v35::Compta row;
        row.propr = propr;
        row.cf = static_cast<int>(v35::PartySide::Supplier);
        row.piece = piece;
        row.codcharg = nature;
        row.dat3 = day(31, 3);
        row.ttc = 60.00_eur;
        return row;
    };
    std::vector<v35::Compta> rows = {fee(1), fee(2), fee(3), fee(4, 2), fee(5, 1, 12)};
    // An amount in the second slot is enough to count as a payment, although the first slot is
    // empty.
    rows[1].setSlot({.number = 2, .date = day(5, 4), .amount = 60.00_eur, .bank = 1});
    // This slot has a date and no amount, and that alone keeps the fee from being taken as paid.
    rows[2].setSlot({.number = 3, .date = day(5, 4)});

    honorcompta(rows, 1, feeNature);

    // Row 1 gets 31/03/2011 from dat3 and 60.00 from ttc; an empty date prints as blanks between
    // its slashes.
    std::vector<std::string> firstSlots;
    firstSlots.reserve(rows.size());
    for (const auto& row : rows)
        firstSlots.push_back(row.dat2.french() + " " + row.mreglt.toString(2));
    EXPECT_THAT(firstSlots, ElementsAre("31/03/2011 60.00",
                                        "  /  /     0.00",   // paid in its second slot
                                        "  /  /     0.00",   // a payment date in its third slot
                                        "  /  /     0.00",   // another owner's
                                        "  /  /     0.00")); // another nature
}

} // namespace
} // namespace drf::conversion::testing
