/*
 * Checks the readers of `codeliste`, one table that holds many small lists told apart by list name
 * and code. Each case writes its rows into a scratch folder and then goes through the
 * installation, so the values are read back from the file. The start-up switch is also written, to
 * show what it changes and what it leaves alone.
 */
#include "scratch.h"
#include "tables/catalogue.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"

#include <gtest/gtest.h>

using namespace drf;
using namespace drf::literals;
using namespace drf::tables;
using drf::tables::testing::Scratch;

namespace {

Installation installationWith(const Scratch& folder, std::vector<Codeliste> rows)
{
    auto installation = Installation::forModuleFolder(folder.path());
    std::filesystem::create_directories(installation.velmdrfs);
    auto table = createTable(installation.velmdrfs, *findTable(installedTables(), "codeliste"));
    // The rows keep the order given, on which the choice of the first of two equal codes depends.
    appendAll<Codeliste>(table, rows);
    return installation;
}

Codeliste code(std::string list, int code, Decimal vali, std::string charac = {})
{
    Codeliste row;
    row.table = std::move(list);
    row.code = code;
    row.vali = vali;
    row.charac = std::move(charac);
    return row;
}

} // namespace

TEST(CodeLists, ReadersTakeTheFirstRecordOfTheirListAndCode)
{
    Scratch folder;
    // Code 2 of "MONET" comes before code 1, so taking the list's first record would give
    // "francs". The blanks around "€" must be trimmed. "D2072" holds code 100 twice, with 2 before
    // 3.
    auto installation = installationWith(folder, {
                                                     code("MONET", 2, 0, "francs"),
                                                     code("MONET", 1, 0, "  €  "),
                                                     code("D2072", 100, 2),
                                                     code("D2072", 100, 3),
                                                     code("D2044", 99, 7),
                                                     code("AUTOC", 1, 1),
                                                 });

    EXPECT_EQ(parammonetaire(installation), "€");
    EXPECT_EQ(ModeleDRF(installation, "2072"), 2_dec) << "the first of two records of one code";
    EXPECT_EQ(ModeleDRF(installation, "2044 "), 0_dec) << "no code 100: model 0";
    EXPECT_TRUE(autoCalculation(installation));
}

TEST(CodeLists, MissingRecordsGiveTheDefaults)
{
    Scratch folder;
    // An unrelated list keeps the table from being empty, while none of the wanted records exists.
    auto installation = installationWith(folder, {code("TYPL", 1, 0)});

    EXPECT_EQ(parammonetaire(installation), "");
    EXPECT_EQ(ModeleDRF(installation, "2044"), 0_dec);
    EXPECT_FALSE(autoCalculation(installation));
    setAutoCalculation(installation, true);
    EXPECT_FALSE(autoCalculation(installation)) << "the switch adds no record";
}

TEST(CodeLists, TheStartUpSwitchRewritesItsValueOnly)
{
    Scratch folder;
    // Both records have code 1: a write that looked at the code alone would also change the 101 of
    // "DRF03".
    auto installation = installationWith(folder, {code("DRF03", 1, 101), code("AUTOC", 1, 0, "garde")});

    setAutoCalculation(installation, true);
    EXPECT_TRUE(autoCalculation(installation));
    setAutoCalculation(installation, false);
    EXPECT_FALSE(autoCalculation(installation));

    auto rows = codeList(installation, "AUTOC");
    // Stops here on another count, since the next line reads the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].charac, "garde");
    EXPECT_EQ(codeList(installation, "DRF03")[0].vali, 101_dec);
}
