#include "drill_jobs.h"

#include "base/feedback.h"
#include "computation/cerfa_expansion.h"
#include "computation/paid_ledger.h"
#include "shell/maintenance.h"
#include "shell/owner_table_upgrade.h"
#include "xbase/table.h"

#include <array>

namespace drf::faults {

namespace {

namespace fs = std::filesystem;

CalculationSettings fiscalYear2011()
{
    CalculationSettings settings;
    settings.annee = 2011;
    settings.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    return settings;
}

/// What the next start does to the tables before anything reads them.
void start(const tables::Installation& installation)
{
    shell::MAJDRF2010(installation);
    for (const auto& folder : {installation.velmdrfd, installation.velmdata})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".dbf")
                xbase::Table::open(entry.path(), xbase::OpenMode::Shared);
}

const std::array<Job, 5> jobs = {{
    {"calcul",
     [](const tables::Installation& installation, int owner) {
         RecordingFeedback feedback;
         if (owner != 0)
             calculdrf(installation, owner, fiscalYear2011());
         else
             calculdrftspropr(installation, fiscalYear2011(), feedback);
     }},
    {"compression",
     [](const tables::Installation& installation, int) { shell::compressTables(installation); }},
    {"expansion",
     [](const tables::Installation& installation, int) {
         RecordingFeedback feedback;
         prepacerfa(installation.velmdrfd, "2044", feedback);
     }},
    {"upgrade", [](const tables::Installation& installation, int) { shell::MAJDRF2010(installation); }},
    {"start", [](const tables::Installation& installation, int) { start(installation); }},
}};

} // namespace

const Job* findJob(std::string_view name)
{
    for (const auto& job : jobs)
        if (job.name == name)
            return &job;
    return nullptr;
}

tables::Installation drillInstallation(const fs::path& moduleFolder, const fs::path& hostData)
{
    auto installation = tables::Installation::forModuleFolder(moduleFolder);
    installation.velmdata = hostData;
    installation.vpathinit = hostData.parent_path();
    return installation;
}

} // namespace drf::faults
