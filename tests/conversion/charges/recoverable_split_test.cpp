/*
 * Checks how convertSpecialCharges divides an invoice into a part and a remainder, each charged to
 * a nature of its own with its share of the VAT. withPart records the part on an invoice row; its
 * amounts choose the form of the entry and the invoice's nature chooses the two target natures.
 * Several tests call convertInvoices instead, which runs this split before the ordinary step, to
 * show that an invoice is taken by one of the two or by neither. Natures that the split needs but
 * cannot find end it with a message in feedback.
 */
#include "charge_fixture.h"

namespace drf::conversion::charges_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using RecoverableSplit = ChargeFixture;

v35::Compta withPart(v35::Compta row, Decimal part, Decimal partVat)
{
    row.charges = part;
    row.tvacharg = partVat;
    return row;
}

TEST_F(RecoverableSplit, ThePartAndTheRemainderEachTakeTheirShareOfTheVat)
{
    // A lift invoice of 1,000.00 and 200.00 VAT, of which 600.00 is recoverable: the part stays on
    // the lift, the remainder goes to the non-deductible charge.
    run.compta = {withPart(invoice(10, nature::lift, 1000.00_eur, 200.00_eur), 600.00_eur, 120.00_eur)};
    convertSpecialCharges(run);

    // Each charge line is linked to the VAT line after it, 2 with 3 and 4 with 5. The VAT parts
    // 120.00 and 80.00 add up to the invoice's 200.00, and both halves keep the rate of 20.
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C1200.00", "2 N 61100070 D600.00 n70 t20 r3",
                                      "3 V 44560000 D120.00 n70 t20 r2", "4 N 6110002 D400.00 n2 t20 r5",
                                      "5 V 44560000 D80.00 n2 t20 r4"));
    expectBalanced();
    EXPECT_THAT(feedback.messages, IsEmpty());
}

struct AmountCase
{
    // Printed when the case fails, since the loop otherwise gives no hint of which row it was at.
    const char* story;
    Decimal ht, vat, part, partVat;
    // The sense of the invoice row: 1 for an invoice, 2 for a credit note.
    int dc;
    std::vector<std::string> lines;
};

TEST_F(RecoverableSplit, TheAmountsChooseTheCaseOfTheSplit)
{
    // The part is compared with the amount before tax, and, if it has no VAT of its own, with the
    // total too: 120.00 with 0.00 is the whole invoice of 100.00 + 20.00. With 5.00 of VAT the
    // same 120.00 fits neither reading, so no part line is written. In the last case each share is
    // 1.00 × 0.01 / 2.00 = 0.005, rounded up to 0.01 twice, so the debits come to 2.02 against a
    // credit of 2.01.
    const AmountCase cases[] = {
        {"whole: the part is the invoice",
         100.00_eur,
         20.00_eur,
         100.00_eur,
         20.00_eur,
         1,
         {"1 F 40100007 C120.00", "2 N 61100070 D100.00 n70 t20 r3", "3 V 44560000 D20.00 n70 t20 r2"}},
        {"no part at all still splits, with a part of 0",
         100.00_eur,
         20.00_eur,
         0.00_eur,
         0.00_eur,
         1,
         {"1 F 40100007 C120.00", "2 N 61100070 0 n70 t20 r3", "3 V 44560000 0 n70 t20 r2",
          "4 N 6110002 D100.00 n2 t20 r5", "5 V 44560000 D20.00 n2 t20 r4"}},
        {"no VAT: part and remainder without links",
         100.00_eur,
         0.00_eur,
         30.00_eur,
         0.00_eur,
         1,
         {"1 F 40100007 C100.00", "2 N 61100070 D30.00 n70 t0 r0", "3 N 6110002 D70.00 n2 t0 r0"}},
        {"whole, entered with VAT",
         100.00_eur,
         20.00_eur,
         120.00_eur,
         0.00_eur,
         1,
         {"1 F 40100007 C120.00", "2 N 61100070 D100.00 n70 t20 r3", "3 V 44560000 D20.00 n70 t20 r2"}},
        {"entered with VAT and a VAT of its own: all remainder",
         100.00_eur,
         20.00_eur,
         120.00_eur,
         5.00_eur,
         1,
         {"1 F 40100007 C120.00", "2 N 6110002 D100.00 n2 t20 r3", "3 V 44560000 D20.00 n2 t20 r2"}},
        {"a credit note credits the natures",
         100.00_eur,
         20.00_eur,
         50.00_eur,
         10.00_eur,
         2,
         {"1 F 40100007 D120.00", "2 N 61100070 C50.00 n70 t20 r3", "3 V 44560000 C10.00 n70 t20 r2",
          "4 N 6110002 C50.00 n2 t20 r5", "5 V 44560000 C10.00 n2 t20 r4"}},
        {"each VAT share is rounded on its own",
         2.00_eur,
         0.01_eur,
         1.00_eur,
         0.00_eur,
         1,
         {"1 F 40100007 C2.01", "2 N 61100070 D1.00 n70 t0.5 r3", "3 V 44560000 D0.01 n70 t0.5 r2",
          "4 N 6110002 D1.00 n2 t0.5 r5", "5 V 44560000 D0.01 n2 t0.5 r4"}},
    };
    for (const auto& c : cases) {
        // A fresh ledger per case makes each result entry 1 again.
        run.ledger = ConvertedLedger();
        run.compta = {withPart(invoice(10, nature::lift, c.ht, c.vat, c.dc), c.part, c.partVat)};
        convertSpecialCharges(run);
        EXPECT_THAT(entry(1), ElementsAreArray(c.lines)) << c.story;
    }
}

