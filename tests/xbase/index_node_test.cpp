/*
 * Checks how 512-byte index pages turn into nodes and back. A leaf spelled out byte by byte is the
 * reference for decodeNode; pages from encodeNode are checked at fixed offsets and decoded again.
 * In a leaf, entries grow upwards from byte 24 while key bytes are packed downwards from the
 * page's end, and the free byte count is the gap between them. The measures a leaf carries are
 * compared with a fresh count, and damaged pages must raise an Error.
 */
#include "xbase/index_node.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::xbase {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

const KeyFormat fourBytes{4, KeyFill::Zero};

/// A leaf of four integer keys, laid out as another program wrote it: two-byte entries with 10
/// bits of record number and 3 bits for each count.
Page writtenLeaf()
{
    Page page{};
    // Header numbers are stored low byte first: attributes 3 for root and leaf, four entries, no
    // neighbour on either side, and 0x01D9 = 473 free bytes, which is 512 - 24 - 4 * 2 - 7. Entry
    // 0x6001 holds record 1 in its low 10 bits, then 0 shared bytes, then 3 dropped trailing
    // bytes; 0x0C02 is record 2 with 3 shared bytes.
    const std::uint8_t head[] = {0x03, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xD9, 0x01, 0xFF, 0x03, 0x00, 0x00, 0x07, 0x07, 10,   3,
                                 3,    2,    0x01, 0x60, 0x04, 0x00, 0x02, 0x0C, 0x03, 0x0C};
    std::copy(std::begin(head), std::end(head), page.begin());
    // The first key's bytes stand last. 80 is what remains of 80000000 without its trailing zeros,
    // C9 96 02 D7 is stored whole, and D8 and D9 are the single bytes in which the next two keys
    // differ from the key before them.
    const std::uint8_t end[] = {0xD9, 0xD8, 0xC9, 0x96, 0x02, 0xD7, 0x80};
    std::copy(std::begin(end), std::end(end), page.end() - 7);
    return page;
}

std::vector<std::pair<IndexKey, std::uint32_t>> entriesOf(const Node& node)
{
    std::vector<std::pair<IndexKey, std::uint32_t>> result;
    for (const auto& entry : node.entries)
        result.emplace_back(entry.key, entry.recno);
    return result;
}

TEST(IndexNode, ALeafWrittenElsewhereDecodesToItsKeysAndRecords)
{
    const auto node = decodeNode(writtenLeaf(), 0x1000, fourBytes);

    EXPECT_TRUE(node.root);
    EXPECT_TRUE(node.leaf);
    EXPECT_THAT(entriesOf(node), ElementsAre(std::pair{IndexKey("\x80\0\0\0", 4), 1u},
                                             std::pair{IndexKey("\xC9\x96\x02\xD7"), 4u},
                                             std::pair{IndexKey("\xC9\x96\x02\xD8"), 2u},
                                             std::pair{IndexKey("\xC9\x96\x02\xD9"), 3u}));
}

TEST(IndexNode, AnEncodedLeafUsesThreeByteEntriesAndComputesItsFreeSpace)
{
    auto node = decodeNode(writtenLeaf(), 0x1000, fourBytes);
    const auto page = encodeNode(node, fourBytes);

    EXPECT_EQ(page[23], 3);                                 // entry size
    EXPECT_EQ(page[20], 18);                                // record bits: 24 - 3 - 3
    EXPECT_EQ(page[12] | (page[13] << 8), 488 - 3 * 4 - 7); // free bytes
    EXPECT_EQ(entriesOf(decodeNode(page, 0x1000, fourBytes)), entriesOf(node));
}

