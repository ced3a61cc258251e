/*
 * Checks the operations that rewrite a whole table: pack, addField, alterField and the refusals
 * that guard them. Most tests start from the six owners that makeOwners writes, change the table
 * under an exclusive opening, and then compare the rows, the answers of seek and sometimes the
 * output of an outside reader. The names helper turns a table into one string per record, so a
 * single comparison covers order, deletion marks and memos. The last test repeats a pack with a
 * failure injected at one operation after another.
 */
#include "xbase/table.h"

#include "xbase/outside_readers.h"
#include "xbase/scratch_folder.h"

#include "base/error.h"
#include "platform/fault_injector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace drf;
using namespace drf::literals;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

/// Owners 1 to 6 with a note each; the even ones deleted.
void makeOwners(const std::filesystem::path& path)
{
    auto table = Table::create(path,
                               {FieldInfo::numeric("CODE", 3), FieldInfo::character("NOM", 20),
                                FieldInfo::character("LETTRAGE", 2), FieldInfo::memo("NOTES")},
                               {{.name = "CODE", .expression = "code"},
                                {.name = "LETTRE", .expression = "lettrage+nom", .filter = "!DELETED()"}});
    for (int code = 1; code <= 6; ++code) {
        auto row = table.blank();
        row.setInteger(0, code);
        row.setText(1, "Nom " + std::to_string(code));
        // Codes 3 and 6 get "AB", but 6 is even and so deleted below. The filtered LETTRE tag
        // therefore holds a single entry that begins with "AB".
        row.setText(2, code % 3 == 0 ? "AB" : "");
        row.setMemo(3, "note " + std::to_string(code));
        table.append(row);
        if (code % 2 == 0)
            table.setDeleted(table.recordCount(), true);
    }
}

std::vector<std::string> names(const Table& table)
{
    std::vector<std::string> out;
    RecordReader reader(table);
    while (auto r = reader.next())
        out.push_back((r->deleted() ? "*" : "") + r->text(1) + "/" + r->memo(3));
    return out;
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(TableStructure, PackRemovesDeletedRowsAndRebuildsMemosAndTags)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    // Taken before the pack, while the memo file still holds six notes.
    auto memoSize = std::filesystem::file_size(folder / "propr.fpt");
    {
        auto table = Table::open(path, OpenMode::Exclusive);
        table.pack();
        EXPECT_THAT(names(table), ElementsAre("Nom 1/note 1", "Nom 3/note 3", "Nom 5/note 5"));
        // Codes 1, 3 and 5 now occupy records 1, 2 and 3, so the tags must give the new record
        // numbers.
        EXPECT_THAT(table.seek("code", Value(5)), ElementsAre(3u));
        EXPECT_THAT(table.seek("lettre", Value("AB")), ElementsAre(2u));
        auto row = table.blank();
        row.setInteger(0, 7);
        row.setMemo(3, "après");
        EXPECT_EQ(table.append(row), 4u);
    }
    // Three notes went and one came, so the file may not have grown by as much as 64 bytes.
    // Keeping the old notes and adding copies would exceed that.
    EXPECT_LT(std::filesystem::file_size(folder / "propr.fpt"), memoSize + 64);
    EXPECT_EQ(xbase::testing::indexDump(folder / "propr.cdx", "CODE", "num"), "1 1\n3 2\n5 3\n7 4\n");
    EXPECT_THAT(xbase::testing::dbfread(path), HasSubstr("NOM=Nom 5|LETTRAGE=|NOTES=note 5"));
    EXPECT_FALSE(std::filesystem::exists(folder / "propr.tmp~.dbf"));

    // The refusal depends on how the table was opened, not on whether someone else is using it.
    auto shared = Table::open(path, OpenMode::Shared);
    EXPECT_THAT(errorOf([&] { shared.pack(); }), HasSubstr("exclusif"));
}

