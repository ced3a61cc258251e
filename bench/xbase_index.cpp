// What a batch of index changes costs: 300,000 rows appended in one transaction to a ledger of
// 1,000,000, through a tag on the record number (keys at the end) and a tag on the owner (keys all
// over the tree), each with its flush; and finding one owner's rows.
#include "xbase/compound_index.h"
#include "xbase/index_storage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <random>

namespace {

using namespace drf::xbase;

constexpr std::uint32_t ledgerRows = 1'000'000;
constexpr std::uint32_t appendedRows = 300'000;
constexpr std::uint32_t owners = 5'000;

IndexKey ownerKey(std::uint32_t owner)
{
    return characterKey(fmt::format("{:06}", owner), 6);
}

/// The ledger's index: ID (an integer field) and OWNER (six characters), as bytes.
const std::vector<std::uint8_t>& ledgerIndex()
{
    static const auto bytes = [] {
        auto stored = std::make_shared<std::vector<std::uint8_t>>();
        auto index = CompoundIndex::create(std::make_unique<MemoryStorage>(stored));
        std::vector<IndexEntry> ids;
        std::vector<IndexEntry> byOwner;
        for (std::uint32_t recno = 1; recno <= ledgerRows; ++recno) {
            ids.push_back({integerKey(static_cast<std::int32_t>(recno)), recno});
            byOwner.push_back({ownerKey(recno % owners), recno});
        }
        index.addTag(
            {.name = "ID", .keyExpression = "id", .keyLength = integerKeyLength, .fill = KeyFill::Zero},
            std::move(ids));
        index.addTag({.name = "OWNER", .keyExpression = "owner", .keyLength = 6}, std::move(byOwner));
        index.flush();
        return *stored;
    }();
    return bytes;
}

CompoundIndex openCopy(std::shared_ptr<std::vector<std::uint8_t>>& bytes)
{
    bytes = std::make_shared<std::vector<std::uint8_t>>(ledgerIndex());
    auto index = CompoundIndex::open(std::make_unique<MemoryStorage>(bytes), true);
    index.setKeyFill(*index.findTag("ID"), KeyFill::Zero);
    index.setKeyFill(*index.findTag("OWNER"), KeyFill::Blank);
    return index;
}

void appendToIdTag(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        auto index = openCopy(bytes);
        const auto tag = *index.findTag("ID");
        state.ResumeTiming();
        for (std::uint32_t recno = ledgerRows + 1; recno <= ledgerRows + appendedRows; ++recno)
            index.insert(tag, integerKey(static_cast<std::int32_t>(recno)), recno);
        index.flush();
    }
}

/// Rows of random owners (state.range(0) == 0), or appended owner by owner, as a computation writes them.
void appendToOwnerTag(benchmark::State& state)
{
    std::mt19937 random(1);
    std::vector<IndexKey> keys;
    for (std::uint32_t i = 0; i < appendedRows; ++i)
        keys.push_back(ownerKey(random() % owners));
    if (state.range(0) == 1)
        std::sort(keys.begin(), keys.end());
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        auto index = openCopy(bytes);
        const auto tag = *index.findTag("OWNER");
        state.ResumeTiming();
        for (std::uint32_t i = 0; i < appendedRows; ++i)
            index.insert(tag, keys[i], ledgerRows + 1 + i);
        index.flush();
    }
}

void findOneOwner(benchmark::State& state)
{
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    auto index = openCopy(bytes);
    const auto tag = *index.findTag("OWNER");
    const auto wanted = ownerKey(4242);
    for ([[maybe_unused]] auto _ : state) {
        std::size_t rows = 0;
        for (auto cursor = index.seek(tag, wanted); !cursor.atEnd() && cursor.entry().key == wanted;
             cursor.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(appendToIdTag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(appendToOwnerTag)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ArgName("ownerByOwner")
    ->Arg(0)
    ->Arg(1);
BENCHMARK(findOneOwner)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
