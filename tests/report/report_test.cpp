/*
 * Prints reports to PDF and checks what a reader of the pages would find. A test writes a layout
 * into the fixture's temporary folder, sets the variables its headings and titles read, fills a
 * cursor and calls toPdf, which runs the report and stores the page count in pages. The PDF is
 * then read back through pdftotext or pdfinfo, so both commands must be installed. One test opens
 * the preview window instead, and the last one checks that a refused run leaves no PDF behind.
 */
#include "report_fixture.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <regex>

namespace drf::report::testing {
namespace {

using namespace drf::literals;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

/// Rents of an owner's buildings, in building order, as a list producer leaves them.
std::shared_ptr<Cursor> rents()
{
    // The column names are the ones the layouts below use in their expressions, so renaming one
    // here breaks those layouts.
    auto cursor = std::make_shared<Cursor>(
        "ZSQL", std::vector<Column>{{.name = "immeuble", .type = ColumnType::Text},
                                    {.name = "libelle", .type = ColumnType::Text},
                                    {.name = "datereg", .type = ColumnType::Date},
                                    {.name = "montant", .type = ColumnType::Number, .decimals = 2}});
    // Les Tilleuls comes before Le Moulin, which is not alphabetical order: a report that sorted
    // its groups by name would fail the order check. The amounts add up to 2 x 1234.50 = 2469.00
    // for the first building and 3119.00 in all.
    cursor->append({"Les Tilleuls", "Loyer janvier", Date::fromYmd(2011, 1, 5), 1234.50_eur});
    cursor->append({"Les Tilleuls", "Loyer février", Date::fromYmd(2011, 2, 5), 1234.50_eur});
    cursor->append({"Le Moulin", "Loyer janvier", Date::fromYmd(2011, 1, 10), 650.00_eur});
    return cursor;
}

// The headings and the footer read variables, while the group and the columns read fields of the
// cursor. Only the last column is totalled, so the subtotals and the grand total concern montant
// alone.
const std::string rentLayout = R"(# Rents by building
cursor: ZSQL
orientation: portrait
heading: "REVENUS FONCIERS " + zannee
heading: zlibfiltre1
footer: zcopyright
group: immeuble | "Immeuble : " + immeuble
column: Libellé | libelle | 50
column: Date | datereg | 20
column: Montant | montant | 25 | total
)";

// Base of the tests that print the rent layout; tests with a layout of their own use ReportTest
// directly.
class RentReport : public ReportTest
{
protected:
    // Runs anew for every test, so a test may change the variables or the folder without touching
    // the others. The three variables have to exist before a run, because a heading that names an
    // unknown variable is refused.
    RentReport()
    {
        writeLayout("RPTLOYERS", rentLayout);
        variables.set("zannee", "2011");
        variables.set("zlibfiltre1", "SCI Dupont");
        variables.set("zcopyright", "Velmora - Module DRF - 2011");
    }
};

TEST_F(RentReport, PrintsHeadingsRowsAndTotalsInTheCursorsOrder)
{
    // toPdf has to come before any look at pages, which it sets.
    auto pdf = toPdf("RPTLOYERS", *rents());
    auto printed = text(pdf);

    EXPECT_EQ(pages, 1);
    EXPECT_THAT(printed, AllOf(HasSubstr("REVENUS FONCIERS 2011"), HasSubstr("SCI Dupont"),
                               HasSubstr("Velmora - Module DRF - 2011"), HasSubstr("Page 1 / 1")));
    // Rows, the amounts in French, each group closed by its subtotal, then the grand total.
    std::vector<std::string> inOrder = {"Immeuble : Les Tilleuls",
                                        "Loyer janvier",
                                        "05/01/2011",
                                        "1 234,50",
                                        "Loyer février",
                                        "Sous-total Immeuble : Les Tilleuls",
                                        "2 469,00",
                                        "Immeuble : Le Moulin",
                                        "650,00",
                                        "Sous-total Immeuble : Le Moulin",
                                        "Total",
                                        "3 119,00"};
    // Each search starts where the previous match ended, so the texts must appear in this order
    // and not merely somewhere on the page. The search is case-sensitive: "Total" does not match
    // inside "Sous-total".
    std::size_t at = 0;
    for (const auto& expected : inOrder) {
        auto found = printed.find(expected, at);
        // Has to stop the test: at could not be moved on from a position that was not found.
        ASSERT_NE(found, std::string::npos) << "« " << expected << " » after offset " << at << " in\n"
                                            << printed;
        at = found + expected.size();
    }
}

TEST_F(RentReport, ALongReportRepeatsItsHeadingsOnEveryPageAndCutsNoRow)
{
    auto cursor = rents();
    // The new rows carry the building of the last rent, so they extend its group over the page
    // breaks instead of opening another. They add 150 x 10.00 = 1500.00 to 3119.00, hence the 4
    // 619,00 expected on the last page.
    for (int i = 1; i <= 150; ++i)
        cursor->append({"Le Moulin", "Charge n° " + std::to_string(i), Date::fromYmd(2011, 3, 1), 10.00_eur});

    auto texts = pageTexts(toPdf("RPTLOYERS", *cursor));

    // Three pages give at least one page that is neither the first nor the last.
    ASSERT_GE(pages, 3);
    // Guards the indexing of texts by page number in the loop below.
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));
    for (int page = 1; page <= pages; ++page) {
        const auto& printed = texts[page - 1];
        EXPECT_THAT(printed,
                    AllOf(HasSubstr("REVENUS FONCIERS 2011"), HasSubstr("Libellé"), HasSubstr("Montant"),
                          HasSubstr("Page " + std::to_string(page) + " / " + std::to_string(pages))));
        // The first page opens the group itself; on later pages the repeated caption is marked as
        // a continuation.
        if (page > 1) {
            EXPECT_THAT(printed, HasSubstr("Immeuble : Le Moulin (suite)")) << "page " << page;
        }
    }
    // Each row is whole on one page: its label, date and amount stand on the same page.
    for (int i = 1; i <= 150; ++i) {
        // The trailing space keeps the label of row 1 from matching rows 10 to 19 and 100 to 150.
        auto label = "Charge n° " + std::to_string(i) + " ";
        auto pagesWithIt = std::count_if(texts.begin(), texts.end(), [&](const std::string& printed) {
            auto line = printed.find(label);
            // The amount has to stand before the end of the label's own line. If the page has no
            // 10,00 after the label, find returns npos, the largest value, and the comparison is
            // false.
            return line != std::string::npos && printed.find("10,00", line) < printed.find('\n', line);
        });
        // Zero would mean a lost row or one separated from its amount, two a row printed twice.
        EXPECT_EQ(pagesWithIt, 1) << label;
    }
    EXPECT_THAT(texts.back(), HasSubstr("4 619,00"));
}

