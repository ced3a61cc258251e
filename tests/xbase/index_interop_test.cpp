/*
 * Makes thousands of random inserts and removals in an index file while ordered sets keep the
 * expected entries, then compares them with what a separate program lists from that file. An error
 * that our own writer and reader share would thus still show. The test is skipped where that
 * program is not installed.
 */
#include "xbase/compound_index.h"

#include "base/text.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace drf::xbase {
namespace {

namespace fs = std::filesystem;

const fs::path independentReader = "/usr/bin/index_dump";

/// What the independent reader lists for one tag: one "key recno" line per entry, a text key without
/// the blanks that the leaf leaves out.
std::vector<std::string> listed(const fs::path& file, const char* type, const char* tag)
{
    const auto out = file.parent_path() / "listing.txt";
    // The quotes are needed because the folder name has blanks. Error output goes into the listing
    // too, so that it shows up in the comparison.
    const auto command = fmt::format("{} --type={} '{}' {} > '{}' 2>&1", independentReader.string(), type,
                                     file.string(), tag, out.string());
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// About 8,000 keys of 12 bytes fill some 200 leaves under a few interior nodes and a root.
TEST(IndexInterop, AnotherReaderListsATreeThreeLevelsDeepAfterRandomChanges)
{
    if (!fs::exists(independentReader))
        GTEST_SKIP() << "no independent index reader installed";
    const auto folder = fs::temp_directory_path() /
                        fmt::format("index interop {}", ::testing::UnitTest::GetInstance()->random_seed());
    fs::create_directories(folder);
    const auto path = folder / "ledger.cdx";

    std::mt19937 random(77);
    // The sets sort by key and then by record number, the order in which the index must list its
    // entries.
    std::set<std::pair<std::string, std::uint32_t>> names;
    std::set<std::pair<double, std::uint32_t>> amounts;
    {
        auto index = CompoundIndex::create(path);
        NewTag name;
        name.name = "NOM";
        name.keyExpression = "nom";
        name.keyLength = 12;
        const auto nameTag = index.addTag(name, {});
        NewTag amount;
        amount.name = "MONTANT";
        amount.keyExpression = "montant";
        amount.keyLength = numberKeyLength;
        amount.fill = KeyFill::Zero;
        const auto amountTag = index.addTag(amount, {});
        for (std::uint32_t recno = 1; recno <= 12'000; ++recno) {
            // Eight letters and 3000 numbers give 24,000 possible names, such as A0007, so some of
            // the 12,000 draws repeat a key under another record number.
            const auto text = fmt::format("{}{:04}", "ABCDEFGH"[random() % 8], random() % 3000);
            names.emplace(characterKey(text, 12), recno);
            index.insert(nameTag, characterKey(text, 12), recno);
            // The cast to int comes before the subtraction, which would wrap round on the
            // generator's unsigned type. Values run from -1000.00 to 999.99, so negative keys are
            // sorted too.
            const double value = static_cast<double>(static_cast<int>(random() % 200'000) - 100'000) / 100;
            amounts.emplace(value, recno);
            index.insert(amountTag, numberKey(value), recno);
            // Every third record also removes a random name, 4,000 in all, which leaves 8,000.
            if (recno % 3 == 0) {
                const auto victim =
                    std::next(names.begin(), static_cast<std::ptrdiff_t>(random() % names.size()));
                index.remove(nameTag, victim->first, victim->second);
                names.erase(victim);
            }
            // Flushing on the way makes later changes work on a tree that is already stored.
            if (recno % 1000 == 0)
                index.flush();
        }
        index.flush();
    }

    std::vector<std::string> expectedNames;
    expectedNames.reserve(names.size());
    for (const auto& [key, recno] : names)
        expectedNames.push_back(fmt::format("{} {}", trimRight(key), recno));
    EXPECT_EQ(listed(path, "char", "NOM"), expectedNames);

    const auto lines = listed(path, "num", "MONTANT");
    // Stops on unequal counts, as `expected` would otherwise run past the end of the set.
    ASSERT_EQ(lines.size(), amounts.size());
    auto expected = amounts.begin();
    for (const auto& line : lines) {
        double value = 0;
        unsigned recno = 0;
        // Numbers are parsed and not compared as text, so the way the other program prints them
        // does not matter.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %u", &value, &recno), 2) << line;
        EXPECT_DOUBLE_EQ(value, expected->first);
        EXPECT_EQ(recno, expected->second);
        ++expected;
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace drf::xbase
