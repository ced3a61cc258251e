/*
 * Checks how ledger lines get their entry and line numbers, and the small helpers that fill or
 * filter them. An Entry takes its number from the ledger when it is built, stage() puts lines
 * aside under that number, and validtempmvtecr() moves them to lines() while discardStaged() drops
 * them. Numbers run separately for each owner and continue from the existing lines handed to the
 * ledger.
 */
#include "conversion/family.h"

#include "base/decimal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using tables::Mvtecr;

Mvtecr existingLine(int propr, int ecriture, int ligne)
{
    Mvtecr line;
    line.propr = propr;
    line.ecriture = ecriture;
    line.ligne = ligne;
    return line;
}

// Holds just the owner, the one field needed to pick the number sequence of a new entry.
Mvtecr common(int propr)
{
    Mvtecr line;
    line.propr = propr;
    return line;
}

std::vector<std::pair<int, int>> numbers(const std::vector<Mvtecr>& lines)
{
    std::vector<std::pair<int, int>> out;
    out.reserve(lines.size());
    for (const auto& l : lines)
        out.emplace_back(l.ecriture, l.ligne);
    return out;
}

TEST(LedgerNumbering, AFirstEntryIsOneAndItsLinesCountFromOne)
{
    ConvertedLedger ledger;
    Entry entry(ledger, common(3));
    entry.stage(entry.line());
    entry.stage(entry.line());
    entry.stage(entry.line());
    ledger.validtempmvtecr();
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(numbers(ledger.lines()), expected);
}

TEST(LedgerNumbering, EntriesFollowTheCopyStagedOnesAndOtherOwnersApart)
{
    // Owner 3 stops at entry 7 and owner 4 at 40, so the next numbers are 8 and 41, while owner 5
    // has no line and starts at 1. The existing lines only seed the numbering and do not appear in
    // lines().
    const Mvtecr existing[] = {existingLine(3, 7, 1), existingLine(3, 7, 2), existingLine(4, 40, 1)};
    ConvertedLedger ledger(existing);

    Entry first(ledger, common(3));
    first.stage(first.line());
    // Staged and not yet appended: the next entry does not take its number again.
    Entry second(ledger, common(3));
    second.stage(second.line());
    ledger.validtempmvtecr();
    Entry third(ledger, common(3));
    EXPECT_EQ(third.number(), 10);
    EXPECT_EQ(Entry(ledger, common(4)).number(), 41);
    EXPECT_EQ(Entry(ledger, common(5)).number(), 1);
    EXPECT_THAT(numbers(ledger.lines()), testing::ElementsAre(std::pair{8, 1}, std::pair{9, 1}));
}

TEST(LedgerNumbering, LinesAddedToAnAppendedEntryFollowItsLastLine)
{
    ConvertedLedger ledger;
    Entry payment(ledger, common(1));
    payment.stage(payment.line());
    payment.stage(payment.line());
    ledger.validtempmvtecr();

    auto fields = common(1);
    fields.ecriture = payment.number();
    auto again = Entry::existing(ledger, fields);
    EXPECT_EQ(again.stage(again.line()), 3);
}

TEST(LedgerNumbering, DiscardedLinesGiveTheirNumbersAgain)
{
    ConvertedLedger ledger;
    Entry dropped(ledger, common(1));
    dropped.stage(dropped.line());
    ledger.discardStaged();
    EXPECT_TRUE(ledger.staged().empty());
    EXPECT_EQ(Entry(ledger, common(1)).number(), 1);
}

TEST(LedgerLines, ANatureLineAndItsVatLinePointAtEachOther)
{
    ConvertedLedger ledger;
    Entry entry(ledger, common(1));
    entry.stage(entry.line());
    entry.stageLinked(entry.line(), entry.line());
    ledger.validtempmvtecr();
    const auto& lines = ledger.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].refligne, 0);
    EXPECT_EQ(lines[1].refligne, 3);
    EXPECT_EQ(lines[2].refligne, 2);
}

TEST(LedgerLines, SidesRatesAndStatementNumbers)
{
    EXPECT_EQ(sideOf(1), Side::Debit);
    EXPECT_EQ(sideOf(2), Side::Credit);
    EXPECT_FALSE(sideOf(0));
    EXPECT_FALSE(sideOf(3));

    Mvtecr line;
    // A debit is put in first to show that setAmount clears the opposite side, so a line never
    // ends up with both.
    line.mtdebt = 5.00_eur;
    setAmount(line, Side::Credit, 120.00_eur);
    EXPECT_EQ(line.mtcrdt, 120.00_eur);
    EXPECT_EQ(line.mtdebt, Decimal{});

    EXPECT_EQ(vatRate(20.00_eur, 100.00_eur), 20);
    EXPECT_EQ(vatRate(5.50_eur, 33.33_eur), Decimal::mulDiv(5.50_eur, 100, 33.33_eur));
    // A zero base gives a zero rate instead of a division by zero.
    EXPECT_EQ(vatRate(20.00_eur, Decimal{}), Decimal{});

    EXPECT_EQ(statementText(Decimal{}), "0");
    EXPECT_EQ(statementText(1234), "1234");
}

TEST(ConversionPeriod, AnEmptyOrReversedPeriodKeepsEveryDate)
{
    auto d = [](int day, int month) { return Date::fromYmd(2011, month, day); };
    Period year{d(1, 1), d(31, 12)};
    EXPECT_TRUE(inConversionPeriod(year, d(1, 1)));
    EXPECT_TRUE(inConversionPeriod(year, d(31, 12)));
    EXPECT_FALSE(inConversionPeriod(year, Date::fromYmd(2012, 1, 1)));
    EXPECT_FALSE(inConversionPeriod(year, Date{}));

    // When the end precedes the start, or the start is missing, nothing is filtered, and even an
    // empty date passes. Under a valid period an empty date is refused.
    EXPECT_TRUE(inConversionPeriod(Period{d(31, 12), d(1, 1)}, Date::fromYmd(2030, 1, 1)));
    EXPECT_TRUE(inConversionPeriod(Period{Date{}, d(1, 1)}, Date{}));
    EXPECT_TRUE(inConversionPeriod(Period{}, d(5, 5)));
}

} // namespace
} // namespace drf::conversion
