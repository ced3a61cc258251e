#pragma once
/// Paths as the host gives them: text in UTF-8, Windows separators, and names whose case the host
/// never minds. A Windows host leaves `PROPR.DBF` in `DATA` where the code asks for `data/propr.dbf`;
/// on a case-sensitive system these functions find it all the same.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drf::platform {

/// The UTF-8 text of a path, for messages and INI files.
std::string toUtf8(const std::filesystem::path& path);
/// The path of a UTF-8 text.
std::filesystem::path fromUtf8(std::string_view text);
/// The path of a text that the host or an INI file wrote with backslashes ("C:\VELM\Data\").
std::filesystem::path hostPath(std::string_view text);

/// The entry `name` of `folder` (file or folder) whatever its case; the exact spelling wins when
/// several entries differ only in case. Nothing when there is none or the folder cannot be read.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder, std::string_view name);
/// The same for a file: a folder of that name does not count.
std::optional<std::filesystem::path> findFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);
/// `relative` inside `folder`, each of its components found whatever its case; `folder` is taken as
/// it is spelt.
std::optional<std::filesystem::path> resolveNoCase(const std::filesystem::path& folder,
                                                   const std::filesystem::path& relative);
/// Every component of `path` after its root found whatever its case.
std::optional<std::filesystem::path> resolveNoCase(const std::filesystem::path& path);
/// The file beside `file` with the same base name and the extension `extension` (".fpt", ".cdx"),
/// both whatever their case: the memo and index files of a table.
std::optional<std::filesystem::path> siblingNoCase(const std::filesystem::path& file,
                                                   std::string_view extension);

} // namespace drf::platform
