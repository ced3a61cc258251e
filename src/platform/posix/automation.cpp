#include "platform/automation.h"

namespace drf::platform {

std::unique_ptr<AutomationObject> createSystemAutomationObject(std::string_view)
{
    return nullptr;
}

} // namespace drf::platform
