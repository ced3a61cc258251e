/*
 * Checks how the write probe of a module folder turns the outcome of its file operations into an
 * optional message. No message means that the probe was not asked for or that it succeeded;
 * otherwise the text begins with the installation's captions. Each case sets up its own folder,
 * and failures come either from a left-over file or from a fault injected at a counted operation.
 */
#include "shell/write_probe.h"

#include "platform/fault_injector.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace drf;
using namespace drf::shell;
using testing::ElementsAre;

namespace {

tables::Installation moduleIn(const TempFolder& folder)
{
    return tables::Installation::forModuleFolder(folder.path());
}

} // namespace

TEST(WriteProbe, WithoutTheProbeFileNothingIsTried)
{
    TempFolder folder;
    folder.put("drf.ini", "");

    EXPECT_EQ(probeModuleFolder(moduleIn(folder)), std::nullopt);
    // No message also stands for success, so the folder's contents are what shows that nothing was
    // tried.
    EXPECT_THAT(folder.names(), ElementsAre("drf.ini"));
}

TEST(WriteProbe, AWritableFolderKeepsAnEmptyProbeFileAndNothingElse)
{
    TempFolder folder;
    folder.put("TXTDRF.TXT", "contenu d'avant");

    EXPECT_EQ(probeModuleFolder(moduleIn(folder)), std::nullopt);
    EXPECT_THAT(folder.names(), ElementsAre("txtdrf.txt"));
    // The former contents are gone: the file that remains is a new, empty one.
    EXPECT_EQ(TempFolder::contents(folder / "txtdrf.txt"), "");
}

TEST(WriteProbe, ALeftOverSecondFileAsksForAdministratorRights)
{
    TempFolder folder;
    folder.put("txtdrf.txt", "");
    folder.put("txtdrf2.txt", "");

    // The folder is writable here; the taken second name alone leads to this message.
    EXPECT_EQ(probeModuleFolder(moduleIn(folder)),
              "Velmora Module DRF 4.2 nécessite les privilèges administrateurs.");
}

TEST(WriteProbe, EachFailingStepGivesTheMessageOfItsKind)
{
    struct Case
    {
        platform::FileFailure failure;
        std::string message;
    };
    const Case cases[] = {
        {platform::FileFailure::AccessDenied,
         "Velmora Module DRF 4.2 nécessite les privilèges administrateurs."},
        {platform::FileFailure::DiskFull, "Velmora Module DRF 4.2 a rencontré une erreur."},
        {platform::FileFailure::Io, "Velmora Module DRF 4.2 a rencontré une erreur."},
    };
    // The fault moves one operation further on each round, until a run ends without meeting it.
    for (const Case& c : cases)
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            TempFolder folder;
            folder.put("txtdrf.txt", "");
            std::optional<std::string> message;
            bool fired = false;
            {
                // Armed after the files are in place, so that only the probe's operations are
                // counted.
                platform::ScopedFault fault(step, c.failure);
                message = probeModuleFolder(moduleIn(folder));
                fired = platform::FaultInjector::fired();
            }
            if (!fired) {
                EXPECT_EQ(message, std::nullopt);
                // With three operations, steps 1 to 3 fire and step 4 is the first that does not.
                EXPECT_GT(step, 3) << "rename, create and remove each fail once";
                break;
            }
            EXPECT_EQ(message, c.message);
        }
}

TEST(WriteProbe, WithoutCaptionsTheMessageBeginsWithTheirBlanks)
{
    TempFolder folder;
    folder.put("txtdrf.txt", "");
    folder.put("txtdrf2.txt", "");
    tables::Installation installation = moduleIn(folder);
    installation.happli.clear();
    installation.hversion.clear();

    // The two captions are each followed by a blank; with both empty the two blanks remain,
    // untrimmed.
    EXPECT_EQ(probeModuleFolder(installation), "  nécessite les privilèges administrateurs.");
}
