#pragma once
/// The look-up of the host's active session at start-up.
///
/// A release-4 or 5 host may keep the data of each agency in a sub-folder of its installation
/// folder, one of which is the active session. Its session component, the automation class
/// "talkov01.objsession", names it: `initvp` is given the host's folders, `sessionactive` returns
/// the sub-folder's name, and the property `velmdata` is told the folder that the module then
/// uses. On Windows the component is the host's COM class; elsewhere, and whenever the component
/// is missing or one of its calls fails, no session is used and nothing is said.

#include "platform/automation.h"
#include "tables/installation.h"

#include <filesystem>
#include <string_view>

namespace drf::shell {

inline constexpr std::string_view hostSessionClassName = "talkov01.objsession";

/// `TABVARPUBLIC`: the (name, value) pairs handed to the session component, in its order:
/// "VPATHINIT", "VELMSYS", "VELMWORD", "VELMDOC", "VELMTMP", "VELMDRF", "VELMDATA",
/// "LIEN_LOT_ASSOCIE"; only the host's folders carry a value, the module's own go empty.
platform::AutomationArray TABVARPUBLIC(const tables::Installation& installation);

/// `Drfkov`: the data folder to use. With a release V40 or V50 host, the active session's
/// sub-folder of `vpathinit` when the component names one that exists; otherwise `velmdata` as
/// it stands. `classes` are the process's own automation classes, looked in before the system's.
std::filesystem::path Drfkov(const tables::Installation& installation,
                             const platform::AutomationRegistry& classes);

} // namespace drf::shell
