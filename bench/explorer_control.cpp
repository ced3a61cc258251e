// Filling, sorting, scrolling and exporting the explorer control's list as the list builder fills
// it: 100,000 rows of a date, a name and an amount, appended one by one to a control on screen.
// ExportList writes the list on display to a spreadsheet file, as the window's "Excel" button does
// before it hands the file to the desktop's program.

#include "explorer/explorer_control.h"
#include "shell/list_export.h"

#include <filesystem>

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "drf_bench_explorer_control";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv); // kept to the end, as Qt's statics expect
    return *app;
}

QString rowText(int row)
{
    return QString("%1  ;LOCATAIRE %2;%3 ")
        .arg(40000 + row % 3650, 10)
        .arg(row % 997)
        .arg(QString::number((row * 37) % 100000) + ",50", 14);
}

void fillColumns(drf::explorer::ExplorerControl& control)
{
    control.lvaddcolumn("Date", 80);
    control.lvaddcolumn("Locataire", 160);
    control.lvaddcolumn("Montant", 90);
    control.setLvcolumndatatype(1, 3);
    control.setLvcolumndatatype(3, 2);
}

/// Shows `control` at the smallest window size with the columns and `rows` rows.
void showFilled(drf::explorer::ExplorerControl& control, int rows)
{
    control.resize(685, 480);
    control.show();
    fillColumns(control);
    for (int row = 0; row < rows; ++row)
        control.lvadditem(rowText(row));
}

void AddRows(benchmark::State& state)
{
    application();
    drf::explorer::ExplorerControl control;
    control.resize(685, 480);
    control.show();
    fillColumns(control);
    const int rows = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto _ : state) {
        control.lvclearlist();
        for (int row = 0; row < rows; ++row)
            control.setLvlistdata(control.lvadditem(rowText(row)), row);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(AddRows)->Arg(100'000)->Unit(benchmark::kMillisecond);

void SortByColumn(benchmark::State& state)
{
    application();
    drf::explorer::ExplorerControl control;
    showFilled(control, 100'000);
    const int column = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto _ : state) {
        control.sortByColumn(column);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(SortByColumn)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void ScrollAPage(benchmark::State& state)
{
    application();
    drf::explorer::ExplorerControl control;
    showFilled(control, 100'000);
    int row = 0;
    for ([[maybe_unused]] auto _ : state) {
        row = (row + 25) % 100'000;
        control.setLvListIndex(row);
        control.listView()->viewport()->repaint();
    }
}
BENCHMARK(ScrollAPage)->Unit(benchmark::kMicrosecond);

void ExportList(benchmark::State& state)
{
    application();
    drf::explorer::ExplorerControl control;
    showFilled(control, static_cast<int>(state.range(0)));
    QCoreApplication::processEvents();
    const auto file = std::filesystem::temp_directory_path() / "drf-bench-liste.xlsx";
    for ([[maybe_unused]] auto _ : state)
        drf::shell::writeWorkbook(drf::shell::listOnDisplay(control), file);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove(file);
}
BENCHMARK(ExportList)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
