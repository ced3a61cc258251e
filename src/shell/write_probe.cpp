/*
 * Tests the rights on a folder by really renaming, creating and removing a small file in it, then
 * turns the outcome into a start-up message or none.
 */
#include "shell/write_probe.h"

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/path.h"

#include <exception>

namespace drf::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view probeFile = "txtdrf.txt";
constexpr std::string_view setAsideFile = "txtdrf2.txt";

enum class Outcome
{
    Passed,
    Refused, ///< access denied, or a file in the way: the user needs more rights on the folder
    Failed,
};

// These two failures lead to the message about administrator rights; the others count as general
// errors.
bool isRefusal(platform::FileFailure failure)
{
    return failure == platform::FileFailure::AccessDenied || failure == platform::FileFailure::Exists;
}

Outcome replaceProbeFile(const fs::path& probe, const fs::path& folder)
{
    // Tested before anything is touched, so a refusal here leaves both files alone. A removal that
    // fails further down leaves both in place, and the next start then stops at this test.
    if (platform::findNoCase(folder, setAsideFile))
        return Outcome::Refused;
    try {
        fs::path setAside = folder / setAsideFile;
        platform::renameFile(probe, setAside);
        // Creating under the original name restores the file that the next start looks for.
        platform::File::open(folder / probeFile, platform::OpenMode::Create);
        platform::removeFile(setAside);
        return Outcome::Passed;
    } catch (const platform::FileError& error) {
        return isRefusal(error.failure()) ? Outcome::Refused : Outcome::Failed;
    } catch (const std::exception&) {
        return Outcome::Failed;
    }
}

} // namespace

std::optional<std::string> probeModuleFolder(const tables::Installation& installation)
{
    std::optional<fs::path> probe = platform::findNoCase(installation.velmdrf, probeFile);
    if (!probe)
        return std::nullopt;
    std::string caption = installation.happli + " " + installation.hversion;
    switch (replaceProbeFile(*probe, installation.velmdrf)) {
    case Outcome::Passed:
        return std::nullopt;
    case Outcome::Refused:
        return caption + " nécessite les privilèges administrateurs.";
    case Outcome::Failed:
        // Leaves the switch for the general message below it.
        break;
    }
    return caption + " a rencontré une erreur.";
}

} // namespace drf::shell
