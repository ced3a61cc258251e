/*
 * Drives a CompoundIndex over a byte vector in memory and checks the tree it leaves there. Changes
 * go both to the index and to a multimap; TreeChecker then decodes the pages straight from the
 * shared vector, without asking the index, and compares them with the multimap. A flush must come
 * before each check, because the checker sees nothing but the bytes. One test starts instead from
 * a planted leaf whose entries are too narrow for the records added to it.
 */
#include "xbase/compound_index.h"

#include "base/error.h"
#include "xbase/index_header.h"
#include "xbase/index_node.h"
#include "xbase/index_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace drf::xbase {
namespace {

using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;
using Model = std::multimap<IndexKey, std::uint32_t>;

// The page is copied out, so it stays valid when the vector grows and moves its storage.
Page pageAt(const Bytes& bytes, std::uint32_t offset)
{
    Page page{};
    EXPECT_LE(offset + pageSize, bytes->size());
    std::copy_n(bytes->begin() + offset, pageSize, page.begin());
    return page;
}

/// Walks a tag's tree straight from the file's bytes and checks what every write must keep: each
/// interior entry is the last entry below its child, all leaves are at one depth, each level is
/// chained left to right in order, no node but a root leaf is empty, and the leaves hold the
/// model's entries in order. Free byte counts are checked by the decoder. Returns the depth.
class TreeChecker
{
public:
    TreeChecker(Bytes bytes, KeyFormat format)
        : bytes_(std::move(bytes))
        , format_(format)
    {}

    std::size_t check(std::uint32_t headerOffset, const Model& model)
    {
        // One checker serves many checks, so what the last walk gathered must go: levels and leaf
        // depth here, leaf entries after they have been compared.
        levels_.clear();
        leafDepth_.reset();
        const auto root = rootOf(pageAt(bytes_, headerOffset));
        const auto top = decodeNode(pageAt(bytes_, root), root, format_);
        EXPECT_TRUE(top.root);
        walk(root, 0);
        checkChains();
        std::vector<std::pair<IndexKey, std::uint32_t>> expected(model.begin(), model.end());
        // A multimap keeps equal keys in order of insertion, while the tree orders them by record
        // number, so the expected pairs are sorted by both.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(leafEntries_, expected);
        leafEntries_.clear();
        return levels_.size();
    }

private:
    // Goes depth first and left to right, so each row of levels_ lists its nodes in the order in
    // which checkChains expects them linked. It returns the last entry below `offset`, which the
    // parent's entry must repeat in key and record number. An empty root leaf gives a blank entry,
    // which check() ignores.
    NodeEntry walk(std::uint32_t offset, std::size_t depth)
    {
        const auto node = decodeNode(pageAt(bytes_, offset), offset, format_);
        if (levels_.size() <= depth)
            levels_.resize(depth + 1);
        levels_[depth].push_back({offset, node.left, node.right});
        EXPECT_EQ(node.root, depth == 0);
        if (node.leaf) {
            // The first leaf reached is compared with its own depth and then sets the depth for
            // the later ones.
            EXPECT_EQ(depth + 1, leafDepth_.value_or(depth + 1)) << "leaves at two depths";
            leafDepth_ = depth + 1;
            for (const auto& entry : node.entries)
                leafEntries_.emplace_back(entry.key, entry.recno);
            EXPECT_TRUE(!node.entries.empty() || depth == 0) << "empty leaf at 0x" << std::hex << offset;
            return node.entries.empty() ? NodeEntry{} : node.entries.back();
        }
        EXPECT_FALSE(node.entries.empty()) << "empty interior node";
        for (const auto& entry : node.entries) {
            const auto last = walk(entry.child, depth + 1);
            EXPECT_EQ(entry.key, last.key) << "interior key at 0x" << std::hex << offset;
            EXPECT_EQ(entry.recno, last.recno);
        }
        return node.entries.back();
    }

