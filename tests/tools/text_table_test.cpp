/*
 * Feeds small pipe-separated tables, written as string literals, to parseTextTable. One test
 * checks the fields, values and line numbers that come back, the other the place that the Error
 * message names for a faulty line.
 */
#include "data_compiler/text_table.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace drf;
using namespace drf::datac;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(TextTable, ReadsFieldsRowsEscapesAndBlocks)
{
    auto table = parseTextTable("# the list bar\r\n"
                                "fields: type | bname | memo | filtre\r\n"
                                "\n"
                                "LVL | Lots | << | a \\| b\n"
                                "[GLOBAL]\n"
                                "  .column = 3\n"
                                ">>\n"
                                "# between rows\n"
                                "LVB |  Tous  |  |\n",
                                "ztab.txt");

    EXPECT_THAT(table.fields, ElementsAre("type", "bname", "memo", "filtre"));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].line, 4);
    EXPECT_THAT(table.rows[0].values, ElementsAre("LVL", "Lots", "[GLOBAL]\n  .column = 3", "a | b"));
    EXPECT_EQ(table.rows[1].line, 9);
    EXPECT_THAT(table.rows[1].values, ElementsAre("LVB", "Tous", "", ""));
}

TEST(TextTable, AFaultyLineSaysWhereItIs)
{
    struct Case
    {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"fields: a | b\n1 | 2\n1 | 2 | 3\n", "t.txt, ligne 3"},
        {"fields: a | b\n1 | <<\nnever closed\n", "t.txt, ligne 2"},
        {"# nothing but comments\n", "t.txt"},
        {"a | b\n", "t.txt, ligne 1"},
        {"fields: a | | b\n", "t.txt, ligne 1"},
    };
    for (const auto& c : cases) {
        try {
            parseTextTable(c.text, "t.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.where)) << c.text;
        }
    }
}
