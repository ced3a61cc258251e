/*
 * Checks that a save either puts the whole new content under the target's name or leaves the old
 * file, with no temporary beside it. The failure tests first let FaultInjector count the file
 * operations of a successful run, then repeat the run with a fault at each chosen step. Only the
 * folder's sync follows the rename, so that step alone may fail with the new content already in
 * place.
 */
#include "platform/fault_injector.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace drf::platform;
using testing::ElementsAre;

TEST(SafeFile, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    TempFolder folder;
    auto ini = folder.put("drf.ini", "ancien contenu, plus long que le nouveau");
    // Set explicitly, so that the result does not depend on the permissions new files get by
    // default.
    std::filesystem::permissions(ini,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto permissions = std::filesystem::status(ini).permissions();

    saveFile(ini, "nouveau");

    EXPECT_EQ(TempFolder::contents(ini), "nouveau");
    EXPECT_THAT(folder.names(), ElementsAre("drf.ini"));
    EXPECT_EQ(std::filesystem::status(ini).permissions(), permissions) << "the old file's permissions stay";
}

TEST(SafeFile, ASaveDroppedBeforeItsCommitChangesNothing)
{
    TempFolder folder;
    auto table = folder.put("foncier.dbf", "ancien");
    {
        SafeFile save(table);
        save.append("nouveau");
        // A write at a given position must also go to the pending content, not to the table
        // itself.
        save.file().writeAt(0, std::string_view("N"));
    }
    EXPECT_EQ(TempFolder::contents(table), "ancien");
    EXPECT_THAT(folder.names(), ElementsAre("foncier.dbf"));
}

TEST(SafeFile, AFailureAtAnyStepLeavesTheOldFile)
{
    TempFolder folder;
    auto target = folder / "drf.ini";

    FaultInjector::count();
    // The count is taken while the target does not exist yet; the loop below applies it to saves
    // over an existing file.
    saveFile(target, "premier");
    const int steps = FaultInjector::operations();
    FaultInjector::disarm();

    std::set<FileOperation> failedSteps;
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("failing step " + std::to_string(n));
        std::optional<std::string> message;
        {
            // The fault lasts for this inner block only, so the checks and the restoring save
            // after it run undisturbed.
            ScopedFault fault(n);
            try {
                saveFile(target, "second, plus long");
            } catch (const FileError& error) {
                message = error.what();
            }
            // Read before the fault leaves scope. The set shows at the end that creating, writing,
            // syncing and renaming were each made to fail.
            failedSteps.insert(*FaultInjector::firedOn());
        }
        ASSERT_EQ(message, "Disque plein ou écriture impossible : " + toUtf8(target));
        // Only the last step, the folder's sync, comes after the rename.
        EXPECT_EQ(TempFolder::contents(target), n < steps ? "premier" : "second, plus long");
        EXPECT_THAT(folder.names(), ElementsAre("drf.ini"));
        // Restores the old content for the next round.
        saveFile(target, "premier");
    }
    EXPECT_EQ(failedSteps, (std::set{FileOperation::Create, FileOperation::Write, FileOperation::Sync,
                                     FileOperation::Rename}));
}

TEST(SafeFile, AMissingFolderIsReportedWithTheTarget)
{
    TempFolder folder;
    auto target = folder / "absent/drf.ini";
    try {
        // The message must name the file the caller asked for, not a temporary.
        saveFile(target, "x");
        FAIL() << "saved into a missing folder";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Fichier non trouvé : " + toUtf8(target));
    }
}

TEST(ReplaceFile, PutsAFinishedFileInPlaceOrLeavesBothAsTheyWere)
{
    TempFolder folder;
    auto table = folder.put("foncier.dbf", "avant le compactage");
    auto packed = folder.put("foncier.tmp", "après");

    FaultInjector::count();
    // The counting run uses up a trial file, since a successful replacement moves its source away;
    // foncier.tmp stays available for the loop.
    replaceFile(table, folder.put("essai.tmp", "essai"));
    const int steps = FaultInjector::operations();
    FaultInjector::disarm();
    // The trial overwrote the table, so its old content is put back before the faults begin.
    folder.put("foncier.dbf", "avant le compactage");

    for (int n = 1; n < steps; ++n) { // the last step, the folder's sync, follows the rename
        ScopedFault fault(n);
        EXPECT_THROW(replaceFile(table, packed), FileError);
        EXPECT_EQ(TempFolder::contents(table), "avant le compactage");
        // The finished file has to survive too: the same pair serves the next round and the final
        // replacement.
        EXPECT_EQ(TempFolder::contents(packed), "après");
    }
    replaceFile(table, packed);
    EXPECT_EQ(TempFolder::contents(table), "après");
    EXPECT_FALSE(std::filesystem::exists(packed));
}
