/*
 * Evaluates a small report layout over rows built in memory and checks which of the resulting
 * lines are bold. The layout names the field that carries the mark; formLines builds the cursor
 * with or without that field, and boldRows reduces the evaluated body to one flag per row.
 */
#include "base/error.h"
#include "report/layout.h"
#include "report/report_body.h"
#include "report/report_variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace drf::report {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The mark is named "bold" here and "BOLD" in the cursor, so the lookup has to ignore case.
constexpr std::string_view formLayout = "cursor: ZSQL\n"
                                        "bold: bold\n"
                                        "column: Libellé | texte | 60\n"
                                        "column: Montant | montant | 20\n";

/// Form lines as the declaration lists hold them, with or without their bold mark.
std::unique_ptr<Cursor> formLines(bool withMark)
{
    std::vector<Column> columns = {{"texte", ColumnType::Text, 40, 0},
                                   {"montant", ColumnType::Number, 14, 2}};
    if (withMark)
        columns.push_back({"BOLD", ColumnType::Text, 1, 0});
    auto lines = std::make_unique<Cursor>("ZSQL", columns);
    auto add = [&](const char* text, const char* mark) {
        std::vector<Value> row = {Value(std::string(text)), Value(Decimal(100))};
        // The mark goes last, in step with its column, so that a row has as many values as the
        // cursor has columns.
        if (withMark)
            row.emplace_back(std::string(mark));
        lines->append(row);
    };
    // An empty mark and "N" leave a line plain; "O" and "1" make it bold.
    add("Loyers bruts encaissés", "");
    add("Total des recettes", "O");
    add("Frais de gestion", "N");
    add("Résultat", "1");
    return lines;
}

std::vector<bool> boldRows(const ReportBody& body)
{
    std::vector<bool> marks;
    for (const auto& line : body.lines)
        if (line.kind == LineKind::Row)
            marks.push_back(line.bold);
    return marks;
}

TEST(BoldRows, TheFormsTotalLinesPrintInBoldAndACursorWithoutTheMarkPrintsPlainly)
{
    ReportVariables variables;
    auto layout = parseLayout(formLayout, "RPTDRF.layout");
    auto marked = formLines(true);
    EXPECT_THAT(boldRows(evaluateReport(layout, *marked, variables)), ElementsAre(false, true, false, true));

    // The layout still asks for the field, but its absence from the cursor gives plain lines
    // rather than an error.
    auto unmarked = formLines(false);
    EXPECT_THAT(boldRows(evaluateReport(layout, *unmarked, variables)),
                ElementsAre(false, false, false, false));
}

TEST(BoldRows, TheBoldFieldIsGivenOnceAndByName)
{
    // The first text gives the field twice, the second gives it no name. Each must be refused with
    // a message that holds the layout's name and a line.
    for (const char* text : {"cursor: ZSQL\nbold: bold\nbold: t\ncolumn: A | texte | 1\n",
                             "cursor: ZSQL\nbold:\ncolumn: A | texte | 1\n"}) {
        try {
            parseLayout(text, "RPTDRF.layout");
            ADD_FAILURE() << text;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("« RPTDRF.layout », ligne"));
        }
    }
}

} // namespace
} // namespace drf::report
