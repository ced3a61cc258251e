#include "explorer/bars/graphics.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace drf::explorer {

namespace {

/// The file that serves the picture `name`, searched once per module folder: bars are built again
/// at every click, and the search of a file named without a folder reads several folders.
const std::optional<std::filesystem::path>& pictureFile(const std::filesystem::path& moduleFolder,
                                                        std::string_view name)
{
    static std::map<std::pair<std::filesystem::path, std::string>, std::optional<std::filesystem::path>>
        found;
    auto key = std::pair(moduleFolder, std::string(name));
    if (auto known = found.find(key); known != found.end())
        return known->second;
    const std::string file(name);
    const std::string svg = file.substr(0, file.rfind('.')) + ".svg";
    std::optional<std::filesystem::path> served;
    for (const auto& candidate : {svg, file})
        if ((served = tables::findModuleFile(moduleFolder, candidate)))
            break;
    return found.emplace(std::move(key), std::move(served)).first->second;
}

} // namespace

QIcon graphicsPicture(const tables::Installation& installation, std::string_view name)
{
    const auto& file = pictureFile(installation.velmdrf, name);
    return file ? QIcon(QString::fromStdU16String(file->u16string())) : QIcon();
}

QIcon numberedPicture(const tables::Installation& installation, int number)
{
    if (number <= 0)
        return {};
    return graphicsPicture(installation, "image" + std::to_string(number) + ".svg");
}

} // namespace drf::explorer
