// Speed of the conversion of a release-3.5 host: 100 owners and 50,000 accounting rows, the copy
// of the host laid out as installed.
//
//   OneOwner    one owner converted, then computed (`calculdrf` with the conversion)
//   AllOwners   every owner converted and computed, one after the other, as the calculation of
//               all owners does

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

void convertAndCompute(InstalledHost& installed, int propr)
{
    calculdrf(installed.installation, propr, settings2011(), [&](int owner, const CalculationSettings& s) {
        conversion::convertir(installed.installation,
                              {.propr = owner, .period = s.conversion, .today = Date::fromYmd(2011, 6, 1)},
                              installed.feedback);
    });
}

void OneOwner(benchmark::State& state)
{
    auto& installed = largeHost();
    convertAndCompute(installed, owners / 2);
    for (auto _ : state)
        convertAndCompute(installed, owners / 2);
}
BENCHMARK(OneOwner)->Unit(benchmark::kMillisecond);

void AllOwners(benchmark::State& state)
{
    auto& installed = largeHost();
    for (auto _ : state)
        for (int propr = 1; propr <= owners; ++propr)
            convertAndCompute(installed, propr);
}
BENCHMARK(AllOwners)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace drf

BENCHMARK_MAIN();
