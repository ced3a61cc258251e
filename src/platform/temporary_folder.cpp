/*
 * Creates a private folder on construction and deletes it with its contents on destruction. The
 * destructor removes whatever `path_` names, so that member must stay the folder created here.
 * `tmpFile` only builds a path once the extension has passed its check; it creates no file, and
 * the same extension gives the same path again.
 */
#include "platform/temporary_folder.h"

#include "base/error.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

/// Whether `c` may stand in a file name on every system we run on.
bool allowedInName(unsigned char c)
{
    constexpr std::string_view forbidden = "/\\:*?\"<>|";
    return c >= 0x20 && c != 0x7F && forbidden.find(static_cast<char>(c)) == std::string_view::npos;
}

bool isPlainExtension(std::string_view extension)
{
    return !extension.empty() && extension.find("..") == std::string_view::npos &&
           std::all_of(extension.begin(), extension.end(),
                       [](char c) { return allowedInName(static_cast<unsigned char>(c)); });
}

} // namespace

TemporaryFolder::TemporaryFolder(const fs::path& parent, std::string_view prefix)
    : path_(createPrivateFolder(parent, prefix))
{}

TemporaryFolder::~TemporaryFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TemporaryFolder::tmpFile(std::string_view extension) const
{
    if (!isPlainExtension(extension))
        throw Error("Extension de fichier temporaire refusée : " + std::string(extension));
    std::string name = "tmp." + std::string(extension);
    // Going through char8_t makes `fs::path` read the bytes as UTF-8.
    return path_ / fs::path(std::u8string(name.begin(), name.end()));
}

} // namespace drf::platform
