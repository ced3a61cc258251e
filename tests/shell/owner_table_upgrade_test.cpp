/*
 * Runs MAJDRF2010 on an owner table written in its older shape and checks the outcome it returns
 * together with what it did to the file. The outcomes are an upgrade, nothing left to do, a table
 * taken as upgraded by its number of tags, one in use, and one that belongs to a database
 * container. Where the upgrade is refused, the file must keep its exact bytes. Tables opened by a
 * test are closed by the end of a block before the upgrade runs, unless the open table is the
 * point of the test.
 */
#include "shell/owner_table_upgrade.h"

#include "base/text.h"
#include "explorer/tree_builder.h"
#include "platform/temp_folder.h"
#include "samplehost/sample_host.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;
using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

/// A host whose owner table has not been upgraded: tags "code", "nom" and "compt1" only, no
/// `valnomp`. Owners 1 Martin and 3 Blanc are private, 2 Azur and 4 Cap are companies.
class OwnerTableUpgradeTest : public ::testing::Test
{
protected:
    // Owners are numbered in the order they are added, and the tests rely on it: Martin is record
    // 1 and Cap record 4.
    OwnerTableUpgradeTest()
    {
        installation.velmdata = folder.path();
        host.owner("Martin");
        host.owner("Azur").company(100_dec);
        host.owner("Blanc");
        host.owner("Cap").company(40_dec, 2);
        host.write(folder.path(), {.upgradedOwnerTable = false});
    }

    fs::path proprFile() const { return folder / "propr.dbf"; }

    // Names are put in lower case, so the tests do not depend on how the file stores them. The
    // table is opened for this call and closed again, leaving the next upgrade free to take it.
    std::vector<std::string> tagNames() const
    {
        std::vector<std::string> names;
        for (const auto& tag : xbase::Table::open(proprFile(), xbase::OpenMode::ReadOnly).tags())
            names.push_back(toLower(tag.name));
        return names;
    }

    std::string bytesOf(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// The owners of a tree of company owners (level 101) or of the others (102).
    std::vector<std::pair<int, std::string>> ownerTree(int level) const
    {
        std::vector<std::pair<int, std::string>> nodes;
        for (const auto& node :
             explorer::fillByLevel(folder.path(), level, "Propriétaires", "", false, {}).nodes)
            nodes.emplace_back(node.level, node.text);
        return nodes;
    }

    TempFolder folder;
    samplehost::SampleHost host;
    tables::Installation installation;
};

TEST_F(OwnerTableUpgradeTest, AddsTheTwoTagsAndTheFieldOnceKeepingEveryOtherFieldAndTag)
{
    // Read before the upgrade without valnomp, which the table does not have yet. The same four
    // fields are read again afterwards and compared row by row.
    const auto before = tables::readFile<tables::Propr>(proprFile(), {"code", "nom", "sci", "matric"});

    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::Upgraded);

    EXPECT_THAT(tagNames(), UnorderedElementsAre("code", "nom", "compt1", "sci", "nosci"));
    auto table = xbase::Table::open(proprFile(), xbase::OpenMode::ReadOnly);
    // Width 10 with 3 decimals is the shape that AddsOnlyWhatIsMissing gives the field by hand.
    const auto& valnomp = table.fields()[table.requireField("valnomp")];
    EXPECT_EQ(std::pair(valnomp.width, valnomp.decimals), std::pair(10, 3));
    const auto after = tables::readAll<tables::Propr>(table, {"code", "nom", "sci", "matric", "valnomp"});
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(std::tie(after[i].code, after[i].nom, after[i].sci, after[i].matric),
                  std::tie(before[i].code, before[i].nom, before[i].sci, before[i].matric));
        // Rows that were there before the field read 0 in it.
        EXPECT_EQ(after[i].valnomp, 0_dec);
    }
    // The two tags split the owners between them: the companies 2 and 4 under "sci", the private
    // owners 1 and 3 under "nosci".
    EXPECT_EQ(table.seek("sci", Value(std::string())), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(table.seek("nosci", Value(std::string())), (std::vector<std::uint32_t>{1, 3}));

    // A second run finds both tags and the field, and says so instead of adding them again.
    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::Complete);
}