    void checkChains() const
    {
        for (const auto& level : levels_)
            for (std::size_t i = 0; i < level.size(); ++i) {
                // The outer ends of a level must hold noPage, so a lone root has it on both sides.
                EXPECT_EQ(level[i].left, i == 0 ? noPage : level[i - 1].offset);
                EXPECT_EQ(level[i].right, i + 1 == level.size() ? noPage : level[i + 1].offset);
            }
    }

    struct Linked
    {
        std::uint32_t offset, left, right;
    };
    Bytes bytes_;
    KeyFormat format_;
    std::vector<std::vector<Linked>> levels_;
    std::optional<std::size_t> leafDepth_;
    std::vector<std::pair<IndexKey, std::uint32_t>> leafEntries_;
};

std::vector<std::pair<IndexKey, std::uint32_t>> scanned(CompoundIndex& index, std::size_t tag)
{
    std::vector<std::pair<IndexKey, std::uint32_t>> entries;
    for (auto cursor = index.first(tag); !cursor.atEnd(); cursor.next())
        entries.emplace_back(cursor.entry().key, cursor.entry().recno);
    return entries;
}

struct RandomCase
{
    const char* name;
    std::size_t keyLength;
    KeyFill fill;
    int steps;
    std::size_t sharedPrefix; ///< leading bytes equal in every key, as in long padded texts
    int alphabet;             ///< few letters make many equal keys
};

/// An index in memory holding one empty tag of the case's key format.
struct EmptyTag
{
    explicit EmptyTag(const RandomCase& param)
    {
        NewTag definition;
        definition.name = "T";
        definition.keyExpression = "k";
        definition.keyLength = param.keyLength;
        definition.fill = param.fill;
        tag = index.addTag(definition, {});
        // The checker finds the root through the header page in `bytes`, so the empty tag has to
        // be written out before a test starts.
        index.flush();
        header = index.tags()[tag].headerOffset;
    }

