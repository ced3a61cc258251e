/*
 * Builds compound indexes in memory or in temporary files, changes them, and checks what a second
 * CompoundIndex reads from the same bytes. Changes reach the storage on flush, so the tests flush
 * before they reopen, copy or garble the bytes. A reopened index is told the fill of its keys by
 * setKeyFill before its entries are walked. The later tests damage chosen bytes or make a write
 * fail, and expect an Error or a file that can be restored.
 */
#include "xbase/compound_index.h"

#include "base/error.h"
#include "platform/fault_injector.h"
#include "platform/path.h"
#include "xbase/index_header.h"
#include "xbase/index_node.h"
#include "xbase/index_storage.h"

#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::xbase {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;
using Entries = std::vector<std::pair<IndexKey, std::uint32_t>>;

// The tests hand over ready-made keys, so the same key expression serves for each tag. The default
// length of 10 has to agree with the length that named() and the other callers give to
// characterKey.
NewTag textTag(std::string name, std::size_t keyLength = 10)
{
    NewTag tag;
    tag.name = std::move(name);
    tag.keyExpression = "nom";
    tag.keyLength = keyLength;
    tag.fill = KeyFill::Blank;
    return tag;
}

IndexEntry named(const char* name, std::uint32_t recno)
{
    return {characterKey(name, 10), recno};
}

// Collects the entries in key order, and in record order within equal keys. It also passes over
// every leaf of the tag, which the garbling test relies on.
Entries forward(CompoundIndex& index, std::size_t tag)
{
    Entries entries;
    for (auto cursor = index.first(tag); !cursor.atEnd(); cursor.next())
        entries.emplace_back(cursor.entry().key, cursor.entry().recno);
    return entries;
}

// Going back before the first entry also ends in atEnd(), so the loop has the same shape as in
// forward().
Entries backward(CompoundIndex& index, std::size_t tag)
{
    Entries entries;
    for (auto cursor = index.last(tag); !cursor.atEnd(); cursor.previous())
        entries.emplace_back(cursor.entry().key, cursor.entry().recno);
    return entries;
}

