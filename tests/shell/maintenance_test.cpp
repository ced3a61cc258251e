/*
 * Runs the two maintenance jobs, replacing the host's groupings and compressing the module's
 * tables, against real files in a temporary folder. The fixture lays out a host and a module whose
 * files differ, and the tests compare whole folders byte by byte before and after a job, so a
 * stray or half-written file shows up as well as a wrong one. Failures come from two sides: an
 * injected fault at the n-th file operation, and a table held open by this process or by a forked
 * one. The held table must stay open while the job runs, so its holder lives in the scope around
 * the call.
 */
#include "shell/maintenance.h"

#include "base/error.h"
#include "platform/fault_injector.h"
#include "platform/path.h"
#include "platform/temp_folder.h"
#include "samplehost/hosts.h"
#include "xbase/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

/// Every file of a folder with its bytes.
using FolderBytes = std::map<std::string, std::string>;

// Reads the folder itself without going down into subfolders. Names are the keys, so comparing two
// results also finds files that were added, removed or renamed in case.
FolderBytes bytesOf(const fs::path& folder)
{
    FolderBytes files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The braces build the string from a pair of stream iterators, the empty one standing for
        // the end of the file. Binary mode keeps the bytes unchanged.
        files[platform::toUtf8(entry.path().filename())] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

/// The files of one table: those whose stem is `stem`.
FolderBytes tableFiles(const FolderBytes& folder, std::string_view stem)
{
    FolderBytes files;
    // The stem is compared with its case, so "regroup.dbf" belongs to "regroup" but "REGROUP.FPT"
    // does not. That is why the tests take the memo out by its full name.
    for (const auto& [name, bytes] : folder)
        if (fs::path(name).stem() == stem)
            files[name] = bytes;
    return files;
}

/// Another program, in a process of its own, holding a table open beside the host until the
/// object goes.
class OtherProgram
{
public:
    // Returns once the child has reported that the table is open, so the job under test cannot run
    // ahead of the lock. One pipe carries that report, the other keeps the child waiting until the
    // destructor closes it.
    explicit OtherProgram(const fs::path& table)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            throw std::runtime_error("pipe");
        child_ = fork();
        if (child_ == 0) {
            // The child drops its copy of the writing end. While any writing end is open, the read
            // below cannot see the end of the file, and the child would wait for itself.
            close(release[1]);
            try {
                auto held = xbase::Table::open(table, xbase::OpenMode::Shared);
                char byte = 1;
                (void)!write(ready[1], &byte, 1);
                (void)!read(release[0], &byte, 1);
            } catch (...) {
                // _exit ends the child without running the exit handlers and static destructors it
                // inherited from the test program through fork.
                _exit(1);
            }
            _exit(0);
        }
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        // The parent keeps just the writing end of the release pipe. Closing that end later is the
        // signal for the child to stop.
        close(ready[0]);
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
    }
    // The order matters: closing the pipe ends the child's read, and the wait then lasts until the
    // child has gone and its hold on the table with it. Waiting first would block for good, as the
    // child would still be reading.
    ~OtherProgram()
    {
        close(release_);
        waitpid(child_, nullptr, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

private:
    pid_t child_ = 0;
    int release_ = -1;
};

/// The module installed beside the demonstration host. The host's groupings differ from the
/// module's copy, and the host's table has a memo file that the copy lacks.
class MaintenanceTest : public ::testing::Test
{
protected:
    MaintenanceTest()
        : installation(tables::Installation::forModuleFolder(folder / "drf"))
    {
        installation.velmdata = folder / "Data";
        fs::create_directories(installation.velmdrf);
        fs::copy(fs::path(DRF_MODULE_FOLDER) / "Datadrf", installation.velmdrfd, fs::copy_options::recursive);
        samplehost::SampleHost host;
        samplehost::buildDemonstration(host);
        host.write(installation.velmdata);
        // The upper-case name checks that the stale memo is found although its case differs from
        // that of "regroup.dbf".
        std::ofstream(installation.velmdata / "REGROUP.FPT", std::ios::binary) << std::string(512, '\0');
        // Rows deleted in both tables that the compression removes.
        for (const char* table : {"foncier.dbf", "cmodeselect.dbf"}) {
            auto opened = xbase::Table::open(installation.velmdrfd / table, xbase::OpenMode::Shared);
            // An empty table gets two blank rows, so that one live row remains beside the deleted
            // one and the compression has something to keep.
            if (opened.recordCount() == 0) {
                xbase::RecordBuffer blank(opened);
                opened.append(blank);
                opened.append(blank);
            }
            // This marks row 1 as deleted; the row stays in the file and in recordCount() until
            // the table is compressed.
            opened.setDeleted(1u, true);
        }
    }

    /// The host's files of "regroup" once replaced: the module's copy.
    FolderBytes replacedGroupings() const { return tableFiles(bytesOf(installation.velmdrfd), "regroup"); }

    // Declared before the installation, whose initializer uses the folder's path. Members are
    // built in this order.
    TempFolder folder;
    tables::Installation installation;
};

TEST_F(MaintenanceTest, ReplacingTheGroupingsPutsTheModulesFilesInPlaceAndDropsTheStaleMemo)
{
    const auto before = bytesOf(installation.velmdata);
    // Without a difference at the start, a job that did nothing would pass.
    ASSERT_NE(tableFiles(before, "regroup"), replacedGroupings());

    replaceGroupings(installation);

    auto expected = before;
    // The expected folder is built from the old one: the groupings leave, the module's copy comes
    // in, and the other files must keep their bytes.
    std::erase_if(expected, [](const auto& file) { return fs::path(file.first).stem() == "regroup"; });
    expected.erase("REGROUP.FPT");
    expected.merge(replacedGroupings());
    EXPECT_EQ(bytesOf(installation.velmdata), expected);
}

TEST_F(MaintenanceTest, AFailureAtAnyFileOperationLeavesTheOldGroupingsWholeOrTheNewOnes)
{
    const auto before = bytesOf(installation.velmdata);
    auto after = before;
    std::erase_if(after, [](const auto& file) { return fs::path(file.first).stem() == "regroup"; });
    after.erase("REGROUP.FPT");
    after.merge(replacedGroupings());

    // Pass n makes the n-th file operation fail, so the passes walk through the replacement one
    // operation at a time, without the test knowing how many there are.
    for (int n = 1;; ++n) {
        bool failed = false;
        {
            platform::ScopedFault fault(n);
            try {
                replaceGroupings(installation);
            } catch (const Error&) {
                failed = true;
            }
            // A fault that did not fire means that the job has fewer than n operations. Every
            // point of failure has then been tried and the loop ends.
            if (!platform::FaultInjector::fired())
                break;
        }
        // A failure leaves every file as it was; a failure once all is in place changes nothing
        // that the user sees. Opening the table finishes whatever was left to the next opener.
        xbase::Table::open(installation.velmdata / "regroup.dbf", xbase::OpenMode::Shared);
        const auto now = bytesOf(installation.velmdata);
        if (failed)
            EXPECT_EQ(now, before) << "failure at file operation " << n;
        else
            EXPECT_EQ(now, after) << "failure at file operation " << n;
        // The next pass must start from the old groupings again, so a folder that has changed is
        // emptied and written back from the bytes kept in memory.
        if (now != before) {
            fs::remove_all(installation.velmdata);
            fs::create_directories(installation.velmdata);
            for (const auto& [name, bytes] : before)
                std::ofstream(installation.velmdata / platform::fromUtf8(name), std::ios::binary) << bytes;
        }
        ASSERT_LT(n, 200) << "the replacement never ends without a failure";
    }
}

TEST_F(MaintenanceTest, ATableInUseRefusesTheJobWithAMessageNamingItAndNothingChanges)
{
    struct Case
    {
        const char* what;
        fs::path held;
        void (*job)(const tables::Installation&);
    };
    const Case cases[] = {
        {"groupings", installation.velmdata / "regroup.dbf", replaceGroupings},
        {"compression, first table", installation.velmdrfd / "foncier.dbf", compressTables},
        {"compression, second table", installation.velmdrfd / "cmodeselect.dbf", compressTables},
    };
    const auto data = bytesOf(installation.velmdata);
    const auto module = bytesOf(installation.velmdrfd);
    for (const auto& c : cases) {
        // The refusal must come both when this process holds the table and when another one does.
        for (bool otherProcess : {false, true}) {
            // Both holders are declared inside the loop, so the table is let go at the end of a
            // pass, before the next case opens it.
            std::optional<OtherProgram> other;
            std::optional<xbase::Table> ours;
            if (otherProcess)
                other.emplace(c.held);
            else
                ours = xbase::Table::open(c.held, xbase::OpenMode::Shared);
            try {
                c.job(installation);
                ADD_FAILURE() << c.what << ": no refusal";
            } catch (const Error& error) {
                EXPECT_THAT(error.what(),
                            AllOf(HasSubstr(platform::toUtf8(c.held.filename())), HasSubstr("utilisée")))
                    << c.what;
            }
            EXPECT_EQ(bytesOf(installation.velmdata), data) << c.what;
            EXPECT_EQ(bytesOf(installation.velmdrfd), module) << c.what;
        }
    }
}

TEST_F(MaintenanceTest, CompressionRemovesTheDeletedRowsOfBothTablesForGood)
{
    // The rows expected to survive, by table. The fixture deleted one row in each, hence the minus
    // one: a table filled with two blank rows counts 2 here and must count 1 afterwards.
    std::map<std::string, std::uint32_t> live;
    for (const char* table : {"foncier.dbf", "cmodeselect.dbf"})
        live[table] =
            xbase::Table::open(installation.velmdrfd / table, xbase::OpenMode::ReadOnly).recordCount() - 1;

    compressTables(installation);

    // The count and the flags work together: the count shows that no live row was lost, the flags
    // that the row removed was the deleted one.
    for (const auto& [table, count] : live) {
        auto opened = xbase::Table::open(installation.velmdrfd / table, xbase::OpenMode::ReadOnly);
        EXPECT_EQ(opened.recordCount(), count) << table;
        xbase::RecordReader reader(opened);
        while (auto record = reader.next())
            EXPECT_FALSE(record->deleted()) << table;
    }
}

} // namespace
} // namespace drf::shell