/// Measures kept up as entries are appended and as a leaf is split at any point, on either side of
/// its highest record number, must be those of measuring each leaf afresh.
TEST(IndexNode, MeasuresKeptAcrossAppendsAndSplitsAreThoseOfMeasuringAfresh)
{
    const KeyFormat text{6, KeyFill::Blank};
    const std::vector<NodeEntry> entries = {{"AB    ", 5},  {"AB    ", 9},  {"ABC   ", 70000},
                                            {"ABCD  ", 3},  {"B     ", 12}, {"BCDEFG", 8},
                                            {"BCDEFG", 11}, {"      ", 2},  {"C     ", 300}};
    // The node is taken by value, so the fresh count does not overwrite the measures under test.
    auto afresh = [&](Node node) {
        measure(node, text);
        return std::pair{node.keyBytes, node.highestRecno};
    };
    // The range includes both ends: 0 appends everything to an empty leaf, and entries.size()
    // appends nothing.
    for (std::size_t held = 0; held <= entries.size(); ++held) {
        Node grown;
        grown.leaf = true;
        grown.entries.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(held));
        measure(grown, text);
        grown.entries.insert(grown.entries.end(), entries.begin() + static_cast<std::ptrdiff_t>(held),
                             entries.end());
        measureAppended(grown, held, text);
        ASSERT_EQ(std::pair(grown.keyBytes, grown.highestRecno), afresh(grown)) << "appended after " << held;
    }
    for (std::size_t keep = 1; keep < entries.size(); ++keep) {
        Node left;
        left.leaf = true;
        left.entries = entries;
        measure(left, text);
        Node right;
        right.leaf = true;
        right.entries.assign(entries.begin() + static_cast<std::ptrdiff_t>(keep), entries.end());
        // The cut comes after right has copied its entries and leaves in left the measures of the
        // whole leaf, from which measureSplit starts. At keep 6 the second BCDEFG opens the right
        // leaf, where it has no twin before it to share six bytes with.
        left.entries.resize(keep);
        measureSplit(left, right, text);
        EXPECT_EQ(std::pair(left.keyBytes, left.highestRecno), afresh(left)) << "left of " << keep;
        EXPECT_EQ(std::pair(right.keyBytes, right.highestRecno), afresh(right)) << "right of " << keep;
    }
}

TEST(IndexNode, TextKeysShareTheirPrefixAndDropTheirTrailingBlanks)
{
    const KeyFormat text{10, KeyFill::Blank};
    Node node;
    node.leaf = node.root = true;
    for (auto [key, recno] :
         {std::pair{"DUPONT    ", 7u}, {"DUPONT    ", 9u}, {"DURAND    ", 3u}, {"          ", 300000u}})
        node.entries.push_back({key, recno, noPage});
    std::sort(node.entries.begin(), node.entries.end(), [](auto& a, auto& b) { return a.key < b.key; });
    const auto page = encodeNode(node, text);

    // Record 300000 needs 19 bits, more than 3-byte entries leave beside two 4-bit counts.
    EXPECT_EQ(page[23], 4);
    // Own bytes: none for the blank key, "DUPONT", none for its twin, "RAND" after the shared "DU".
    EXPECT_EQ(page[12] | (page[13] << 8), 488 - 4 * 4 - 10);
    EXPECT_EQ(entriesOf(decodeNode(page, 0x400, text)), entriesOf(node));
}

TEST(IndexNode, AnInteriorNodeHoldsTheLastKeyOfEachChild)
{
    const KeyFormat text{6, KeyFill::Blank};
    Node node;
    node.entries = {{"ALPHA ", 4, 0x1200}, {"OMEGA ", 1, 0x1400}};
    const auto page = encodeNode(node, text);

    EXPECT_EQ(page[0], 0);
    EXPECT_EQ(std::string(page.begin() + 12, page.begin() + 18), "ALPHA ");
    // An interior entry holds its key in full, then the record number and the child's offset, four
    // bytes each with the high byte first. With a six-byte key that makes 14 bytes an entry, the
    // first at byte 12.
    EXPECT_THAT(std::vector<std::uint8_t>(page.begin() + 18, page.begin() + 26),
                ElementsAre(0, 0, 0, 4, 0, 0, 0x12, 0));
    EXPECT_THAT(decodeNode(page, 0x800, text).entries,
                ElementsAre(Field(&NodeEntry::child, 0x1200u), Field(&NodeEntry::child, 0x1400u)));
}

TEST(IndexNode, AGarbledPageIsAnErrorNamingThePage)
{
    struct Garbling
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The values contradict the rest of the page. For example, 0x64 at byte 25 turns the first
    // entry into 0x6401, which claims one shared byte although no key comes before it.
    for (auto [what, at, value] :
         {Garbling{"count", 2, 0xF0}, Garbling{"entry size", 23, 0}, Garbling{"record bits", 20, 40},
          Garbling{"free bytes", 12, 0x10}, Garbling{"first entry shares bytes", 25, 0x64},
          Garbling{"empty non-root", 0, 0x02}}) {
        auto page = writtenLeaf();
        page[at] = value;
        // An empty leaf is allowed as the root, so this case needs both the root bit cleared and
        // the count set to zero.
        if (std::string_view(what) == "empty non-root")
            page[2] = 0;
        try {
            decodeNode(page, 0x1000, fourBytes);
            ADD_FAILURE() << what;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("page 0x1000")) << what;
        }
    }
}

} // namespace
} // namespace drf::xbase