/// The names of many owners, enough for a tree of two levels.
std::vector<IndexEntry> manyOwners(std::uint32_t count)
{
    std::vector<IndexEntry> entries;
    // 7919 has no factor in common with 100,000, so no key repeats for counts up to 100,000, and
    // the keys come out of order: record 1 gives OWNER07919, record 13 gives OWNER02947. The list
    // is the same on each call, and a smaller count gives the start of a longer list; the tests
    // use this to remove entries that they added earlier.
    for (std::uint32_t recno = 1; recno <= count; ++recno)
        entries.push_back({characterKey(fmt::format("OWNER{:05}", recno * 7919 % 100'000), 10), recno});
    return entries;
}

// An index whose storage the test can read and alter through `bytes`. The member `bytes` has to be
// declared before `index`, whose initializer shares it. another() opens a second, independent
// index on the same bytes, as another program would on a shared file.
struct MemoryIndex
{
    Bytes bytes = std::make_shared<std::vector<std::uint8_t>>();
    CompoundIndex index = CompoundIndex::create(std::make_unique<MemoryStorage>(bytes));

    CompoundIndex another(bool writable = true) const
    {
        return CompoundIndex::open(std::make_unique<MemoryStorage>(bytes), writable);
    }
};

TEST(CompoundIndexFile, TagsWrittenToDiskAreReadBack)
{
    // The folder name has a blank and accented letters, so that a path beyond plain ASCII is tried
    // as well.
    const auto path =
        std::filesystem::temp_directory_path() / platform::fromUtf8("Dossier été") / "propr.cdx";
    std::filesystem::create_directories(path.parent_path());
    {
        // The inner scope destroys the writer before the file is opened again.
        auto index = CompoundIndex::create(path);
        index.addTag(textTag("nom"),
                     {named("MARTIN", 3), named("DUPONT", 1), named("DURAND", 2), named("DUPONT", 4)});
        NewTag amounts;
        amounts.name = "MONTANT";
        amounts.keyExpression = "montant";
        amounts.forExpression = "!DELETED()";
        amounts.keyLength = numberKeyLength;
        amounts.fill = KeyFill::Zero;
        amounts.descending = true;
        index.addTag(amounts, {{numberKey(12.5), 1}, {numberKey(-3.0), 2}});
        index.flush();
    }
    {
        auto index = CompoundIndex::open(path, false);
        ASSERT_EQ(index.tags().size(), 2u);
        // Tag names are found whatever their case: this one was added as MONTANT, and the one
        // added as "nom" is looked up as NOM below.
        const auto& amounts = index.tags()[*index.findTag("montant")];
        EXPECT_EQ(amounts.forExpression, "!DELETED()");
        EXPECT_TRUE(amounts.descending);
        EXPECT_EQ(amounts.keyLength, 8u);

        const auto names = *index.findTag("NOM");
        index.setKeyFill(names, KeyFill::Blank);
        EXPECT_THAT(forward(index, names), ElementsAre(Pair("DUPONT    ", 1), Pair("DUPONT    ", 4),
                                                       Pair("DURAND    ", 2), Pair("MARTIN    ", 3)));
        // seek() takes the start of a key and stops at the first entry not below it: "DUR" finds
        // DURAND, while "N" lies after MARTIN and gives the end. find() wants the whole key, so
        // "DUP" padded to 10 characters matches nothing.
        EXPECT_EQ(index.seek(names, "DUR").entry().recno, 2u);
        EXPECT_TRUE(index.seek(names, "N").atEnd());
        EXPECT_EQ(index.find(names, characterKey("DUPONT", 10)), 1u);
        EXPECT_FALSE(index.find(names, characterKey("DUP", 10)));
        index.setKeyFill(*index.findTag("MONTANT"), KeyFill::Zero);
        // The descending flag does not turn the cursor round: last() still gives the highest key,
        // 12.5 of record 1.
        EXPECT_EQ(backward(index, *index.findTag("MONTANT")).front().second, 1u);
    }
    std::filesystem::remove_all(path.parent_path());
}

TEST(CompoundIndexFile, AUniqueTagKeepsTheFirstRecordAndACandidateTagRefusesASecond)
{
    MemoryIndex memory;
    auto& index = memory.index;
    auto unique = textTag("UNIQUE");
    unique.unique = true;
    // Of the two A entries the lower record number stays, 2 and not 9, although 9 is given first.
    const auto u = index.addTag(unique, {named("B", 5), named("A", 9), named("A", 2)});
    // Once a key is stored, a lower record number does not replace it: B stays with record 5, and
    // insert() returns false rather than throwing.
    EXPECT_FALSE(index.insert(u, characterKey("B", 10), 1));
    EXPECT_TRUE(index.insert(u, characterKey("C", 10), 7));
    EXPECT_THAT(forward(index, u),
                ElementsAre(Pair("A         ", 2), Pair("B         ", 5), Pair("C         ", 7)));

    auto candidate = textTag("CODE");
    candidate.candidate = true;
    // The refused addTag() must leave nothing behind, since the next call adds a tag of the same
    // name.
    EXPECT_THROW(index.addTag(candidate, {named("X", 1), named("X", 2)}), Error);
    const auto c = index.addTag(candidate, {named("X", 1)});
    // Flushing first makes the snapshot hold all accepted changes. A flush after the refused
    // insert must then write nothing, not even a raised change counter.
    index.flush();
    const auto before = *memory.bytes;
    EXPECT_THROW(index.insert(c, characterKey("X", 10), 3), Error);
    index.flush();
    EXPECT_EQ(*memory.bytes, before);
}

TEST(CompoundIndexFile, EachFlushRaisesTheChangeCounterOnceAndOthersSeeIt)
{
    MemoryIndex memory;
    auto reader = memory.another(false);
    const auto tag = memory.index.addTag(textTag("NOM"), {});
    for (std::uint32_t recno = 1; recno <= 300; ++recno)
        memory.index.insert(tag, characterKey(fmt::format("N{}", recno), 10), recno);
    memory.index.flush();
    // Nothing has changed since the flush above, so this one must leave the counter at 1.
    memory.index.flush();
    EXPECT_EQ(memory.index.changeCounter(), 1u);
    // Reads the counter from the first page of the stored bytes, which is what other users of the
    // file see, and not from the writer's own state.
    Page directory{};
    std::copy_n(memory.bytes->begin(), pageSize, directory.begin());
    EXPECT_EQ(changeCounterOf(directory), 1u);

    // The reader was opened before the tag existed and keeps that view until refresh(), which
    // returns true once for each change that it picks up.
    EXPECT_TRUE(reader.tags().empty());
    EXPECT_TRUE(reader.refresh());
    EXPECT_FALSE(reader.refresh());
    // The fill can be set only now, as the reader knew no tag before. It outlasts the later
    // refreshes: tag 0 is walked again below without another call.
    reader.setKeyFill(0, KeyFill::Blank);
    EXPECT_EQ(forward(reader, 0).size(), 300u);

    memory.index.remove(tag, characterKey("N1", 10), 1);
    memory.index.flush();
    EXPECT_TRUE(reader.refresh());
    EXPECT_EQ(forward(reader, 0).size(), 299u);
    EXPECT_THROW(reader.insert(0, characterKey("N1", 10), 1), Error);

    memory.index.addTag(textTag("AAA"), {named("X", 1)}); // listed before NOM in the directory
    memory.index.flush();
    EXPECT_TRUE(reader.refresh());
    ASSERT_EQ(reader.tags().size(), 2u);
    // A refresh keeps the positions of the tags already known and puts new ones after them, so a
    // tag number held by a caller still means NOM, whatever the order in the directory.
    EXPECT_EQ(reader.tags()[0].name, "NOM");
    EXPECT_EQ(reader.tags()[1].name, "AAA");
    EXPECT_EQ(forward(reader, 0).size(), 299u);
}

TEST(CompoundIndexFile, ACursorGoesOnFromItsEntryAfterChanges)
{
    MemoryIndex memory;
    auto& index = memory.index;
    const auto tag = index.addTag(textTag("NOM"), manyOwners(2000));
    auto cursor = index.seek(tag, "OWNER5");
    // A copy of the entry, needed after the cursor has moved and the entry itself has been
    // removed.
    const auto here = cursor.entry();
    // Removes all that follows the cursor, then puts in one far key and removes the cursor's own
    // entry. The cursor can go on only by searching for the key it stood on, because its old place
    // in the leaf no longer holds.
    for (const auto& entry : manyOwners(2000))
        if (entry.key > here.key)
            index.remove(tag, entry.key, entry.recno);
    index.insert(tag, characterKey("OWNER99999", 10), 1);
    index.remove(tag, here.key, here.recno);

    cursor.next();
    EXPECT_EQ(cursor.entry().key, "OWNER99999");
    // The entry at `here` is gone, so the step back lands on a key below it. The next step forward
    // returns to OWNER99999 and the one after that reaches the end.
    cursor.previous();
    EXPECT_LT(cursor.entry().key, here.key);
    cursor.next();
    cursor.next();
    EXPECT_TRUE(cursor.atEnd());
}

/// Pages of a two-level tag, to be garbled.
struct GarbledTag : MemoryIndex
{
    std::size_t tag = index.addTag(textTag("NOM"), manyOwners(500));
    // The comma expression flushes before it takes the offset, because the helpers below read the
    // stored bytes. It relies on `tag` being declared, and so initialized, first.
    std::uint32_t header = (index.flush(), index.tags()[tag].headerOffset);

    // Reads a little-endian number. The top byte is widened to unsigned before the shift, as
    // shifting it by 24 in an int could reach the sign bit.
    std::uint32_t get32(std::uint32_t at) const
    {
        return (*bytes)[at] | ((*bytes)[at + 1] << 8) | ((*bytes)[at + 2] << 16) |
               (std::uint32_t((*bytes)[at + 3]) << 24);
    }
    // With bigEndian the lowest byte goes last: 0x7FFF0000 is stored as 7F FF 00 00. Child
    // pointers need this form, while the root offset and the leaf links are little-endian.
    void put32(std::uint32_t at, std::uint32_t value, bool bigEndian = false)
    {
        for (int i = 0; i < 4; ++i)
            (*bytes)[at + (bigEndian ? 3 - i : i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::uint32_t root() const { return get32(header); }
    // The count is a 16-bit number at offset 2 of the node, so the upper half of what get32()
    // reads is masked off.
    std::uint32_t rootCount() const { return get32(root() + 2) & 0xFFFF; }
    /// Where the root's n-th child pointer is stored.
    std::uint32_t childPointer(std::uint32_t n) const { return root() + 12 + n * 18 + 14; }
    // An interior entry takes 18 bytes with its child pointer in the last four, after the 10-byte
    // key and four other bytes; the pointer of child 1 is thus at root + 12 + 18 + 14 = root + 44.
    // The bytes are put together high byte first. The child is a leaf only because the tree has
    // two levels.
    std::uint32_t firstLeaf() const
    {
        const auto at = childPointer(0);
        return ((*bytes)[at] << 24) | ((*bytes)[at + 1] << 16) | ((*bytes)[at + 2] << 8) | (*bytes)[at + 3];
    }
};

TEST(CompoundIndexFile, AGarbledTreeIsAnErrorNamingTheFileAndTag)
{
    struct Garbling
    {
        const char* what;
        std::function<void(GarbledTag&)> apply;
    };
    // Offset 8 of a leaf links to the next leaf, so the first two cases make loops of one and of
    // two leaves, on which an unguarded walk would never end.
    const Garbling garblings[] = {
        {"leaf chained to itself", [](GarbledTag& g) { g.put32(g.firstLeaf() + 8, g.firstLeaf()); }},
        {"leaf chained back", [](GarbledTag& g) { g.put32(g.get32(g.firstLeaf() + 8) + 8, g.firstLeaf()); }},
        {"child outside the file", [](GarbledTag& g) { g.put32(g.childPointer(0), 0x7FFF'0000, true); }},
        {"child is the root",
         [](GarbledTag& g) { g.put32(g.childPointer(g.rootCount() - 1), g.root(), true); }},
        {"root outside the file", [](GarbledTag& g) { g.put32(g.header, 0xFFFF'FFF0); }},
        {"child is an interior node",
         [](GarbledTag& g) {
             // The leaf is found first, then its leading byte is cleared, so that it no longer
             // passes for a leaf.
             const auto leaf = g.firstLeaf();
             (*g.bytes)[leaf] = 0;
         }},
    };
    for (const auto& garbling : garblings) {
        // A new tag for each case, so that no damage carries over to the next.
        GarbledTag garbled;
        garbling.apply(garbled);
        auto index = garbled.another();
        index.setKeyFill(0, KeyFill::Blank);
        try {
            // Any of the three calls may be the one that meets the damage; the case fails only if
            // all of them get through.
            forward(index, 0);
            backward(index, 0);
            index.insert(0, characterKey("ZZZ", 10), 1);
            ADD_FAILURE() << garbling.what;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("index.cdx, étiquette NOM")) << garbling.what;
        }
    }
}

TEST(CompoundIndexFile, AFileTooShortOrWithAGarbledDirectoryIsAnError)
{
    // 600 bytes are more than one page of 512 but less than two.
    auto tooShort = std::make_shared<std::vector<std::uint8_t>>(600, 0);
    EXPECT_THROW(CompoundIndex::open(std::make_unique<MemoryStorage>(tooShort), false), Error);

    MemoryIndex memory;
    memory.index.addTag(textTag("NOM"), {});
    memory.index.flush();
    (*memory.bytes)[12] = 0; // key length of the directory
    EXPECT_THROW(memory.another(), Error);
}

TEST(CompoundIndexFile, CollatedAndBitmapTagsAreListedButNotUsed)
{
    MemoryIndex memory;
    memory.index.addTag(textTag("NOM"), {named("A", 1)});
    memory.index.addTag(textTag("ETAT", 1), {});
    memory.index.flush();
    // Offsets come from the writer's tag list, after the flush that put the headers into the bytes
    // altered below.
    const auto headerOf = [&](const char* name) {
        return memory.index.tags()[*memory.index.findTag(name)].headerOffset;
    };
    std::copy_n("GENERAL", 7, memory.bytes->begin() + headerOf("NOM") + 494);
    (*memory.bytes)[headerOf("ETAT") + 15] = 5;

    auto index = memory.another();
    const auto collated = *index.findTag("NOM");
    const auto bitmap = *index.findTag("ETAT");
    EXPECT_EQ(index.tags()[collated].collation, "GENERAL");
    EXPECT_FALSE(index.tags()[collated].writable());
    EXPECT_TRUE(index.tags()[bitmap].bitmap);
    for (auto tag : {collated, bitmap}) {
        // Setting the fill is still accepted on such a tag; the refusal comes when its entries are
        // read or changed.
        index.setKeyFill(tag, KeyFill::Blank);
        EXPECT_THROW(index.first(tag), Error);
        EXPECT_THROW(index.insert(tag, characterKey("B", index.tags()[tag].keyLength), 2), Error);
    }
}

/// The regions that a flush announces are all it changes: restoring them (as an undo journal does)
/// and cutting the file back gives the old file, whichever write failed.
TEST(CompoundIndexFile, ThePendingRegionsCoverEveryByteAFlushOverwrites)
{
    const auto path = std::filesystem::temp_directory_path() / "index flush.cdx";
    std::size_t tag = 0;
    {
        auto index = CompoundIndex::create(path);
        tag = index.addTag(textTag("NOM"), manyOwners(3000));
        index.flush();
    }
    // The reference copy is taken after the writer's scope has closed. Each failing pass must
    // bring the file back to exactly these bytes, as the next pass starts from them.
    std::vector<std::uint8_t> original(std::filesystem::file_size(path));
    platform::File::open(path, platform::OpenMode::Read).readExactAt(0, original);

    // Pass n makes the n-th write fail. The loop has no upper limit: it ends with the first pass
    // in which the flush needs fewer than n writes and so succeeds.
    for (int failAt = 1;; ++failAt) {
        auto index = CompoundIndex::open(path, true);
        index.setKeyFill(tag, KeyFill::Blank);
        // Removes the owners of records 1 to 400 and adds 400 new names, which scatters changes
        // over old pages and leaves the total at 3000.
        for (const auto& entry : manyOwners(400))
            index.remove(tag, entry.key, entry.recno);
        for (std::uint32_t recno = 3001; recno <= 3400; ++recno)
            index.insert(tag, characterKey(fmt::format("NEW{}", recno), 10), recno);
        // Regions and size are asked for before the flush, as a journal would have to save the old
        // bytes before they are overwritten.
        const auto regions = index.pendingRegions();
        const auto size = index.fileSize();
        try {
            platform::ScopedFault fault(failAt);
            index.flush();
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("index flush.cdx"));
            auto file = index.file();
            for (const auto& region : regions)
                file->writeAt(region.offset, std::span(original).subspan(region.offset, region.length));
            // Cuts off what the flush may have added beyond the old end, which the regions cannot
            // restore.
            file->truncate(size);
            std::vector<std::uint8_t> restored(original.size());
            file->readExactAt(0, restored);
            ASSERT_EQ(file->size(), original.size());
            ASSERT_EQ(restored, original) << "write " << failAt;
            continue;
        }
        EXPECT_EQ(forward(index, tag).size(), 3000u);
        // Makes sure that at least the first and the second write were each made to fail.
        EXPECT_GT(failAt, 2);
        break;
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace drf::xbase
