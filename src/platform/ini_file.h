#pragma once
/// Windows private-profile (INI) files, read and written as the Windows profile functions do, but
/// without disturbing what we do not change.
///
/// Semantics: a section begins at a line "[name]"; an entry is a line "key=value" inside it. Section
/// and key names are compared without regard to case, and the first matching section and the first
/// matching key win. A value is trimmed, then loses one pair of matching quotes around it ('x' or
/// "x"). Lines starting with ';', blank lines, lines before the first section and lines that are
/// neither a section nor an entry (a garbled file) are kept and ignored.
///
/// The file is Windows-1252 on disk and UTF-8 in memory. A write changes only the line of its entry,
/// or adds one; every other line keeps its bytes, its order and its line ending. A new line takes
/// the file's first line ending, CRLF for a file that has none yet. Saving goes through `SafeFile`,
/// so a failed save leaves the file as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::platform {

class IniFile
{
public:
    /// Reads `path`; a file that does not exist reads as an empty one. Other failures throw.
    static IniFile load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }

    /// The entry's value, or nothing when the section or the key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    /// The entry's value, or `fallback` when it is missing.
    std::string read(std::string_view section, std::string_view key, std::string_view fallback) const;
    /// Sets the entry in memory, adding the key at the end of its section and the section at the end
    /// of the file when missing.
    void write(std::string_view section, std::string_view key, std::string_view value);
    /// Replaces the file on disk by the lines in memory.
    void save() const;

private:
    struct Line
    {
        std::string text;   ///< the bytes of the line, without its ending
        std::string ending; ///< "\r\n", "\n" or "" for a last line without one
    };
    struct Place
    {
        std::size_t header; ///< the section's header line
        std::size_t end;    ///< one past the section's last entry line (or its header)
        std::optional<std::size_t> entry;
    };

    explicit IniFile(std::filesystem::path path);
    std::optional<Place> locate(std::string_view section, std::string_view key) const;
    void insertLine(std::size_t at, std::string text);

    std::filesystem::path path_;
    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

/// Reads one entry of `file`, or `fallback` when the file, the section or the key is missing: the
/// file is read again at each call, as the host's profile functions do.
std::string readIniEntry(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         std::string_view fallback);
/// Writes one entry of `file`, creating the file, the section or the key when missing.
void writeIniEntry(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value);

} // namespace drf::platform
