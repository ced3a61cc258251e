#pragma once
/// The jobs that the fault drill kills and starves, each through the module's own entry point. A
/// new job is one line here and one line in the drill's table of jobs.

#include "tables/installation.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace drf::faults {

struct Job
{
    std::string_view name;
    /// Runs the job; `owner` narrows a computation to one owner, 0 for all.
    std::function<void(const tables::Installation&, int owner)> run;
};

/// The job of that name; nullptr for none.
const Job* findJob(std::string_view name);

/// The module installed in `moduleFolder` beside the host of `hostFolder`: a release-3.5 host when
/// the folder holds its executable, whose data the module converts into folders of its own; else
/// the data folder of a release V40 host.
tables::Installation drillInstallation(const std::filesystem::path& moduleFolder,
                                       const std::filesystem::path& hostFolder);

/// Converts `owner` of a release-3.5 host again, over the year 2011, on 1 June 2011.
void convertOwner(const tables::Installation& installation, int owner);

} // namespace drf::faults
