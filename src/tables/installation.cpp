/*
 * Builds the folder set of a run from the module folder, translates host releases to and from
 * their short codes, and finds files named without a folder. The two factory functions only join
 * paths, whereas `findModuleFile` searches the disk. `acceptsRelease` goes through the same code
 * table as both translations.
 */
#include "tables/installation.h"

#include "base/text.h"
#include "platform/path.h"

namespace drf::tables {

namespace {

constexpr std::pair<HostRelease, std::string_view> releaseCodes[] = {
    {HostRelease::V35, "V35"},
    {HostRelease::V40, "V40"},
    {HostRelease::V50, "V50"},
};

/// Where files named without a folder are looked for, after the module folder itself.
constexpr std::string_view searchedSubFolders[] = {"DATA",  "Documentation", "Graphics", "FORMS",
                                                   "PROGS", "MENUS",         "LIBS",     "REPORTS"};

} // namespace

std::string_view releaseCode(HostRelease release)
{
    for (auto [r, code] : releaseCodes)
        if (r == release)
            return code;
    return {};
}

std::optional<HostRelease> releaseFromCode(std::string_view code)
{
    // Blanks around the argument are ignored but case counts: " V40 " is recognised, "v40" is not.
    for (auto [r, known] : releaseCodes)
        if (known == trim(code))
            return r;
    return std::nullopt;
}

Installation Installation::forModuleFolder(const std::filesystem::path& moduleFolder)
{
    Installation i;
    i.velmdrf = moduleFolder;
    i.velmdrfd = moduleFolder / "Datadrf";
    i.velmdrfs = moduleFolder / "Systemdrf";
    i.velmdoc = moduleFolder / "Documentation";
    return i;
}

Installation Installation::withDemonstrationHost(const std::filesystem::path& moduleFolder)
{
    Installation i = forModuleFolder(moduleFolder);
    // `parent_path` needs a folder without trailing separator: "x/mod" gives "x", but "x/mod/"
    // would give "x/mod".
    i.vpathinit = moduleFolder.parent_path();
    i.velmdata = moduleFolder / "Demo" / "Data";
    i.velmsys = moduleFolder / "Demo" / "System";
    i.versionvelm = HostRelease::V40;
    return i;
}

bool Installation::acceptsRelease() const
{
    // With "V40;V50", V50 matches the second piece and V35 matches none.
    for (auto code : split(hvvelm, ';'))
        if (trim(code) == releaseCode(versionvelm))
            return true;
    return false;
}

std::optional<std::filesystem::path> findModuleFile(const std::filesystem::path& moduleFolder,
                                                    std::string_view name)
{
    if (auto found = platform::findFileNoCase(moduleFolder, name))
        return found;
    // The order decides between files of one name: DATA wins over REPORTS. An absent sub-folder is
    // skipped.
    for (std::string_view folderName : searchedSubFolders)
        if (auto folder = platform::findNoCase(moduleFolder, folderName))
            if (auto found = platform::findFileNoCase(*folder, name))
                return found;
    return std::nullopt;
}

} // namespace drf::tables
