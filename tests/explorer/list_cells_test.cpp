/*
 * Checks how a row of a source becomes the semicolon-separated text and the pictures of one list
 * line. Rows collects test data in a cursor, and RowCells builds the lines from a comma-separated
 * list of plain field names and codes that start with an underscore. A single RowCells takes the
 * rows of a call in order, because running totals and meter differences depend on the rows before.
 * The label and date helpers are also tested directly.
 */
#include "explorer/list_cells.h"

#include "base/error.h"
#include "script/cursor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::explorer {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

/// A row source of a few ledger-like columns, one row per call of `add`.
class Rows
{
public:
    // The order of these columns must match the order of the values that add appends.
    Rows()
        : cursor_("ZSQL", {{"mtdebt", drf::ColumnType::Number, 12, 2},
                           {"mtcrdt", drf::ColumnType::Number, 12, 2},
                           {"ht", drf::ColumnType::Number, 12, 2},
                           {"compteur", drf::ColumnType::Number, 10, 0},
                           {"nom", drf::ColumnType::Text, 30, 0},
                           {"compte", drf::ColumnType::Text, 20, 0},
                           {"mois", drf::ColumnType::Number, 2, 0},
                           {"paye", drf::ColumnType::Logical, 1, 0},
                           {"jour", drf::ColumnType::Date, 8, 0}})
    {}

    // Returns the object itself so that calls can be chained. Trailing values may be left out and
    // are then zero, empty or false.
    Rows& add(Decimal mtdebt, Decimal mtcrdt, Decimal ht = {}, Decimal compteur = {}, std::string nom = {},
              std::string compte = {}, Decimal mois = {}, bool paye = false, Date jour = {})
    {
        cursor_.append({mtdebt, mtcrdt, ht, compteur, std::move(nom), std::move(compte), mois, paye, jour});
        return *this;
    }

    std::vector<SourceField> fields() const
    {
        std::vector<SourceField> result;
        // A column that is neither number, text nor logical is passed on as a date.
        for (const auto& column : cursor_.columnList())
            result.push_back({column.name,
                              column.type == drf::ColumnType::Number    ? FieldKind::Number
                              : column.type == drf::ColumnType::Text    ? FieldKind::Text
                              : column.type == drf::ColumnType::Logical ? FieldKind::Logical
                                                                        : FieldKind::Date,
                              column.width, column.decimals});
        return result;
    }

    /// The line of every row for the columns `fieldsname`.
    std::vector<RowLine> lines(std::string_view fieldsname, AccountName accounts = {}) const
    {
        // One more than the number of commas, so four names with three commas give 4.
        int columns = static_cast<int>(std::count(fieldsname.begin(), fieldsname.end(), ',')) + 1;
        // Made anew for each call, so totals start from zero, and then shared by the rows, so they
        // carry on from one row to the next.
        RowCells cells(fieldsname, columns, fields(), std::move(accounts));
        std::vector<RowLine> result;
        for (std::size_t i = 0; i < cursor_.size(); ++i)
            result.push_back(cells.line(cursor_.row(i)));
        return result;
    }

    std::vector<std::string> texts(std::string_view fieldsname, AccountName accounts = {}) const
    {
        std::vector<std::string> result;
        for (auto& line : lines(fieldsname, std::move(accounts)))
            result.push_back(line.text);
        return result;
    }

private:
    Cursor cursor_;
};

// Both columns add to the same total, from left to right. Row one: 0 + 100 credit = 100, then + 50
// = 150. Row two: 150 - 30 debit = 120, then + 0 = 120.
TEST(ListCells, CumulativeColumnsShareOneRunningTotal)
{
    Rows rows;
    rows.add(0_eur, 100_eur, 50_eur).add(30_eur, 0_eur, 0_eur);

    EXPECT_THAT(rows.texts("_CUMULDBCD,_CUMULHT"),
                ElementsAre("        100,00 ;        150,00 ", "        120,00 ;        120,00 "));
}

// The first row has no previous reading and shows its full value; after that 150 - 100 = 50 and
// 180 - 150 = 30.
TEST(ListCells, MeterUseIsTheDifferenceWithThePreviousReading)
{
    Rows rows;
    rows.add({}, {}, {}, 100_dec).add({}, {}, {}, 150_dec).add({}, {}, {}, 180_dec);

    EXPECT_THAT(rows.texts("_CONSOCPTR"),
                ElementsAre("        100,00 ", "         50,00 ", "         30,00 "));
}

// With 20 debit and 50 credit the balance of 30 shows only in the credit column. _MTDBCD gives
// credit minus debit, 30, and _MTCDDB the opposite, -30. Equal amounts leave all four cells empty.
TEST(ListCells, AmountsAndBalancesShowNothingForZero)
{
    Rows rows;
    rows.add(20_eur, 50_eur).add(50_eur, 50_eur);

    EXPECT_THAT(rows.texts("_SOLDEDB,_SOLDECD,_MTDBCD,_MTCDDB"),
                ElementsAre(";         30,00 ;         30,00 ;        -30,00 ", ";;;"));
}