TEST_F(RecoverableSplit, EachNatureNamesTheNaturesOfItsPartAndRemainder)
{
    // The added row shares its code with a capital nature that the fixture already has. Its
    // distinct account lets the end of the test tell which of the two rows was used.
    run.charges.push_back({.code_fic = 99, .code = nature::capital, .regroup = 210, .compta = "6110041B"});
    const std::pair<int, std::pair<int, int>> natures[] = {
        {nature::lift, {nature::lift, nature::nonDeductible}},
        {nature::recoverable, {nature::recoverable, nature::nonDeductible}},
        {nature::propertyTax, {nature::householdWaste, nature::propertyTax}},
        {nature::taxWithWaste, {nature::householdWaste, nature::propertyTax}},
        {nature::interest, {nature::interest, nature::interest}},
        {nature::coOwnership, {nature::recoverable, nature::coOwnership}},
        {nature::adjustment, {nature::recoverable, nature::adjustment}},
        {nature::caretaker, {nature::recoverable, nature::caretaker}},
        // The last of the capital natures has grouping 210, which comes first.
        {nature::capital, {nature::capital, nature::nonDeductible}},
    };
    int piece = 0;
    for (const auto& [invoiceNature, split] : natures)
        run.compta.push_back(
            withPart(invoice(++piece, invoiceNature, 100.00_eur, 0.00_eur), 40.00_eur, 0.00_eur));
    convertSpecialCharges(run);

    // Vouchers were numbered from 1 in the order of the table, so counting again finds each
    // invoice's lines.
    piece = 0;
    for (const auto& [invoiceNature, split] : natures) {
        ++piece;
        std::vector<int> lineNatures;
        for (const auto& line : run.ledger.lines())
            if (line.piecev35 == piece && line.ligne > 1)
                lineNatures.push_back(line.nnature);
        EXPECT_THAT(lineNatures, ElementsAre(split.first, split.second)) << "nature " << invoiceNature;
    }
    auto capitalPart = std::ranges::find_if(run.ledger.lines(), [&](const tables::Mvtecr& line) {
        return line.piecev35 == piece && line.ligne == 2;
    });
    EXPECT_EQ(capitalPart->compte, "6110041B") << "the last of two natures sharing a code counts";
}

TEST_F(RecoverableSplit, OnlyInvoicesOfAPositiveTotalAndOfTheSplitNaturesAreConverted)
{
    // The first total is 100.00 - 100.00 = 0.00 and the second -10.00; neither is positive, and
    // the ordinary step does not pick them up afterwards, because lift belongs to the split.
    run.compta = {withPart(invoice(1, nature::lift, 100.00_eur, -100.00_eur), 0.00_eur, 0.00_eur),
                  withPart(invoice(2, nature::lift, -10.00_eur, 0.00_eur), 0.00_eur, 0.00_eur),
                  withPart(invoice(3, nature::water, 100.00_eur, 0.00_eur), 10.00_eur, 0.00_eur),
                  withPart(invoice(4, nature::householdWaste, 100.00_eur, 0.00_eur), 10.00_eur, 0.00_eur)};
    // Changes the fixture's nature in place, moving it out of grouping 210 before its invoice is
    // converted.
    charge(nature::recoverable).regroup = 226;
    run.compta.push_back(withPart(invoice(5, nature::recoverable, 100.00_eur, 0.00_eur), 0.00_eur, 0.00_eur));
    convertInvoices();

    std::vector<int> converted;
    for (const auto& line : run.ledger.lines())
        if (line.ligne == 1)
            converted.push_back(line.piecev35);
    EXPECT_THAT(converted, ElementsAre(3, 4))
        << "the ordinary step takes water and household waste; the recoverable nature outside grouping "
           "210 is converted by neither step";
}

