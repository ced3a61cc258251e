/*
 * Builds one good index in memory, damages copies of it and puts each copy through opening,
 * walking, searching, changing and flushing. A damaged copy may still work or may throw Error;
 * another standard exception fails the test, and a crash ends the run.
 */
#include "xbase/compound_index.h"

#include "base/error.h"
#include "xbase/index_storage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>

namespace drf::xbase {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// Everything a program does with an index, on bytes that may be anything: only `Error` may come out.
void useIndex(const Bytes& bytes)
{
    // Works on its own copy, because the inserts and the flush write to the storage.
    auto copy = std::make_shared<Bytes>(bytes);
    auto index = CompoundIndex::open(std::make_unique<MemoryStorage>(copy), true);
    for (std::size_t tag = 0; tag < index.tags().size(); ++tag) {
        const auto& info = index.tags()[tag];
        if (!info.writable())
            continue;
        // The fill is chosen by key length, which fits the sample's two tags: 8 bytes for numbers,
        // 10 for text.
        index.setKeyFill(tag, info.keyLength == 8 ? KeyFill::Zero : KeyFill::Blank);
        std::size_t count = 0;
        for (auto cursor = index.first(tag); !cursor.atEnd(); cursor.next())
            ++count;
        for (auto cursor = index.last(tag); !cursor.atEnd(); cursor.previous())
            --count;
        // Built from the length that the index reports, which may itself be garbled.
        const IndexKey key(info.keyLength, 'M');
        index.seek(tag, key);
        index.insert(tag, key, 77);
        index.remove(tag, key, 77);
    }
    index.flush();
}

Bytes sampleIndex()
{
    auto bytes = std::make_shared<Bytes>();
    auto index = CompoundIndex::create(std::make_unique<MemoryStorage>(bytes));
    NewTag names;
    names.name = "NOM";
    names.keyExpression = "nom";
    names.keyLength = 10;
    std::vector<IndexEntry> entries;
    // 37 and 1000 share no factor, so the 400 keys are distinct but unordered: record 28 gives
    // 1036 % 1000, thus N36.
    for (std::uint32_t recno = 1; recno <= 400; ++recno)
        entries.push_back({characterKey(fmt::format("N{}", recno * 37 % 1000), 10), recno});
    index.addTag(names, entries);
    NewTag amounts;
    amounts.name = "MONTANT";
    amounts.keyExpression = "montant";
    amounts.forExpression = "montant > 0";
    amounts.keyLength = 8;
    amounts.fill = KeyFill::Zero;
    index.addTag(amounts, {{numberKey(1.5), 1}, {numberKey(-2.0), 2}, {numberKey(0.0), 3}});
    index.flush();
    return *bytes;
}

// Coming back without an exception is accepted too, since damage may hit bytes that do not matter.
void expectOnlyErrors(const Bytes& bytes, const std::string& what)
{
    try {
        useIndex(bytes);
    } catch (const Error&) {
    } catch (const std::exception& other) {
        ADD_FAILURE() << what << ": " << other.what();
    }
}

/// Every byte of every page's start and end (node headers, counts, pointers, entries, keys), flipped.
TEST(IndexGarbling, AFlippedByteGivesAnErrorOrAWorkingIndexNeverACrash)
{
    const auto sample = sampleIndex();
    // Without this check a broken sample would throw Error each time and the test would pass for
    // nothing.
    ASSERT_NO_THROW(useIndex(sample));
    // Within a page `at` runs from 0 to 63, then jumps to 448 and goes on to 511, which makes 128
    // of the 512 bytes.
    for (std::size_t page = 0; page < sample.size(); page += 512)
        for (std::size_t at = 0; at < 512; at = at == 63 ? 448 : at + 1) {
            auto garbled = sample;
            garbled[page + at] ^= 0xFF;
            expectOnlyErrors(garbled, fmt::format("byte 0x{:X}", page + at));
        }
}

TEST(IndexGarbling, RandomWordsAndCutsGiveAnErrorOrAWorkingIndex)
{
    const auto sample = sampleIndex();
    // The fixed seed makes a failing run number repeatable.
    std::mt19937 random(5);
    for (int run = 0; run < 3000; ++run) {
        auto garbled = sample;
        for (int word = 0; word < 3; ++word) {
            // Leaves room for four bytes, so at + 3 stays inside.
            const auto at = random() % (garbled.size() - 4);
            for (int i = 0; i < 4; ++i)
                garbled[at + i] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0xFF : random());
        }
        // Every tenth run also cuts the file, to a length below the old one and possibly to zero.
        if (run % 10 == 0)
            garbled.resize(random() % garbled.size());
        expectOnlyErrors(garbled, fmt::format("run {}", run));
    }
}

} // namespace
} // namespace drf::xbase
