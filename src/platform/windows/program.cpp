#ifdef _WIN32

#include "platform/program.h"

#include "base/error.h"
#include "platform/path.h"

#include "platform/windows/wide_text.h"

#include <algorithm>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void cannotStart(const fs::path& program)
{
    throw Error("Impossible de lancer le programme : " + toUtf8(program));
}

/// A text value of the registry, with its %variables% expanded; nothing when it is absent. Asking for
/// REG_SZ alone takes REG_EXPAND_SZ values too and expands them, whereas asking for both is refused;
/// the size of an expanded value is known only once it has been expanded, hence the retries.
std::optional<std::wstring> registryText(HKEY root, const std::wstring& key, const wchar_t* value)
{
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        LONG status = RegGetValueW(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text.data(), &size);
        if (status == ERROR_MORE_DATA) {
            text.resize(std::max<std::size_t>(size / sizeof(wchar_t), 2 * text.size()));
            continue;
        }
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        text.resize(wcsnlen(text.c_str(), text.size()));
        return text;
    }
    return std::nullopt;
}

/// The file type of files ".<extension>": the user's own choice first, else the machine's.
std::optional<std::wstring> fileType(const std::wstring& extension)
{
    std::wstring choice =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\." + extension + L"\\UserChoice";
    if (auto type = registryText(HKEY_CURRENT_USER, choice, L"ProgId"))
        return type;
    return registryText(HKEY_CLASSES_ROOT, L"." + extension, nullptr);
}

std::optional<std::wstring> openCommand(const std::wstring& classKey)
{
    return registryText(HKEY_CLASSES_ROOT, classKey + L"\\shell\\open\\command", nullptr);
}

std::optional<fs::path> existingProgram(const fs::path& program)
{
    DWORD attributes = GetFileAttributesW(program.c_str());
    if (program.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return program;
}

/// The program of a registered command line, when it names an existing file.
std::optional<fs::path> registeredProgram(const std::optional<std::wstring>& commandLine)
{
    if (!commandLine)
        return std::nullopt;
    return existingProgram(fromUtf8(programOfCommandLine(utf8(*commandLine))));
}

std::optional<fs::path> associatedProgram(const DocumentKind& kind)
{
    if (auto type = fileType(wide(kind.extension)))
        if (auto program = registeredProgram(openCommand(*type)))
            return program;
    if (kind.registeredApplication.empty())
        return std::nullopt;
    return registeredProgram(openCommand(L"Applications\\" + wide(kind.registeredApplication)));
}

} // namespace

void startProgram(const ProgramCommand& command)
{
    std::wstring line = wide(windowsCommandLine(command));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(command.program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | CREATE_DEFAULT_ERROR_MODE | CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &startup, &process))
        cannotStart(command.program);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::optional<fs::path> findProgramOnPath(std::string_view name)
{
    DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos || size == 0)
        return std::nullopt;
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    std::wstring file = wide(name);
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find(L';', start), path.size());
        std::wstring folder = path.substr(start, end - start);
        start = end + 1;
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
            folder = folder.substr(1, folder.size() - 2);
        if (folder.empty())
            continue;
        for (const wchar_t* suffix : {L"", L".exe"})
            if (auto program = existingProgram(fs::path(folder) / (file + suffix)))
                return program;
    }
    return std::nullopt;
}

std::optional<ProgramCommand> associatedCommand(const fs::path& document, const DocumentKind& kind)
{
    std::optional<fs::path> program = associatedProgram(kind);
    if (!program)
        return std::nullopt;
    ProgramCommand command{*program, kind.windowsOptions};
    command.arguments.push_back(toUtf8(document));
    return command;
}

} // namespace drf::platform

#endif
