/*
 * Resets the help tooltip and page of an explorer, and resolves a page name to a path in the
 * documentation folder.
 */
#include "explorer/bars/help_image.h"

#include "explorer/explorer_control.h"
#include "explorer/list_window.h"

#include <QToolButton>

namespace drf::explorer {

void initTipshelp(ListWindow& window)
{
    window.explorer().tipshelp()->setToolTip(QStringLiteral("Foncier"));
    window.setClshelp("sommaire.htm");
}

std::filesystem::path helpPagePath(const std::filesystem::path& velmdoc, const std::string& clshelp)
{
    const std::string page = clshelp.substr(0, clshelp.find('#'));
    // Building the path from `char8_t` makes the bytes count as UTF-8 whatever the system's narrow
    // encoding.
    const auto asUtf8 = [](const std::string& text) { return std::u8string(text.begin(), text.end()); };
    std::error_code unreadable;
    // With "lots.htm#creer", "lots.htm" is looked up. The error code turns a failed lookup into
    // "no file" instead of an exception.
    if (!page.empty() && std::filesystem::is_regular_file(velmdoc / asUtf8(page), unreadable))
        return velmdoc / asUtf8(clshelp);
    return std::filesystem::path(asUtf8(clshelp));
}

} // namespace drf::explorer
