#pragma once
/// The version resource of a Windows executable, read from its bytes on any system.
///
/// The host's captions and release come from the file version of its executable. The reader walks
/// the PE headers, the section table and the resource tree (type 16, its first name, its first
/// language) to the VS_VERSIONINFO block, and takes the fixed version numbers and the "FileVersion"
/// text of the first string table that has one. Every offset and length read from the file is
/// checked against the file and against the structure that holds it; anything out of place is
/// "Ressource de version illisible : <path>", never a read outside the file.
///
/// `writeVersionOnlyExecutable` writes the other way round a stand-in executable that holds nothing
/// but such a resource, for a demonstration host installation: the reader finds in it exactly what
/// was written, and so does any PE reader, though Windows would refuse to run it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace drf::platform {

/// Four numbers, most significant first: 4.2.0.1021.
struct VersionNumber
{
    std::array<std::uint16_t, 4> parts{};

    std::string text() const;
    bool operator==(const VersionNumber&) const = default;
};

struct VersionResource
{
    VersionNumber fileVersion;    ///< from VS_FIXEDFILEINFO
    VersionNumber productVersion; ///< from VS_FIXEDFILEINFO
    std::string fileVersionText;  ///< the "FileVersion" string, UTF-8; empty when there is none

    bool operator==(const VersionResource&) const = default;
};

/// The version resource of `executable`; nothing when it has none. Throws an Error naming the file
/// when it is missing, is not a Windows executable or holds a garbled resource.
std::optional<VersionResource> readVersionResource(const std::filesystem::path& executable);

/// Writes at `path`, through a safe replacement, a 32-bit PE image whose only content is a version
/// resource with `resource`'s numbers and, when it is not empty, its "FileVersion" text.
void writeVersionOnlyExecutable(const std::filesystem::path& path, const VersionResource& resource);
/// The same with `version` as file and product version and its text as "FileVersion".
void writeVersionOnlyExecutable(const std::filesystem::path& path, const VersionNumber& version);

} // namespace drf::platform
