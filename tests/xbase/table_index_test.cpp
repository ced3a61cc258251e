/*
 * Checks that the index tags of a table agree with its records after appends, updates, deletions
 * and refused writes. Tables are built in a scratch folder and written through Table, then checked
 * from two sides: seek answers from the tags, and indexDump lists the entries of the index file.
 * The helpers share one layout, so their field positions are fixed: 0 is the automatic key, 1 the
 * owner number, 2 the name. Tests that reopen a table first close the one that wrote it by ending
 * its block.
 */
#include "xbase/table.h"

#include "xbase/outside_readers.h"
#include "xbase/scratch_folder.h"

#include "base/error.h"
#include "base/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <map>
#include <optional>
#include <random>

using namespace drf;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<FieldInfo> ownerFields()
{
    return {FieldInfo::autoIncrementKey("CODE_FIC"), FieldInfo::numeric("PROPR", 4),
            FieldInfo::character("NOM", 30)};
}

// PROPR has no filter and so keeps deleted records, while NOM drops them. A deletion therefore has
// to change one tag and leave the other as it was.
std::vector<TagDefinition> ownerTags()
{
    return {{.name = "PROPR", .expression = "propr"},
            {.name = "NOM", .expression = "UPPER(nom)", .filter = "!DELETED()"}};
}

// Field 0 is left blank here because append fills in the automatic key.
void appendOwner(Table& table, int owner, const std::string& name)
{
    auto row = table.blank();
    row.setInteger(1, owner);
    row.setText(2, name);
    table.append(row);
}

std::string randomName(std::mt19937& random)
{
    std::string name;
    // Gives 3 to 27 letters, so a name fits the 30 characters of NOM uncut.
    auto length = 3 + random() % 25;
    for (std::size_t i = 0; i < length; ++i)
        name += static_cast<char>('a' + random() % 26);
    return name;
}

/// What index_dump should list for the NOM tag, worked out from the records themselves.
std::string expectedNameEntries(const Table& table)
{
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted())
            entries.emplace_back(toUpper(record->text(2)), record->recno());
    // Pairs compare by key and then by record number as an integer, so for equal names record 9 is
    // expected ahead of record 10.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const auto& [key, recno] : entries)
        out += key + " " + std::to_string(recno) + "\n";
    return out;
}

} // namespace

TEST(TableIndex, EveryWriteKeepsTheTagsTrueDownSeveralLevels)
{
    struct Run
    {
        const char* name;
        bool inTransaction;
        bool changes; ///< rewrites and deletions in random order after the appends
    };
    for (auto run : {Run{"write by write", false, true}, Run{"in one transaction", true, true},
                     Run{"appends alone in one transaction", true, false}}) {
        SCOPED_TRACE(run.name);
        ScratchFolder folder;
        // The seed is fixed and set anew for each run, so the first two runs make the same writes
        // and differ only in the transaction around them.
        std::mt19937 random(20110315);
        std::map<std::uint32_t, int> owners;
        {
            auto table = Table::create(folder / "propr.dbf", ownerFields(), ownerTags());
            // Declared after the table it points to, so that it is destroyed first.
            std::optional<Transaction> transaction;
            if (run.inTransaction)
                transaction.emplace(std::vector<Table*>{&table});
            for (int i = 0; i < 3000; ++i) {
                // Names that share their first eight letters, so that keys tie on them.
                auto name = random() % 2 == 0 ? "martinez" + randomName(random).substr(0, random() % 3)
                                              : randomName(random);
                appendOwner(table, static_cast<int>(random() % 40), name);
                // The expected owner is read back from the row just appended; inside a transaction
                // that read comes before the commit.
                owners[table.recordCount()] =
                    static_cast<int>(table.read(table.recordCount()).view().integer(1));
            }
            for (int i = 0; run.changes && i < 1500; ++i) {
                // Record numbers start at 1. Deleted records can be drawn as well and are
                // rewritten like the others.
                auto recno = static_cast<std::uint32_t>(1 + random() % table.recordCount());
                switch (random() % 3) {
                case 0: {
                    auto row = table.read(recno);
                    row.setText(2, randomName(random));
                    table.update(recno, row);
                    break;
                }
                case 1: {
                    auto row = table.read(recno);
                    owners[recno] = static_cast<int>(random() % 40);
                    row.setInteger(1, owners[recno]);
                    table.update(recno, row);
                    break;
                }
                default:
                    // Deletes three times in four and otherwise recalls, so entries both leave the
                    // filtered NOM tag and come back to it.
                    table.setDeleted(recno, random() % 4 != 0);
                }
            }
            if (transaction)
                transaction->commit();
        }
        auto table = Table::open(folder / "propr.dbf", OpenMode::ReadOnly);
        EXPECT_EQ(xbase::testing::indexDump(folder / "propr.cdx", "NOM", "char"), expectedNameEntries(table));

        std::vector<std::uint32_t> ownerSeven;
        for (const auto& [recno, owner] : owners)
            if (owner == 7)
                ownerSeven.push_back(recno);
        // The map is walked in record order, so seek must return equal keys by ascending record
        // number. Records deleted above still count, since PROPR has no filter.
        EXPECT_EQ(table.seek("propr", Value(7)), ownerSeven);
    }
}

