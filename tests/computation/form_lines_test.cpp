/*
 * Runs small made-up forms through `bouclelecture` and checks the amounts it gives for hand-picked
 * paid rows. A test describes its lines and payments briefly, `form` and `paid` turn them into
 * table rows, and `evaluate` computes the form for a single owner. Results are read in two shapes:
 * `amounts` for the totals over the rates together, `blocks` for the same lines split by deduction
 * rate. The tests share no changing state, so they can run in any order.
 */
#include "computation/form_lines.h"

#include "computation/cerfa_expansion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace drf {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr int owner = 7;

// The first three fields are given by position. A `coeff` left at zero does not zero the line: its
// amount is then taken unscaled.
struct LineSpec
{
    std::string ordre, type, calcul;
    std::string groupe = "A";
    Decimal coeff{};
};

/// A form "2044" made of the given lines, its term tables filled by the expansion.
CerfaTables form(const std::vector<LineSpec>& descriptions)
{
    CerfaTables tables;
    for (const LineSpec& description : descriptions) {
        tables::Cerfa row;
        row.cerfa = "2044";
        row.ordre = description.ordre;
        row.rub = description.ordre;
        row.groupe = description.groupe;
        row.type = description.type;
        row.texte = "Ligne " + description.ordre;
        row.calcul = description.calcul;
        row.coeff = description.coeff;
        tables.cerfa.push_back(row);
    }
    // Expanded once the lines are all in, as a formula may name a line further down: 040 names 050
    // in the percentage test.
    tables.terms = expandFormulas("2044", tables.cerfa);
    return tables;
}

// Tests name only the fields that matter to them; C++ requires those names in the order declared
// here.
struct RowSpec
{
    Decimal taux{};
    int crl = 0;
    int imm = 0;
    int lot = 1;
    int year = 2011;
};

tables::Foncier paid(int regroup, Decimal ht, RowSpec description = {})
{
    tables::Foncier row;
    row.propr = owner;
    row.imm = description.imm;
    row.lot = description.lot;
    row.regroup = regroup;
    row.crl = description.crl;
    row.taux = description.taux;
    row.ht = ht;
    row.regltdate = Date::fromYmd(description.year, 6, 30);
    return row;
}

// Without `lots` no dwelling is known, so a flat line comes to 0.
FormLines evaluate(const CerfaTables& tables, const std::vector<tables::Foncier>& rows,
                   const std::vector<tables::Lot>& lots = {})
{
    return bouclelecture(owner, "2044", rows, tables, Dwellings(lots));
}

/// `montant` by `ordre` of `cerfat2`.
std::map<std::string, Decimal> amounts(const FormLines& lines)
{
    // The map sorts by `ordre`, so comparisons through it say nothing of the order of `cerfat2`;
    // `blocks` keeps the order of its rows.
    std::map<std::string, Decimal> byLine;
    for (const FormLine& line : lines.cerfat2)
        byLine[line.ordre] = line.montant;
    return byLine;
}

/// "rate ordre montant" of each row of `cerfaT2TX`, in order.
std::vector<std::string> blocks(const FormLines& lines)
{
    std::vector<std::string> rows;
    for (const FormLine& line : lines.cerfaT2TX)
        rows.push_back(line.taux.toString(0) + " " + line.ordre + " " + line.montant.toString(2));
    return rows;
}

TEST(FormLines, ASumLineAddsItsCodesAndFlagsRateByRate)
{
    const CerfaTables tables = form({{"010", "R", "110-0,120-0"}, {"020", "R", "101-6"}});
    const std::vector<tables::Foncier> rows = {
        paid(110, 60.00_eur),
        paid(110, 40.00_eur),
        paid(120, 50.00_eur),
        paid(120, 50.00_eur, {.taux = 40}),
        paid(101, 300.00_eur),
        paid(110, 999.00_eur, {.crl = 6}),
        paid(101, 25.00_eur, {.crl = 6, .year = 2010}),
    };

    const FormLines lines = evaluate(tables, rows);

    EXPECT_THAT(amounts(lines), ElementsAre(Pair("010", 200.00_eur), Pair("020", 25.00_eur)));
    // A line without any row at a rate still appears in that rate's block, with 0.00.
    EXPECT_THAT(blocks(lines), ElementsAre("0 010 150.00", "0 020 25.00", "40 010 50.00", "40 020 0.00"));
    // The last row was paid in 2010, yet the lines carry 2011.
    for (const FormLine& line : lines.cerfat2)
        EXPECT_EQ(line.annee, 2011);
}

