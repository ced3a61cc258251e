#pragma once
/// The main window as the automation class "drf2009.monappli". A client creates the object by its
/// class name and starts it with `initdefaut` and option 1: the object then performs the start-up
/// itself (the module folder found from the running program, climbing out of a "LIBS" folder too)
/// and the client's event loop keeps the window alive. Without an event loop of its own, the
/// window's "Quitter" releases the window.

#include "platform/automation.h"

#include <filesystem>
#include <string_view>

namespace drf::shell {

inline constexpr std::string_view mainWindowClassName = "drf2009.monappli";

/// Registers the class; `program` is the running program, from which the module folder is found.
void registerMainWindowClass(platform::AutomationRegistry& registry, const std::filesystem::path& program);

} // namespace drf::shell
