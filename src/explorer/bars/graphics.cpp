#include "explorer/bars/graphics.h"

#include <string>

namespace drf::explorer {

QIcon graphicsPicture(const tables::Installation& installation, std::string_view name)
{
    const std::string file(name);
    const std::string svg = file.substr(0, file.rfind('.')) + ".svg";
    for (const auto& candidate : {svg, file})
        if (const auto found = tables::findModuleFile(installation.velmdrf, candidate))
            return QIcon(QString::fromStdU16String(found->u16string()));
    return {};
}

QIcon numberedPicture(const tables::Installation& installation, int number)
{
    if (number <= 0)
        return {};
    return graphicsPicture(installation, "image" + std::to_string(number) + ".svg");
}

} // namespace drf::explorer