TEST(TableIndex, ACandidateKeyRefusesADuplicateAndChangesNothing)
{
    ScratchFolder folder;
    auto table = Table::create(folder / "lot.dbf", ownerFields(),
                               {{.name = "CODE", .expression = "STR(propr,4)", .candidate = true}});
    appendOwner(table, 1, "un");
    appendOwner(table, 2, "deux");
    // Record 2 is given the key of record 1, "   1", which is already taken.
    auto duplicate = table.read(2);
    duplicate.setInteger(1, 1);
    EXPECT_THROW(table.update(2, duplicate), Error);
    EXPECT_EQ(table.read(2).view().integer(1), 2);
    EXPECT_THROW(appendOwner(table, 2, "encore"), Error);
    EXPECT_EQ(table.recordCount(), 2u);
    // The old key must still lead to record 2: a refused update may not have removed it before
    // finding the duplicate.
    EXPECT_THAT(table.seek("code", Value("   2")), ElementsAre(2u));
    appendOwner(table, 3, "trois");
    EXPECT_EQ(table.read(3).view().integer(0), 3) << "the refused row took no key number";
}

TEST(TableIndex, AWriteThatWouldChangeATagWeCannotComputeIsRefusedBeforeAnyFileChanges)
{
    ScratchFolder folder;
    {
        auto table =
            Table::create(folder / "client.dbf", ownerFields(),
                          {{.name = "NOM", .expression = "nom"}, {.name = "PROPR", .expression = "propr"}});
        appendOwner(table, 1, "Martin");
    }
    // Give the NOM tag a collation, as the host's "GENERAL" order, which we cannot compute.
    auto index = folder / "client.cdx";
    std::string bytes;
    {
        std::ifstream in(index, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The search is case-sensitive, so it finds the expression "nom" and not the tag name "NOM".
    // That text lies 512 bytes into the tag's header, which gives the header's start.
    auto nameHeader = bytes.find("nom");
    ASSERT_NE(nameHeader, std::string::npos);
    auto tagHeader = nameHeader - 512;
    // Seven bytes replace seven, so nothing after them in the file moves.
    bytes.replace(tagHeader + 494, 7, "GENERAL");
    std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;

    auto table = Table::open(folder / "client.dbf", OpenMode::Shared);
    auto tags = table.tags();
    ASSERT_EQ(tags.size(), 2u);
    auto row = table.read(1);
    row.setText(2, "Durand");
    try {
        table.update(1, row);
        FAIL() << "the update went through";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("NOM"));
        EXPECT_THAT(e.what(), HasSubstr("client.dbf"));
    }
    EXPECT_EQ(table.read(1).view().text(2), "Martin");
    EXPECT_THROW(appendOwner(table, 2, "Petit"), Error);

    // Only the owner number changes here. The NOM key stays the same, so this update is allowed
    // although that tag cannot be computed.
    auto owner = table.read(1);
    owner.setInteger(1, 5);
    table.update(1, owner);
    EXPECT_THAT(table.seek("propr", Value(5)), ElementsAre(1u));
}

TEST(TableIndex, AKeyJoinedFromFieldsIsTheOneTheExpressionGives)
{
    struct Case
    {
        std::optional<int> propr;
        std::string nom;
        Decimal code;
        std::string key; ///< worked out by hand, in the file's code page
    };
    // Units are millionths, so 12'250'000 is 12.25 and STR(code,5,1) gives " 12.3", rounding the
    // half away from zero. 1000 does not fit three characters and becomes "***"; -0.04 rounds to "
    // 0.0" without a minus sign; a blank owner number counts as 0.
    const std::vector<Case> cases = {
        {7, "ABC", Decimal::fromUnits(12'250'000), "  7ABC    12.3"},
        {-12, "", Decimal::fromUnits(-50'000), "-12       -0.1"},
        {1000, "X", Decimal::fromUnits(1'234'500'000), "***X     *****"},
        {std::nullopt, "", Decimal::fromUnits(-40'000), "  0        0.0"},
        {1, "Zoé", Decimal(3), "  1Zo\xE9     3.0"},
    };
    ScratchFolder folder;
    const std::string joined = "STR(propr,3)+nom+STR(code,5,1)";
    // Both tags are built from the same fields, EVALUATED with one more operand at the end of its
    // expression. The last check expects the two to list identical entries.
    auto table = Table::create(
        folder / "lot.dbf",
        {FieldInfo::numeric("PROPR", 4), FieldInfo::character("NOM", 6), FieldInfo::numeric("CODE", 7, 2)},
        {{.name = "JOINED", .expression = joined}, {.name = "EVALUATED", .expression = joined + "+''"}});
    for (const auto& c : cases) {
        auto row = table.blank();
        if (c.propr)
            row.setInteger(0, *c.propr);
        row.setText(1, c.nom);
        row.setNumber(2, c.code);
        table.append(row);
    }
    for (std::uint32_t recno = 1; recno <= cases.size(); ++recno) {
        const auto& key = cases[recno - 1].key;
        EXPECT_THAT(table.seek("joined", Value(fromCp1252(key))), ElementsAre(recno)) << key;
    }
    EXPECT_EQ(xbase::testing::indexDump(folder / "lot.cdx", "JOINED", "char"),
              xbase::testing::indexDump(folder / "lot.cdx", "EVALUATED", "char"));
}

TEST(TableIndex, ADoubleFieldAloneIsKeyedByTheDoubleItStores)
{
    ScratchFolder folder;
    auto path = folder / "mt.dbf";
    {
        auto table =
            Table::create(path, {{.name = "MT", .type = FieldType::Double, .width = 8, .decimals = 2}});
        auto row = table.blank();
        table.append(row);
    }
    // Another program stores a double that six decimals cannot hold.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[10];
        file.read(reinterpret_cast<char*>(header), sizeof header);
        const auto bits = std::bit_cast<std::uint64_t>(1.23456789);
        // Bytes 8 and 9 of the header hold its length, low byte first. Adding 1 skips the deletion
        // byte of the first record and lands on the field.
        file.seekp(header[8] + header[9] * 256 + 1);
        // The double is stored low byte first, whatever the byte order of the machine.
        for (int i = 0; i < 8; ++i)
            file.put(static_cast<char>(bits >> (8 * i) & 0xFF));
    }
    {
        auto table = Table::open(path, OpenMode::Exclusive);
        // The tag is added after the bytes were changed, so its key is computed from the stored
        // double. Going through a six-decimal number would give 1.234568.
        table.addTag({.name = "MT", .expression = "mt"});
    }
    EXPECT_THAT(xbase::testing::indexDump(folder / "mt.cdx", "MT", "num"), HasSubstr("1.23456789"));
}
