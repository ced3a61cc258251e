/*
 * Follows the XFDF output from the text of a single value up to the saved file. Rows of a code
 * list give the header and trailer of a frame, a document puts its field lines between them, and
 * save writes the result into a scratch folder. The file is then judged by byte comparison and by
 * outside programs, xmllint for its form and pdftk for the values read back. The failure test
 * repeats one save with a fault placed a step later on each round, and looks at what is left in
 * the folder.
 */
#include "output/xfdf/xfdf_file.h"

#include "base/error.h"
#include "output/xfdf_check.h"
#include "platform/fault_injector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::xfdf {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The trailer row, code 99, stands before the header rows, so taking rows by position instead of
// by code would show. Code 5 has no row, and row 100 lies outside both the header range and the
// trailer.
const std::vector<CodeListRow> d2044 = {
    {99, "</fields></xfdf>"},
    {1, R"(<?xml version="1.0" encoding="windows-1252"?>)"},
    {2, R"(<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">)"},
    {3, R"(<f href="2044.pdf"/>)"},
    {4, "<fields>"},
    {100, "1"},
};

TEST(XfdfValueTexts, FollowTheFormsConventions)
{
    // Halves round away from zero: -12.50 gives -13 and 0.50 gives 1. A zero amount prints "0"
    // while an absent one prints nothing.
    EXPECT_EQ(amountText(-12.50_eur), "-13");
    EXPECT_EQ(amountText(12.49_eur), "12");
    EXPECT_EQ(amountText(0.50_eur), "1");
    EXPECT_EQ(amountText(Decimal()), "0");
    EXPECT_EQ(amountText(std::nullopt), "");
    // The comma is a decimal mark followed by three decimals, so this is one hundred shares.
    EXPECT_EQ(shareCountText(100), "100,000");
    EXPECT_EQ(nominalValueText(15.245_dec), "15,245€");
    EXPECT_EQ(percentageText(50), "50");
    EXPECT_EQ(percentageText(33.333333_dec), "33");
    EXPECT_EQ(percentageText(5.5_dec), "5,5");
    EXPECT_EQ(percentageText(100), "100");
    EXPECT_EQ(postcodeText(6000), "06000");
    EXPECT_EQ(postcodeText(75011), "75011");
    EXPECT_EQ(dateText(Date::fromYmd(2009, 3, 7)), "07/03/2009");
    EXPECT_EQ(nameText("  Dupont & Fils "), "Dupont - Fils");
    // The parts are trimmed but an empty one keeps its place, hence the two spaces between the
    // names.
    EXPECT_EQ(joinedText({" Martin", "", "Jean "}), "Martin  Jean");
}

TEST(XfdfFrame, TakesTheHeaderRangeInCodeOrderAndTheTrailer)
{
    auto frame = frameFrom(d2044, "D2044", 1, 5, 99);
    // The range 1 to 5 finds rows 1, 2, 3 and 4; the gap at 5 is not an error.
    EXPECT_EQ(frame.header.size(), 4u);
    EXPECT_EQ(frame.header.front(), d2044[1].charac);
    EXPECT_EQ(frame.trailer, "</fields></xfdf>");
    EXPECT_THAT(frameFrom(d2044, "D2044", 3, 4, 99).header, ElementsAre(d2044[3].charac, "<fields>"));
}

TEST(XfdfFrame, AMissingTrailerRowIsAnErrorNamingTheList)
{
    try {
        // Starting the copy one row later drops just the row with code 99.
        frameFrom({d2044.begin() + 1, d2044.end()}, "D2044", 1, 5, 99);
        FAIL();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("D2044"));
    }
}

