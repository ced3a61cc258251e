// Speed of the conversion of a release-3.5 host: 100 owners and 50,000 accounting rows, the copy
// of the host laid out as installed.
//
//   OneOwner    one owner converted, then computed, as "Préparer" does
//   AllOwners   every owner converted and computed, as the calculation of all owners does: the
//               owners converted in one run, then computed one after the other

#include "computation/calculation_services.h"
#include "computation/paid_ledger.h"
#include "conversion/copies.h"
#include "conversion/installed_host.h"
#include "samplehost/release35_host.h"

#include <benchmark/benchmark.h>

namespace drf {
namespace {

using conversion::testing_host::InstalledHost;

constexpr int owners = 100;

InstalledHost& largeHost()
{
    static InstalledHost* installed = [] {
        auto* host = new InstalledHost;
        samplehost::Release35Host rows;
        samplehost::buildLargeRelease35Host(rows, {.owners = owners, .comptaRows = 50'000});
        host->write(rows);
        conversion::initpropr(host->installation);
        return host;
    }();
    return *installed;
}

CalculationSettings settings2011()
{
    CalculationSettings settings;
    settings.conversion = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    settings.fiscal = settings.conversion;
    return settings;
}

conversion::ConversionRequest request(int propr, const CalculationSettings& settings)
{
    return {.propr = propr, .period = settings.conversion, .today = Date::fromYmd(2011, 6, 1)};
}

/// The calculation services of the window, with the conversion of a release-3.5 host.
InstallationCalculation calculation(InstalledHost& installed)
{
    return InstallationCalculation(
        installed.installation,
        [&](int propr, const CalculationSettings& s) {
            conversion::convertir(installed.installation, request(propr, s), installed.feedback);
        },
        [&](const std::vector<int>& all, const CalculationSettings& s) {
            conversion::convertOwners(installed.installation, all, request(0, s), installed.feedback);
        });
}

void OneOwner(benchmark::State& state)
{
    auto& installed = largeHost();
    auto services = calculation(installed);
    services.calculdrf(owners / 2, settings2011());
    for ([[maybe_unused]] auto _ : state)
        services.calculdrf(owners / 2, settings2011());
}
BENCHMARK(OneOwner)->Unit(benchmark::kMillisecond);

void AllOwners(benchmark::State& state)
{
    auto& installed = largeHost();
    auto services = calculation(installed);
    for ([[maybe_unused]] auto _ : state)
        services.calculdrftspropr(settings2011(), installed.feedback);
}
BENCHMARK(AllOwners)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace drf

BENCHMARK_MAIN();
