#include "shell/host_detection.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"
#include "shell/captions.h"

#include <algorithm>
#include <span>
#include <system_error>

namespace drf::shell {

namespace fs = std::filesystem;
using tables::HostRelease;
using tables::Installation;

namespace {

/// A host executable and the release that it stands for.
struct HostExecutable
{
    std::string_view name;
    HostRelease release;
};

/// Looked for in the host folder; when several are there, the last present wins.
constexpr HostExecutable executablesBeside[] = {
    {"velm41.exe", HostRelease::V40},
    {"velm42.exe", HostRelease::V40},
    {"velm50.exe", HostRelease::V50},
};
/// Looked for, in this order, as "<name>\<name>.exe" in the host folder.
constexpr HostExecutable hostSubFolders[] = {
    {"velm50", HostRelease::V50},
    {"velm42", HostRelease::V40},
    {"velm41", HostRelease::V40},
};
constexpr std::string_view oldestReleaseExecutable = "velm35.exe";
constexpr std::string_view hostSearchExecutable = "velm41.exe";

/// A product brand, told by the file version of the host executable.
struct Brand
{
    char digit;
    std::string_view host;
    std::string_view maker;
};

constexpr Brand brands[] = {
    {'1', "Velmora", "TALMERIC"},
    {'2', "Dorvanel", "OSTREL"},
};

/// Sub-folders of the module folder from which its programs may be started.
constexpr std::string_view programFolders[] = {"FORMS", "PROGS"};
constexpr std::string_view automationFolders[] = {"FORMS", "PROGS", "LIBS"};

/// `folder` itself, or its parent when its last component is one of `names`, whatever its case.
fs::path climbOutOf(const fs::path& folder, std::span<const std::string_view> names)
{
    std::string last = platform::toUtf8(folder.filename());
    bool inside = std::any_of(names.begin(), names.end(),
                              [&](std::string_view name) { return equalsNoCase(last, name); });
    return inside ? folder.parent_path() : folder;
}

/// The sub-folder `name` of `folder` as it is spelt on disk, or as given when it does not exist.
fs::path subFolder(const fs::path& folder, std::string_view name)
{
    return platform::findNoCase(folder, name).value_or(folder / platform::fromUtf8(name));
}

/// The version resource of a host executable; nothing when it has none or it cannot be read, which
/// leaves the captions empty and lets the program go on.
std::optional<platform::VersionResource> hostVersion(const fs::path& executable)
{
    try {
        return platform::readVersionResource(executable);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void useHostFolder(Installation& installation, const fs::path& folder, HostRelease release)
{
    installation.versionvelm = release;
    installation.vpathinit = folder;
    installation.velmdata = subFolder(folder, "Data");
    installation.velmsys = subFolder(folder, "System");
    installation.velmdrfc.clear();
}

/// A release 4 or 5 executable in the host folder.
bool findExecutableBeside(Installation& installation)
{
    std::optional<fs::path> last;
    HostRelease release = HostRelease::V40;
    for (const HostExecutable& executable : executablesBeside)
        if (auto found = platform::findFileNoCase(installation.vpathinit, executable.name)) {
            last = found;
            release = executable.release;
        }
    if (!last)
        return false;
    useHostFolder(installation, installation.vpathinit, release);
    applyHostVersion(installation, hostVersion(*last));
    return true;
}

/// A release-3.5 host, whose data the module keeps converted in folders of its own.
bool findOldestRelease(Installation& installation)
{
    if (!platform::findFileNoCase(installation.vpathinit, oldestReleaseExecutable))
        return false;
    installation.versionvelm = HostRelease::V35;
    installation.velmdata = subFolder(installation.velmdrf, "Data");
    installation.velmsys = subFolder(installation.velmdrf, "System");
    installation.velmdrfc = subFolder(installation.velmdrf, "Conversion");
    applyHostVersion(installation, std::nullopt);
    return true;
}

/// A host sub-folder beside the module folder, named after the executable that it holds.
bool findHostSubFolder(Installation& installation)
{
    for (const HostExecutable& host : hostSubFolders) {
        std::optional<fs::path> folder = platform::findNoCase(installation.vpathinit, host.name);
        if (!folder)
            continue;
        std::optional<fs::path> executable =
            platform::findFileNoCase(*folder, std::string(host.name) + ".exe");
        if (!executable)
            continue;
        useHostFolder(installation, *folder, host.release);
        applyHostVersion(installation, hostVersion(*executable));
        return true;
    }
    return false;
}

/// The brand of a file version text: the first of its last four characters decides.
std::optional<Brand> brandOf(std::string_view fileVersion)
{
    if (fileVersion.empty())
        return std::nullopt;
    char digit = fileVersion[fileVersion.size() - std::min<std::size_t>(4, fileVersion.size())];
    for (const Brand& brand : brands)
        if (brand.digit == digit)
            return brand;
    return std::nullopt;
}

std::string withoutTrailingSeparators(std::string text)
{
    while (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

} // namespace

std::string_view builtHostReleases()
{
    return DRF_HOST_RELEASES;
}

fs::path moduleFolderOf(const fs::path& program, StartKind kind)
{
    if (kind == StartKind::Automation)
        return climbOutOf(program.parent_path(), automationFolders);
    return climbOutOf(program.parent_path(), programFolders);
}

HostDetection detectHost(const fs::path& moduleFolder)
{
    HostDetection detection{Installation::forModuleFolder(moduleFolder)};
    Installation& installation = detection.installation;
    installation.hvvelm = builtHostReleases();
    installation.vpathinit = climbOutOf(moduleFolder.parent_path(), programFolders);
    if (findExecutableBeside(installation) || findOldestRelease(installation) ||
        findHostSubFolder(installation))
        return detection;
    detection.mode = StartMode::HostNotFound;
    applyHostVersion(installation, std::nullopt);
    return detection;
}

void applyHostVersion(Installation& installation, const std::optional<platform::VersionResource>& version)
{
    if (!version) {
        installation.happlivelm.clear();
        installation.happli.clear();
        installation.hcopyright.clear();
        installation.hversion.clear();
        return;
    }
    const std::string& fileVersion = version->fileVersionText;
    const Installation builtIn;
    std::optional<Brand> brand = brandOf(fileVersion);
    installation.happlivelm = brand ? std::string(brand->host) : builtIn.happlivelm;
    installation.hcopyright = brand ? std::string(brand->maker) : builtIn.hcopyright;
    installation.happli = installation.happlivelm + " Module DRF";
    installation.hversion = std::string(leftCharacters(fileVersion, 3));
}

std::optional<std::string> refusedReleaseMessage(const Installation& installation)
{
    if (installation.acceptsRelease())
        return std::nullopt;
    if (installation.versionvelm == HostRelease::V35)
        return "Cette version du Module DRF n'accepte pas la version 3.5 du logiciel de gestion.";
    return "Cette version du Module DRF n'accepte pas les versions 4 et 5 du logiciel de gestion.";
}

std::optional<fs::path> storedHostFolder(std::string_view vPathInit)
{
    std::size_t colon = vPathInit.find(':');
    if (colon != std::string_view::npos && colon > 0)
        vPathInit.remove_prefix(colon - 1);
    std::size_t last = vPathInit.find_last_of("\\/");
    if (last == std::string_view::npos || last == 0)
        return std::nullopt;
    return platform::hostPath(vPathInit.substr(0, last));
}

std::string hostFolderPrompt(const Installation& installation)
{
    const auto captions = shownCaptions(installation);
    const std::string version = captions.hversion.empty() ? std::string() : " " + captions.hversion;
    return "Indiquer le dossier où est installé " + captions.happlivelm + version + ".";
}

std::string hostFolderTitle(const Installation& installation)
{
    const auto captions = shownCaptions(installation);
    return captions.hcopyright + " - " + captions.happli;
}

bool holdsVelm41(const fs::path& folder)
{
    return platform::findFileNoCase(folder, hostSearchExecutable).has_value();
}

std::string vPathInitValue(const fs::path& folder)
{
    return withoutTrailingSeparators(platform::toUtf8(fs::path(folder).make_preferred())) + "\\";
}

void useHost41(Installation& installation, const fs::path& folder)
{
    useHostFolder(installation, folder, HostRelease::V40);
}

void useDemonstrationData(Installation& installation)
{
    installation.versionvelm = HostRelease::V40;
    installation.velmdata = installation.velmdrf / "Demo" / "Data";
    installation.velmsys = installation.velmdrf / "Demo" / "System";
    installation.velmdrfc.clear();
}

std::string_view hostNotFoundMessage()
{
    return "Aucune installation du logiciel de gestion n'a été trouvée : le module s'ouvre sur les données "
           "de "
           "démonstration.";
}

} // namespace drf::shell
