#pragma once
/// The run's private folder for temporary files, such as the documents that the document pane writes
/// out of the metadata tables.
///
/// It is created when the program starts, inside the system's temporary folder, under a new name
/// that nobody else could have taken, readable by its owner only (mode 0700 on POSIX; on Windows the
/// user's own temporary folder already keeps others out). It is removed with everything in it when
/// the `TemporaryFolder` is destroyed. A file that another program still holds open there (a
/// document in a reader, on Windows) stays behind rather than make the exit fail.
///
/// Files in it are named "tmp." + an extension that comes from a table, so `tmpFile` refuses any
/// extension that could name something outside the folder.

#include <filesystem>
#include <string_view>

namespace drf::platform {

class TemporaryFolder
{
public:
    /// Creates the folder inside `parent`, named `prefix` followed by random characters; throws an
    /// Error naming `parent` when it cannot.
    explicit TemporaryFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path(),
                             std::string_view prefix = "drf-");
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    /// Removes the folder and what it holds; never throws.
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }

    /// The file "tmp." + `extension` of the folder, e.g. "tmp.htm". Throws "Extension de fichier
    /// temporaire refusée : <extension>" for an empty extension or one that holds a separator, "..",
    /// a drive colon, a control character or a character that Windows forbids in names.
    std::filesystem::path tmpFile(std::string_view extension) const;

private:
    std::filesystem::path path_;
};

/// Creates a new folder inside `parent`, named `prefix` followed by random characters, that only its
/// owner may enter; the folder's path. The system body (mkdtemp on POSIX).
std::filesystem::path createPrivateFolder(const std::filesystem::path& parent, std::string_view prefix);

} // namespace drf::platform
