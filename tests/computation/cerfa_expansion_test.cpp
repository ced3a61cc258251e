/*
 * Checks how the formula texts of form lines become term rows: `R` lines give sums in `cerfar`,
 * `P` lines percentages in `cerfap` and `C` lines totals in `cerfac`. Most tests build lines in
 * memory with `line`, run `expandFormulas` for one form and compare the short texts that `sums`
 * and `terms` make of the result. The lists are compared in order, so the sequence of the rows is
 * part of what is checked. The last test hands the expansion to `replaceFormTerms`, which merges
 * it with rows already held for several forms.
 */
#include "computation/cerfa_expansion.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace drf {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

tables::Cerfa line(std::string form, std::string ordre, std::string type, std::string calcul)
{
    tables::Cerfa row;
    row.cerfa = std::move(form);
    row.ordre = std::move(ordre);
    row.groupe = "A";
    row.type = std::move(type);
    row.calcul = std::move(calcul);
    return row;
}

/// (ordre, groupe, crl, special) of each `cerfar` row.
std::vector<std::tuple<std::string, int, int, std::string>> sums(const CerfaTerms& terms)
{
    std::vector<std::tuple<std::string, int, int, std::string>> rows;
    for (const auto& row : terms.cerfar)
        rows.emplace_back(row.ordre, row.groupe, row.crl, row.special);
    return rows;
}

/// "ordre<-cordre" or "ordre<-(-cordre)" of each term row, with crl and tag when set.
std::vector<std::string> terms(const std::vector<tables::CerfaTerm>& rows)
{
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        // The brackets make blanks inside `cordre` visible, as in "228<-[ 213]"; a blank at the
        // end of `ordre` shows before the arrow, as in "100 <-".
        std::string text = row.ordre + "<-" + (row.sens != 0 ? "-" : "") + "[" + row.cordre + "]";
        if (row.crl != 0 || !row.special.empty())
            text += " " + std::to_string(row.crl) + "/" + row.special;
        texts.push_back(text);
    }
    return texts;
}

TEST(LeadingNumber, ReadsTheNumberThatTheTextBeginsWith)
{
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // cannot continue the number, so the second point ends "1.2.3" at 1.2. A text with no number
    // at its start gives 0, not an error.
    const std::vector<std::pair<std::string, Decimal>> cases = {
        {"101", 101},
        {"  6", 6},
        {"12abc", 12},
        {"+3.5x", 3.5_dec},
        {"1.2.3", 1.2_dec},
        {"7.", 7},
        {".5", 0.5_dec},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"+", 0},
        {".", 0},
        {"x12", 0},
        {"20 € par logement", 20},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leadingNumber(text), expected) << "« " << text << " »";
}

TEST(CerfaExpansion, SumItemsGiveGroupingCodeFlagAndTag)
{
    // An item reads code-flag-tag, and parts left out count as 0 or empty. Empty and blank items
    // between commas give no row, while "code", which has no leading number, still gives one with
    // grouping code 0. The tag is cut to three characters: "ABCD" is kept as "ABC".
    const std::vector<tables::Cerfa> lines = {
        line("2044", "211", "R", "101-0,101-6"),
        line("2044", "212", "R", "102"),
        line("2044", "213", "R", ",,103-6-ABCD,, ,"),
        line("2044", "214", "R", "code"),
        line("2044", "221", "R", "   "),
    };

    EXPECT_THAT(sums(expandFormulas("2044", lines)),
                ElementsAre(std::tuple{"211", 101, 0, ""}, std::tuple{"211", 101, 6, ""},
                            std::tuple{"212", 102, 0, ""}, std::tuple{"213", 103, 6, "ABC"},
                            std::tuple{"214", 0, 0, ""}));
}

TEST(CerfaExpansion, PercentageItemsKeepTheIdentifierAsWritten)
{
    // Here the identifier is followed by sign, flag and tag, so "214-0-6-T" is a positive term
    // with flag 6. The identifier keeps its leading blank (" 213") and is cut to five characters:
    // "2150000" becomes "21500". The form matches despite its trailing blank, and that blank is
    // kept in `ccerfa`.
    const std::vector<tables::Cerfa> lines = {line("2044 ", "228", "P", "211,212-1, 213,214-0-6-T,2150000")};

    const CerfaTerms expanded = expandFormulas("2044", lines);

    EXPECT_THAT(terms(expanded.cerfap),
                ElementsAre("228<-[211]", "228<--[212]", "228<-[ 213]", "228<-[214] 6/T", "228<-[21500]"));
    EXPECT_EQ(expanded.cerfap.front().ccerfa, "2044 ");
}

TEST(CerfaExpansion, TotalsTakeTheTermsOfEarlierTotalsWithSignsComposed)
{
    // Lines are handled by `ordre`, not in the order given, so 215 and 240 are already flat when
    // 261 names them. In "240-1-6-X" the minus flips both terms of 240: 221 becomes negative and
    // -230 positive, and both take 6/X from the naming item. 211 and 250 are not totals here and
    // stay plain references.
    const std::vector<tables::Cerfa> lines = {
        line("2044", "240", "C", "221,230-1"),
        line("2044", "261", "C", "215,240-1-6-X,250-1"),
        line("2044", "215", "C", "211,212"),
        line("2044", "211", "R", "101"),
    };

    EXPECT_THAT(terms(expandFormulas("2044", lines).cerfac),
                ElementsAre("215<-[211]", "215<-[212]", "240<-[221]", "240<--[230]", "261<-[211]",
                            "261<-[212]", "261<--[221] 6/X", "261<-[230] 6/X", "261<--[250]"));
}

