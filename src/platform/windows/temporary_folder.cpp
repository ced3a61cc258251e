#ifdef _WIN32

#include "platform/temporary_folder.h"

#include "platform/file_error.h"

#include "platform/windows/windows_api.h"

#include <random>
#include <string>

namespace drf::platform {

namespace {

std::wstring randomSuffix(std::random_device& random)
{
    constexpr wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix;
    for (int i = 0; i < 8; ++i)
        suffix += alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)];
    return suffix;
}

} // namespace

/// The user's temporary folder is his alone, so a new name in it is all that privacy needs; a name
/// already taken is drawn again.
std::filesystem::path createPrivateFolder(const std::filesystem::path& parent, std::string_view prefix)
{
    std::random_device random;
    std::wstring base =
        (parent / std::filesystem::path(std::u8string(prefix.begin(), prefix.end()))).wstring();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = base + randomSuffix(random);
        if (CreateDirectoryW(candidate.c_str(), nullptr))
            return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    DWORD error = GetLastError();
    throw FileError(failureOfSystemError(static_cast<long>(error)), parent, static_cast<long>(error));
}

} // namespace drf::platform

#endif