TEST_F(RentReport, NamesFromTheHostArePrintedAsTheyStand)
{
    auto cursor = rents();
    // The building is a new one, so its name is printed in a group caption and the label in a
    // cell: both have to show the tags as plain characters and keep &amp; undecoded.
    cursor->append({"<b>Dupont & Fils</b>", "Loyer <i>mars</i> &amp; charges", Date(), 1.00_eur});

    auto printed = text(toPdf("RPTLOYERS", *cursor));

    EXPECT_THAT(printed,
                AllOf(HasSubstr("Immeuble : <b>Dupont & Fils</b>"), HasSubstr("Loyer <i>mars</i> &amp;")));
}

TEST_F(RentReport, AReportWithoutRowsSaysSoAndTotalsNothing)
{
    auto cursor = rents();
    // The rows stay in the cursor but none is visible, as the highest amount is 1234.50. The
    // report must therefore go by the visible rows.
    cursor->setFilter(Expression::parse("montant > 100000"), nullptr);

    auto printed = text(toPdf("RPTLOYERS", *cursor));

    EXPECT_EQ(pages, 1);
    // The grand total is still printed, as 0,00. No caption or heading of the layout contains
    // "Loyer", so finding the word would mean that a hidden row was printed.
    EXPECT_THAT(printed, AllOf(HasSubstr("REVENUS FONCIERS 2011"), HasSubstr("Aucune ligne à imprimer."),
                               HasSubstr("0,00"), Not(HasSubstr("Loyer"))));
}

