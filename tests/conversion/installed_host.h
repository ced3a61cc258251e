#pragma once
/// A module installed beside a release-3.5 host: the module's folders as the build lays them out
/// (`DRF_MODULE_TREE`), with the copy of the host in its Data and System folders, and the host's
/// table files, written by the sample builder, in the host folder beside it.

#include "base/feedback.h"
#include "conversion/driver.h"
#include "samplehost/release35_host.h"
#include "tables/installation.h"
#include "tables/layouts.h"

#include <filesystem>
#include <random>
#include <string>

namespace drf::conversion::testing_host {

namespace fs = std::filesystem;

struct InstalledHost
{
    fs::path root;
    tables::Installation installation;
    RecordingFeedback feedback;

    InstalledHost()
        : root(fs::temp_directory_path() / ("drf-v35-" + std::to_string(std::random_device{}())))
    {
        installation = tables::Installation::forModuleFolder(root / "velm" / "drf");
        installation.vpathinit = root / "velm";
        installation.velmdata = installation.velmdrf / "Data";
        installation.velmsys = installation.velmdrf / "System";
        installation.velmdrfc = installation.velmdrf / "Conversion";
        installation.versionvelm = tables::HostRelease::V35;
        fs::create_directories(installation.velmdrf);
        for (const char* folder : {"Datadrf", "Systemdrf", "Data", "System", "Conversion"})
            fs::copy(fs::path(DRF_MODULE_TREE) / folder, installation.velmdrf / folder,
                     fs::copy_options::recursive);
    }
    ~InstalledHost()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;

    void write(const samplehost::Release35Host& host, samplehost::Release35Tables optional = {})
    {
        host.write(installation.vpathinit, optional, true);
    }

    /// Converts `propr` over 2011, on 1 June 2011.
    void convert(int propr, Period period = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)},
                 bool honor = false, bool honorttc = false)
    {
        convertir(installation,
                  {.propr = propr,
                   .period = period,
                   .honor = honor,
                   .honorttc = honorttc,
                   .today = Date::fromYmd(2011, 6, 1)},
                  feedback);
    }

    fs::path data(std::string_view table) const
    {
        return installation.velmdata / (std::string(table) + ".dbf");
    }

    template <class Row> std::vector<Row> rows(std::string_view table, tables::FieldNames names = {}) const
    {
        return tables::readFile<Row>(data(table), names);
    }
};

} // namespace drf::conversion::testing_host
