// Speed of one owner's declaration view and form file on the largest host there can be: 999
// owners of eight addresses each, about 320 paid rows an owner (320,000 in `foncier`), every
// owner with its eight address columns saved.
//
//   OwnerView       `drf` of one owner node, from the tables to the eight columns and the title
//   OwnerForm       form 2044 of that owner over its eight saved columns, written to disk
//   ViewInMemory    the view alone, over rows already in memory

#include "computation/cerfa_expansion.h"
#include "computation/cerfa_tables.h"
#include "computation/declaration_sources.h"
#include "computation/host_books.h"
#include "output/xfdf/return_forms.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace drf {
namespace {

using namespace drf::literals;
namespace fs = std::filesystem;

// With 320 paid rows for each of the 999 owners, foncier gets 319,680 rows.
constexpr int owners = 999;
constexpr int benchedOwner = 500;
// Should stay a multiple of 8: rows go to the addresses in turn, so 320 gives each of an owner's
// eight addresses 40 rows.
constexpr int paidRowsPerOwner = 320;

/// A form of the usual shape: receipts, charges by grouping code, a flat line, a deduction, totals.
std::vector<tables::Cerfa> formLines()
{
    struct Line
    {
        const char *ordre, *type, *calcul;
    };
    // The R lines take grouping codes and the C lines take the ordre of other lines. Each group
    // that addOwner() gives to paid rows is taken up by an R line: 101 by 211, 310 by 221, 320 by
    // 224, 330 by 227, 340 by 250 and 350 by 223. A group without such a line would be missing
    // from the totals.
    const Line lines[] = {{"211", "R", "101-0,101-6"},
                          {"212", "R", "102-0,102-6"},
                          {"213", "R", "103-0,103-6"},
                          {"215", "C", "211,212,213"},
                          {"221", "R", "310-0,310-6"},
                          {"222", "F", "20"},
                          {"223", "R", "350-0,350-6"},
                          {"224", "R", "320-0,320-6"},
                          {"227", "R", "330-0,330-6"},
                          {"228", "P", "211,212,213"},
                          {"229", "R", "380-0,380-6"},
                          {"230", "R", "390-0,390-6"},
                          {"240", "C", "221,222,223,224,227,228,229,230-1"},
                          {"250", "R", "340-0,340-6"},
                          {"261", "C", "215,240-1,250-1"},
                          {"263", "C", "261"}};
    std::vector<tables::Cerfa> rows;
    for (const auto& line : lines) {
        tables::Cerfa row;
        row.cerfa = "2044";
        row.ordre = row.rub = line.ordre;
        row.groupe = "A";
        row.type = line.type;
        row.texte = std::string("Ligne ") + line.ordre;
        row.calcul = line.calcul;
        rows.push_back(row);
    }
    return rows;
}

template <class Row>
void writeTable(const fs::path& folder, std::string_view name, const std::vector<Row>& rows)
{
    // The module's catalogue comes first, then the host's; the name has to be in one of them.
    const auto* description = tables::findTable(tables::installedTables(), name);
    if (!description)
        description = tables::findTable(tables::hostTables(), name);
    auto table = tables::createTable(folder, *description, false);
    tables::appendAll<Row>(table, rows);
    tables::addTags(table, *description);
}

// One line of the text framing form 2044. Codes 1 to 4 open the XFDF document and code 99 closes
// it.
tables::Codeliste frameRow(int code, std::string charac)
{
    tables::Codeliste row;
    row.table = "D2044";
    row.code = code;
    row.charac = std::move(charac);
    return row;
}

/// Owner o: isolated lots 1 to 4 and buildings 1 to 4 of two lots each, all saved in columns 1 to 8.
struct LargeHost
{
    fs::path root;
    tables::Installation installation;

    LargeHost()
    {
        std::random_device seed;
        // A random number in the name keeps two processes running at once from writing into the
        // same folder.
        root = fs::temp_directory_path() / ("drf-bench-views-" + std::to_string(seed()));
        installation = tables::Installation::forModuleFolder(root / "drf");
        installation.velmdata = root / "Data";
        for (const auto& folder : {installation.velmdrfd, installation.velmdrfs, installation.velmdata})
            fs::create_directories(folder);
        // The rows of all owners are gathered in memory first, so that each table is created and
        // filled in one go.
        std::vector<tables::Propr> propr;
        std::vector<tables::Lot> lots;
        std::vector<tables::Foncier> foncier;
        std::vector<tables::Cmodeselect> choice;
        for (int o = 1; o <= owners; ++o)
            addOwner(o, propr, lots, foncier, choice);
        writeTable(installation.velmdata, "propr", propr);
        writeTable(installation.velmdata, "lot", lots);
        writeTable(installation.velmdata, "associndiv", std::vector<tables::Associndiv>{});
        writeTable(installation.velmdata, "reduc", std::vector<tables::Reduc>{});
        writeTable(installation.velmdrfd, "foncier", foncier);
        writeTable(installation.velmdrfd, "cmodeselect", choice);
        // The term tables are expanded from the same lines that go to cerfa, so the form and its
        // terms agree.
        auto mapping = formLines();
        auto terms = expandFormulas("2044", mapping);
        writeTable(installation.velmdrfd, "cerfa", mapping);
        writeTable(installation.velmdrfd, "cerfar", terms.cerfar);
        writeTable(installation.velmdrfd, "cerfap", terms.cerfap);
        writeTable(installation.velmdrfd, "cerfac", terms.cerfac);
        writeTable(
            installation.velmdrfs, "codeliste",
            std::vector{frameRow(1, R"(<?xml version="1.0" encoding="windows-1252"?>)"),
                        frameRow(2, R"(<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">)"),
                        frameRow(3, R"(<f href="2044.pdf"/>)"), frameRow(4, "<fields>"),
                        frameRow(99, "</fields></xfdf>")});
    }
    // The only instance is the static one in host(), so the folder stays for all the benchmarks
    // and goes when the process ends normally.
    ~LargeHost() { fs::remove_all(root); }

