/*
 * Checks that byte-range locks and exclusive openings keep others out, both within this process
 * and between processes. The second process is a helper program that `otherProcess` runs with a
 * command, a file and a range, and whose exit code is the answer. Locks end with their `RangeLock`
 * object or on `release()`, so the block scopes and `reset()` calls decide what the helper meets.
 * The locked offsets lie far beyond the small files' ends.
 */
#include "base/error.h"
#include "platform/file.h"
#include "platform/lock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace drf::platform;
using namespace std::chrono_literals;

namespace {

/// The record lock of record n in a table with a structural index.
LockRange recordLock(std::uint64_t n)
{
    // Records count downwards from the top: record 1 locks byte 0x7FFFFFFD and record 3 byte
    // 0x7FFFFFFB. Byte 0x7FFFFFFE itself belongs to no record numbered from 1.
    return {0x7FFFFFFE - n, 1};
}

std::string hex(std::string_view text)
{
    std::string out;
    char digits[3];
    // Unsigned, so that a byte above 0x7F is not widened to a negative number and printed with
    // more than two digits; `é` gives `c3a9`.
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

/// The answers of the helper program, its exit codes.
constexpr int granted = 0;
// Must stay equal to the helper's own constant. The helper uses another code, 4, for its other
// failures.
constexpr int refused = 3;

/// Runs the helper program, another process, and returns its exit code (-1 if it did not exit).
/// A test compares it with the answer it expects, so that a helper that failed in any other way
/// never passes for one that was kept out.
int otherProcess(const std::string& command, const std::filesystem::path& file,
                 const std::string& arguments = {})
{
    std::string line =
        std::string("\"") + DRF_LOCK_HELPER + "\" " + command + " " + hex(toUtf8(file)) + " " + arguments;
    int status = std::system(line.c_str());
#ifdef _WIN32
    return status;
#else
    // Here `system` returns a wait status that has to be unpacked, whereas on Windows it is the
    // exit code already.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string range(LockRange r)
{
    return std::to_string(r.offset) + " " + std::to_string(r.length);
}

} // namespace

TEST(RangeLock, TwoFilesOfOneProcessExcludeEachOther)
{
    TempFolder folder;
    auto path = folder.put("propr.dbf", "petite table");
    File mine = File::open(path, OpenMode::ReadWrite);
    // A second opening of the same file in one process: classic POSIX record locks belong to the
    // process and would not make these two exclude each other.
    File other = File::open(path, OpenMode::ReadWrite);

    std::optional<RangeLock> record3 = RangeLock::tryLock(mine, recordLock(3));
    ASSERT_TRUE(record3) << "a lock far past the end of the file";
    EXPECT_FALSE(RangeLock::tryLock(other, recordLock(3)));
    // The range ends at 0x77FFFFFF + 0x07FFFFFF - 1 = 0x7FFFFFFD, the byte of record 1, so it
    // overlaps record 3 at 0x7FFFFFFB.
    EXPECT_FALSE(RangeLock::tryLock(other, {0x77FFFFFF, 0x07FFFFFF}))
        << "the whole-table range covers record 3";
    // The lock obtained here is a temporary and is gone again at the end of the statement.
    EXPECT_TRUE(RangeLock::tryLock(other, recordLock(4))) << "the next record is free";

    record3->release();
    EXPECT_TRUE(RangeLock::tryLock(other, recordLock(3)));
}

TEST(RangeLock, AnotherProcessIsKeptOutUntilTheLockIsReleased)
{
    TempFolder folder;
    auto path = folder.put("propr.cdx", "index");
    File file = File::open(path, OpenMode::ReadWrite);
    {
        RangeLock index = RangeLock::lock(file, {0x7FFFFFFE, 1});
        EXPECT_EQ(otherProcess("try", path, range({0x7FFFFFFE, 1})), refused);
        // The neighbouring byte is free, which shows that the lock covers no more than its single
        // byte.
        EXPECT_EQ(otherProcess("try", path, range({0x7FFFFFFD, 1})), granted);
    }
    EXPECT_EQ(otherProcess("try", path, range({0x7FFFFFFE, 1})), granted);
}

TEST(RangeLock, AWaitingLockerGetsTheRangeOnceReleasedAndGivesUpAfterItsTimeout)
{
    TempFolder folder;
    auto path = folder.put("propr.dbf", "table");
    File file = File::open(path, OpenMode::ReadWrite);

    // Held in an optional so that it can be dropped halfway through the test while the file stays
    // open.
    std::optional<RangeLock> header = RangeLock::lock(file, {0x7FFFFFFE, 1});
    EXPECT_EQ(otherProcess("wait", path, range({0x7FFFFFFE, 1}) + " 100"), refused);

    // The helper blocks its caller until it exits, so it runs on another thread while this one
    // releases the lock.
    auto waiter = std::async(std::launch::async, [&] {
        return otherProcess("wait", path, range({0x7FFFFFFE, 1}) + " 20000");
    });
    // Gives the helper time to start and meet the lock. On a slow machine it may arrive after the
    // release; it is then granted at once and the test still passes.
    std::this_thread::sleep_for(200ms);
    header.reset();
    EXPECT_EQ(waiter.get(), granted);
}

TEST(RangeLock, TheBoundedWaitNamesTheTable)
{
    TempFolder folder;
    auto path = folder.put("locat.dbf", "table");
    File holder = File::open(path, OpenMode::ReadWrite);
    File waiter = File::open(path, OpenMode::ReadWrite);
    RangeLock held = RangeLock::lock(holder, recordLock(1));
    try {
        // The holder is in this same thread and cannot let go meanwhile, so the wait has to end by
        // its 50 ms limit.
        RangeLock::lock(waiter, recordLock(1), 50ms);
        FAIL() << "the lock was granted twice";
    } catch (const drf::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Table utilisée par un autre programme : " + toUtf8(path));
    }
}

TEST(File, AnExclusiveOpeningKeepsAnotherProcessOut)
{
    TempFolder folder;
    auto path = folder.put("propr.dbf", "table");
    {
        File exclusive = File::open(path, OpenMode::ReadWrite, Sharing::Exclusive);
        EXPECT_EQ(otherProcess("open", path), refused);
    }
    // The same opening succeeds once the exclusive file is closed, so the earlier refusal came
    // from the sharing mode and not from the path or the helper.
    EXPECT_EQ(otherProcess("open", path), granted);
}