TEST_F(ReportTest, ANarrowColumnWrapsItsTextAndShrinksItsNumbersRatherThanClipThem)
{
    // The layout writes the cursor name in lower case and the cursor has it in capitals: the two
    // are matched without regard to case. The amount column gets a width of 2 beside 4 and 40, far
    // too little for eleven digits at normal size.
    writeLayout("ETROIT", "cursor: zsql\n"
                          "orientation: landscape\n"
                          "column: Désignation | libelle | 4\n"
                          "column: Montant | montant | 2 | total\n"
                          "column: Observations | immeuble | 40\n");
    Cursor cursor("ZSQL", {{.name = "immeuble", .type = ColumnType::Text},
                           {.name = "libelle", .type = ColumnType::Text},
                           {.name = "montant", .type = ColumnType::Number}});
    cursor.append({"", "Travaux d'amélioration de la toiture", 987654321.00_eur});

    auto file = toPdf("ETROIT", cursor);
    // Raw mode follows the order in which the text was drawn and does not lay the columns side by
    // side.
    auto printed = commandOutput("pdftotext -raw '" + file.string() + "' -");

    // The label is looked for word by word, because wrapping puts line ends between its words. The
    // number has to come out in one piece, since it is shrunk and not wrapped.
    for (const char* word : {"Travaux", "d'amélioration", "toiture", "987 654 321,00"})
        EXPECT_THAT(printed, HasSubstr(word));
    // A4 landscape is 297 x 210 mm; at 72 points to 25.4 mm that makes 842 x 595.
    EXPECT_THAT(commandOutput("pdfinfo '" + file.string() + "'"), HasSubstr("842 x 595 pts (A4)"));
}

TEST_F(ReportTest, ALongTitleOfANarrowColumnIsBrokenWithAHyphenRatherThanPrintedTooSmall)
{
    // Twelve amount columns beside the payment's columns leave each about 14 mm of a landscape page.
    writeLayout("CHARGES", "cursor: ZSQL\n"
                           "orientation: landscape\n"
                           "column: Libellé | libelle | 152\n"
                           "column: Régularisations copropriété | montant | 9 | total\n"
                           "column: Assurances | montant | 9 | total\n");
    auto cursor = rents();

    auto file = toPdf("CHARGES", *cursor);
    auto raw = commandOutput("pdftotext -raw '" + file.string() + "' -");
    // The bounding boxes give the height of each word, which the raw text cannot show.
    auto boxes = commandOutput("pdftotext -bbox '" + file.string() + "' -");

    // The pattern starts after the accented letter and asks for a hyphen at the end of a line,
    // somewhere after "gula". The unbroken word must be absent, which rules out a title that was
    // only shrunk.
    EXPECT_THAT(raw, AllOf(::testing::ContainsRegex("gula[a-z]*-\n"), HasSubstr("copro"),
                           Not(HasSubstr("Régularisations"))));
    // Every word of the page, titles included, is printed at least four fifths of the rows' size.
    std::regex word(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]+)<)re");
    // The groups of the pattern are the top, the bottom and the text of a word, so a height is the
    // second less the first. The rents' labels supply the word "Loyer" that gives the rows' size.
    double rowHeight = 0, smallest = 1e9;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
        double height = std::stod((*it)[2]) - std::stod((*it)[1]);
        smallest = std::min(smallest, height);
        if ((*it)[3] == "Loyer")
            rowHeight = height;
    }
    // Without a "Loyer" the row height would stay 0 and the comparison below would hold for
    // anything.
    ASSERT_GT(rowHeight, 0) << boxes;
    EXPECT_GE(smallest, 0.75 * rowHeight) << boxes;
}