TEST_F(OwnerTableUpgradeTest, AddsOnlyWhatIsMissing)
{
    {
        // A half-done upgrade: the field and "sci" are there, "nosci" is not. The block closes the
        // exclusive table before MAJDRF2010 needs it.
        auto table = xbase::Table::open(proprFile(), xbase::OpenMode::Exclusive);
        table.addField(xbase::FieldInfo::numeric("VALNOMP", 10, 3));
        table.addTag({.name = "sci", .expression = "STR(code,3)", .filter = "sci=1 .OR. sci=2"});
        auto record = table.read(2);
        // A value other than 0 in record 2 shows whether the existing field is kept or made anew.
        record.setNumber(table.requireField("valnomp"), 15.245_dec);
        table.update(2, record);
    }

    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::Upgraded);

    EXPECT_THAT(tagNames(), UnorderedElementsAre("code", "nom", "compt1", "sci", "nosci"));
    const auto owners = tables::readFile<tables::Propr>(proprFile(), {"code", "valnomp"});
    // Records count from 1 and the vector from 0, so owners[1] is record 2.
    EXPECT_EQ(owners[1].valnomp, 15.245_dec);
}

TEST_F(OwnerTableUpgradeTest, ATableWithMoreThanFourTagsIsLeftAsItStands)
{
    {
        // The three tags of the older table and these two make five, which is past the limit of
        // four. The names do not matter: neither of the two is one that the upgrade adds.
        auto table = xbase::Table::open(proprFile(), xbase::OpenMode::Exclusive);
        table.addTag({.name = "ville", .expression = "ville"});
        table.addTag({.name = "codp", .expression = "STR(codp,5)"});
    }
    const auto before = bytesOf(proprFile());

    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::TakenAsUpgraded);

    EXPECT_EQ(bytesOf(proprFile()), before);
    // The outcome rests on the number of tags alone; the field is still missing and stays so.
    EXPECT_FALSE(xbase::Table::open(proprFile(), xbase::OpenMode::ReadOnly).fieldIndex("valnomp"));
}

TEST_F(OwnerTableUpgradeTest, WhileTheHostHoldsTheTableTheStartGoesOnWithoutTheUpgrade)
{
    const auto before = bytesOf(proprFile());
    {
        // A shared hold is enough to keep the upgrade out. It is let go at the end of the block,
        // before the bytes are compared.
        auto held = xbase::Table::open(proprFile(), xbase::OpenMode::Shared);

        EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::InUse);
    }
    EXPECT_EQ(bytesOf(proprFile()), before);

    // The owner trees choose and sort the owners themselves, as the tags would, and a share's
    // value reads 0.
    const auto companies = ownerTree(101);
    const auto others = ownerTree(102);
    EXPECT_THAT(companies, ElementsAre(Pair(1, "002;Azur"), Pair(1, "004;Cap")));
    EXPECT_THAT(others, ElementsAre(Pair(1, "001;Martin"), Pair(1, "003;Blanc")));
    // The field is not in the file at this point, yet reading the record works and gives 0.
    EXPECT_EQ(tables::readFile<tables::Propr>(proprFile()).at(1).valnomp, 0_dec);

    // With the table free, the next run makes the upgrade, and the trees must come out the same
    // with the tags as without them.
    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::Upgraded);
    EXPECT_EQ(ownerTree(101), companies);
    EXPECT_EQ(ownerTree(102), others);
}

TEST_F(OwnerTableUpgradeTest, ATableOfADatabaseContainerIsLeftAsItStands)
{
    {
        // Turns the table into one of a container by writing a container's name into its header.
        // Opening for both reading and writing keeps the rest of the file.
        std::fstream file(proprFile(), std::ios::in | std::ios::out | std::ios::binary);
        unsigned char length[2];
        file.seekg(8);
        file.read(reinterpret_cast<char*>(length), 2);
        // Bytes 8 and 9 hold the header's length, low byte first, and the last 263 bytes of a
        // Visual FoxPro header hold the container's path. With bytes 0x88 and 0x02 the length is
        // 648 and the path starts at 385.
        file.seekp((length[0] | length[1] << 8) - 263);
        file << "gestion.dbc";
    }
    const auto before = bytesOf(proprFile());

    EXPECT_EQ(MAJDRF2010(installation), OwnerTableUpgrade::InContainer);

    EXPECT_EQ(bytesOf(proprFile()), before);
}

TEST_F(OwnerTableUpgradeTest, AMissingOwnerTableIsAnErrorNamingIt)
{
    // A missing table is thrown as an error, unlike the cases above, which come back as outcomes.
    fs::remove(proprFile());

    try {
        MAJDRF2010(installation);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("propr.dbf"));
    }
}

} // namespace
} // namespace drf::shell