TEST(TableStructure, AnAddedFieldStartsBlankAndKeepsEveryOtherByteAndTag)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    {
        auto table = Table::open(path, OpenMode::Exclusive);
        table.addField(FieldInfo::numeric("VALNOMP", 10, 3));
        auto valnomp = table.requireField("valnomp");
        // The new field goes last: 1 deletion byte, 3 for CODE, 20 for NOM, 2 for LETTRAGE and 4
        // for the memo reference put it at offset 30.
        EXPECT_EQ(table.fields()[valnomp].offset, 1 + 3 + 20 + 2 + 4);
        EXPECT_THAT(names(table), ElementsAre("Nom 1/note 1", "*Nom 2/note 2", "Nom 3/note 3",
                                              "*Nom 4/note 4", "Nom 5/note 5", "*Nom 6/note 6"));
        // The buffer is read after the field was added, so it has the new layout. The blank number
        // reads as zero.
        auto row = table.read(3);
        EXPECT_EQ(row.view().number(valnomp), 0_dec);
        row.setNumber(valnomp, 152.449_dec);
        table.update(3, row);
        EXPECT_THAT(table.seek("code", Value(3)), ElementsAre(3u));
    }
    EXPECT_THAT(xbase::testing::dbfread(path),
                HasSubstr("CODE=3|NOM=Nom 3|LETTRAGE=AB|NOTES=note 3|VALNOMP=152.449"));
}

TEST(TableStructure, TheFirstMemoFieldComesWithItsMemoFile)
{
    ScratchFolder folder;
    auto path = folder / "lot.dbf";
    {
        auto table = Table::create(path, {FieldInfo::numeric("CODE", 3)});
        auto row = table.blank();
        row.setInteger(0, 7);
        table.append(row);
        table.addField(FieldInfo::memo("NOTES"));
        // The record was stored before there was any memo file, and its note must read as empty
        // rather than fail.
        auto stored = table.read(1);
        EXPECT_EQ(stored.view().memo(1), "");
        stored.setMemo(1, "une note");
        table.update(1, stored);
    }
    auto table = Table::open(path, OpenMode::Shared);
    EXPECT_EQ(table.read(1).view().memo(1), "une note");
    EXPECT_THAT(xbase::testing::dbfread(path), HasSubstr("CODE=7|NOTES=une note"));
}

TEST(TableStructure, ATableWhoseStructuralIndexIsMissingIsNotRestructured)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    // makeOwners has closed its table by now, so the file can be removed. The table still opens
    // without it; only the changes of structure are refused.
    std::filesystem::remove(folder / "propr.cdx");
    auto table = Table::open(path, OpenMode::Exclusive);
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { table.pack(); },
             [&] { table.addField(FieldInfo::numeric("VALNOMP", 10, 3)); },
             [&] { table.alterField("nom", FieldInfo::character("NOM", 30)); },
         })
        EXPECT_THAT(errorOf(change), HasSubstr("Index structurel (.cdx) absent"));
    EXPECT_EQ(table.recordCount(), 6u) << "nothing packed";
}

TEST(TableStructure, AlteringAFieldConvertsItsValuesAndKeepsTheTagsThatReadIt)
{
    ScratchFolder folder;
    auto path = folder / "mvtecr.dbf";
    makeOwners(path);
    auto table = Table::open(path, OpenMode::Exclusive);
    table.alterField("lettrage", FieldInfo::character("LETTRAGE", 4));
    EXPECT_EQ(table.fields()[table.requireField("lettrage")].width, 4);
    // The key is LETTRAGE followed by NOM. With the field widened from 2 to 4 it becomes "AB  Nom
    // 3", so the tag has to be rebuilt and not merely kept.
    EXPECT_THAT(table.seek("lettre", Value("AB  Nom 3")), ElementsAre(3u));
    auto row = table.read(1);
    row.setText(2, "ABCD");
    table.update(1, row);
    EXPECT_THAT(table.seek("lettre", Value("ABCD")), ElementsAre(1u));

    auto before = names(table);
    // With one decimal even 1 is spelled "1.0", three characters for a field of two, so the change
    // must fail and leave rows, field width and folder as they were.
    EXPECT_THAT(errorOf([&] { table.alterField("code", FieldInfo::numeric("CODE", 2, 1)); }),
                AllOf(HasSubstr("CODE"), HasSubstr("mvtecr.dbf")));
    EXPECT_EQ(names(table), before);
    EXPECT_EQ(table.fields()[0].width, 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "mvtecr.tmp~.dbf"));
}