TEST(FormLines, APercentageLineTakesTheRateOfEachRowAndIsRoundedOnceAtOutput)
{
    const CerfaTables tables = form({{"010", "R", "101"},
                                     {"020", "P", "010"},
                                     {"030", "P", "010-1"},
                                     {"040", "P", "050"},
                                     {"050", "C", "010"}});

    const FormLines lines = evaluate(tables, {paid(101, 1000.00_eur, {.taux = 40}), paid(101, 500.00_eur)});
    EXPECT_THAT(amounts(lines),
                ElementsAre(Pair("010", 1500.00_eur), Pair("020", 400.00_eur), Pair("030", -400.00_eur),
                            Pair("040", 0), Pair("050", 1500.00_eur)));

    // 0.004 + 0.006 makes 0.01 overall, while the two blocks show 0.00 and 0.01. The negative
    // 0.004 must print without a minus sign.
    const FormLines cents =
        evaluate(tables, {paid(101, 0.01_eur, {.taux = 40}), paid(101, 0.01_eur, {.taux = 60})});
    EXPECT_EQ(amounts(cents)["020"], 0.01_eur);
    EXPECT_THAT(blocks(cents),
                ElementsAre("40 010 0.01", "40 020 0.00", "40 030 0.00", "40 040 0.00", "40 050 0.01",
                            "60 010 0.01", "60 020 0.01", "60 030 -0.01", "60 040 0.00", "60 050 0.01"));
}

TEST(FormLines, ATotalAddsTheRawAmountsOfItsLinesWhateverTheirCoefficientOrGroup)
{
    const CerfaTables tables = form({
        {"010", "R", "101", "A", 2},
        {"020", "R", "102", "B"},
        {"030", "R", "103"},
        {"040", "C", "010,020,030-1"},
        {"050", "C", "030-1,060", "A", -1},
        {"060", "R", "104"},
        {"070", "C", "030,060"},
        {"080", " ", ""},
    });

    const FormLines lines = evaluate(tables, {paid(101, 100.00_eur), paid(102, 30.00_eur)});

    EXPECT_THAT(amounts(lines), ElementsAre(Pair("010", 200.00_eur), Pair("030", 0), Pair("040", 130.00_eur),
                                            Pair("050", 0), Pair("060", 0), Pair("070", 0), Pair("080", 0)));
    const FormLines reversed = evaluate(tables, {paid(104, 30.00_eur)});
    EXPECT_EQ(amounts(reversed)["050"], -30.00_eur);
}

TEST(FormLines, AFlatLineCountsDwellingsOverallAndTriplesPerRate)
{
    const CerfaTables tables = form({{"010", "R", "101"}, {"020", "F", "20"}});
    const auto lot = [](int imm, int code, int general) {
        tables::Lot row;
        row.propr = owner;
        row.imm = imm;
        row.code = code;
        row.general = general;
        return row;
    };
    // The third lot has `general` set and is not counted as a dwelling, even with a row paid on
    // it.
    const std::vector<tables::Lot> lots = {lot(1, 1, 0), lot(1, 2, 0), lot(1, 3, 1)};
    const std::vector<tables::Foncier> rows = {
        paid(101, 10.00_eur, {.imm = 1, .lot = 1}),
        paid(101, 10.00_eur, {.taux = 40, .imm = 1, .lot = 1}),
        paid(101, 10.00_eur, {.taux = 40, .imm = 1, .lot = 2}),
        paid(310, 10.00_eur, {.taux = 40, .imm = 1, .lot = 3}),
    };

    const FormLines lines = evaluate(tables, rows, lots);

    // Two dwellings at 20 make 40 overall. Lot 1 has rows at both rates and counts in each block,
    // so the blocks add up to 60 and not to the overall amount.
    EXPECT_EQ(amounts(lines)["020"], 40.00_eur);
    EXPECT_THAT(blocks(lines), ElementsAre("0 010 10.00", "0 020 20.00", "40 010 20.00", "40 020 40.00"));
    // The same rows without the lot table give 0: a paid row alone does not make a dwelling.
    EXPECT_EQ(amounts(evaluate(tables, rows))["020"], 0);
}

TEST(FormLines, RowsAllAtRateZeroGiveOneBlockInOrder)
{
    // The lines are stored out of order on purpose; the output must follow `ordre`.
    CerfaTables tables = form({{"020", "P", "010"}, {"010", "R", "101"}});

    const FormLines lines = evaluate(tables, {paid(101, 80.00_eur)});

    EXPECT_THAT(blocks(lines), ElementsAre("0 010 80.00", "0 020 0.00"));
    EXPECT_EQ(lines.cerfat2.front().cerfa, "2044");
    EXPECT_EQ(lines.cerfat2.front().texte, "Ligne 010");
}

TEST(FormLines, WithoutRowsOfTheOwnerTheResultHasTheEmptyShape)
{
    const CerfaTables tables = form({{"010", "R", "101"}});
    tables::Foncier other = paid(101, 80.00_eur);
    other.propr = owner + 1;

    const FormLines lines = evaluate(tables, {other});

    EXPECT_FALSE(lines.hasOwnerRows);
    EXPECT_THAT(lines.cerfat2, IsEmpty());
    EXPECT_THAT(lines.cerfaT2TX, IsEmpty());
    // A form without lines still reports the owner's rows: the flag depends on the payments, not
    // on whether any line came out.
    EXPECT_TRUE(evaluate(form({}), {paid(101, 80.00_eur)}).hasOwnerRows);
}

} // namespace
} // namespace drf
