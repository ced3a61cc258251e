/*
 * Checks that storing a memo never destroys one already in the memo file. Each test builds a small
 * table in a scratch folder, then either sets a wrong next free block in the memo file's header or
 * lets a second open table store a memo during a transaction. The result is read back by memos(),
 * which opens the table anew and so sees what reached the disk.
 */
#include "xbase/table.h"

#include "xbase/scratch_folder.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace drf;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;
using ::testing::HasSubstr;

namespace {

/// Three rows, each with a memo of two 64-byte blocks: the memo file ends at block 14.
std::filesystem::path makeNotes(const ScratchFolder& folder)
{
    auto path = folder / "notes.dbf";
    auto table = Table::create(path, {FieldInfo::character("NOM", 10), FieldInfo::memo("NOTES")});
    // A hundred characters and the 8-byte head of a memo make 108 bytes, hence two blocks. The
    // memos start at blocks 8, 10 and 12, behind a 512-byte header.
    for (char c : {'a', 'b', 'c'}) {
        auto row = table.blank();
        row.setMemo(1, std::string(100, c));
        table.append(row);
    }
    return path;
}

void setNextFreeBlock(const std::filesystem::path& memo, std::uint8_t block)
{
    // Opening for both reading and writing keeps the rest of the file; output alone would truncate
    // it. The block number is the first four bytes, high byte first.
    std::fstream file(memo, std::ios::in | std::ios::out | std::ios::binary);
    const char bytes[4] = {0, 0, 0, static_cast<char>(block)};
    file.write(bytes, sizeof bytes);
}

std::vector<std::string> memos(const std::filesystem::path& path)
{
    auto table = Table::open(path, OpenMode::ReadOnly);
    std::vector<std::string> all;
    for (std::uint32_t recno = 1; recno <= table.recordCount(); ++recno)
        all.push_back(table.read(recno).view().memo(1));
    return all;
}

} // namespace

TEST(MemoWrites, ANextFreeBlockInTheHeaderOrAmongStoredMemosIsMovedPastTheFileEnd)
{
    // Blocks 0, 1 and 7 lie in the header, 8 is the first memo and 12 the last. Writing at any of
    // them would damage the header or a stored memo.
    for (std::uint8_t next : {0, 1, 7, 8, 12}) {
        SCOPED_TRACE("next free block " + std::to_string(next));
        ScratchFolder folder;
        auto path = makeNotes(folder);
        setNextFreeBlock(folder / "notes.fpt", next);
        {
            auto table = Table::open(path, OpenMode::Shared);
            auto row = table.blank();
            row.setMemo(1, "nouveau");
            table.append(row);
            auto first = table.read(1);
            first.setMemo(1, "modifié");
            table.update(1, first);
        }
        EXPECT_THAT(memos(path), ::testing::ElementsAre("modifié", std::string(100, 'b'),
                                                        std::string(100, 'c'), "nouveau"));
    }
}

TEST(MemoWrites, ATransactionDoesNotCommitOverMemosThatAnotherWriterStoredMeanwhile)
{
    ScratchFolder folder;
    auto path = makeNotes(folder);
    auto ours = Table::open(path, OpenMode::Shared);
    auto theirs = Table::open(path, OpenMode::Shared);
    {
        // The two writers change different records but share one memo file. `ours` holds its
        // change back until commit, while `theirs` writes at once.
        Transaction transaction({&ours});
        auto row = ours.read(1);
        row.setMemo(1, "le nôtre");
        ours.update(1, row);
        auto other = theirs.read(2);
        other.setMemo(1, "le leur");
        theirs.update(2, other);
        try {
            transaction.commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("modifiée par un autre programme"));
            EXPECT_THAT(error.what(), HasSubstr("notes.dbf"));
        }
    }
    EXPECT_THAT(memos(path), ::testing::ElementsAre(std::string(100, 'a'), "le leur", std::string(100, 'c')));

    // The refused commit must not block later ones: the same change, made again on the newer
    // state, goes through.
    Transaction again({&ours});
    auto row = ours.read(1);
    row.setMemo(1, "le nôtre");
    ours.update(1, row);
    again.commit();
    EXPECT_THAT(memos(path), ::testing::ElementsAre("le nôtre", "le leur", std::string(100, 'c')));
}
