#include "drill_jobs.h"

#include "base/error.h"
#include "base/feedback.h"
#include "computation/cerfa_expansion.h"
#include "computation/paid_ledger.h"
#include "conversion/driver.h"
#include "platform/lock.h"
#include "platform/path.h"
#include "shell/maintenance.h"
#include "shell/owner_table_upgrade.h"
#include "shell/release35_host.h"
#include "xbase/table.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <vector>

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

/// Whether a table's file or its swap plan names a table, rather than the new or old copy of one
/// that a job cut short left beside it (and that opening the table finishes or removes).
bool isTable(const fs::path& file)
{
    return platform::toUtf8(file.filename()).find('~') == std::string::npos;
}

/// What the next start does to the tables before anything reads them.
void start(const tables::Installation& installation)
{
    if (const auto failure = shell::copyRelease35Owners(installation))
        throw Error(*failure);
    shell::MAJDRF2010(installation);
    for (const auto& folder : {installation.velmdrfd, installation.velmdata})
        for (const auto& entry : fs::directory_iterator(folder))
            if ((entry.path().extension() == ".dbf" || entry.path().extension() == ".swp") &&
                isTable(entry.path()))
                xbase::Table::open(fs::path(entry.path()).replace_extension(".dbf"), xbase::OpenMode::Shared);
}

/// The host's lock of record `recno` of a table with a structural index.
platform::LockRange hostRecordLock(std::uint32_t recno)
{
    return {0x7FFFFFFEull - recno, 1};
}

/// What the host does while its user edits owners 1 and 2 and their ledger lines: it holds the lock
/// of each of their records, in the owner table and in the ledger, until it is killed. It says that
/// it holds them with the file "host.ready" beside the data folder.
[[noreturn]] void holdHostRows(const tables::Installation& installation)
{
    std::vector<platform::File> files;
    std::vector<platform::RangeLock> locks;
    files.reserve(2);
    for (const char* name : {"propr.dbf", "mvtecr.dbf"}) {
        const auto path =
            platform::findNoCase(installation.velmdata, name).value_or(installation.velmdata / name);
        std::vector<std::uint32_t> held;
        {
            const auto table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
            const auto propr = table.requireField(std::string_view(name) == "propr.dbf" ? "code" : "propr");
            xbase::RecordReader reader(table);
            while (auto record = reader.next())
                if (const auto owner = record->integer(propr); owner == 1 || owner == 2)
                    held.push_back(record->recno());
        }
        auto& file = files.emplace_back(platform::File::open(path, platform::OpenMode::ReadWrite));
        for (const auto recno : held)
            locks.push_back(platform::RangeLock::lock(file, hostRecordLock(recno)));
    }
    std::ofstream(installation.vpathinit / "host.ready") << locks.size() << "\n";
    for (;;)
        ::pause();
}

const std::array<Job, 7> jobs = {{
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
    {"conversion",
     [](const tables::Installation& installation, int owner) {
         for (int propr : {1, 2})
             if (owner == 0 || owner == propr)
                 convertOwner(installation, propr);
     }},
    {"start", [](const tables::Installation& installation, int) { start(installation); }},
    {"host", [](const tables::Installation& installation, int) { holdHostRows(installation); }},
}};

} // namespace

const Job* findJob(std::string_view name)
{
    for (const auto& job : jobs)
        if (job.name == name)
            return &job;
    return nullptr;
}

tables::Installation drillInstallation(const fs::path& moduleFolder, const fs::path& hostFolder)
{
    auto installation = tables::Installation::forModuleFolder(moduleFolder);
    if (platform::findNoCase(hostFolder, "velm35.exe")) {
        installation.versionvelm = tables::HostRelease::V35;
        installation.vpathinit = hostFolder;
        installation.velmdata = moduleFolder / "Data";
        installation.velmsys = moduleFolder / "System";
        installation.velmdrfc = moduleFolder / "Conversion";
    } else {
        installation.velmdata = hostFolder;
        installation.vpathinit = hostFolder.parent_path();
    }
    return installation;
}

void convertOwner(const tables::Installation& installation, int owner)
{
    RecordingFeedback feedback;
    conversion::convertir(installation,
                          {.propr = owner,
                           .period = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)},
                           .today = Date::fromYmd(2011, 6, 1)},
                          feedback);
}

} // namespace drf::faults
