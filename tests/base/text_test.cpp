/*
 * Checks conversion between UTF-8 and Windows-1252, case folding and cutting by character, then
 * the functions that pick the n-th item, counted from 1, of a separated text. Odd input to the
 * item functions gives a text or a number, not an error.
 */
#include "base/decimal.h"
#include "base/text.h"

#include <gtest/gtest.h>

using namespace drf;
using namespace drf::literals;

TEST(Text, Windows1252RoundTripsEveryDefinedByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80 \xE9t\xE9"), "€ été");
    EXPECT_EQ(toCp1252("€ Œuvre – 漢"), "\x80 \x8Cuvre \x96 ?");
}

TEST(Text, CaseFoldsAccentedLetters)
{
    EXPECT_EQ(toUpper("propr.dbf été œ"), "PROPR.DBF ÉTÉ Œ");
    EXPECT_EQ(toLower("DÉCLARATION"), "déclaration");
    EXPECT_TRUE(equalsNoCase("Associés", "ASSOCIÉS"));
}

TEST(Text, CutsWithoutSplittingACharacter)
{
    // The limit counts characters, not UTF-8 bytes: the word has seven characters in nine bytes,
    // as é takes two.
    EXPECT_EQ(fitCp1252("Société", 6), "Sociét");
    EXPECT_EQ(characterCount("Société"), 7u);
}

TEST(ListItems, ItemsOfSeparatedTexts)
{
    EXPECT_EQ(SuiteTexte(2, "x,y"), "y");
    // Past the last item the whole text comes back, whereas an empty item within the list stays
    // empty.
    EXPECT_EQ(SuiteTexte(3, "x,y"), "x,y");
    EXPECT_EQ(SuiteTexte(4, "x,y"), "x,y");
    EXPECT_EQ(SuiteTexte(1, ""), "");
    EXPECT_EQ(SuiteTexte(5, ""), "");
    EXPECT_EQ(SuiteTexte(2, "a,,c"), "");
    EXPECT_EQ(SuiteTexte(1, " a ,b"), " a ");
    EXPECT_EQ(TabsTexte(1, "no separator"), "no separator");
    EXPECT_EQ(TabsTexte(3, "a;b;c"), "c");
    EXPECT_EQ(SuiteNombre(1, "   ,2"), 0_dec);
    EXPECT_EQ(SuiteNombre(2, "1,,3"), 0_dec);
    EXPECT_EQ(SuiteNombre(2, "1, 12.5 ,3"), 12.5_dec);
    EXPECT_EQ(SuiteNombre(1, "42abc"), 42_dec);
    EXPECT_EQ(remplacepvirgule("a;b;;c"), "a,b,,c");
    EXPECT_EQ(remplacepvirgule("plain"), "plain");
}
