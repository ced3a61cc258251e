/*
 * Pins down the calendar date and the closed period built on it, through the numbers, texts and
 * day numbers a date is read from and the texts it is written to. Building from an impossible day
 * throws, while reading one from text gives an empty optional. Blank text is neither: it reads as
 * the empty date, a value of its own that sorts before the first day of year 1.
 */
#include "base/date.h"
#include "base/error.h"

#include <gtest/gtest.h>

using namespace drf;

TEST(Date, EmptyDateSortsFirstAndPrintsBlank)
{
    Date empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_LT(empty, Date::fromYmd(1, 1, 1));
    EXPECT_EQ(empty.dtos(), "        ");
    EXPECT_EQ(empty.french(), "  /  /    ");
    EXPECT_EQ(empty.year(), 0);
}

TEST(Date, ReadsAndWritesStoredAndFrenchForms)
{
    Date d = Date::fromYmd(2011, 3, 15);
    EXPECT_EQ(d.dtos(), "20110315");
    EXPECT_EQ(Date::fromYmd(1, 1, 1).dtos(), "00010101");
    EXPECT_EQ(Date::fromYmd(999, 12, 31).dtos(), "09991231");
    EXPECT_EQ(d.french(), "15/03/2011");
    EXPECT_EQ(Date::fromDtos("20110315"), d);
    EXPECT_EQ(Date::fromDtos("        "), Date());
    EXPECT_EQ(Date::fromDtos("20110230"), std::nullopt);
    EXPECT_EQ(Date::fromDtos("2011031"), std::nullopt);
    EXPECT_EQ(Date::parseFrench("15/03/2011"), d);
    // Blanks around the parts, a one-digit month and a two-digit year are accepted, with 11 read
    // as 2011.
    EXPECT_EQ(Date::parseFrench(" 15 / 3 / 11 "), d);
    EXPECT_EQ(Date::parseFrench("  /  /    "), Date());
    EXPECT_EQ(Date::parseFrench("31/04/2011"), std::nullopt);
    EXPECT_EQ(Date::parseFrench("hier"), std::nullopt);
    EXPECT_EQ(Date::fromJulian(2440588), Date::fromYmd(1970, 1, 1));
}

TEST(Date, YearAfterLeapDayIsTheTwentyEighth)
{
    EXPECT_EQ(Date::fromYmd(2012, 2, 29).addYears(1), Date::fromYmd(2013, 2, 28));
    EXPECT_EQ(Date::fromYmd(2011, 12, 31).addDays(1), Date::fromYmd(2012, 1, 1));
    EXPECT_THROW(Date::fromYmd(2011, 2, 29), Error);
}

TEST(Period, ContainsBothEndsButNoEmptyDate)
{
    Period year{Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    EXPECT_TRUE(year.contains(Date::fromYmd(2011, 1, 1)));
    EXPECT_TRUE(year.contains(Date::fromYmd(2011, 12, 31)));
    EXPECT_FALSE(year.contains(Date::fromYmd(2012, 1, 1)));
    EXPECT_FALSE(year.contains(Date()));
}
