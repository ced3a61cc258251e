/*
 * Checks the expansion of a form's formulas against real table files in a temporary folder. The
 * fixture writes the four mapping tables anew for each test; a test then calls `prepacerfa` and
 * reads the files back through `sums`, `terms` and `recordCount`. One test goes on to compute form
 * amounts from the expanded tables with `bouclelecture`. The failure tests expect the tables to
 * hold what they held before and no notice to be given.
 */
#include "computation/cerfa_expansion.h"
#include "computation/form_lines.h"

#include "base/error.h"
#include "base/feedback.h"
#include "base/text.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace drf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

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

tables::Cerfar sum(std::string form, std::string ordre, int groupe)
{
    tables::Cerfar row;
    row.cerfa = std::move(form);
    row.ordre = std::move(ordre);
    row.groupe = groupe;
    return row;
}

/// A Datadrf folder holding the four mapping tables: form 2044 with a sum, a percentage and a
/// total; in `cerfar` a stale row of 2044, a row of 2072 and a row marked deleted.
class CerfaFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random suffix keeps the folders of tests that run at the same time apart.
        folder_ = fs::temp_directory_path() / ("cerfa-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        const std::vector<tables::Cerfa> lines = {line("2044", "211", "R", "101-0,101-6"),
                                                  line("2044", "228", "P", "211"),
                                                  line("2044", "215", "C", "211,228-1")};
        fill<tables::Cerfa>("cerfa", lines);
        // Grouping code 999 occurs in no formula, so it shows at once whether the stale row
        // survived. Record numbers start at 1: the mark on record 3 falls on 2072/009.
        auto cerfar = fill<tables::Cerfar>(
            "cerfar", std::vector{sum("2044", "211", 999), sum("2072", "001", 101), sum("2072", "009", 320)});
        cerfar.setDeleted(3, true);
        fill<tables::CerfaTerm>("cerfap", {});
        fill<tables::CerfaTerm>("cerfac", {});
    }
    void TearDown() override { fs::remove_all(folder_); }

    template <typename Row> xbase::Table fill(std::string_view name, const std::vector<Row>& rows)
    {
        // `name` must be one of the installed tables, since the result of the lookup is
        // dereferenced. The open table is returned so that the caller can go on changing it, as
        // `SetUp` does to mark a record.
        xbase::Table table =
            tables::createTable(folder_, *tables::findTable(tables::installedTables(), name));
        tables::appendAll<Row>(table, rows);
        return table;
    }

    /// "ordre:groupe-crl" of each live `cerfar` row, in record order.
    std::vector<std::string> sums() const
    {
        // Each text begins with the form, as in "2072/001:101-0". Fields are trimmed because they
        // come back padded, and records marked deleted are left out by the read.
        std::vector<std::string> texts;
        for (const auto& row : tables::readFile<tables::Cerfar>(folder_ / "cerfar.dbf"))
            texts.push_back(std::string(trimRight(row.cerfa)) + "/" + std::string(trimRight(row.ordre)) +
                            ":" + std::to_string(row.groupe) + "-" + std::to_string(row.crl));
        return texts;
    }
    std::vector<std::string> terms(std::string_view name) const
    {
        std::vector<std::string> texts;
        for (const auto& row : tables::readFile<tables::CerfaTerm>(folder_ / (std::string(name) + ".dbf")))
            texts.push_back(std::string(trimRight(row.ordre)) + "<-" + (row.sens != 0 ? "-" : "") +
                            std::string(trimRight(row.cordre)));
        return texts;
    }
    // Counts marked records too, unlike `sums`, so comparing the two tells a record that is only
    // marked from one that is gone.
    std::uint32_t recordCount(std::string_view name) const
    {
        return xbase::Table::open(folder_ / (std::string(name) + ".dbf"), xbase::OpenMode::ReadOnly)
            .recordCount();
    }

    fs::path folder_;
    RecordingFeedback feedback_;
};

