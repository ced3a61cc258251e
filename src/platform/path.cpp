#include "platform/path.h"

#include "base/text.h"

#include <algorithm>
#include <system_error>

namespace drf::platform {

namespace fs = std::filesystem;

std::string toUtf8(const fs::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path fromUtf8(std::string_view text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

fs::path hostPath(std::string_view text)
{
    return fromUtf8(replaceAll(text, "\\", "/")).make_preferred();
}

namespace {

bool entryExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// Of the entries of `folder` whose name equals `name` whatever the case, the first in name order,
/// so that the answer does not depend on the order in which the system lists them.
std::optional<fs::path> firstCaseBlindMatch(const fs::path& folder, std::string_view name)
{
    std::optional<std::string> found;
    std::error_code error;
    fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error);
    for (fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::string entryName = toUtf8(entry->path().filename());
        if (equalsNoCase(entryName, name) && (!found || entryName < *found))
            found = entryName;
    }
    if (!found)
        return std::nullopt;
    return folder / fromUtf8(*found);
}

} // namespace

std::optional<fs::path> findNoCase(const fs::path& folder, std::string_view name)
{
    fs::path exact = folder / fromUtf8(name);
    if (entryExists(exact))
        return exact;
    return firstCaseBlindMatch(folder, name);
}

std::optional<fs::path> findFileNoCase(const fs::path& folder, std::string_view name)
{
    std::optional<fs::path> found = findNoCase(folder, name);
    std::error_code error;
    if (!found || fs::is_directory(*found, error))
        return std::nullopt;
    return found;
}

std::optional<fs::path> resolveNoCase(const fs::path& folder, const fs::path& relative)
{
    if (entryExists(folder / relative))
        return folder / relative;
    fs::path current = folder;
    for (const fs::path& component : relative) {
        if (component.empty() || component == "." || component == "..") {
            current /= component;
            continue;
        }
        std::optional<fs::path> next = findNoCase(current, toUtf8(component));
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

std::optional<fs::path> resolveNoCase(const fs::path& path)
{
    return resolveNoCase(path.root_path(), path.relative_path());
}

std::optional<fs::path> siblingNoCase(const fs::path& file, std::string_view extension)
{
    fs::path name = file.filename();
    name.replace_extension(fromUtf8(extension));
    return findNoCase(file.parent_path(), toUtf8(name));
}

} // namespace drf::platform
