#pragma once
/// Where the module and its host live, which host release it is, and the captions of the run.
///
/// Start-up fills one `Installation` and passes it by reference to whatever needs a folder or a
/// caption; nothing keeps a copy that could drift. Folders carry no trailing separator. The
/// captions start as the build's own and are then replaced by those of the host executable's
/// version, or emptied when none was read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drf::tables {

/// `versionvelm`: the release of the host program.
enum class HostRelease
{
    V35, ///< the oldest release: its data are converted into the module's own Data folder
    V40, ///< releases 4.1 and 4.2
    V50, ///< release 5.0
};

/// "V35", "V40" or "V50".
std::string_view releaseCode(HostRelease release);
/// A file that the program names without a folder (a report layout, a picture): the first found,
/// whatever its case, in the module folder and then in its sub-folders "DATA", "Documentation",
/// "Graphics", "FORMS", "PROGS", "MENUS", "LIBS" and "REPORTS".
std::optional<std::filesystem::path> findModuleFile(const std::filesystem::path& moduleFolder,
                                                    std::string_view name);

/// The release of a code; nothing for any other text.
std::optional<HostRelease> releaseFromCode(std::string_view code);

struct Installation
{
    std::filesystem::path velmdrf;   ///< module folder
    std::filesystem::path velmdrfd;  ///< module tables and form files: velmdrf/Datadrf
    std::filesystem::path velmdrfs;  ///< metadata tables: velmdrf/Systemdrf
    std::filesystem::path velmdoc;   ///< HTML documentation: velmdrf/Documentation
    std::filesystem::path vpathinit; ///< host installation folder
    std::filesystem::path velmdata;  ///< host data folder, the host's tables
    std::filesystem::path velmsys;   ///< host System folder (deletion rules of the conversion)
    std::filesystem::path velmdrfc;  ///< snapshot folder of an oldest-release host; empty otherwise
    std::filesystem::path velmtmp;   ///< writable folder for documents written out of the metadata

    HostRelease versionvelm = HostRelease::V40; ///< host release
    std::string hvvelm = "V40;V50";             ///< host releases that this build accepts
    std::string happlivelm = "Velmora";         ///< host product caption
    std::string happli = "Velmora Module DRF";  ///< product caption: happlivelm + " Module DRF"
    std::string hcopyright = "TALMERIC";        ///< maker caption
    std::string hversion = "4.2";               ///< host version shown, e.g. "4.2"
    std::string hdrf = "2011";                  ///< tax-year edition shown in captions
    std::string monetairetxt;                   ///< currency label, from the code list "MONET"

    /// The module's own folders derived from the module folder; host folders are left empty.
    static Installation forModuleFolder(const std::filesystem::path& moduleFolder);
    /// The same module with the demonstration host of its `Demo` folder.
    static Installation withDemonstrationHost(const std::filesystem::path& moduleFolder);

    /// True when this build accepts the host release.
    bool acceptsRelease() const;
};

} // namespace drf::tables
