/*
 * Checks how a table behaves when someone else has it open or locked. OtherProgram holds byte
 * ranges of a file from a second process, one test forks a child of its own, and the last two open
 * the same file twice within one process. The tests with held locks use a short lockWait, so a
 * refusal comes quickly, and errorOf turns the exception into text that can be matched. Each test
 * then reads the table again to see what the refused or interleaved writes left behind.
 */
#include "xbase/table.h"

#include "xbase/scratch_folder.h"

#include "base/error.h"
#include "platform/lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The other program here is a forked child; on Windows the platform tests contend for a table
// with a program of their own instead.
#ifndef _WIN32

#include "xbase/other_program.h"

using namespace drf;
using namespace drf::xbase;
using namespace std::chrono_literals;
using drf::xbase::testing::OtherProgram;
using drf::xbase::testing::ScratchFolder;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// Catches Error alone; an exception of another type passes through and fails the test.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

void makeOwners(const std::filesystem::path& path)
{
    auto table = Table::create(path, {FieldInfo::numeric("CODE", 3), FieldInfo::character("NOM", 20)},
                               {{.name = "CODE", .expression = "code"}});
    for (int code = 1; code <= 2; ++code) {
        auto row = table.blank();
        row.setInteger(0, code);
        row.setText(1, "Propriétaire " + std::to_string(code));
        table.append(row);
    }
}

} // namespace

TEST(TableLocks, ARecordThatAnotherProgramHoldsIsNotWrittenAndTheErrorNamesTheTable)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    auto table = Table::open(path, OpenMode::Shared, {.lockWait = 200ms});
    auto row = table.read(1);
    row.setText(1, "Nouveau nom");
    {
        // Locks one byte, 0x7FFFFFFD, which is the lock of record 1. The lock of record 2 lies
        // elsewhere, so that record stays writable below.
        OtherProgram host(path, {{0x7FFFFFFE - 1, 1}});
        EXPECT_THAT(errorOf([&] { table.update(1, row); }),
                    AllOf(HasSubstr("par un autre programme"), HasSubstr("propr.dbf")));
        // Reading needs no record lock, so the old value can be seen while the other program holds
        // it.
        EXPECT_EQ(table.read(1).view().text(1), "Propriétaire 1");

        auto other = table.read(2);
        other.setText(1, "Voisin");
        table.update(2, other);
        EXPECT_EQ(table.read(2).view().text(1), "Voisin");
    }
    // The same table and the same buffer work once the host has gone out of scope: the earlier
    // refusal left neither of them unusable.
    table.update(1, row);
    EXPECT_EQ(table.read(1).view().text(1), "Nouveau nom");
}

TEST(TableLocks, TheHeaderAndIndexLocksOfAnotherProgramHoldBackAnAppend)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    auto table = Table::open(path, OpenMode::Shared, {.lockWait = 200ms});
    // The same offset is locked first in the table file and then in the index file. In the second
    // round the table itself is free, yet the append must still fail as a whole.
    for (auto [file, range] : {std::pair{path, platform::LockRange{0x7FFFFFFE, 1}},
                               std::pair{folder / "propr.cdx", platform::LockRange{0x7FFFFFFE, 1}}}) {
        SCOPED_TRACE(file.filename().string());
        OtherProgram host(file, {range});
        auto row = table.blank();
        row.setInteger(0, 3);
        EXPECT_THAT(errorOf([&] { table.append(row); }), HasSubstr("par un autre programme"));
    }
    // Neither the open table, nor the header on disk, nor the index may show a trace of the two
    // refused rows.
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_EQ(Table::open(path, OpenMode::ReadOnly).recordCount(), 2u);
    EXPECT_TRUE(table.seek("code", Value(3)).empty());
}

TEST(TableLocks, AnExclusiveOpeningKeepsEveryOtherOpenerOut)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    auto exclusive = Table::open(path, OpenMode::Exclusive);
    auto child = fork();
    if (child == 0) {
        auto message = errorOf([&] { Table::open(path, OpenMode::Shared, {.lockWait = 100ms}); });
        // _exit ends the child at once, so it does not run the parent's destructors or go on with
        // the remaining tests. Status 0 means that the error named the table; a successful opening
        // gives "no error" and so status 1.
        _exit(message.find("propr.dbf") != std::string::npos ? 0 : 1);
    }
    // Starts at a value that does not read as a normal exit with 0, so a failed waitpid cannot
    // pass for success.
    int status = 1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process opened the table";
}

TEST(TableLocks, TwoWritersAppendingInTurnGetDistinctNumbersAndKeys)
{
    ScratchFolder folder;
    auto path = folder / "client.dbf";
    Table::create(path, {FieldInfo::autoIncrementKey("CODE_FIC"), FieldInfo::character("NOM", 10)},
                  {{.name = "CODE_FIC", .expression = "code_fic", .candidate = true}});
    auto first = Table::open(path, OpenMode::Shared);
    auto second = Table::open(path, OpenMode::Shared);
    for (int i = 0; i < 10; ++i) {
        // Even turns go to the first table and odd ones to the second, so each append has to take
        // account of a row the other has just added. Otherwise both would hand out the same
        // number.
        auto& writer = i % 2 == 0 ? first : second;
        auto row = writer.blank();
        row.setText(1, "n" + std::to_string(i));
        EXPECT_EQ(writer.append(row), static_cast<std::uint32_t>(i + 1));
        // append writes the key it assigned back into the caller's buffer.
        EXPECT_EQ(row.view().integer(0), i + 1);
    }
    second.refresh();
    EXPECT_EQ(second.recordCount(), 10u);
    EXPECT_THAT(second.seek("code_fic", Value(9)), ::testing::ElementsAre(9u));
    // Record 9 came from turn 8, which the other table wrote.
    EXPECT_EQ(second.read(9).view().text(1), "n8");
}

TEST(TableLocks, ChangingTheLastRecordWeKnowLeavesTheRecordAnotherWriterAppendedAfterIt)
{
    ScratchFolder folder;
    auto path = folder / "propr.dbf";
    makeOwners(path);
    // This table learns of two records here and is not refreshed after the third is appended.
    auto stale = Table::open(path, OpenMode::Shared);
    {
        auto other = Table::open(path, OpenMode::Shared);
        auto row = other.blank();
        row.setInteger(0, 3);
        row.setText(1, "Ajouté");
        other.append(row);
    }
    auto row = stale.read(2);
    row.setText(1, "Modifié");
    // To this table record 2 looks like the last one. Writing an end-of-file mark after it would
    // overwrite the first byte of record 3, which is its deletion byte.
    stale.update(2, row);
    stale.setDeleted(2, true);

    auto fresh = Table::open(path, OpenMode::Shared);
    ASSERT_EQ(fresh.recordCount(), 3u);
    auto third = fresh.read(3);
    EXPECT_FALSE(third.view().deleted());
    EXPECT_EQ(third.view().bytes().front(), ' ') << "no end-of-file mark over its deletion byte";
    EXPECT_EQ(third.view().text(1), "Ajouté");
    EXPECT_TRUE(fresh.read(2).view().deleted());
}

#endif