// Text is trimmed and its semicolon becomes a comma, since a semicolon would start a new cell.
// Zero amounts and logical fields give empty cells.
TEST(ListCells, OrdinaryFieldsFollowTheirType)
{
    Rows rows;
    rows.add(1234.5_eur, 0_eur, {}, {}, "  Dupont; Jean  ", {}, {}, true, Date::fromYmd(1899, 12, 31));

    EXPECT_THAT(rows.texts("mtdebt,mtcrdt,nom,jour,paye"),
                ElementsAre("     1234,50 ;;Dupont, Jean;         1  ;"));
}

TEST(ListCells, PictureCodesGiveTheirPicturesCellByCell)
{
    Rows rows;
    rows.add(7_dec, 0_dec, {}, {}, "a;b", {}, 2_dec, true).add(0_dec, 0_dec, {}, {}, "", {}, 5_dec, false);

    // In the first three codes the two digits are the picture, shown when the field is not zero,
    // empty or false. For _WTKR02 the value chooses among the numbers after the field: 2 takes the
    // second, 09, and 5 finds none. _STKR uses the value itself as the picture. Cells count from
    // 1.
    auto lines = rows.lines("_YTKR12mtdebt,_XTKR03nom,_ZTKR04paye,_WTKR02mois0809,_ZCPmtdebt,_STKRmois");

    EXPECT_EQ(lines[0].text, " 7;a,b;.;;00007;");
    EXPECT_THAT(lines[0].pictures, ElementsAre(FieldsAre(1, 12), FieldsAre(2, 3), FieldsAre(3, 4),
                                               FieldsAre(4, 9), FieldsAre(6, 2)));
    EXPECT_EQ(lines[1].text, ";;;;;");
    EXPECT_THAT(lines[1].pictures, ElementsAre(FieldsAre(6, 5)));
}

TEST(ListCells, AccountNamesComeFromTheChartWithoutSemicolons)
{
    Rows rows;
    rows.add({}, {}, {}, {}, {}, "411001").add({}, {}, {}, {}, {}, "999");
    auto chart = [](std::string_view account) -> std::optional<std::string> {
        if (account == "411001")
            return "Locataires; divers";
        return std::nullopt;
    };

    EXPECT_THAT(rows.texts("_LCOMPTE,compte", chart), ElementsAre("Locataires, divers;411001", "???;999"));
}

// A month outside the year gives ERREUR, but a column code that is not known gives an empty cell.
// Called directly, libelzone answers ERREUR for an unknown code as well.
TEST(ListCells, LabelsOfMonthsPeriodsAndDues)
{
    Rows rows;
    rows.add({}, {}, {}, {}, {}, {}, 8_dec).add({}, {}, {}, {}, {}, {}, 13_dec);

    EXPECT_THAT(rows.texts("_MOIS,_BLANCS,_INCONNU"), ElementsAre("Août;;", "ERREUR;;"));
    EXPECT_EQ(libelzone("_PERIODE", 2_dec), "Trimestriel");
    EXPECT_EQ(libelzone("_ECHU", 1_dec), "A échoir");
    EXPECT_EQ(libelzone("_ECHU", 3_dec), "ERREUR");
    EXPECT_EQ(libelzone("_AUTRE", 1_dec), "ERREUR");
}

// Day 0 is 30/12/1899. The year up to 1 March 2012 contains 29 February and so counts 366 days,
// the next one 365. A missing date gives an empty text, not day 0.
TEST(ListCells, DatesAreDayNumbersFromTheLastDayOf1899)
{
    EXPECT_EQ(datexplorer(Date::fromYmd(1899, 12, 30)), "         0");
    EXPECT_EQ(datexplorer(Date::fromYmd(1899, 12, 31)), "         1");
    EXPECT_EQ(datexplorer(Date::fromYmd(2012, 3, 1)).size(), 10u);
    auto day = [](Date d) { return std::stoi(datexplorer(d)); };
    EXPECT_EQ(day(Date::fromYmd(2013, 3, 1)) - day(Date::fromYmd(2012, 3, 1)), 365);
    EXPECT_EQ(day(Date::fromYmd(2012, 3, 1)) - day(Date::fromYmd(2011, 3, 1)), 366);
    EXPECT_THAT(datexplorer(Date()), IsEmpty());
}

TEST(ListCells, AColumnOfAMissingFieldIsAnErrorNamingIt)
{
    Rows rows;
    // The last code is not a known total: its ending HT joins the field mtcrdt, so the missing
    // name is mtcrdtht.
    for (std::string_view columns : {"nom,prenom", "_XTKR03prenom", "_CUMULDBCDHT"}) {
        SCOPED_TRACE(columns);
        try {
            rows.lines(columns);
            // Reached only if no error was thrown; without it a silent success would pass.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(),
                        ::testing::AnyOf(::testing::HasSubstr("prenom"), ::testing::HasSubstr("mtcrdtht")));
        }
    }
}

} // namespace
} // namespace drf::explorer
