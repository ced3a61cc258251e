/*
 * Checks `File` against real files in a temporary folder: reads and writes at offsets, the kind
 * and French text of each failure, and how shared and exclusive openings get along. Failing
 * operations go through `failureOf`, which turns the exception into a value that the test can
 * inspect. The last test covers the fault injector itself, which counts file operations and makes
 * a chosen one fail.
 */
#include "platform/fault_injector.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

using namespace drf::platform;
using testing::HasSubstr;

namespace {

// Hands back the `FileError` that the operation throws. If it throws nothing, the test is marked
// as failed but goes on with a placeholder error; exceptions of other types pass through.
template <class F> FileError failureOf(F&& operation)
{
    try {
        operation();
    } catch (const FileError& error) {
        return error;
    }
    ADD_FAILURE() << "no FileError";
    return FileError(FileFailure::Other, {});
}

} // namespace

TEST(File, ReadsAndWritesAtOffsetsInAFolderWithBlanksAndAccents)
{
    TempFolder folder;
    File file = File::open(folder / "propriétaires.dbf", OpenMode::Create);
    file.writeAt(0, std::string_view("abc"));
    // Bytes 3 to 9 are never written. The size becomes 10 + 3 = 13, counting the gap.
    file.writeAt(10, std::string_view("xyz"));
    file.sync();
    EXPECT_EQ(file.size(), 13u);

    std::array<char, 5> head{};
    EXPECT_EQ(file.readAt(0, head), 5u);
    EXPECT_EQ(std::string(head.data(), 3), "abc");
    EXPECT_EQ(head[3], '\0'); // the hole reads as zeros

    std::string tail(8, '?');
    // Of the 8 bytes asked for from offset 8, only 13 - 8 = 5 exist.
    EXPECT_EQ(file.readAt(8, tail), 5u) << "a short read at the end is a count, not an error";
    EXPECT_EQ(file.readAt(100, tail), 0u);

    file.truncate(4);
    EXPECT_EQ(file.size(), 4u);
    // The length is given because the fourth byte is a zero from the gap, which a plain literal's
    // conversion would drop.
    EXPECT_EQ(TempFolder::contents(folder / "propriétaires.dbf"), std::string("abc\0", 4));
}

TEST(File, FailuresAreFrenchAndNameTheFile)
{
    TempFolder folder;
    folder.put("court.dbf", "12");
    File file = File::open(folder / "court.dbf", OpenMode::Read);
    std::array<std::uint8_t, 3> three{};

    // Two bytes exist and three are wanted: `readExactAt` makes an error of what `readAt` reports
    // as a smaller count.
    FileError truncated = failureOf([&] { file.readExactAt(0, three); });
    EXPECT_EQ(truncated.failure(), FileFailure::Truncated);
    EXPECT_EQ(std::string(truncated.what()), "Fichier tronqué : " + toUtf8(folder / "court.dbf"));

    FileError missing = failureOf([&] { File::open(folder / "absent.dbf", OpenMode::Read); });
    EXPECT_EQ(std::string(missing.what()), "Fichier non trouvé : " + toUtf8(folder / "absent.dbf"));

    FileError exists = failureOf([&] { File::open(folder / "court.dbf", OpenMode::CreateNew); });
    EXPECT_EQ(exists.failure(), FileFailure::Exists);
    EXPECT_EQ(TempFolder::contents(folder / "court.dbf"), "12");
}

TEST(File, AFullDiskIsReportedWithTheFileName)
{
    // On Linux this device opens normally and fails writes as a full disk does, so the error has
    // to come from `writeAt`, not from `open`.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    File full = File::open("/dev/full", OpenMode::ReadWrite);
    FileError error = failureOf([&] { full.writeAt(0, std::string_view("x")); });
    EXPECT_EQ(error.failure(), FileFailure::DiskFull);
    EXPECT_STREQ(error.what(), "Disque plein ou écriture impossible : /dev/full");
}

TEST(File, AReadOnlyFileRefusesWriting)
{
    TempFolder folder;
    auto path = folder.put("lecture.ini", "[A]");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    // Probes whether the permission has any effect, since an administrator may write regardless.
    // Append mode keeps the probe from emptying the file.
    if (std::ofstream(path, std::ios::app))
        GTEST_SKIP() << "permissions do not bind this user";
    FileError error = failureOf([&] { File::open(path, OpenMode::ReadWrite); });
    EXPECT_EQ(error.failure(), FileFailure::AccessDenied);
    EXPECT_THAT(error.what(), HasSubstr("lecture.ini"));
}

TEST(File, AnExclusiveOpeningKeepsEveryOtherOpenerOut)
{
    TempFolder folder;
    auto path = folder.put("propr.dbf", "contenu");
    {
        File exclusive = File::open(path, OpenMode::ReadWrite, Sharing::Exclusive);
        EXPECT_EQ(failureOf([&] { File::open(path, OpenMode::Read); }).failure(), FileFailure::InUse);
        EXPECT_EQ(failureOf([&] { File::open(path, OpenMode::ReadWrite, Sharing::Exclusive); }).failure(),
                  FileFailure::InUse);
        // `Create` empties an existing file, so the refusal has to come before the truncation; the
        // content is compared once the exclusive file is closed.
        FileError emptying = failureOf([&] { File::open(path, OpenMode::Create); });
        EXPECT_EQ(std::string(emptying.what()), "Fichier utilisé par un autre programme : " + toUtf8(path));
    }
    EXPECT_EQ(TempFolder::contents(path), "contenu") << "a refused creation empties nothing";
    // A reader and a writer may share the file, but while they are open an exclusive opening is
    // refused.
    File shared = File::open(path, OpenMode::Read);
    File alsoShared = File::open(path, OpenMode::ReadWrite);
    EXPECT_EQ(failureOf([&] { File::open(path, OpenMode::ReadWrite, Sharing::Exclusive); }).failure(),
              FileFailure::InUse);
}

TEST(FaultInjector, FailsTheNthOperationOnceWithTheErrorOfARealFailure)
{
    TempFolder folder;
    File file = File::open(folder / "journal.tmp", OpenMode::Create);

    // Counting starts after the file was opened, so only the write and the sync make up the 2.
    FaultInjector::count();
    file.writeAt(0, std::string_view("a"));
    file.sync();
    EXPECT_EQ(FaultInjector::operations(), 2);
    EXPECT_FALSE(FaultInjector::fired());

    {
        // Inside this scope, `b` is operation 1 and passes, `c` is operation 2 and fails, and `d`
        // is operation 3 and passes: the fault strikes once.
        ScopedFault fault(2);
        file.writeAt(0, std::string_view("b"));
        FileError error = failureOf([&] { file.writeAt(1, std::string_view("c")); });
        EXPECT_STREQ(error.what(), ("Disque plein ou écriture impossible : " + toUtf8(file.path())).c_str());
        EXPECT_EQ(FaultInjector::firedOn(), FileOperation::Write);
        file.writeAt(1, std::string_view("d"));
    }
    file.writeAt(2, std::string_view("e"));
    // `b` replaced the earlier `a`, `d` took the offset where `c` failed, and `e` was written
    // after the scope ended.
    EXPECT_EQ(TempFolder::contents(file.path()), "bde");
}
