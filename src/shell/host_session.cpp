#include "shell/host_session.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"

#include <optional>
#include <string>

namespace drf::shell {

namespace {

namespace fs = std::filesystem;

platform::AutomationValue folderValue(const fs::path& folder)
{
    return platform::AutomationValue(platform::toUtf8(folder));
}

/// The trimmed name of the active session, or nothing when the component is missing, fails or
/// names none. The component is returned through `session` for the caller to tell it the folder.
std::string activeSession(const tables::Installation& installation,
                          const platform::AutomationRegistry& classes,
                          std::unique_ptr<platform::AutomationObject>& session)
{
    try {
        session = platform::createAutomationObject(classes, hostSessionClassName);
        if (!session)
            return {};
        platform::AutomationValue pairs(TABVARPUBLIC(installation));
        session->call("initvp", std::span(&pairs, 1));
        const auto name = session->call("sessionactive");
        if (const auto* text = std::get_if<std::string>(&name.data))
            return std::string(trim(*text));
    } catch (const Error&) {
        session.reset();
    }
    return {};
}

/// A session is a sub-folder of the installation folder: a plain name, never a path that leads
/// elsewhere.
bool isPlainFolderName(std::string_view name)
{
    return name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

} // namespace

platform::AutomationArray TABVARPUBLIC(const tables::Installation& installation)
{
    auto pair = [](const char* name, platform::AutomationValue value) {
        return std::vector<platform::AutomationValue>{platform::AutomationValue(name), std::move(value)};
    };
    return {
        pair("VPATHINIT", folderValue(installation.vpathinit)),
        pair("VELMSYS", folderValue(installation.velmsys)),
        pair("VELMWORD", ""),
        pair("VELMDOC", ""),
        pair("VELMTMP", ""),
        pair("VELMDRF", ""),
        pair("VELMDATA", folderValue(installation.velmdata)),
        pair("LIEN_LOT_ASSOCIE", ""),
    };
}

fs::path Drfkov(const tables::Installation& installation, const platform::AutomationRegistry& classes)
{
    using tables::HostRelease;
    if (installation.versionvelm != HostRelease::V40 && installation.versionvelm != HostRelease::V50)
        return installation.velmdata;
    std::unique_ptr<platform::AutomationObject> session;
    const auto name = activeSession(installation, classes, session);
    if (name.empty() || !isPlainFolderName(name))
        return installation.velmdata;
    auto folder = installation.vpathinit / platform::fromUtf8(name);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return installation.velmdata;
    try {
        session->set("velmdata", folderValue(folder));
    } catch (const Error&) {
        // The component is only told the folder; the module uses it all the same.
    }
    return folder;
}

} // namespace drf::shell