TEST_F(RecoverableSplit, ANatureCodeGivenTwiceIsConvertedByOneStepOnly)
{
    // Water is given again, later in `charg`, under grouping 210: that later row is the nature.
    run.charges.push_back({.code_fic = 99, .code = nature::water, .regroup = 210, .compta = "61100099"});
    run.compta = {withPart(invoice(1, nature::water, 100.00_eur, 0.00_eur), 40.00_eur, 0.00_eur)};
    convertInvoices();

    // The later row supplies the account 61100099 as well as the grouping. Entry 1 is the split's,
    // and a second entry would mean that the ordinary step had matched the earlier row of the same
    // code.
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C100.00", "2 N 61100099 D40.00 n60 t0 r0",
                                      "3 N 6110002 D60.00 n2 t0 r0"));
    EXPECT_THAT(entry(2), IsEmpty())
        << "the earlier row of the code does not make it an ordinary invoice too";
}

TEST_F(RecoverableSplit, AMissingNatureOfTheSplitStopsItWithAMessage)
{
    auto without = [&](int code) {
        std::erase_if(run.charges, [&](const tables::Nature& n) { return n.code == code; });
    };
    run.compta = {withPart(invoice(1, nature::lift, 100.00_eur, 0.00_eur), 0.00_eur, 0.00_eur),
                  invoice(2, nature::water, 50.00_eur, 0.00_eur)};

    // The lift invoice needs only lift and the non-deductible nature, yet it is not converted: the
    // check looks at the natures on file, not at those the invoices use. The ordinary step then
    // still runs and takes voucher 2.
    without(nature::recoverable);
    convertInvoices();
    EXPECT_THAT(feedback.messages, ElementsAre("Créer la charge N°22 Gardien/Ménages, regroupement 210."));
    ASSERT_EQ(run.ledger.lines().size(), 2u) << "the ordinary invoices are still converted";
    EXPECT_EQ(run.ledger.lines()[0].piecev35, 2);

    // The recoverable nature is still missing at this point. Messages and ledger are emptied
    // first, so that what follows belongs to this second conversion alone.
    without(nature::nonDeductible);
    feedback.messages.clear();
    run.ledger = ConvertedLedger();
    convertSpecialCharges(run);
    EXPECT_THAT(feedback.messages, ElementsAre("Créer la charge N°2 Charge non déductible."))
        << "only the first message when both are missing";
    EXPECT_THAT(run.ledger.lines(), IsEmpty());
}

TEST_F(RecoverableSplit, WithoutAnyCoOwnershipNatureTheRecoverableOneMayBeMissing)
{
    // The three natures whose part goes to the recoverable one are removed together with it, so
    // nothing on file needs it any more. Household waste goes too, which leaves the property tax
    // invoice without a nature for its part of 25.00; the remainder of 75.00 stays on the property
    // tax.
    for (int code : {nature::recoverable, nature::coOwnership, nature::adjustment, nature::caretaker,
                     nature::householdWaste})
        std::erase_if(run.charges, [&](const tables::Nature& n) { return n.code == code; });
    run.compta = {withPart(invoice(1, nature::propertyTax, 100.00_eur, 0.00_eur), 25.00_eur, 0.00_eur)};
    convertSpecialCharges(run);

    EXPECT_THAT(feedback.messages, IsEmpty());
    EXPECT_THAT(entry(1), ElementsAre("1 F 40100007 C100.00", "2 N 61100000 D25.00 n-1 t0 r0",
                                      "3 N 61100031 D75.00 n31 t0 r0"))
        << "a missing household-waste nature gives its part the code -1 and the default account";
}

} // namespace
} // namespace drf::conversion::charges_test
