// The large host of the benchmarks: 999 owners, a million ledger lines. Shows how long it takes to
// book it, to write it as a host Data folder, and to read its whole ledger back into rows, beside
// a plain read of the same file.

#include "samplehost/hosts.h"
#include "tables/layouts.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace drf;

// Books and writes the host on the first call, and returns the same folder afterwards. The reading
// benchmarks call it before their loops, so this work is not in their times. The random number in
// the name keeps runs from sharing a folder; main removes it.
const fs::path& largeHostFolder()
{
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("drf-bench-host-" + std::to_string(std::random_device{}()));
        samplehost::SampleHost host;
        samplehost::buildLargeHost(host);
        host.write(path);
        return path;
    }();
    return folder;
}

// The host is made and destroyed inside the loop, so releasing its memory counts too.
void BookTheLargeHost(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        samplehost::SampleHost host;
        samplehost::buildLargeHost(host);
        benchmark::DoNotOptimize(host.ledger.data());
        state.counters["lines"] = static_cast<double>(host.ledger.size());
    }
}
BENCHMARK(BookTheLargeHost)->Unit(benchmark::kMillisecond)->Iterations(1);

// Booking comes before the loop and removal after it, so only the write is timed. It uses a folder
// of its own, leaving the one the readers share untouched.
void WriteTheLargeHost(benchmark::State& state)
{
    samplehost::SampleHost host;
    samplehost::buildLargeHost(host);
    auto folder = fs::temp_directory_path() / ("drf-bench-write-" + std::to_string(std::random_device{}()));
    for ([[maybe_unused]] auto _ : state)
        host.write(folder);
    fs::remove_all(folder);
}
BENCHMARK(WriteTheLargeHost)->Unit(benchmark::kMillisecond)->Iterations(1);

void PlainReadOfTheLedgerFile(benchmark::State& state)
{
    auto path = largeHostFolder() / "mvtecr.dbf";
    std::vector<char> buffer(1 << 20);
    for ([[maybe_unused]] auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::size_t total = 0;
        // A last block shorter than the buffer makes read fail but still leaves its size in
        // gcount, hence the second condition. A file of 2.5 MiB takes two full reads, one failed
        // read that adds 524,288 bytes, and a last one with a count of 0 that ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(PlainReadOfTheLedgerFile)->Unit(benchmark::kMillisecond);

// The table is opened once, outside the loop; each iteration decodes the records into a new
// vector.
void DecodeTheWholeLedgerIntoRows(benchmark::State& state)
{
    auto table = xbase::Table::open(largeHostFolder() / "mvtecr.dbf", xbase::OpenMode::ReadOnly);
    for ([[maybe_unused]] auto _ : state) {
        auto rows = tables::readAll<tables::Mvtecr>(table);
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(DecodeTheWholeLedgerIntoRows)->Unit(benchmark::kMillisecond);

// Same table and row type as the benchmark above, but with twenty named fields; the gap between
// the two times is the cost of the remaining columns.
void DecodeWhatTheAllocationReads(benchmark::State& state)
{
    auto table = xbase::Table::open(largeHostFolder() / "mvtecr.dbf", xbase::OpenMode::ReadOnly);
    for ([[maybe_unused]] auto _ : state) {
        auto rows = tables::readAll<tables::Mvtecr>(
            table, {"propr",     "imm",     "lot",    "ecriture", "ligne",    "date",     "typtiers",
                    "code",      "compte",  "libel",  "mtdebt",   "mtcrdt",   "lettrage", "piece",
                    "typnature", "nnature", "complt", "repbase",  "refligne", "reptyp"});
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(DecodeWhatTheAllocationReads)->Unit(benchmark::kMillisecond);

} // namespace

// Written out in place of BENCHMARK_MAIN because the shared folder has to be removed once the last
// benchmark has read from it.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(largeHostFolder());
    return 0;
}