TEST(XfdfDocument, WritesOneLinePerFieldBetweenHeaderAndTrailer)
{
    Document document(frameFrom(d2044, "D2044", 1, 5, 99));
    document.field("r2111", "1250");
    auto text = document.text();
    EXPECT_THAT(text, HasSubstr("<fields>\r\n<field name=\"r2111\"><value>1250</value></field>\r\n"
                                "</fields></xfdf>\r\n"));
    // An empty line would read "\r\n\r\n" and so contain this pair; its absence shows that no
    // blank line slipped in.
    EXPECT_EQ(text.find("\n\r"), std::string::npos);
}

TEST(XfdfDocument, AnyNameKeepsTheFileWellFormedAndReadsBackThroughTheForm)
{
    testing::ScratchFolder folder;
    Document document(frameFrom(d2044, "D2044", 1, 5, 99));
    // The ampersand turns into a dash and the tab and control character go, but the angle brackets
    // stay in the name and have to survive as XML text.
    document.field("d10010", nameText("SCI <Les Tilleuls> & Cie\t\x01"));
    document.field("d10030", "Hôtel-Dieu, 3 € le café");
    document.field("d10040", joinedText({postcodeText(6000), "Nice"}));
    auto file = folder / "tmp.xfdf";
    save(file, document);

    EXPECT_TRUE(testing::wellFormed(file));
    auto bytes = testing::readFile(file);
    // The header declares windows-1252, where ô, € and é are the single bytes F4, 80 and E9.
    EXPECT_THAT(bytes, HasSubstr("H\xF4tel-Dieu, 3 \x80 le caf\xE9"));
    auto values = testing::filledValues(file);
    EXPECT_EQ(values["d10010"], "SCI <Les Tilleuls> - Cie");
    EXPECT_EQ(values["d10030"], "Hôtel-Dieu, 3 € le café");
    EXPECT_EQ(values["d10040"], "06000 Nice");
}

TEST(XfdfSave, ReplacesThePreviousFileAndDiscardRemovesIt)
{
    testing::ScratchFolder folder;
    auto file = folder / "tmp.xfdf";
    Document first(frameFrom(d2044, "D2044", 1, 5, 99));
    first.field("a", "1");
    save(file, first);
    Document second(frameFrom(d2044, "D2044", 1, 5, 99));
    second.field("b", "2");
    save(file, second);
    EXPECT_EQ(testing::readFile(file), second.bytes());
    // A single entry in the folder means that save left no working file beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    discard(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Discarding a file that is already gone must not throw.
    discard(file);
}

TEST(XfdfSave, AFailureAtAnyStepLeavesThePreviousFileOrTheNewOneWhole)
{
    testing::ScratchFolder folder;
    auto file = folder / "tmp.xfdf";
    Document first(frameFrom(d2044, "D2044", 1, 5, 99));
    first.field("r2111", "1000");
    Document second(frameFrom(d2044, "D2044", 1, 5, 99));
    second.field("r2111", "2000");
    // Round n makes the n-th step fail. The loop ends at the first n whose fault never fires,
    // since save then has fewer than n steps that can fail.
    for (int n = 1;; ++n) {
        // Puts the old content back before the fault is set, so each round starts from the same
        // state.
        save(file, first);
        bool failed = false;
        {
            platform::ScopedFault fault(n);
            try {
                save(file, second);
            } catch (const Error&) {
                failed = true;
            }
            if (!platform::FaultInjector::fired())
                break;
        }
        auto bytes = testing::readFile(file);
        EXPECT_TRUE(bytes == first.bytes() || bytes == second.bytes()) << "failure " << n;
        // A save that returned normally must have written the new content; only one that threw may
        // leave the old.
        EXPECT_TRUE(failed || bytes == second.bytes()) << "failure " << n;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
            << "failure " << n;
    }
}

TEST(XfdfSave, AFolderThatCannotBeWrittenIsAnErrorAndLeavesNoFile)
{
    testing::ScratchFolder folder;
    // The folder "absent" is not created, so the file has no place to go.
    auto file = folder / "absent" / "tmp.xfdf";
    EXPECT_THROW(save(file, Document(frameFrom(d2044, "D2044", 1, 5, 99))), Error);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace drf::xfdf
