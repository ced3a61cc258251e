#include "platform/temporary_folder.h"

#include "platform/file_error.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace drf::platform {

std::filesystem::path createPrivateFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    std::string pattern = (parent / std::string(prefix)).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw FileError(failureOfSystemError(errno), parent, errno);
    return pattern;
}

} // namespace drf::platform
