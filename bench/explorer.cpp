// Speed of the explorer's panes on a host of 999 owners:
//
//   LotsTree     the tree "PIL" of every owner, building and lot (about 12,000 nodes)
//   LedgerList   a list of the whole ledger, about 100,000 rows, with an account-name column

#include "explorer/list_builder.h"
#include "explorer/tree_builder.h"
#include "samplehost/sample_host.h"
#include "tables/layouts.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace drf::explorer {
namespace {

using namespace drf::literals;
namespace fs = std::filesystem;

/// A host of 999 owners, each with two isolated lots and one building of ten lots, and 25 rent
/// calls paid on one of its lots: about 100,000 ledger lines. Written once for the run.
const tables::Installation& installation()
{
    static const tables::Installation result = [] {
        fs::path root =
            fs::temp_directory_path() / ("drf-bench-explorer-" + std::to_string(std::random_device{}()));
        samplehost::SampleHost host;
        for (int o = 0; o < 999; ++o) {
            auto owner = host.owner();
            owner.lot();
            auto tenant = owner.lot().tenant();
            auto building = owner.building();
            for (int l = 0; l < 10; ++l)
                building.lot();
            for (int month = 1; month <= 25; ++month)
                tenant.callRent({{samplehost::rent, 500.00_eur}}).pay(500.00_eur, "15/03/2011");
        }
        tables::Installation i;
        i.velmdata = root / "data";
        i.velmdrfs = root / "sys";
        host.write(i.velmdata);
        fs::create_directories(i.velmdrfs);
        tables::Ztab ledger;
        ledger.bname = "Ecritures";
        ledger.type = "LVL";
        ledger.table = "mvtecr";
        ledger.alias = "AMVTECR";
        ledger.amount = 5;
        ledger.fieldsname = "date,compte,_LCOMPTE,libel,_MTDBCD";
        ledger.columnw = "80,80,200,200,100";
        auto table = xbase::Table::create(i.velmdrfs / "ztab.dbf",
                                          tables::fieldInfos(tables::layoutOf<tables::Ztab>()));
        tables::appendAll<tables::Ztab>(table, std::vector{ledger});
        return i;
    }();
    return result;
}

/// Keeps only the count of rows, as a list pane that costs nothing.
class CountingPane : public ListPane
{
public:
    int rows = 0;
    std::size_t characters = 0;

    std::shared_ptr<Object> commandObject() override { return object_; }
    void setTitle(const std::string&) override {}
    void setCaption(const std::string&) override {}
    void clearRows() override { rows = 0; }
    void clearColumns() override {}
    void showSortArrows() override {}
    void addColumn(const std::string&, int) override {}
    int addRow(const std::string& text) override
    {
        characters += text.size();
        return rows++;
    }
    void setCellPicture(int, int, int) override {}
    void setRowKey(int, int) override {}
    void setRowForm(int, const std::string&) override {}
    void setRowColour(int, int, int, int) override {}
    int selectedRow() const override { return -1; }
    void setSelectedRow(int) override {}
    void raiseRowChange(int) override {}
    SelectedNode selectedNode() const override { return {}; }
    void replaceToolbar(const std::string&) override {}
    void enableFirstButton(bool) override {}
    void showShareTotals(const std::array<Decimal, 5>&) override {}

private:
    std::shared_ptr<Object> object_ = std::make_shared<Object>();
};

void LotsTree(benchmark::State& state)
{
    const auto& folders = installation();
    CurrentSelection selection{500, 1, 5, ""};
    for ([[maybe_unused]] auto _ : state) {
        auto tree = fillByLevel(folders.velmdata, 123, "PIL", "Lots", false, selection);
        benchmark::DoNotOptimize(tree.nodes.data());
        state.counters["nodes"] = static_cast<double>(tree.nodes.size());
    }
}
BENCHMARK(LotsTree)->Unit(benchmark::kMillisecond);

void LedgerList(benchmark::State& state)
{
    const auto& folders = installation();
    WindowState window;
    window.tree.trtabname = "Vide";
    window.selection.ecpropr = 1;
    Workspace workspace;
    Variables publics;
    RecordingFeedback feedback;
    for ([[maybe_unused]] auto _ : state) {
        CountingPane pane;
        ListEnvironment environment{folders, window, workspace, publics, nullptr, nullptr, nullptr, feedback};
        if (!fillList(pane, environment, "Ecritures"))
            state.SkipWithError(feedback.messages.back().c_str());
        state.counters["rows"] = pane.rows;
    }
}
BENCHMARK(LedgerList)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace drf::explorer

BENCHMARK_MAIN();
