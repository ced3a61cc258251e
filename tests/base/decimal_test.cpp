/*
 * Checks a decimal number held as a 64-bit count of millionths, from reading text through
 * arithmetic to writing it back. Results that fall between two millionths, or between two cents
 * when places are given, go to the nearest, with halves away from zero. Text that cannot be read
 * gives an empty optional, whereas division by zero and overflow throw.
 */
#include "base/decimal.h"
#include "base/error.h"

#include <gtest/gtest.h>

#include <array>

using namespace drf;
using namespace drf::literals;

TEST(Decimal, ParsesStoredNumbersExactly)
{
    struct Case
    {
        const char* text;
        std::int64_t units;
    };
    const Case cases[] = {
        {"12", 12'000'000}, {"  -3.5 ", -3'500'000}, {"+0.125", 125'000},
        {"0.1", 100'000},   {"1e3", 1'000'000'000},  {"2.5E-1", 250'000},
        {"0.0000005", 1},   {"-0.0000005", -1},      {"123456789012.34", 123'456'789'012'340'000},
        {".5", 500'000},
    };
    // `units` counts millionths, so 12 is 12'000'000. The text 0.0000005 is half a unit and rounds
    // away from zero to 1, or to -1 when negative.
    for (const auto& c : cases) {
        auto value = Decimal::parse(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->units(), c.units) << c.text;
    }
    // The last text is well formed but its twenty digits exceed 64 bits, so a number out of range
    // is refused like a malformed one. A decimal comma is refused here too, since only
    // `parseLocal` takes it.
    for (const char* bad :
         {"", "  ", "abc", "1.2.3", "1,5", "**********", "1e", "--1", "99999999999999999999"})
        EXPECT_FALSE(Decimal::parse(bad)) << bad;
    EXPECT_EQ(Decimal::parseLocal("1 234,5"), std::nullopt);
    EXPECT_EQ(Decimal::parseLocal("1234,5"), 1234.5_dec);
}

TEST(Decimal, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ((2.345_dec).round(2), 2.35_dec);
    EXPECT_EQ((-2.345_dec).round(2), -2.35_dec);
    EXPECT_EQ((2.344999_dec).round(2), 2.34_dec);
    EXPECT_EQ((0.5_dec).round(0), 1_dec);
    EXPECT_EQ((-0.5_dec).round(0), -1_dec);
    // Negative places round to the left of the point: 125 to the nearest ten is a tie between 120
    // and 130.
    EXPECT_EQ((125_dec).round(-1), 130_dec);
}

TEST(Decimal, MultipliesAndDividesInWideArithmetic)
{
    EXPECT_EQ(800_eur * 0.3_dec, 240_eur);
    EXPECT_EQ(1_dec / 3_dec, 0.333333_dec);
    EXPECT_EQ(2_dec / 3_dec, 0.666667_dec);
    EXPECT_EQ(Decimal::mulDiv(1000_eur, 1_dec, 3_dec), 333.333333_dec);
    // A product far beyond 64 bits in its intermediate still gives the exact share.
    EXPECT_EQ(Decimal::mulDiv(9'000'000'000_eur, 7_dec, 9_dec), 7'000'000'000_eur);
    // Rounded once to cents: the exact 166.7149995 and 0.0049997 are below the half cent, though
    // their millionths (166.715000, 0.005000) are not.
    EXPECT_EQ(Decimal::mulDiv(500.15_eur, 33.333_dec, 100_dec, 2), 166.71_eur);
    EXPECT_EQ(Decimal::mulDiv(-500.15_eur, 33.333_dec, 100_dec, 2), -166.71_eur);
    EXPECT_EQ(Decimal::mulDiv(0.01_eur, 14999_dec, 30000_dec, 2), 0_eur);
    EXPECT_EQ(Decimal::mulDiv(1_eur, 1_dec, 8_dec, 2), 0.13_eur) << "a half cent goes away from zero";
    EXPECT_EQ(Decimal::mulDiv(1_eur, -1_dec, 8_dec, 2), -0.13_eur);
    EXPECT_EQ(Decimal::mulDiv(1_eur, 1_dec, 3_dec, 6), 0.333333_dec);
    EXPECT_THROW(Decimal::mulDiv(1_eur, 1_dec, 0_dec, 2), Error);
    EXPECT_EQ(7_dec % 3_dec, 1_dec);
    // The remainder keeps the sign of the dividend: -7 is -2 × 3 - 1.
    EXPECT_EQ(-7_dec % 3_dec, -1_dec);
    EXPECT_THROW(1_dec / 0_dec, Error);
    EXPECT_THROW(Decimal::fromInteger(std::int64_t{1} << 62) * 1000_dec, Error);
}

TEST(Decimal, WritesTextForFieldsAndScreens)
{
    EXPECT_EQ((1234.5_dec).toString(2), "1234.50");
    // A value that rounds to zero loses its minus sign, while -0.005 is a half cent and becomes
    // -0.01.
    EXPECT_EQ((-0.004_dec).toString(2), "0.00");
    EXPECT_EQ((-0.005_dec).toString(2), "-0.01");
    EXPECT_EQ((12.5_dec).toString(), "12.5");
    EXPECT_EQ((-0.000001_dec).toString(), "-0.000001");
    EXPECT_EQ((7_dec).toString(0), "7");
    EXPECT_EQ((1234567.891_dec).toLocalString(2), "1 234 567,89");
    EXPECT_EQ((-1234_dec).toLocalString(0), "-1 234");
    EXPECT_EQ((0.1_dec).toDouble(), 0.1);
}

TEST(Decimal, WritesIntoABufferTheTextThatToStringGives)
{
    // The longest text written here, -9000000000000.123456, takes 21 characters.
    std::array<char, 32> buffer;
    for (Decimal value :
         {0_dec, 1234.5_dec, -0.005_dec, -0.004_dec, 2.344999_dec, -7_dec,
          Decimal::fromUnits(-9'000'000'000'000'123'456), Decimal::fromUnits(999'999'999'999'999'999)})
        for (int places = 0; places <= Decimal::scaleDigits; ++places)
            EXPECT_EQ(value.toString(places, buffer), value.toString(places))
                << value.toString() << " " << places;
}
