/*
 * Checks that index keys are byte strings whose plain byte order is the order of the values they
 * stand for. Exact bytes are compared through hex(), order by comparing keys directly, and number
 * and integer keys are also turned back into their values. Text that is not a number must give no
 * key, whereas blank text gives the key of zero.
 */
#include "xbase/index_key.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::xbase {
namespace {

using namespace drf::literals;

// Walking the bytes as unsigned char prints 0xC9 as C9; as a signed char it would be a negative
// number.
std::string hex(std::string_view bytes)
{
    std::string text;
    for (unsigned char byte : bytes)
        text += fmt::format("{:02X}", byte);
    return text;
}

TEST(IndexKey, NumbersSortAsTheirBytes)
{
    struct Case
    {
        const char* text;
        const char* bytes;
    };
    // A positive double has its sign bit set and a negative one has every bit inverted: 45 is
    // 4046800000000000 and becomes C046800000000000, -1 is BFF0000000000000 and becomes
    // 400FFFFFFFFFFFFF. Minus zero must share the key of zero, or equal numbers would sort apart.
    for (auto [text, bytes] : {
             Case{"45", "C046800000000000"}, Case{"0", "8000000000000000"}, Case{"-0", "8000000000000000"},
             Case{"  ", "8000000000000000"}, Case{"+1", "BFF0000000000000"}, Case{"-1", "400FFFFFFFFFFFFF"},
             Case{"1.5E3", "C097700000000000"},
             Case{"0.1", "BFB999999999999A"}, // the nearest double, not one rounded twice
             Case{"999999999999999", "C30C6BF52633FFF8"}, Case{" -999999999999999", "3CF3940AD9CC0007"},
             Case{"9007199254740993", "C340000000000000"}, // past 2^53: the nearest double
         })
        EXPECT_EQ(hex(numberKeyFromText(text).value()), bytes) << text;

    const double ascending[] = {-1e300, -2.5, -1, -0.001, 0, 0.001, 1, 2.5, 1e300};
    for (std::size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(numberKey(ascending[i - 1]), numberKey(ascending[i])) << ascending[i];
    for (double value : ascending)
        EXPECT_EQ(numberFromKey(numberKey(value)), value);
}

TEST(IndexKey, ADecimalGivesTheDoubleOfItsExactText)
{
    EXPECT_EQ(numberKey(0.1_dec), numberKeyFromText("0.1"));
    EXPECT_EQ(numberKey(-1234.56_dec), numberKeyFromText("-1234.56"));
    EXPECT_FALSE(numberKeyFromText("****"));
    EXPECT_FALSE(numberKeyFromText("12a"));
    EXPECT_FALSE(numberKeyFromText("-"));
    EXPECT_FALSE(numberKeyFromText("4-2"));
}

TEST(IndexKey, IntegersDatesLogicalsAndNulls)
{
    EXPECT_EQ(hex(integerKey(0)), "80000000");
    EXPECT_EQ(hex(integerKey(0x12)), "80000012");
    EXPECT_EQ(hex(integerKey(-1)), "7FFFFFFF");
    EXPECT_LT(integerKey(-5), integerKey(3));
    EXPECT_EQ(integerFromKey(integerKey(-123456)), -123456);

    EXPECT_EQ(dateKey(Date()), numberKey(0.0));
    EXPECT_EQ(numberFromKey(dateKey(Date::fromYmd(1970, 1, 1))), 2440588.0);
    EXPECT_LT(dateKey(Date()), dateKey(Date::fromYmd(1, 1, 1)));

    EXPECT_EQ(logicalKey(true), "T");
    // A leading 0x80 marks a value that is present, so a null key, zeros over the same 1 + 4
    // bytes, sorts below even a negative integer.
    EXPECT_EQ(nullableKey(integerKey(0)), std::string("\x80\x80\0\0\0", 5));
    EXPECT_EQ(nullKey(5), std::string(5, '\0'));
    EXPECT_LT(nullKey(5), nullableKey(integerKey(-1)));
}

TEST(IndexKey, TextIsBlankFilledOrCutToTheKeyLength)
{
    EXPECT_EQ(characterKey("DUPONT", 10), "DUPONT    ");
    EXPECT_EQ(characterKey("DUPONTEL-MARTIN", 10), "DUPONTEL-M");
    EXPECT_LT(characterKey("\xC9TAGE", 6), characterKey("\xE9tage", 6)); // bytes, not letters
}

} // namespace
} // namespace drf::xbase
