#include "shell/release35_host.h"

#include "base/error.h"
#include "conversion/copies.h"
#include "conversion/driver.h"

namespace drf::shell {

std::optional<std::string> copyRelease35Owners(const tables::Installation& installation)
{
    if (installation.versionvelm != tables::HostRelease::V35 || !installation.acceptsRelease())
        return std::nullopt;
    try {
        conversion::initpropr(installation);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

void convertRelease35Owner(const tables::Installation& installation, Feedback& feedback, int propr,
                           const CalculationSettings& settings)
{
    conversion::convertir(installation,
                          {.propr = propr,
                           .period = settings.conversion,
                           .honor = settings.honor,
                           .honorttc = settings.honor && settings.honorttc,
                           .today = Date::today()},
                          feedback);
}

OwnerConversion release35Conversion(const tables::Installation& installation, explorer::ListWindow& window)
{
    return [&installation, &window](int propr, const CalculationSettings& settings) {
        convertRelease35Owner(installation, window.feedback(), propr, settings);
    };
}

} // namespace drf::shell