TEST(TableStructure, ATableOfADatabaseContainerIsNotRestructured)
{
    ScratchFolder folder;
    auto path = folder / "regroup.dbf";
    makeOwners(path);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        char header[10];
        file.seekg(8);
        file.read(header, 2);
        // The header length is stored low byte first. The casts to unsigned keep a byte above 0x7F
        // from turning negative: four fields give 32 + 4 * 32 + 1 + 263 = 424, whose low byte is
        // 0xA8.
        auto length = static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8;
        // The last 263 bytes of the header are reserved for the path of the database container.
        // With a length of 424 the name goes in at offset 161, just after the byte that ends the
        // field descriptors.
        file.seekp(length - 263);
        file << "gestion.dbc";
    }
    auto table = Table::open(path, OpenMode::Exclusive);
    EXPECT_TRUE(table.inContainer());
    EXPECT_THAT(errorOf([&] { table.addField(FieldInfo::numeric("VALNOMP", 10, 3)); }),
                AllOf(HasSubstr("base de données"), HasSubstr("regroup.dbf")));
    EXPECT_THAT(errorOf([&] { table.addTag({.name = "NOM", .expression = "nom"}); }),
                HasSubstr("base de données"));
    // Only changes of structure are refused; records can still be written.
    auto row = table.read(1);
    row.setText(1, "Autre");
    table.update(1, row);
    EXPECT_EQ(table.read(1).view().text(1), "Autre");
}

TEST(TableStructure, APackThatFailsAtAnyStepLeavesTheOldFilesOrTheNewNeverAMixture)
{
    const std::vector<std::string> before{"Nom 1/note 1",  "*Nom 2/note 2", "Nom 3/note 3",
                                          "*Nom 4/note 4", "Nom 5/note 5",  "*Nom 6/note 6"};
    const std::vector<std::string> after{"Nom 1/note 1", "Nom 3/note 3", "Nom 5/note 5"};
    // Each round starts from new files and makes the next operation fail, so the loop needs no
    // count of the operations in a pack.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failure at operation " + std::to_string(n));
        ScratchFolder folder;
        auto path = folder / "propr.dbf";
        makeOwners(path);
        bool fired = false;
        {
            auto table = Table::open(path, OpenMode::Exclusive);
            // Created after the table, so it is lifted before the table closes. Its state is read
            // while it is still in force.
            platform::ScopedFault fault(n);
            errorOf([&] { table.pack(); });
            fired = platform::FaultInjector::fired();
        }
        auto table = Table::open(path, OpenMode::ReadOnly);
        auto rows = names(table);
        // A fatal assertion, so a mixture of old and new rows ends the test instead of going on to
        // the next operation.
        ASSERT_TRUE(rows == before || rows == after) << ::testing::PrintToString(rows);
        auto packed = rows == after;
        // Code 3 is at record 2 after a pack and at record 3 before it. The index must match
        // whichever rows are found.
        EXPECT_EQ(table.seek("code", Value(3)), std::vector<std::uint32_t>{packed ? 2u : 3u});
        EXPECT_EQ(table.seek("code", Value(5)), std::vector<std::uint32_t>{packed ? 3u : 5u});
        // No failure fired, so the pack has fewer than n operations and ran undisturbed. It must
        // then have succeeded, and later rounds would only repeat it.
        if (!fired) {
            EXPECT_TRUE(packed);
            break;
        }
    }
}
