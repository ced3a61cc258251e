/*
 * Turns a bare table name into a .dbf path by a search of the folder that ignores case, which the
 * existence test and the opening share.
 */
#include "conversion/table_files.h"

#include "platform/path.h"

#include <string>

namespace drf::conversion {

std::filesystem::path tablePath(const std::filesystem::path& folder, std::string_view name)
{
    auto file = std::string(name) + ".dbf";
    if (auto found = platform::findNoCase(folder, file))
        return *found;
    // A missing file still yields a path, so the open can fail naming it.
    return folder / platform::fromUtf8(file);
}

bool tableExists(const std::filesystem::path& folder, std::string_view name)
{
    return platform::findNoCase(folder, std::string(name) + ".dbf").has_value();
}

xbase::Table openTable(const std::filesystem::path& folder, std::string_view name, xbase::OpenMode mode)
{
    return xbase::Table::open(tablePath(folder, name), mode);
}

} // namespace drf::conversion