TEST(CerfaExpansion, ATotalNamingALaterTotalKeepsThePlainReferenceUntilRenumbered)
{
    // 010 is handled before 020 has any terms, so its item stays a reference to 020.
    std::vector<tables::Cerfa> lines = {line("2072", "010", "C", "020-1"),
                                        line("2072", "020", "C", "001,002-1")};
    EXPECT_THAT(terms(expandFormulas("2072", lines).cerfac),
                ElementsAre("010<--[020]", "020<-[001]", "020<--[002]"));

    // As 030 the line comes after 020 and takes its terms with the signs flipped: 001 becomes
    // negative and -002 positive.
    lines[0].ordre = "030";
    EXPECT_THAT(terms(expandFormulas("2072", lines).cerfac),
                ElementsAre("020<-[001]", "020<--[002]", "030<--[001]", "030<-[002]"));
}

TEST(CerfaExpansion, ATotalNamingItselfRepeatsWhatItsEarlierItemsWrote)
{
    // When the third item is reached, 300 already holds +001 and -002. These two are copied with
    // the sign flipped, which adds -001 and +002, and the expansion ends there.
    const std::vector<tables::Cerfa> lines = {line("2044", "300", "C", "001,002-1,300-1")};

    EXPECT_THAT(terms(expandFormulas("2044", lines).cerfac),
                ElementsAre("300<-[001]", "300<--[002]", "300<--[001]", "300<-[002]"));
}

TEST(CerfaExpansion, TwoTotalsSharingAnIdentifierBothFlatten)
{
    // "100" and "100 " are the same identifier when 200 looks it up, so it collects the terms of
    // both lines. Each line's own row still keeps `ordre` as written.
    const std::vector<tables::Cerfa> lines = {
        line("2044", "100", "C", "001"),
        line("2044", "100 ", "C", "002-1"),
        line("2044", "200", "C", "100"),
    };

    EXPECT_THAT(terms(expandFormulas("2044", lines).cerfac),
                ElementsAre("100<-[001]", "100 <--[002]", "200<-[001]", "200<--[002]"));
}

TEST(CerfaExpansion, OnlyTheFormsOwnLinesOfTheRightKindAreExpanded)
{
    // The first line belongs to another form, and type `F` and an empty type give no terms in any
    // of the three lists, even though their formulas hold numbers.
    const std::vector<tables::Cerfa> lines = {
        line("2072", "001", "R", "101"),
        line("2044", "222", "F", "20"),
        line("2044", "200", "", "101"),
        line("2044", "211", "R", "101"),
    };

    const CerfaTerms expanded = expandFormulas("2044", lines);

    EXPECT_THAT(sums(expanded), ElementsAre(std::tuple{"211", 101, 0, ""}));
    EXPECT_THAT(expanded.cerfap, IsEmpty());
    EXPECT_THAT(expanded.cerfac, IsEmpty());
}

TEST(CerfaExpansion, ANumberTooLargeForItsFieldNamesTheLine)
{
    const std::vector<tables::Cerfa> lines = {line("2044", "211", "R", "99999999999999")};

    // `FAIL` returns from the test, so a call that raises nothing is reported as a failure. The
    // message has to carry both form and line number, which is what leads a user to the formula.
    try {
        expandFormulas("2044", lines);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("CERFA 2044 ligne 211"));
    }
}

TEST(CerfaExpansion, ReplacingAFormKeepsTheOtherFormsRows)
{
    // The old row of 2044 is stored as "2044 " and must still be recognised as belonging to the
    // form. The `cerfac` row belongs to 2044 through `cerfa`, although its `ccerfa` names 2072.
    CerfaTerms tables;
    tables.cerfar.resize(2);
    tables.cerfar[0].cerfa = "2072";
    tables.cerfar[0].ordre = "001";
    tables.cerfar[0].groupe = 101;
    tables.cerfar[1].cerfa = "2044 ";
    tables.cerfar[1].ordre = "211";
    tables.cerfar[1].groupe = 9;
    tables.cerfac.resize(1);
    tables.cerfac[0].cerfa = "2044";
    tables.cerfac[0].ordre = "215";
    tables.cerfac[0].ccerfa = "2072";
    tables.cerfac[0].cordre = "211";
    const std::vector<tables::Cerfa> lines = {line("2044", "211", "R", "101"),
                                              line("2044", "215", "C", "211")};

    const CerfaTerms replaced = replaceFormTerms(tables, "2044", expandFormulas("2044", lines));

    // The row of 2072 is kept and comes first; grouping code 9 of the old 211 has given way to
    // 101.
    EXPECT_THAT(sums(replaced), ElementsAre(std::tuple{"001", 101, 0, ""}, std::tuple{"211", 101, 0, ""}));
    ASSERT_EQ(replaced.cerfac.size(), 1u);
    // The old row had "2072" here, so this value shows that the single remaining row is the new
    // one.
    EXPECT_EQ(replaced.cerfac[0].ccerfa, "2044");
}

} // namespace
} // namespace drf