TEST_F(CerfaFiles, ExpandingAFormReplacesItsTermRowsThenGivesTheThreeNotices)
{
    prepacerfa(folder_, "2044", feedback_);

    // The kept row of 2072 comes first and the new rows follow. The count of 3 is one kept row
    // plus two new ones, so the marked record has really been removed.
    EXPECT_THAT(sums(), ElementsAre("2072/001:101-0", "2044/211:101-0", "2044/211:101-6"));
    EXPECT_EQ(recordCount("cerfar"), 3u);
    EXPECT_THAT(terms("cerfap"), ElementsAre("228<-211"));
    EXPECT_THAT(terms("cerfac"), ElementsAre("215<-211", "215<--228"));
    EXPECT_THAT(feedback_.notices, ElementsAre("CERFAR terminé", "CERFAP terminé", "CERFAC terminé"));

    tables::Foncier rent;
    rent.propr = 1;
    rent.regroup = 101;
    rent.crl = 6;
    rent.taux = 30;
    rent.ht = 1000;
    const FormLines lines =
        bouclelecture(1, "2044", std::vector{rent}, readCerfaTables(folder_), Dwellings());
    ASSERT_EQ(lines.cerfat2.size(), 3u);
    EXPECT_EQ(lines.cerfat2[0].ordre + " " + lines.cerfat2[0].montant.toString(2), "211 1000.00");
    EXPECT_EQ(lines.cerfat2[1].ordre + " " + lines.cerfat2[1].montant.toString(2), "215 700.00");

    // A second run, with a blank after the form number, must replace the rows of the first and not
    // add to them.
    prepacerfa(folder_, "2044 ", feedback_);
    EXPECT_THAT(sums(), ElementsAre("2072/001:101-0", "2044/211:101-0", "2044/211:101-6"));
    EXPECT_EQ(recordCount("cerfac"), 2u);
}

TEST_F(CerfaFiles, AFormWithoutLinesStillRemovesTheMarkedRows)
{
    // No line belongs to 9999, so every live row stays, the stale one of 2044 included, while the
    // marked record goes: three records become two.
    prepacerfa(folder_, "9999", feedback_);

    EXPECT_THAT(sums(), ElementsAre("2044/211:999-0", "2072/001:101-0"));
    EXPECT_EQ(recordCount("cerfar"), 2u);
    EXPECT_EQ(feedback_.notices.size(), 3u);
}

TEST_F(CerfaFiles, AnExpansionThatFailsOnTheLastTableChangesNoTable)
{
    // `cerfac` is rebuilt without the `cordre` field, so the fault lies in the last of the three
    // tables. For `cerfar` and `cerfap` to stay as they were, it has to be met before either of
    // them is changed.
    fs::remove(folder_ / "cerfac.dbf");
    const tables::TableSpec& description = *tables::findTable(tables::installedTables(), "cerfac");
    std::vector<xbase::FieldInfo> withoutCordre;
    for (const auto& field : description.fields)
        if (!equalsNoCase(field.name, "cordre"))
            withoutCordre.push_back(field);
    xbase::Table::create(folder_ / "cerfac.dbf", withoutCordre);

    EXPECT_THROW(prepacerfa(folder_, "2044", feedback_), Error);

    EXPECT_THAT(sums(), ElementsAre("2044/211:999-0", "2072/001:101-0"));
    EXPECT_THAT(terms("cerfap"), IsEmpty());
    EXPECT_THAT(feedback_.notices, IsEmpty());

    // The same must hold when the table does not exist at all.
    fs::remove(folder_ / "cerfac.dbf");
    EXPECT_THROW(prepacerfa(folder_, "2044", feedback_), Error);
    EXPECT_THAT(sums(), ElementsAre("2044/211:999-0", "2072/001:101-0"));
    EXPECT_THAT(feedback_.notices, IsEmpty());
}

TEST_F(CerfaFiles, AFaultyFormulaChangesNoTable)
{
    {
        // The inner block ends the life of this table object before `prepacerfa` opens the same
        // file. The number after 215 stands in the place of the sign and is too large for it.
        xbase::Table cerfa = xbase::Table::open(folder_ / "cerfa.dbf", xbase::OpenMode::Shared);
        tables::appendAll<tables::Cerfa>(cerfa, std::vector{line("2044", "261", "C", "215-99999999999")});
    }

    EXPECT_THROW(prepacerfa(folder_, "2044", feedback_), Error);

    EXPECT_THAT(sums(), ElementsAre("2044/211:999-0", "2072/001:101-0"));
    // Three records means that even the marked one is still there: nothing was rewritten.
    EXPECT_EQ(recordCount("cerfar"), 3u);
    EXPECT_THAT(feedback_.notices, IsEmpty());
}

} // namespace
} // namespace drf
