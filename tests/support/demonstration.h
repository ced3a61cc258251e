#pragma once
/// The installed module folder with the demonstration host beside it, the two owners of the worked
/// example computed for 2011: the starting point of the tests that hold the program to that example.
/// The test's build gives `DRF_MODULE_TREE`, the module folder that the build lays out.

#include "computation/paid_ledger.h"
#include "samplehost/hosts.h"
#include "tables/installation.h"

#include <filesystem>
#include <random>
#include <string>

namespace drf::demonstration {

constexpr int martin = 1;  ///< the private owner of the worked example
constexpr int horizon = 2; ///< the company of the worked example

/// A new folder under the system's temporary folder, named `prefix` and a random number.
inline std::filesystem::path newTemporaryFolder(const std::string& prefix)
{
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

/// Lays out the module as installed in `root`/drf and the demonstration host in `root`/Data, then
/// computes both owners of the worked example over the fiscal year 2011.
inline tables::Installation layOutDemonstration(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    auto installation = tables::Installation::forModuleFolder(root / "drf");
    installation.velmdata = root / "Data";
    fs::create_directories(installation.velmdrf);
    for (const char* folder : {"Datadrf", "Systemdrf"})
        fs::copy(fs::path(DRF_MODULE_TREE) / folder, installation.velmdrf / folder,
                 fs::copy_options::recursive);
    samplehost::SampleHost host;
    samplehost::buildDemonstration(host);
    host.write(installation.velmdata);

    CalculationSettings settings;
    settings.annee = 2011;
    settings.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    calculdrf(installation, martin, settings);
    calculdrf(installation, horizon, settings);
    return installation;
}

} // namespace drf::demonstration