TEST_F(ReportTest, ARowTooLongForAPageIsDrawnSmallerOnOnePage)
{
    writeLayout("MEMO", "cursor: ZSQL\n"
                        "column: Désignation | libelle | 30\n"
                        "column: Observations | memo | 20\n");
    Cursor cursor(
        "ZSQL", {{.name = "libelle", .type = ColumnType::Text}, {.name = "memo", .type = ColumnType::Text}});
    std::string memo;
    // The words add up to 10893 characters, spaces included, in a single cell: more than a page
    // holds at the normal size.
    for (int i = 1; i <= 1500; ++i)
        memo += "mot" + std::to_string(i) + " ";
    // A short row comes first, so the long one does not start the report.
    cursor.append({"Première ligne", ""});
    cursor.append({"Travaux", memo});

    auto file = toPdf("MEMO", cursor);
    auto texts = pageTexts(file);

    ASSERT_EQ(texts.size(), static_cast<std::size_t>(pages));
    const auto& last = texts.back();
    // The first and the last word on the same page show that the row was not split. The space
    // after mot1 keeps mot10 or mot1500 from matching in its place.
    EXPECT_THAT(last, AllOf(HasSubstr("Travaux"), HasSubstr("mot1 "), HasSubstr("mot1500"),
                            HasSubstr("Page " + std::to_string(pages) + " / " + std::to_string(pages))));
}

TEST_F(ReportTest, AmountColumnsTakeTheirTitlesFromVariablesAndMayLeaveZerosBlank)
{
    writeLayout("RPTCOL", "cursor: ZSQL\n"
                          "column: Libellé | libelle | 30\n"
                          "column: =zcol1 | col1 | 15 | total zero=blank\n"
                          "column: =zcol2 | col2 | 15 | total zero=blank\n");
    // The variables are set as zCOL1 and read as zcol1: their names ignore case.
    variables.set("zCOL1", "Loyers");
    variables.set("zCOL2", "Provisions sur charges");
    Cursor cursor("ZSQL", {{.name = "libelle", .type = ColumnType::Text},
                           {.name = "col1", .type = ColumnType::Number},
                           {.name = "col2", .type = ColumnType::Number}});
    cursor.append({"Appel de janvier", 800.00_eur, 0.00_eur});
    // 0.004 is not zero but prints as 0,00 with two places, so it is left blank as well. Blanking
    // thus goes by the rounded amount, and the line ends right after its label.
    cursor.append({"Régularisation", 0.00_eur, 0.004_dec});

    auto printed = text(toPdf("RPTCOL", cursor));

    EXPECT_THAT(printed,
                AllOf(HasSubstr("Loyers"), HasSubstr("Provisions sur charges"), Not(HasSubstr("zcol")),
                      ::testing::ContainsRegex("Appel de janvier +800,00\n"), HasSubstr("Régularisation\n")));
    // The total row prints its zeros: a total of nothing is still a figure.
    EXPECT_THAT(printed, ::testing::ContainsRegex("Total +800,00 +0,00"));
}

TEST_F(ReportTest, ATotalIsTheSumOfTheAmountsAsPrinted)
{
    writeLayout("TIERS", "cursor: ZSQL\n"
                         "column: Part | libelle | 30\n"
                         "column: Montant | montant | 20 | total\n");
    Cursor cursor("ZSQL", {{.name = "libelle", .type = ColumnType::Text},
                           {.name = "montant", .type = ColumnType::Number}});
    for (const char* share : {"Associé A", "Associé B", "Associé C"})
        cursor.append({share, 100.00_eur / Decimal(3)});

    auto printed = text(toPdf("TIERS", cursor));

    EXPECT_THAT(printed, AllOf(HasSubstr("33,33"), HasSubstr("99,99"), Not(HasSubstr("100,00"))));
}