    // Member order matters: the storage given to `index` shares this vector, so `bytes` must be
    // built first.
    Bytes bytes = std::make_shared<std::vector<std::uint8_t>>();
    CompoundIndex index = CompoundIndex::create(std::make_unique<MemoryStorage>(bytes));
    std::size_t tag = 0;
    std::uint32_t header = 0;
};

class RandomChanges : public testing::TestWithParam<RandomCase>
{
protected:
    const RandomCase& param = GetParam();
    EmptyTag empty{param};
    CompoundIndex& index = empty.index;
    TreeChecker checker{empty.bytes, {param.keyLength, param.fill}};
};

/// Random inserts and removals, checked against a multimap after every flush, down to empty.
TEST_P(RandomChanges, KeepTheTreeSoundAtEveryStep)
{
    const auto tag = empty.tag;
    const auto header = empty.header;
    // With a fixed seed, a failing step comes back on the next run of the same build.
    std::mt19937 random(1234);
    auto randomKey = [&] {
        // The key starts as all fill and only its first `used` bytes are replaced, which leaves
        // tails of varying length for a leaf to drop. In the Text case `used` can be 0, giving a
        // wholly blank key.
        IndexKey key(param.keyLength, static_cast<char>(param.fill));
        const auto used =
            std::uniform_int_distribution<std::size_t>(param.sharedPrefix, param.keyLength)(random);
        for (std::size_t i = 0; i < used; ++i)
            key[i] = i < param.sharedPrefix ? 'P' : static_cast<char>('A' + random() % param.alphabet);
        return key;
    };
    Model model;
    std::size_t deepest = 0;
    for (int step = 0; step < param.steps; ++step) {
        // Seven steps in ten insert during the first half, two in ten during the second. Over
        // 12000 steps that adds about 4200 - 1800 = 2400 entries at most, then removes more than
        // it adds, so the tree both grows and shrinks. An empty model forces an insert, as there
        // is nothing to remove.
        const bool grow = model.empty() || random() % 10 < (step < param.steps / 2 ? 7 : 2);
        if (grow) {
            const auto key = randomKey();
            // Mixed record sizes make leaves change their entry width. With ten-byte keys, two
            // 4-bit counts leave 16 bits of a 3-byte entry for the record: 900 fits, but a number
            // above 65535 needs a wider entry.
            const auto recno = static_cast<std::uint32_t>(1 + random() % (step % 3 == 0 ? 300'000 : 900));
            const bool fresh = std::none_of(model.begin(), model.end(),
                                            [&](auto& e) { return e.first == key && e.second == recno; });
            ASSERT_EQ(index.insert(tag, key, recno), fresh);
            if (fresh)
                model.emplace(key, recno);
        } else {
            auto victim = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
            ASSERT_TRUE(index.remove(tag, victim->first, victim->second));
            ASSERT_FALSE(index.remove(tag, victim->first, victim->second));
            model.erase(victim);
        }
        if (step % 7 == 0 || step + 1 == param.steps) {
            index.flush();
            deepest = std::max(deepest, checker.check(header, model));
            // The checker's expectations do not stop the test, so this ends it at the first bad
            // check and tells the step.
            if (testing::Test::HasFailure())
                FAIL() << "after step " << step;
        }
    }
    // Three levels prove that the run split an interior node too and not just leaves.
    EXPECT_GE(deepest, 3u);
    // Taking the first entry each time empties the tree from its left edge. What remains must be a
    // single empty root leaf, hence a depth of 1.
    while (!model.empty()) {
        ASSERT_TRUE(index.remove(tag, model.begin()->first, model.begin()->second));
        model.erase(model.begin());
    }
    index.flush();
    EXPECT_EQ(checker.check(header, model), 1u);
    EXPECT_TRUE(scanned(index, tag).empty());
}

/// Sorted batches, as a transaction's commit gives them, into a tree that random changes shaped:
/// each batch holds entries already in the tree and entries given twice, and lands anywhere from
/// an empty root leaf to far past the last key. The tree must end as one insert each would leave it.
TEST_P(RandomChanges, TakeSortedBatchesAsOneInsertEachWould)
{
    const auto tag = empty.tag;
    const auto header = empty.header;
    std::mt19937 random(99);
    auto randomKey = [&] {
        IndexKey key(param.keyLength, static_cast<char>(param.fill));
        for (std::size_t i = 0; i < param.keyLength; ++i)
            key[i] = i < param.sharedPrefix ? 'P' : static_cast<char>('A' + random() % param.alphabet);
        return key;
    };
    Model model;
    std::size_t deepest = 0;
    std::uint32_t nextRecno = 1;
    for (int round = 0; round < 12; ++round) {
        std::vector<IndexEntry> batch;
        const auto size = static_cast<std::size_t>(param.steps / 12);
        for (std::size_t i = 0; i < size; ++i) {
            // About one entry in nine repeats one already in the tree, and some of the others
            // repeat the entry before them; both must be passed over without harm to the rest of
            // the batch.
            if (!model.empty() && i % 9 == 0) {
                auto known = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
                batch.push_back({known->first, known->second});
            } else if (!batch.empty() && i % 13 == 0) {
                batch.push_back(batch.back());
            } else {
                // In rounds 3, 7 and 11 the new keys are all 'z', beyond the letters randomKey
                // uses, and their record numbers go on rising from round to round, so they land
                // after everything inserted before.
                const bool appended = round % 4 == 3;
                batch.push_back({appended ? IndexKey(param.keyLength, 'z') : randomKey(),
                                 appended ? nextRecno++ : static_cast<std::uint32_t>(1 + random() % 5000)});
            }
        }
        // insertSorted is given its batch in order, and the sort also brings repeated entries side
        // by side.
        std::sort(batch.begin(), batch.end());
        for (const auto& entry : batch)
            if (std::none_of(model.begin(), model.end(),
                             [&](auto& e) { return e.first == entry.key && e.second == entry.recno; }))
                model.emplace(entry.key, entry.recno);
        index.insertSorted(tag, batch);
        // Removals between batches leave nodes unevenly filled, so the next batch meets a tree
        // that appending alone would not make.
        for (int removals = 0; removals < 40 && !model.empty(); ++removals) {
            auto victim = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
            ASSERT_TRUE(index.remove(tag, victim->first, victim->second));
            model.erase(victim);
        }
        index.flush();
        deepest = std::max(deepest, checker.check(header, model));
        if (testing::Test::HasFailure())
            FAIL() << "after round " << round;
    }
    EXPECT_GE(deepest, 2u);
}

// LongText needs few steps to grow deep: an interior entry takes 240 + 4 + 4 = 248 bytes, so only
// two fit in the 500 bytes after the page's 12-byte head.
INSTANTIATE_TEST_SUITE_P(Tags, RandomChanges,
                         testing::Values(RandomCase{"Text", 10, KeyFill::Blank, 12000, 0, 6},
                                         RandomCase{"LongText", 240, KeyFill::Blank, 600, 200, 3},
                                         RandomCase{"Numbers", 8, KeyFill::Zero, 12000, 1, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

/// A root leaf as another program wrote it, with two-byte entries that leave 10 bits for record numbers.
TEST(ForeignTree, GrowsFromALeafWithNarrowerEntriesThanOurs)
{
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    auto index = CompoundIndex::create(std::make_unique<MemoryStorage>(bytes));
    NewTag numbers;
    numbers.name = "ENTERO";
    numbers.keyExpression = "entero";
    numbers.keyLength = integerKeyLength;
    numbers.fill = KeyFill::Zero;
    const auto tag = index.addTag(numbers, {});
    index.flush();
    const auto header = index.tags()[tag].headerOffset;
    const std::uint8_t head[] = {0x03, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xD9, 0x01, 0xFF, 0x03, 0x00, 0x00, 0x07, 0x07, 10,   3,
                                 3,    2,    0x01, 0x60, 0x04, 0x00, 0x02, 0x0C, 0x03, 0x0C};
    const std::uint8_t tail[] = {0xD9, 0xD8, 0xC9, 0x96, 0x02, 0xD7, 0x80};
    const auto root = rootOf(pageAt(bytes, header));
    // The root page is replaced in the vector without `index` knowing, so the test goes on with an
    // index newly opened on the same bytes.
    std::fill_n(bytes->begin() + root, pageSize, 0);
    std::copy(std::begin(head), std::end(head), bytes->begin() + root);
    std::copy(std::begin(tail), std::end(tail), bytes->begin() + root + pageSize - 7);

    auto reopened = CompoundIndex::open(std::make_unique<MemoryStorage>(bytes), true);
    // The planted leaf stores the key of record 1 as the one byte 80 and drops three fill bytes.
    // Only with zero fill does that decode to 80000000, the key of integer 0; blanks would make it
    // 80202020.
    reopened.setKeyFill(tag, KeyFill::Zero);
    Model model{{integerKey(0), 1},
                {IndexKey("\xC9\x96\x02\xD7"), 4},
                {IndexKey("\xC9\x96\x02\xD8"), 2},
                {IndexKey("\xC9\x96\x02\xD9"), 3}};
    for (std::int32_t value = 1; value <= 400; ++value) {
        // The very first record number, 2000, exceeds the 1023 that 10 bits can hold, so the leaf
        // must be rewritten with wider entries. From value 132 on, 264000 also exceeds the 18 bits
        // of a 3-byte entry.
        const auto recno = static_cast<std::uint32_t>(value * 2000);
        ASSERT_TRUE(reopened.insert(tag, integerKey(value), recno));
        model.emplace(integerKey(value), recno);
    }
    reopened.flush();
    EXPECT_EQ(TreeChecker(bytes, {integerKeyLength, KeyFill::Zero}).check(header, model), 2u);
}

} // namespace
} // namespace drf::xbase
