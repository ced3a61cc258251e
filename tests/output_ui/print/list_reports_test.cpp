// The layouts of the ledger lists, printed over their producers' rows on the demonstration host and
// read back from the PDF by an independent reader.

#include "output/lists/annex_lists.h"
#include "report/report_fixture.h"
#include "report/run_report.h"
#include "script/interpreter.h"
#include "support/demonstration.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// The folder and the installation belong to the suite and are laid out once, while the workspace
// is made anew for each test. Within one test the workspace carries over from one print to the
// next, so a later print replaces the cursors of an earlier one.
class ListReports : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = demonstration::newTemporaryFolder("drf-list-reports-");
        installation = demonstration::layOutDemonstration(root);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    /// Prints `layout` over the rows of `resultat` as a list leaves them: `ZSQL` as listed and
    /// `ZSQL2` sorted by property and payment date. Returns the text of the PDF.
    std::string print(std::string_view layout, const lists::CursorPtr& resultat,
                      const std::map<std::string, std::string>& headings = {})
    {
        EXPECT_NE(resultat, nullptr);
        // The queries below read the rows under the name `resultat`, so the cursor handed in must
        // bear that name whichever list made it.
        workspace.putCursor(resultat);
        Variables publics;
        publics.set("zlibetat", Value(std::string("ECRITURES DE L'EXEMPLE")));
        publics.set("zlibfiltre", Value(std::string("Liste de l'exemple")));
        publics.set("zcopyright", Value(std::string("© Éditeur - Module DRF - 5.0")));
        for (const auto& [name, title] : headings)
            publics.set(name, Value(title));
        // The interpreter is given the address of `publics`, so the variables must be filled in
        // and stay alive until the report has run.
        Interpreter interpreter({.publics = &publics, .workspace = &workspace});
        interpreter.run("SELECT * FROM resultat INTO CURSOR ZSQL", "test");
        // The loan and works lists go through here too. Rows without a payment date cannot be
        // sorted by it, so `ZSQL2` is made just for lists that have the column.
        if (resultat->columnIndex("regltdate"))
            interpreter.run("SELECT * FROM resultat ORDER BY propr, imm, lot, regltdate INTO CURSOR ZSQL2",
                            "test");
        auto file = root / (std::string(layout) + ".pdf");
        report::runReport(fs::path(DRF_MODULE_TREE) / "REPORTS", layout, workspace, interpreter.scope(),
                          report::Pdf{file});
        // `-layout` keeps the words of a printed line together on one line of text, which the
        // checks on dates and headings rely on, and the final `-` sends the text to standard
        // output.
        return report::testing::commandOutput("pdftotext -layout '" + file.string() + "' -");
    }

    /// The sum of a column of `resultat`, as the report prints it.
    static std::string columnTotal(const Cursor& resultat, std::string_view column)
    {
        // Amounts are rounded row by row before they are added, so the total agrees with the
        // printed lines: two rows of 1.004 give 2.00, where rounding the sum would give 2.01. The
        // column must exist, since its index is used unchecked.
        Decimal total;
        auto index = *resultat.columnIndex(column);
        for (auto row : resultat.visibleRows())
            total += resultat.value(row, index).number().round(2);
        return total.toLocalString(2);
    }

    static inline fs::path root;
    static inline tables::Installation installation;
    Workspace workspace;
};

