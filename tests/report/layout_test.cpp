/*
 * Checks how report layouts are read and how values are worded on paper. parseLayout takes its
 * text from memory, with the file name to quote in messages, so its results and its faults are
 * checked without a disk. loadLayout gets a folder and a base name and has to find the file
 * itself. cellText and headingText turn a Value into printed text and are compared with fixed
 * French output.
 */
#include "report/layout.h"
#include "report/report_body.h"

#include "base/error.h"
#include "platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace drf::report {
namespace {

using namespace drf::literals;
using ::testing::HasSubstr;

TEST(Layout, ReadsEveryEntryOfAFile)
{
    auto layout = parseLayout("\xEF\xBB\xBF# comment\r\n"
                              "cursor: ZSQL\r\n"
                              "orientation: landscape\n"
                              "\n"
                              "heading: zlibfiltre\n"
                              "heading: \"Année \" + zannee\n"
                              "footer: zcopyright\n"
                              "group: imm | \"Immeuble | \" + nom\n"
                              "column: Libellé | libelle | 40\n"
                              "column: Montant | iif(ht > 0, ht, 0) | 15 | total places=0\n"
                              "column: = zcol1 | col1 | 15 | zero=blank\n",
                              "RPTDRF.layout");

    EXPECT_EQ(layout.cursor, "ZSQL");
    EXPECT_EQ(layout.orientation, Orientation::Landscape);
    ASSERT_EQ(layout.headings.size(), 2U);
    EXPECT_EQ(layout.headings[1].expression.text(), "\"Année \" + zannee");
    EXPECT_EQ(layout.headings[1].line, 6);
    ASSERT_TRUE(layout.footer && layout.grouping && layout.grouping->caption);
    // The bar inside the quotes belongs to the caption expression; it does not separate two parts
    // of the group line.
    EXPECT_EQ(layout.grouping->caption->expression.text(), "\"Immeuble | \" + nom");
    ASSERT_EQ(layout.columns.size(), 3U);
    EXPECT_EQ(layout.columns[0].caption, "Libellé");
    EXPECT_FALSE(layout.columns[0].total);
    // A column line without options gives two decimal places and no total.
    EXPECT_EQ(layout.columns[0].places, 2);
    EXPECT_EQ(layout.columns[1].value.expression.text(), "iif(ht > 0, ht, 0)");
    EXPECT_EQ(layout.columns[1].width, 15);
    EXPECT_TRUE(layout.columns[1].total);
    EXPECT_EQ(layout.columns[1].places, 0);
    EXPECT_FALSE(layout.columns[1].blankZero || layout.columns[1].captionValue);
    EXPECT_TRUE(layout.columns[2].blankZero);
    ASSERT_TRUE(layout.columns[2].captionValue);
    EXPECT_EQ(layout.columns[2].captionValue->expression.text(), "zcol1");
}

TEST(Layout, AFaultNamesTheFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // The message is matched right after the quoted file name. A fault on a line carries its
    // number, while a fault of the whole layout, such as having no column, carries none. The text
    // with « size » has no column either, yet the fault on its line is the one reported.
    const Case cases[] = {
        {"cursor: Z\nsize: A5\n", ", ligne 2 : mot inconnu : « size »"},
        {"cursor: Z\norientation: sideways\n", ", ligne 2 : orientation inconnue : « sideways »"},
        {"cursor: Z\ncolumn: Nom | nom\n", ", ligne 2 : une colonne s'écrit"},
        {"cursor: Z\ncolumn: Nom | nom | large\n", ", ligne 2 : largeur invalide : « large »"},
        {"cursor: Z\ncolumn: Nom | nom | 0\n", ", ligne 2 : largeur nulle"},
        {"cursor: Z\ncolumn: Nom | nom | 10 | sum\n", ", ligne 2 : option de colonne inconnue : « sum »"},
        {"cursor: Z\n\ncolumn: Nom | nom + | 10\n", ", ligne 3 :"},
        {"cursor: Z\ncolumn: Nom |  | 10\n", ", ligne 2 : expression manquante"},
        {"cursor: Z\nheading: calculdrf(1)\ncolumn: N | n | 1\n",
         ", ligne 2 : une mise en page n'appelle pas de procédure"},
        {"cursor: Z\nheading \"Titre\"\n", ", ligne 2 : « mot: valeur » attendu"},
        {"cursor: Z\ngroup: a\ngroup: b\ncolumn: N | n | 1\n", ", ligne 3 : un seul regroupement"},
        {"column: Nom | nom | 10\n", " : aucune ligne « cursor: »"},
        {"cursor: Z\n", " : aucune colonne"},
    };
    for (const auto& [text, message] : cases) {
        try {
            parseLayout(text, "RPTDRF.layout");
            // Reached when the text was accepted. ADD_FAILURE does not leave the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << text;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("Mise en page « RPTDRF.layout »") + message))
                << text;
        }
    }
}

TEST(Layout, IsFoundWhateverTheCaseOfItsFileName)
{
    platform::TemporaryFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before loadLayout looks for it.
    std::ofstream(folder.path() / "RptDrf.layout") << "cursor: ZSQL\ncolumn: Nom | nom | 10\n";

    EXPECT_EQ(loadLayout(folder.path(), "RPTDRF").name, "RptDrf.layout");
    // A name that merely begins like an existing file must not find it.
    EXPECT_THROW(loadLayout(folder.path(), "RPTDRFADR"), Error);
}

TEST(CellText, PrintsValuesAsAFrenchReaderExpects)
{
    struct Case
    {
        Value value;
        int places;
        std::string text;
    };
    // Halves round away from zero: -1234567.125 gives ,13 and 0.5 without decimals gives 1, where
    // rounding to even would give ,12 and 0. Trailing blanks of a text are dropped, and an empty
    // date or value prints nothing.
    const Case cases[] = {
        {1234.5_dec, 2, "1 234,50"},
        {-1234567.125_dec, 2, "-1 234 567,13"},
        {0.5_dec, 0, "1"},
        {Value("Dupont   "), 2, "Dupont"},
        {Date::fromYmd(2011, 3, 15), 2, "15/03/2011"},
        {Date(), 2, ""},
        {true, 2, "Oui"},
        {Value(), 2, ""},
    };
    for (const auto& [value, places, text] : cases)
        EXPECT_EQ(cellText(value, places), text) << value.toString();

    // A heading number gets neither thousands grouping nor padded decimals, so a year reads 2011.
    EXPECT_EQ(headingText(2011), "2011");
    EXPECT_EQ(headingText(12.5_dec), "12,5");
    EXPECT_EQ(headingText(Date::fromYmd(2011, 12, 31)), "31/12/2011");
}

} // namespace
} // namespace drf::report
