// The form-line engine as a declaration view runs it: the mapping of form 2044 indexed once, then
// one run for the node and one for each of the eight address columns.

#include "computation/form_lines.h"
#include "computation/cerfa_expansion.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace drf;

/// The lines of form 2044 as installed: (ordre, type, formula).
const std::vector<std::vector<std::string>> form2044 = {
    {"211", "R", "101-0,101-6"},
    {"212", "R", "102-0,102-6"},
    {"213", "R", "103-0,103-6"},
    {"214", "R", "104-0,104-6"},
    {"215", "C", "211,212,213,214"},
    {"221", "R", "310-0,310-6"},
    {"222", "F", "20"},
    {"223", "R", "350-0,350-6"},
    {"224", "R", "320-0,320-6"},
    {"225", "R", "360-0,360-6"},
    {"226", "R", "370-0,370-6"},
    {"227", "R", "330-0,330-6"},
    {"228", "P", "211,212,213,214"},
    {"229", "R", "380-0,380-6"},
    {"230", "R", "390-0,390-6"},
    {"240", "C", "221,222,223,224,225,226,227,228,229,230-1"},
    {"250", "R", "340-0,340-6"},
    {"261", "C", "215,240-1,250-1"},
    {"262", "", ""},
    {"263", "C", "261,262-1"},
};

// Turns each triple into a line of one group, with the same number as ordre and rub; 262 goes in
// with an empty type and formula.
CerfaTables mappingTables()
{
    CerfaTables tables;
    for (const auto& entry : form2044) {
        tables::Cerfa line;
        line.cerfa = "2044";
        line.ordre = line.rub = entry[0];
        line.groupe = "A";
        line.type = entry[1];
        line.calcul = entry[2];
        line.texte = "Ligne " + entry[0];
        tables.cerfa.push_back(line);
    }
    // Expansion takes the whole list of lines, so it must follow the loop that fills it.
    tables.terms = expandFormulas("2044", tables.cerfa);
    return tables;
}

// paidRows and lotRecords both build from these three values, which keeps every paid row on a lot
// that has a record.
constexpr int owner = 1;
constexpr int addresses = 8;
constexpr int lotsPerAddress = 6;

/// A large owner: eight buildings of six lots, each lot with a year of monthly rents and a few
/// charges of every kind, at three deduction rates.
std::vector<tables::Foncier> paidRows()
{
    // The inner loop takes all ten codes in months 3, 6, 9 and 12 and only the first, 101, in the
    // other eight. That gives 4 x 10 + 8 = 48 rows a lot, and 2,304 rows over the 48 lots.
    const int codes[] = {101, 102, 310, 320, 330, 340, 350, 380, 390, 210};
    const int rates[] = {0, 30, 40};
    std::vector<tables::Foncier> rows;
    for (int imm = 1; imm <= addresses; ++imm)
        for (int lot = 1; lot <= lotsPerAddress; ++lot)
            for (int month = 1; month <= 12; ++month)
                for (int c = 0; c < (month % 3 == 0 ? 10 : 1); ++c) {
                    tables::Foncier row;
                    row.propr = owner;
                    row.imm = imm;
                    row.lot = lot;
                    row.regroup = codes[c];
                    row.crl = lot % 2 == 0 ? 6 : 0;
                    // The rate depends on the building alone: building 1 gets 30, building 2 gets
                    // 40, building 3 gets 0, and so on round.
                    row.taux = rates[imm % 3];
                    row.ht = Decimal::fromUnits(123'450'000 + month * 10'000);
                    row.regltdate = Date::fromYmd(2011, month, 10);
                    rows.push_back(row);
                }
    return rows;
}

// Each building gets a record with code 0, the only one marked general, before its six lots: 7
// records for each of 8 buildings, 56 in all. No paid row refers to code 0.
std::vector<tables::Lot> lotRecords()
{
    std::vector<tables::Lot> lots;
    for (int imm = 1; imm <= addresses; ++imm)
        for (int code = 0; code <= lotsPerAddress; ++code) {
            tables::Lot lot;
            lot.propr = owner;
            lot.imm = imm;
            lot.code = code;
            lot.general = code == 0 ? 1 : 0;
            lots.push_back(lot);
        }
    return lots;
}

// Tables and rows are made before the loop, while the mapping and the dwellings are built anew in
// each iteration, so indexing them is part of the time measured. Both are then shared by the nine
// runs.
void ViewOfOneOwnerOverEightColumns(benchmark::State& state)
{
    const CerfaTables tables = mappingTables();
    const std::vector<tables::Foncier> rows = paidRows();
    const std::vector<tables::Lot> lots = lotRecords();
    for ([[maybe_unused]] auto _ : state) {
        const FormMapping mapping("2044", tables);
        const Dwellings dwellings(lots);
        benchmark::DoNotOptimize(bouclelecture(mapping, owner, rows, dwellings));
        // Each column takes the 288 rows of its building, so every row goes through bouclelecture
        // twice in an iteration, once for the node and once for its column. Copying the rows into
        // columnRows is timed as well.
        for (int column = 1; column <= addresses; ++column) {
            std::vector<tables::Foncier> columnRows;
            for (const auto& row : rows)
                if (row.imm == column && row.lot != 0)
                    columnRows.push_back(row);
            benchmark::DoNotOptimize(bouclelecture(mapping, owner, columnRows, dwellings));
        }
    }
    // The 2,304 distinct rows, not the 4,608 that the nine runs read between them.
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(ViewOfOneOwnerOverEightColumns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