    // Appends one owner's rows to the vectors of the whole host: 1 owner row, 16 lots, 8 saved
    // columns and 320 paid rows.
    static void addOwner(int o, std::vector<tables::Propr>& propr, std::vector<tables::Lot>& lots,
                         std::vector<tables::Foncier>& foncier, std::vector<tables::Cmodeselect>& choice)
    {
        tables::Propr owner;
        owner.code = o;
        owner.nom = "Propriétaire " + std::to_string(o);
        propr.push_back(owner);
        auto lot = [&](int imm, int code, int general) {
            tables::Lot row;
            row.propr = o;
            row.imm = imm;
            row.code = code;
            row.general = general;
            row.nom = "Adresse " + std::to_string(imm) + "-" + std::to_string(code);
            row.adr1 = "rue des Tests";
            row.codp = 75011;
            row.ville = "Paris";
            lots.push_back(row);
        };
        // Each k adds a lone lot k under imm 0 and a building k, whose lot 1 is the general one.
        // The lone lot is saved in column k and the building, through its lot 1, in column 4 + k:
        // for k = 3 these are columns 3 and 7.
        for (int k = 1; k <= 4; ++k) {
            lot(0, k, 0);
            lot(k, 1, 1);
            lot(k, 2, 0);
            lot(k, 3, 0);
            choice.push_back({.propr = o, .imm = 0, .lot = k, .col = k});
            choice.push_back({.propr = o, .imm = k, .lot = 1, .col = 4 + k});
        }
        // Indexed by r % 8 like the address below, so each address gets rows of one group only:
        // the first three lone lots have receipts (101), the fourth has 310, and buildings 1 to 4
        // have 320, 330, 350 and 340.
        const int groups[] = {101, 101, 101, 310, 320, 330, 350, 340};
        for (int r = 0; r < paidRowsPerOwner; ++r) {
            tables::Foncier row;
            row.propr = o;
            int address = r % 8;
            // Addresses 0 to 3 are the lone lots 1 to 4; addresses 4 to 7 are buildings 1 to 4,
            // with rows on lot 2 or 3, never on the general lot. For r = 7 the address is 7, so
            // the row goes to building 4, lot 3, with group 340, amount 107.25 and date 8 August.
            row.imm = address < 4 ? 0 : address - 3;
            row.lot = address < 4 ? address + 1 : 2 + r % 2;
            row.ecriture = r + 1;
            row.ligne = 2;
            // The day stops at 28, so that it exists in every month, February included.
            row.regltdate = Date::fromYmd(2011, 1 + r % 12, 1 + r % 28);
            row.ht = Decimal(100 + r % 50) + 0.25_eur;
            row.regroup = groups[r % 8];
            row.typnature = row.regroup < 200 ? 1 : 2;
            foncier.push_back(row);
        }
    }
};

// Built on the first call, which each benchmark makes before its loop, so writing the tables is
// never timed.
LargeHost& host()
{
    static LargeHost large;
    return large;
}

void OwnerView(benchmark::State& state)
{
    auto& large = host();
    for ([[maybe_unused]] auto _ : state) {
        // Given the installation, this form of the call reads the tables again in every run, which
        // is the part ViewInMemory leaves out.
        auto view = drf(large.installation, TreeNode::ownerNode(benchedOwner), 0);
        benchmark::DoNotOptimize(view);
        // montant counts from 0, so index 7 is column 8, building 4. A zero there on the last line
        // means that rows or saved columns did not reach the view, and the benchmark reports an
        // error instead of a meaningless time.
        if (view.resultatadr.empty() || view.resultatadr.back().montant[7].isZero())
            state.SkipWithError("the eighth column is empty");
    }
}
BENCHMARK(OwnerView)->Unit(benchmark::kMillisecond);

void OwnerForm(benchmark::State& state)
{
    auto& large = host();
    for ([[maybe_unused]] auto _ : state) {
        // Inside the loop on purpose: the time covers reading the owner's sources as well as
        // filling in and writing the form.
        auto sources = xfdf::readFormSources(large.installation, benchedOwner);
        auto file = xfdf::PDF(sources, "2044", 0, true);
        if (!file)
            state.SkipWithError("no form written");
    }
}
BENCHMARK(OwnerForm)->Unit(benchmark::kMillisecond);

void ViewInMemory(benchmark::State& state)
{
    auto& large = host();
    // The owner's rows and the form engine are prepared once, before the loop. The gap between
    // this time and that of OwnerView is therefore about the cost of reading the tables and
    // setting up the engine.
    auto owner = readOwnerDeclaration(large.installation, benchedOwner);
    auto engine = formEngine(readCerfaTables(large.installation.velmdrfd), owner.lots);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(drf(owner, TreeNode::ownerNode(benchedOwner), 0, engine));
}
BENCHMARK(ViewInMemory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace drf

BENCHMARK_MAIN();
