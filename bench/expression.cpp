/// Cost per row of a bound filter over a cursor of a million rows, and of a list's SELECT.

#include "expression/expression.h"
#include "script/cursor.h"
#include "script/interpreter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace drf;

// The first caller builds the cursor and later ones share it, so the million appends stay outside
// the timed loops. The values cycle: each propr from 0 to 99 falls on 10,000 rows, each name on
// 250,000, and code is the row number.
const Cursor& millionRows()
{
    static const std::shared_ptr<Cursor> cursor = [] {
        auto rows = std::make_shared<Cursor>("lots", std::vector<Column>{{"propr", ColumnType::Number},
                                                                         {"code", ColumnType::Number},
                                                                         {"nom", ColumnType::Text}});
        const char* names[] = {"Martin", "Durand", "Bernard", "Petit"};
        for (int i = 0; i < 1'000'000; ++i)
            rows->append({i % 100, i, names[i % 4]});
        return rows;
    }();
    return *cursor;
}

// Parsing and binding happen once, before the loop, so the time per item is that of moving the
// view and testing one row.
void filterRows(benchmark::State& state, const char* text)
{
    const Cursor& rows = millionRows();
    Expression filter = Expression::parse(text);
    filter.bind(&rows, nullptr);
    Cursor::RowView row = rows.row(0);
    for ([[maybe_unused]] auto _ : state) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            row.moveTo(i);
            kept += filter.test(row) ? 1 : 0;
        }
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}

void numberComparison(benchmark::State& state)
{
    filterRows(state, "propr = 12");
}
// Row numbers divisible by four carry Martin, so a quarter of the rows pass.
void textComparison(benchmark::State& state)
{
    filterRows(state, "nom = 'Martin'");
}
// propr = 12 leaves 10,000 rows (12, 112, 212 and so on), the code condition halves them to 5,000
// (from 500012 up), and no name is empty.
void treeClause(benchmark::State& state)
{
    filterRows(state, "propr = 12 AND code > 500000 AND !EMPTY(nom)");
}

/// A list's stored line: a hundred thousand rows selected, filtered and numbered into ZSQL.
void selectIntoCursor(benchmark::State& state)
{
    auto rows = std::make_shared<Cursor>("resultat", std::vector<Column>{{"propr", ColumnType::Number},
                                                                         {"code", ColumnType::Number},
                                                                         {"nom", ColumnType::Text}});
    for (int i = 0; i < 100'000; ++i)
        rows->append({i % 10, i, i % 2 == 0 ? "Martin" : "Durand"});
    Workspace workspace;
    workspace.putCursor(rows);
    Variables locals;
    // The statement's &sqlclauselv takes its text from this local, so it must be set before run.
    // propr cycles through 0 to 9, so 50,000 rows are selected.
    locals.set("sqlclauselv", "propr < 5");
    CommandContext context;
    context.workspace = &workspace;
    context.locals = &locals;
    Interpreter interpreter(context);
    for ([[maybe_unused]] auto _ : state)
        interpreter.run("SELECT *, RECNO() AS code_fic FROM resultat WHERE &sqlclauselv INTO CURSOR ZSQL",
                        "bench");
    // Counts the rows read from resultat, not the half that reach ZSQL.
    state.SetItemsProcessed(state.iterations() * 100'000);
}

BENCHMARK(numberComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(textComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(treeClause)->Unit(benchmark::kMillisecond);
BENCHMARK(selectIntoCursor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
