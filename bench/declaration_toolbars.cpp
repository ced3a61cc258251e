// Speed of the declaration lists in the program's own main window, on a host of 999 owners and a
// million ledger lines:
//
//   StartToFirstList                    the main window made and started until the first list
//                                       shows: the owners' tree, the declaration of the first owner
//   OwnerClickShowsTheReturnByAddress   a click on another owner in the tree of the declarations,
//                                       with the list by address on display: the tree node change,
//                                       the declaration view, the list's rows and its new toolbar

#include "computation/paid_ledger.h"
#include "explorer/explorer_control.h"
#include "samplehost/hosts.h"
#include "samplehost/sample_host.h"
#include "shell/main_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace drf {
namespace {

namespace fs = std::filesystem;

/// The owners whose returns the clicks alternate between, computed before the run.
constexpr int clickedOwners = 8;

/// The module as the build lays it out, beside the large host, written once for the run.
tables::Installation& installation()
{
    static tables::Installation result = [] {
        const fs::path root =
            fs::temp_directory_path() / ("drf-bench-toolbars-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
        fs::copy(DRF_MODULE_TREE, root / "DRF", fs::copy_options::recursive);
        auto i = tables::Installation::withDemonstrationHost(root / "DRF");
        i.velmdata = root / "Data";
        samplehost::SampleHost host;
        samplehost::buildLargeHost(host);
        host.write(i.velmdata);
        const CalculationSettings year2011{
            .annee = 2011, .fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)}};
        for (int owner = 1; owner <= clickedOwners; ++owner)
            calculdrf(i, owner, year2011);
        return i;
    }();
    return result;
}

/// What the window is made with: messages recorded, no dialog, no timer firing.
shell::MainWindowSetup setup(RecordingFeedback& feedback, const platform::TemporaryFolder& temporary)
{
    return {
        .installation = installation(),
        .settingsFile = installation().velmdrf / "drf.ini",
        .temporary = temporary,
        .askPassword = [](QWidget*, std::optional<int>) { return false; },
        .askHostFolder = [](QWidget*, const shell::HostFolderQuestion&) { return std::optional<fs::path>(); },
        .autoCalculationDelay = 3600 * 1000,
        .feedback = &feedback};
}

void StartToFirstList(benchmark::State& state)
{
    RecordingFeedback feedback;
    platform::TemporaryFolder temporary(fs::temp_directory_path());
    installation();
    int rows = 0;
    for ([[maybe_unused]] auto _ : state) {
        shell::MainWindow window(setup(feedback, temporary));
        window.resize(1000, 700);
        window.show();
        window.initdefaut(shell::StartMode::HostFound);
        QApplication::processEvents();
        rows = window.explorer().lvlistcount();
    }
    state.counters["rows"] = rows;
    if (rows == 0 || !feedback.messages.empty())
        state.SkipWithError(feedback.messages.empty() ? "no list shows" : feedback.messages.front().c_str());
}
BENCHMARK(StartToFirstList)->Unit(benchmark::kMillisecond)->Iterations(3);

void OwnerClickShowsTheReturnByAddress(benchmark::State& state)
{
    RecordingFeedback feedback;
    platform::TemporaryFolder temporary(fs::temp_directory_path());
    shell::MainWindow window(setup(feedback, temporary));
    window.resize(1000, 700);
    window.initdefaut(shell::StartMode::HostFound);
    auto& explorer = window.explorer();
    explorer.setLbactivelist(1);
    explorer.lbitemclick(1, 1);
    std::vector<int> owners;
    for (int node = 1; explorer.trnodelevel(node) != 0 && owners.size() < clickedOwners; ++node)
        if (explorer.trnodelevel(node) == 1)
            owners.push_back(node);
    explorer.trchange(owners.front());
    explorer.lvtabchange(2);
    if (window.state().list.lvtabname != "Déclaration2" || !feedback.messages.empty()) {
        state.SkipWithError("the list by address is not on display");
        return;
    }
    std::size_t next = 1;
    for ([[maybe_unused]] auto _ : state) {
        explorer.trchange(owners[next]);
        QApplication::processEvents();
        next = (next + 1) % owners.size();
    }
    state.counters["rows"] = explorer.lvlistcount();
    if (window.state().list.lvtabname != "Déclaration2")
        state.SkipWithError("a click left the list by address");
    else if (!feedback.messages.empty())
        state.SkipWithError(feedback.messages.front().c_str());
}
BENCHMARK(OwnerClickShowsTheReturnByAddress)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace drf

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
