#pragma once
/// Finding the module folder and the host installation at start-up, and the captions that the
/// host's executable gives.
///
/// The module is installed in a folder of its own, either inside the host's installation folder
/// (the host executable lies in the module's parent folder) or beside a host sub-folder named
/// after its executable ("velm50\velm50.exe" in the parent folder). A program started from a
/// "FORMS" or "PROGS" sub-folder of the module folder finds the module one level up.
///
/// Executables and folders are found whatever their case, so a Windows installation copied to a
/// case-sensitive disk is found all the same. Nothing here shows a window: the host-not-found mode
/// asks for a folder through the main window, and uses the functions at the end of this header.

#include "platform/version_resource.h"
#include "tables/installation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drf::shell {

/// How the program was started: the automation start also climbs out of a "LIBS" folder.
enum class StartKind
{
    Program,    ///< the program itself
    Automation, ///< the main window created by an automation client
};

/// `demarrage`: the start mode that the main window is given.
enum class StartMode
{
    HostFound = 0,    ///< a host installation was found
    Automation = 1,   ///< created by an automation client
    HostNotFound = 2, ///< the main window searches for the host itself
};

/// `hvvelm`: the host releases that this build accepts, "V40;V50" unless the build says otherwise.
std::string_view builtHostReleases();

/// `velmdrf`: the module folder of the running program, whose absolute path is `program`: its own
/// folder or, when that is
/// a "FORMS" or "PROGS" folder (also "LIBS" for an automation start), the folder above it.
std::filesystem::path moduleFolderOf(const std::filesystem::path& program, StartKind kind);

/// What the host look-up found.
struct HostDetection
{
    tables::Installation installation; ///< module folders, host folders, release and captions
    StartMode mode = StartMode::HostFound;
};

/// The module's folders, the host installation looked for beside the module folder, its release
/// and data folders and the captions from its executable's version. When no host is found the
/// mode is `HostNotFound`: `vpathinit` is the module's parent folder, the host's data folders and
/// the captions are empty.
HostDetection detectHost(const std::filesystem::path& moduleFolder);

/// Sets the captions from a version resource of the host executable, or empties them when there is
/// none: the first three characters of the file version are `hversion`, the first of its last four
/// characters the brand ("1", "2" or another, which keeps the build's captions).
void applyHostVersion(tables::Installation& installation,
                      const std::optional<platform::VersionResource>& version);

/// The message with which the main window's activation ends the program when this build does not
/// accept the host release; nothing when it does.
std::optional<std::string> refusedReleaseMessage(const tables::Installation& installation);

// The host-not-found search, which knows only a release-4.1 host.

/// The folder of a stored "VELM41" "vPathInit" value: the value from its drive letter up to its
/// last separator, so that a folder stored with its trailing backslash gives that folder and one
/// stored without loses its last component. Nothing for a value without a folder. The search takes
/// it when it holds "velm41.exe", and else opens its folder dialog there.
std::optional<std::filesystem::path> storedHostFolder(std::string_view vPathInit);
/// The folder dialog's prompt: "Indiquer le dossier où est installé <happlivelm> <hversion>.", with
/// the build's captions in place of empty ones and no blank before an empty version.
std::string hostFolderPrompt(const tables::Installation& installation);
/// The folder dialog's title: "<hcopyright> - <happli>", with the build's captions in place of empty ones.
std::string hostFolderTitle(const tables::Installation& installation);
/// True when `folder` holds "velm41.exe".
bool holdsVelm41(const std::filesystem::path& folder);
/// The value stored under "VELM41" "vPathInit" for a chosen host folder: its text and a backslash.
std::string vPathInitValue(const std::filesystem::path& folder);
/// Makes `folder` the host installation of release V40, with its Data and System folders.
void useHost41(tables::Installation& installation, const std::filesystem::path& folder);
/// Falls back on the demonstration data of the module's Demo folder, release V40; the host folder
/// stays the module's parent.
void useDemonstrationData(tables::Installation& installation);
/// `HMSG802`: shown before the demonstration data are used.
std::string_view hostNotFoundMessage();

} // namespace drf::shell
