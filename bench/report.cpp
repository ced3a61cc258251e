/// Time to lay out and draw a report of 5,000 rows in groups, with wrapped texts and totals: the
/// work that stands between the user's click and the preview, drawn into a PDF file and into the
/// print preview itself.

#include "platform/temporary_folder.h"
#include "report/report_variables.h"
#include "report/run_report.h"
#include "script/cursor.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace drf;

const Cursor& ledger()
{
    static const std::shared_ptr<Cursor> cursor = [] {
        auto rows = std::make_shared<Cursor>(
            "ZSQL", std::vector<Column>{{.name = "immeuble", .type = ColumnType::Text},
                                        {.name = "libelle", .type = ColumnType::Text},
                                        {.name = "datereg", .type = ColumnType::Date},
                                        {.name = "ht", .type = ColumnType::Number, .decimals = 2},
                                        {.name = "tva", .type = ColumnType::Number, .decimals = 2}});
        for (int i = 0; i < 5000; ++i) {
            auto label = i % 9 == 0 ? "Travaux de ravalement de la façade sur rue et remise en peinture des "
                                      "menuiseries, facture du 12 mars"
                                    : "Loyer et provisions pour charges";
            rows->append({"Immeuble " + std::to_string(i / 250), label,
                          Date::fromYmd(2011, 1 + i % 12, 1 + i % 28), Decimal(1000 + i) / Decimal(3),
                          Decimal(i % 97)});
        }
        return rows;
    }();
    return *cursor;
}

QApplication& application()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "drf_bench_report";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

/// The grand ledger layout in a folder of its own, with its heading variable.
struct GrandLedger
{
    GrandLedger()
    {
        std::ofstream(folder.path() / "GRANDLIVRE.layout") << "cursor: ZSQL\n"
                                                              "heading: \"GRAND LIVRE \" + zlibfiltre\n"
                                                              "group: immeuble\n"
                                                              "column: Libellé | libelle | 50\n"
                                                              "column: Date | datereg | 15\n"
                                                              "column: Montant HT | ht | 20 | total\n"
                                                              "column: TVA | tva | 15 | total\n";
        variables.set("zlibfiltre", "2011");
    }

    int run(const report::ReportOutput& output)
    {
        return report::runReport(folder.path(), "GRANDLIVRE", ledger(), variables, output);
    }

    platform::TemporaryFolder folder;
    report::ReportVariables variables;
};

void reportOfFiveThousandRows(benchmark::State& state)
{
    application();
    GrandLedger report;
    int pages = 0;
    for ([[maybe_unused]] auto _ : state)
        pages = report.run(report::Pdf{report.folder.path() / "grandlivre.pdf"});
    state.counters["pages"] = pages;
}
BENCHMARK(reportOfFiveThousandRows)->Unit(benchmark::kMillisecond);

/// From the call to the preview being ready: the layout evaluated, the dialog opened and every page
/// drawn into it. The dialog is closed as soon as its event loop runs, which is after its pages are
/// drawn.
void previewOfFiveThousandRows(benchmark::State& state)
{
    application();
    GrandLedger report;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(1);
    int pages = 0;
    for ([[maybe_unused]] auto _ : state)
        pages = report.run(report::Preview{});
    state.counters["pages"] = pages;
}
BENCHMARK(previewOfFiveThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