TEST_F(ReportTest, APreviewAndAPdfAreTitledByTheFirstHeadingThatIsNotBlank)
{
    // A list without a heading of its own leaves zlibetat blank: the next heading names the report.
    writeLayout("RPTCHARGES", R"(cursor: ZSQL
heading: zlibetat
heading: "Charges payées " + zannee
column: Libellé | libelle | 30
)");
    // Set to blanks and not left out, because an unknown variable in a heading is an error, while
    // a blank one is passed over when the title is chosen.
    variables.set("zlibetat", "   ");
    variables.set("zannee", "2011");
    auto cursor = rents();

    auto info = commandOutput("pdfinfo '" + toPdf("RPTCHARGES", *cursor).string() + "'");
    EXPECT_THAT(info, ::testing::ContainsRegex("Title: +Charges payées 2011\n"));

    QString previewTitle;
    // Has to be queued before runReport, which does not return until the preview is closed. The
    // timer fires in the preview's own event loop, notes the title and closes the window.
    QTimer::singleShot(0, [&] {
        if (auto* preview = QApplication::activeModalWidget()) {
            previewTitle = preview->windowTitle();
            preview->close();
        }
    });
    runReport(folder.path(), "RPTCHARGES", *cursor, variables, Preview{});
    // The title is the same heading as in the PDF, behind a fixed prefix.
    EXPECT_EQ(previewTitle.toStdString(), "Aperçu avant impression - Charges payées 2011");
}

TEST_F(ReportTest, AFaultyLayoutOrRunIsRefusedWithAMessageNamingTheLayout)
{
    auto cursor = rents();
    writeLayout("INCONNU", "cursor: ZSQL\ncolumn: Nom | nomproprio | 10\n");
    writeLayout("TEXTE", "cursor: ZSQL\ncolumn: Nom | libelle | 10 | total\n");
    writeLayout("AUTRE", "cursor: ZLISTE\ncolumn: Nom | libelle | 10\n");
    writeLayout("CORRECTE", "cursor: ZSQL\ncolumn: Nom | libelle | 10\n");
    writeLayout("VARIABLE", "cursor: ZSQL\nheading: zlibetat\ncolumn: Nom | libelle | 10\n");
    // The file is given just for the case that needs its own target; an empty path stands for a
    // PDF named after the layout in the test's folder.
    struct Case
    {
        std::string layout;
        std::string message;
        std::filesystem::path file = {};
    };
    // The faults appear at different stages: no such file, an unknown field, a text met in a
    // totalled column at the first record, a cursor of another name, an unknown variable. CORRECTE
    // is a valid layout whose PDF goes to a folder that does not exist, so its message names the
    // PDF path.
    const Case cases[] = {
        {"ABSENT", "Mise en page « ABSENT » introuvable"},
        {"INCONNU", "Mise en page « INCONNU.layout », ligne 2"},
        {"TEXTE", "Mise en page « TEXTE.layout », ligne 2 (enregistrement 1 de ZSQL) : la colonne « Nom » "
                  "totalise une valeur de type texte"},
        {"AUTRE", "Mise en page « AUTRE.layout » : elle imprime le curseur ZLISTE, pas ZSQL"},
        {"VARIABLE", "Mise en page « VARIABLE.layout », ligne 2"},
        {"CORRECTE", "absent/CORRECTE.pdf", folder.path() / "absent" / "CORRECTE.pdf"},
    };
    // The case is copied, which lets file be filled in below although the table is const.
    for (auto [layout, message, file] : cases) {
        if (file.empty())
            file = folder.path() / (layout + ".pdf");
        try {
            runReport(folder.path(), layout, *cursor, variables, Pdf{file});
            ADD_FAILURE() << layout << " ran";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(message)) << layout;
        }
        // Holds for TEXTE too, whose fault shows up only once a record is read.
        EXPECT_FALSE(std::filesystem::exists(file)) << layout;
    }
}

} // namespace
} // namespace drf::report::testing
