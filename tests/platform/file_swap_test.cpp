/*
 * Checks that a table's files are replaced as one set, even when the work stops halfway.
 * `swapFiles` is given a plan file, `t.swp`, and a list of new, current and set-aside paths;
 * `finishSwap` is what the next opener runs on that plan file to settle an interrupted swap. The
 * tests compare the whole folder with `oldSet` or `newSet`, so a leftover plan or set-aside file
 * fails them as surely as wrong content.
 */
#include "platform/file_swap.h"

#include "platform/fault_injector.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace drf;
using namespace drf::platform;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next step renames or reads it.
void put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/// Every file of the folder with its content.
std::map<std::string, std::string> contents(const fs::path& folder)
{
    // A map keyed by bare file name makes the comparison independent of the folder's path and of
    // the order in which the directory is listed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

/// A table's three files, whose new copies lie beside them; the new set has no memo file.
struct TableFiles
{
    explicit TableFiles(const TempFolder& folder)
        : folder_(folder)
    {
        put(folder / "t.dbf", "old records");
        put(folder / "t.fpt", "old memos");
        put(folder / "t.cdx", "old index");
        put(folder / "t.new.dbf", "new records");
        put(folder / "t.new.cdx", "new index");
    }

    std::vector<FileSwap> swaps() const
    {
        // Each entry gives the new copy, the file to replace and the name under which the old one
        // is set aside. The empty first path means that `t.fpt` has no successor and is to be
        // removed.
        return {{folder_ / "t.new.dbf", folder_ / "t.dbf", folder_ / "t.old.dbf"},
                {folder_ / "t.new.cdx", folder_ / "t.cdx", folder_ / "t.old.cdx"},
                {{}, folder_ / "t.fpt", folder_ / "t.old.fpt"}};
    }

    const TempFolder& folder_;
};

// The new copies belong to the old state: undoing a swap leaves them beside the table.
const std::map<std::string, std::string> oldSet = {{"t.dbf", "old records"},
                                                   {"t.fpt", "old memos"},
                                                   {"t.cdx", "old index"},
                                                   {"t.new.dbf", "new records"},
                                                   {"t.new.cdx", "new index"}};
const std::map<std::string, std::string> newSet = {{"t.dbf", "new records"}, {"t.cdx", "new index"}};

} // namespace

TEST(FileSwap, ReplacesAndRemovesTogether)
{
    TempFolder folder;
    TableFiles files(folder);

    swapFiles(folder / "t.swp", files.swaps());

    EXPECT_EQ(contents(folder.path()), newSet);
}

TEST(FileSwap, AfterAFailureAtAnyStepTheNextOpenerFindsEveryOldFileOrEveryNewOne)
{
    // The loop has no fixed bound. If a swap makes k counted operations, rounds 1 to k each fail
    // one of them, and round k + 1 ends the loop because its fault never fires.
    for (int n = 1;; ++n) {
        TempFolder folder;
        TableFiles files(folder);
        bool failed = false;
        {
            ScopedFault fault(n);
            try {
                swapFiles(folder / "t.swp", files.swaps());
            } catch (const FileError&) {
                failed = true;
            }
            if (!FaultInjector::fired())
                break;
        }
        // The next opener finds every old file, the failure reported, or every new one.
        finishSwap(folder / "t.swp");
        const auto now = contents(folder.path());
        EXPECT_TRUE(now == oldSet || now == newSet) << "failure at operation " << n;
        // A reported failure must go with the old files, and a normal return with the new ones,
        // even if a fault fired on the way.
        EXPECT_EQ(failed, now == oldSet) << "failure at operation " << n;
    }
}

TEST(FileSwap, APlanCutShortIsDroppedAndAFinishedOneIsCarriedOut)
{
    TempFolder folder;
    TableFiles files(folder);
    // The length is explicit because the text holds zero bytes: 10 + 6 + 10 = 26. The closing `fin
    // du plan` line is absent, which marks the plan as cut short.
    put(folder / "t.swp", std::string("t.new.dbf\0t.dbf\0t.old.dbf\0", 26));

    finishSwap(folder / "t.swp");
    EXPECT_EQ(contents(folder.path()), oldSet);

    // A writer that died after its first rename: the old record file aside, the new one in place.
    fs::rename(folder / "t.dbf", folder / "t.old.dbf");
    fs::rename(folder / "t.new.dbf", folder / "t.dbf");
    // 82 bytes: two triples of 26, then 17 for the memo file, whose new name is empty, and 13 for
    // the closing line with its line feeds.
    put(folder / "t.swp", std::string("t.new.dbf\0t.dbf\0t.old.dbf\0t.new.cdx\0t.cdx\0t.old.cdx\0"
                                      "\0t.fpt\0t.old.fpt\0\nfin du plan\n",
                                      82));

    // The first triple has already been carried out, so `t.new.dbf` no longer exists; finishing
    // must accept that, do the rest and remove `t.old.dbf`.
    finishSwap(folder / "t.swp");

    EXPECT_EQ(contents(folder.path()), newSet);
}