TEST_F(ListReports, PaidListsPrintEveryColumnOfTheirModelPerLotUnderTheOwnersName)
{
    auto sources = lists::readListSources(installation, demonstration::martin);
    struct Case
    {
        std::string_view layout;
        lists::PaidList list;
    };
    const Case cases[] = {
        {"RPTREVENUS", lists::etatdrfRimm(sources, TreeNode::ownerNode(demonstration::martin), 0,
                                          tables::HostRelease::V50)},
        {"RPTREVENUS1", lists::etatdrfRimm(sources, TreeNode::ownerNode(demonstration::martin), 0,
                                           tables::HostRelease::V50)},
        {"RPTCHARGES", lists::etatdrfCimm(sources, TreeNode::ownerNode(demonstration::martin), 0)},
        {"RPTCHARGES1", lists::etatdrfCimm(sources, TreeNode::ownerNode(demonstration::martin), 0)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.layout));
        // The rest of the loop takes the first visible row for its date, so an empty list has to
        // stop the test here.
        ASSERT_GT(each.list.resultat->size(), 0U);
        auto text = print(each.layout, each.list.resultat, each.list.headings);
        EXPECT_THAT(text, HasSubstr("ECRITURES DE L'EXEMPLE"));
        // The owner as the accountant addresses them: title, surname and first name.
        EXPECT_THAT(text, HasSubstr("Propriétaire : Monsieur Martin Jeanne"));
        // The last column of the model is printed, not only the first four; a title wraps between
        // words only.
        const auto& last = std::prev(each.list.headings.end())->second;
        // The headings are a map sorted by variable name, so its last entry is the title with the
        // highest name. Its first word is enough, because the title may continue on another line;
        // a title of one word is searched whole.
        EXPECT_THAT(text, HasSubstr(last.substr(0, last.find(' '))));
        // A payment date is printed whole on its line.
        const auto& rows = *each.list.resultat;
        auto date = rows.value(rows.visibleRows().front(), *rows.columnIndex("regltdate")).date().french();
        // The space after the date shows that another column follows on the same line.
        EXPECT_THAT(text, HasSubstr(date + " "));
        EXPECT_THAT(text, HasSubstr(columnTotal(*each.list.resultat, "Total")));
        if (!each.layout.ends_with("1")) {
            EXPECT_THAT(text, HasSubstr("Immeuble ")) << "a subtotal per lot";
        }
    }
}

TEST_F(ListReports, LoanAndWorksListsSayWhoseAndWhere)
{
    auto sources = lists::readListSources(installation, demonstration::martin);
    auto owner = TreeNode::ownerNode(demonstration::martin);

    auto interest = lists::drfint(sources, owner, 0);
    ASSERT_GT(interest->size(), 0U);
    auto loans = print("RPTEMPRUNTS", interest);
    EXPECT_THAT(loans, HasSubstr("INTERETS D'EMPRUNT PAYES"));
    // The surname is trimmed because padding from the table would not be found in the printed
    // text.
    EXPECT_THAT(loans, HasSubstr(std::string(trim(sources.owner.nom))));
    EXPECT_THAT(loans, HasSubstr(columnTotal(*interest, "total")));

    auto works = lists::drftravaux(sources, owner, 0, "NO FILTER");
    ASSERT_GT(works->size(), 0U);
    for (auto layout : {"RPTTRAVAUX", "RPTTRAVAUX1"}) {
        auto text = print(layout, works);
        EXPECT_THAT(text, HasSubstr("Adresse du lot")) << layout;
        EXPECT_THAT(text, HasSubstr(columnTotal(*works, "ttc"))) << layout;
    }
}

TEST_F(ListReports, TheDetailOfAFormLineAddsUpItsAmountsAndNeverItsPayments)
{
    auto sources = lists::readListSources(installation, demonstration::martin);
    auto detail = lists::etatdetail(sources, TreeNode::ownerNode(demonstration::martin), 0);
    ASSERT_GT(detail->size(), 0U);
    auto text = print("RPTDETAIL", detail);
    EXPECT_THAT(text, HasSubstr(columnTotal(*detail, "ttc")));
    // This holds as long as the payments add up to something other than the amounts, and no single
    // printed figure equals their sum.
    EXPECT_THAT(text, Not(HasSubstr(columnTotal(*detail, "regltmt"))));
    EXPECT_THAT(text, HasSubstr("Propriétaire " + std::to_string(demonstration::martin)));
}

} // namespace
} // namespace drf
