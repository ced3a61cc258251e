/*
 * Reads and changes an index file that holds several tags, each a tree over shared pages, listed
 * in a directory tree whose header sits at offset 0. The public methods check their arguments and
 * work on one IndexState, which the cursors point to as well. Changes stay in memory until `flush`
 * stores the trees into pages, raises the change counter and writes; a failed change or write
 * drops all that is pending and marks the state stale, so the next access loads it again. A tag's
 * key fill must be known, through `setKeyFill` or `addTag`, before its tree can be used.
 */
#include "xbase/compound_index.h"

#include "base/error.h"
#include "base/text.h"
#include "xbase/index_header.h"
#include "xbase/index_storage.h"
#include "xbase/index_tree.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace drf::xbase {

namespace {

constexpr std::uint32_t directoryOffset = 0;
constexpr std::size_t maxTagNameLength = 10;
const std::string directoryName = "(répertoire)";

std::string tagNameOf(const IndexKey& key)
{
    // The explicit length 2 keeps the NUL in the set of padding characters. A key of "NOM"
    // followed by blanks or NULs gives "NOM"; one made only of padding gives an empty name.
    const auto end = key.find_last_not_of(std::string_view(" \0", 2));
    return end == IndexKey::npos ? std::string() : key.substr(0, end + 1);
}

std::string checkedTagName(const NewTag& tag, const std::string& fileName)
{
    // Raised to upper case before the test, so "lot_1" is accepted as LOT_1, while an empty name,
    // one of 11 characters or one with a blank is refused.
    auto name = toUpper(tag.name);
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (name.empty() || name.size() > maxTagNameLength || !plain)
        throw Error(fmt::format("Nom d'étiquette impossible « {} » pour {}", tag.name, fileName));
    return name;
}

} // namespace

bool IndexTag::writable() const
{
    // `tree` refuses a tag that fails this test for reading and searching too, not just for
    // changes.
    return !collated && !bitmap;
}

/// Everything an open index knows; shared with its cursors.
struct IndexState
{
    explicit IndexState(std::unique_ptr<IndexStorage> storage, bool writable)
        : pages(std::move(storage), writable)
    {}

    // Declared before the trees built on it, and so destroyed after them.
    IndexPages pages;
    std::unique_ptr<TagTree> directory;
    // A tag's number is its place here and in `trees`; the two must stay the same length and in
    // the same order.
    std::vector<IndexTag> tags;
    std::vector<std::unique_ptr<TagTree>> trees; ///< per tag; empty until its fill is known
    std::map<std::string, KeyFill> fills;        ///< by tag name, kept when the directory is read again
    // The counter and free page as last loaded, the counter also following our own flushes.
    // `refresh` compares both with the file to notice another program's changes.
    std::uint32_t counter = 0;
    std::uint32_t freePage = 0;
    std::uint64_t generation = 0; ///< raised at every change, so that cursors find their place again
    bool changed = false;         ///< changes not yet flushed
    bool stale = false;           ///< the directory must be read again before use

    [[noreturn]] void garbled(const std::string& tagName, const Error& error) const
    {
        // An error that already carries this prefix passes unchanged, so that the context is not
        // added twice.
        if (std::string_view(error.what()).starts_with("Index abîmé"))
            throw error;
        throw error.withContext(fmt::format("Index abîmé : {}, étiquette {}", pages.fileName(), tagName));
    }

    void load()
    {
        Page fields;
        Page pool;
        try {
            // A header takes two consecutive pages, the fields and then the pool; a file too short
            // for both ends in the error below.
            fields = pages.readStored(directoryOffset);
            pool = pages.readStored(directoryOffset + pageSize);
        } catch (const Error&) {
            throw Error("Fichier d'index vide ou tronqué : " + pages.fileName());
        }
        counter = changeCounterOf(fields);
        freePage = freePageOf(fields);
        IndexTag header;
        try {
            header = decodeTagHeader({fields, pool}, directoryOffset);
        } catch (const Error& error) {
            garbled(directoryName, error);
        }
        directory = std::make_unique<TagTree>(pages, directoryName, directoryOffset,
                                              KeyFormat{header.keyLength, KeyFill::Blank});
        auto listed = listTags();
        // Must run before `tags` is replaced, because the old list supplies the order.
        arrangeLikeBefore(listed);
        tags = std::move(listed);
        trees.clear();
        trees.resize(tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i)
            makeTree(i);
        // Cleared last: when a reload of a stale index throws, the flag stays set and the next
        // access tries again.
        stale = false;
    }

    std::vector<IndexTag> listTags()
    {
        std::vector<IndexTag> listed;
        for (auto spot = directory->first(); spot.page != noPage; spot = directory->next(spot)) {
            const auto& entry = directory->node(spot.page).entries[spot.index];
            const auto name = tagNameOf(entry.key);
            try {
                // In the directory, an entry's record number is the file offset of the tag's
                // header, not a record of the table.
                auto tag = decodeTagHeader(
                    {pages.readStored(entry.recno), pages.readStored(entry.recno + pageSize)}, entry.recno);
                tag.name = name;
                listed.push_back(std::move(tag));
            } catch (const Error& error) {
                garbled(name, error);
            }
        }
        return listed;
    }

    /// Keeps the numbers of the tags already known.
    void arrangeLikeBefore(std::vector<IndexTag>& listed) const
    {
        auto rank = [&](const IndexTag& tag) {
            // A tag not known before ranks after all known ones, and the stable sort leaves such
            // tags in directory order. With B, A known and A, B, C listed, the ranks are 1, 0, 2
            // and the result is B, A, C. If a known tag has gone from the file, those after it
            // move down by one.
            const auto known =
                std::find_if(tags.begin(), tags.end(), [&](const IndexTag& t) { return t.name == tag.name; });
            return known - tags.begin();
        };
        std::stable_sort(listed.begin(), listed.end(),
                         [&](const IndexTag& a, const IndexTag& b) { return rank(a) < rank(b); });
    }

    void makeTree(std::size_t tag)
    {
        const auto& info = tags[tag];
        const auto fill = fills.find(info.name);
        // Leaves the slot empty, which is no error until `tree` is asked for this tag. The tag can
        // still be listed meanwhile.
        if (fill == fills.end() || !info.writable())
            return;
        trees[tag] = std::make_unique<TagTree>(pages, info.name, info.headerOffset,
                                               KeyFormat{info.keyLength, fill->second});
    }

    void ensureLoaded()
    {
        if (stale)
            load();
    }

    // The reference lasts only until the tags are loaded again or one is added.
    const IndexTag& tagInfo(std::size_t tag)
    {
        ensureLoaded();
        // Tag numbers start at 0, but the message counts from 1.
        if (tag >= tags.size())
            throw Error(fmt::format("Étiquette n° {} absente de {}", tag + 1, pages.fileName()));
        return tags[tag];
    }

    TagTree& tree(std::size_t tag)
    {
        // Comes first because it may reload the index, which replaces the contents of `trees`.
        const auto& info = tagInfo(tag);
        if (!info.writable())
            throw Error(fmt::format("L'étiquette {} de {} suit un ordre que ce programme ne connaît pas",
                                    info.name, pages.fileName()));
        if (!trees[tag])
            throw Error(fmt::format("Type de clé non déclaré pour l'étiquette {} de {}", info.name,
                                    pages.fileName()));
        return *trees[tag];
    }

    void requireWritable() const
    {
        if (!pages.writable())
            throw Error("Index ouvert en lecture seule : " + pages.fileName());
    }

    void noteChange()
    {
        changed = true;
        ++generation;
    }

    /// Runs a change of a tree; one that fails half-way (on a garbled page) drops every pending
    /// change, so that no half-changed tree is ever written.
    template <class Change> bool change(Change&& apply)
    {
        try {
            // False means that nothing was altered, so the cursors keep their places and no flush
            // becomes due.
            if (!apply())
                return false;
        } catch (...) {
            // This also drops earlier changes that succeeded but were not yet flushed.
            dropChanges();
            throw;
        }
        noteChange();
        return true;
    }

    /// Puts every pending change into pages, the raised change counter included.
    void prepareFlush()
    {
        if (!changed)
            return;
        directory->store();
        for (auto& tree : trees)
            if (tree)
                tree->store();
        // Read after the trees are stored, so that anything they put into this page is kept.
        auto fields = pages.read(directoryOffset);
        // `counter` itself is not raised here, so preparing twice gives the same result: with 7
        // loaded, the page gets 8 both times, and `flush` moves `counter` to 8 once the write
        // succeeds.
        setChangeCounter(fields, counter + 1);
        pages.write(directoryOffset, fields);
    }

    void dropChanges()
    {
        // The pages and the nodes the trees hold must go together, or a later store could bring
        // back part of a dropped change.
        pages.discard();
        if (directory)
            directory->forget();
        for (auto& tree : trees)
            if (tree)
                tree->forget();
        changed = false;
        // The tag list may hold a tag whose addition failed, so it has to be read again from the
        // file.
        stale = true;
        ++generation;
    }

    // Puts the cursor on `spot` and gives it a copy of that leaf's entries, so its current entry
    // stays readable after the tree changes.
    void place(TagCursor& cursor, TagTree& tree, TagTree::Spot spot)
    {
        cursor.generation_ = generation;
        if (spot.page == noPage) {
            cursor.position_ = -1;
            cursor.leaf_.clear();
            return;
        }
        // Moves within a leaf reuse the copy. After a change, `step` empties it first, which
        // forces a new copy even when the page number is the same.
        if (spot.page != cursor.page_ || cursor.leaf_.empty()) {
            const auto& entries = tree.node(spot.page).entries;
            cursor.leaf_.clear();
            cursor.leaf_.reserve(entries.size());
            for (const auto& entry : entries)
                cursor.leaf_.push_back(IndexEntry{entry.key, entry.recno});
        }
        cursor.page_ = spot.page;
        cursor.position_ = static_cast<std::ptrdiff_t>(spot.index);
    }

    TagCursor cursorAt(std::size_t tag, TagTree::Spot spot)
    {
        TagCursor cursor;
        // A plain pointer to the state, which stays at its address when the CompoundIndex is
        // moved; the cursor must not outlive that state.
        cursor.index_ = this;
        cursor.tag_ = tag;
        place(cursor, tree(tag), spot);
        return cursor;
    }

    /// Moves to the next or previous entry; after a change, from the entry the cursor was on.
    void step(TagCursor& cursor, bool forward)
    {
        if (cursor.atEnd())
            return;
        // May reload a stale index; the generation was already raised when the changes were
        // dropped, so the comparison below still sees the difference.
        auto& found = tree(cursor.tag_);
        TagTree::Spot target;
        if (cursor.generation_ == generation) {
            const TagTree::Spot here{cursor.page_, static_cast<std::size_t>(cursor.position_)};
            target = forward ? found.next(here) : before(found, here);
        } else {
            // Copied, not referenced, because the next line empties the leaf that holds it.
            const auto current = cursor.entry();
            cursor.leaf_.clear();
            // The old page and position may now mean another entry, so the place is found again by
            // key and record number. With (A,3), (A,5), (A,9) and the cursor on (A,5) when that
            // entry is removed, forward gives (A,9); backward finds (A,9) as lower bound and steps
            // back to (A,3).
            target = forward ? found.lowerBound(current.key, current.recno, true)
                             : before(found, found.lowerBound(current.key, current.recno));
        }
        place(cursor, found, target);
    }

    static TagTree::Spot before(TagTree& tree, TagTree::Spot spot)
    {
        // Before the first entry there is nothing, and the default Spot stands for that.
        return tree.previous(spot).value_or(TagTree::Spot{});
    }
};

const IndexEntry& TagCursor::entry() const
{
    // At the end the position is -1, which the cast turns into a huge index, so `at` throws
    // instead of reading outside the leaf.
    return leaf_.at(static_cast<std::size_t>(position_));
}

void TagCursor::next()
{
    index_->step(*this, true);
}

void TagCursor::previous()
{
    index_->step(*this, false);
}

CompoundIndex::CompoundIndex(std::unique_ptr<IndexState> state)
    : state_(std::move(state))
{
    // Loading at construction makes a damaged or truncated file fail on opening, not at its first
    // use.
    state_->load();
}

// Defined here, where IndexState is complete, as the unique_ptr needs in order to delete it.
CompoundIndex::CompoundIndex(CompoundIndex&&) noexcept = default;
CompoundIndex& CompoundIndex::operator=(CompoundIndex&&) noexcept = default;
CompoundIndex::~CompoundIndex() = default;

CompoundIndex CompoundIndex::open(const std::filesystem::path& path, bool writable)
{
    return open(
        platform::File::open(path, writable ? platform::OpenMode::ReadWrite : platform::OpenMode::Read),
        writable);
}

CompoundIndex CompoundIndex::open(platform::File file, bool writable)
{
    return open(indexFile(std::move(file)), writable);
}

CompoundIndex CompoundIndex::open(std::unique_ptr<IndexStorage> storage, bool writable)
{
    return CompoundIndex(std::make_unique<IndexState>(std::move(storage), writable));
}

CompoundIndex CompoundIndex::create(const std::filesystem::path& path)
{
    return create(indexFile(platform::File::open(path, platform::OpenMode::Create)));
}

CompoundIndex CompoundIndex::create(std::unique_ptr<IndexStorage> storage)
{
    auto state = std::make_unique<IndexState>(std::move(storage), true);
    auto& pages = state->pages;
    // Three pages: two for the directory header and one for its root. The storage must be empty,
    // so that they start at offset 0, where `load` looks.
    const auto first = pages.allocate(3);
    const auto root = first + 2 * static_cast<std::uint32_t>(pageSize);
    const auto header = encodeDirectoryHeader(root);
    pages.write(first, header.fields);
    pages.write(first + static_cast<std::uint32_t>(pageSize), header.pool);
    Node empty;
    // An empty leaf as root makes a directory without tags that `load` can walk at once.
    empty.root = empty.leaf = true;
    pages.write(root, encodeNode(empty, KeyFormat{directoryKeyLength, KeyFill::Blank}));
    // Written before the constructor runs, because `load` reads the stored pages.
    pages.flush();
    return CompoundIndex(std::move(state));
}

const std::string& CompoundIndex::fileName() const
{
    return state_->pages.fileName();
}

platform::File* CompoundIndex::file()
{
    return state_->pages.file();
}

const std::vector<IndexTag>& CompoundIndex::tags() const
{
    // Like the other lookups, this reloads after dropped changes, so a list obtained earlier may
    // have been replaced.
    state_->ensureLoaded();
    return state_->tags;
}

std::optional<std::size_t> CompoundIndex::findTag(std::string_view name) const
{
    const auto& all = tags();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (equalsNoCase(all[i].name, name))
            return i;
    return std::nullopt;
}

void CompoundIndex::setKeyFill(std::size_t tag, KeyFill fill)
{
    const auto& info = state_->tagInfo(tag);
    // Kept by name, so that `load` can rebuild the tree after a reload. For a collated or bitmap
    // tag the fill is recorded but no tree is made.
    state_->fills[info.name] = fill;
    state_->makeTree(tag);
}

TagCursor CompoundIndex::first(std::size_t tag)
{
    return state_->cursorAt(tag, state_->tree(tag).first());
}

TagCursor CompoundIndex::last(std::size_t tag)
{
    return state_->cursorAt(tag, state_->tree(tag).last());
}

TagCursor CompoundIndex::seek(std::size_t tag, std::string_view key)
{
    // Stops at the first entry whose key is not below `key`, so the caller must compare keys to
    // know whether it matched.
    return state_->cursorAt(tag, state_->tree(tag).lowerBound(key));
}

std::optional<std::uint32_t> CompoundIndex::find(std::size_t tag, std::string_view key)
{
    auto& tree = state_->tree(tag);
    const auto spot = tree.lowerBound(key);
    if (spot.page == noPage)
        return std::nullopt;
    const auto& entry = tree.node(spot.page).entries[spot.index];
    // The lower bound may be a greater key. When several entries share the key, the first in index
    // order supplies the record number.
    if (entry.key != key)
        return std::nullopt;
    return entry.recno;
}

bool CompoundIndex::insert(std::size_t tag, std::string_view key, std::uint32_t recno)
{
    state_->requireWritable();
    auto& tree = state_->tree(tag);
    // `tree` has already checked the number and reloaded if needed, so the tag can be read
    // directly.
    const auto& info = state_->tags[tag];
    // A candidate tag makes a repeated key an error; a merely unique one keeps its first record
    // and returns false. Both are settled outside `change`, so pending changes survive the error.
    if ((info.unique || info.candidate) && find(tag, key)) {
        if (info.candidate)
            throw Error(fmt::format("Valeur en double dans l'étiquette {} de {} : elle doit être unique",
                                    info.name, fileName()));
        return false;
    }
    return state_->change([&] { return tree.insert(key, recno); });
}

void CompoundIndex::insertSorted(std::size_t tag, std::span<const IndexEntry> entries)
{
    state_->requireWritable();
    auto& tree = state_->tree(tag);
    const auto& info = state_->tags[tag];
    // This path does not look for existing keys as `insert` does, so tags that restrict duplicates
    // are turned away.
    if (info.unique || info.candidate)
        throw Error(fmt::format("Insertion groupée impossible dans l'étiquette unique {} de {}", info.name,
                                fileName()));
    // When no entry goes in, the index is not marked as changed.
    state_->change([&] { return tree.insertSorted(entries) > 0; });
}

bool CompoundIndex::remove(std::size_t tag, std::string_view key, std::uint32_t recno)
{
    state_->requireWritable();
    auto& tree = state_->tree(tag);
    // The record number picks one entry among those that share a key; false means that nothing was
    // removed.
    return state_->change([&] { return tree.remove(key, recno); });
}

namespace {

/// Sorts the entries of a new tag and keeps one per key where the tag asks for it.
void prepareEntries(std::vector<IndexEntry>& entries, const NewTag& tag, const std::string& name,
                    const std::string& fileName)
{
    for (const auto& entry : entries)
        if (entry.key.size() != tag.keyLength)
            throw Error(fmt::format("Clé de {} octets pour l'étiquette {} de {} (clés de {} octets)",
                                    entry.key.size(), name, fileName, tag.keyLength));
    // Sorting puts equal keys side by side, which the neighbour comparisons below depend on.
    std::sort(entries.begin(), entries.end());
    // Exact repeats go first, so (A,3) given twice is no duplicate for a candidate tag, whereas
    // (A,3) with (A,7) is. For a unique tag, that pair is reduced to its first entry.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    if (!tag.unique && !tag.candidate)
        return;
    auto sameKey = [](const IndexEntry& a, const IndexEntry& b) { return a.key == b.key; };
    if (tag.candidate && std::adjacent_find(entries.begin(), entries.end(), sameKey) != entries.end())
        throw Error(fmt::format("Valeur en double dans l'étiquette {} de {} : elle doit être unique", name,
                                fileName));
    entries.erase(std::unique(entries.begin(), entries.end(), sameKey), entries.end());
}

/// Writes the header and tree of a new tag at the end of the file and lists it in the directory.
void appendTag(IndexState& state, const NewTag& tag, const std::string& name,
               const std::vector<IndexEntry>& entries)
{
    const auto offset = state.pages.allocate(2);
    // The header starts without a root page; the tree made below is tied to the header's offset
    // and then built.
    const auto header = encodeTagHeader(tag, noPage);
    state.pages.write(offset, header.fields);
    state.pages.write(offset + static_cast<std::uint32_t>(pageSize), header.pool);
    auto tree = std::make_unique<TagTree>(state.pages, name, offset, KeyFormat{tag.keyLength, tag.fill});
    tree->build(entries);
    // The counterpart of `listTags`: the padded name is the key and the header's offset stands in
    // for the record number.
    state.directory->insert(characterKey(name, state.directory->format().keyLength), offset);

    auto info = decodeTagHeader(header, offset);
    info.name = name;
    // All three are updated together: the new tag takes the last number, and its fill survives a
    // reload.
    state.tags.push_back(std::move(info));
    state.trees.push_back(std::move(tree));
    state.fills[name] = tag.fill;
}

} // namespace

std::size_t CompoundIndex::addTag(const NewTag& tag, std::vector<IndexEntry> entries)
{
    auto& state = *state_;
    state.requireWritable();
    state.ensureLoaded();
    const auto name = checkedTagName(tag, fileName());
    if (findTag(name))
        throw Error(fmt::format("L'étiquette {} existe déjà dans {}", name, fileName()));
    if (tag.keyLength == 0 || tag.keyLength > maxKeyLength)
        throw Error(fmt::format("Longueur de clé {} impossible pour l'étiquette {} de {}", tag.keyLength,
                                name, fileName()));
    // The last check before anything is altered; an error up to here leaves earlier pending
    // changes in place.
    prepareEntries(entries, tag, name, fileName());

    try {
        appendTag(state, tag, name, entries);
    } catch (...) {
        // Drops the half-written tag along with any other unflushed change.
        state.dropChanges();
        throw;
    }
    state.noteChange();
    return state.tags.size() - 1;
}

std::vector<FileRegion> CompoundIndex::pendingRegions() const
{
    // Although const, this stores the pending changes into pages. They still count as unflushed,
    // so it may be called again, and `flush` must still follow.
    state_->prepareFlush();
    return state_->pages.pendingRegions();
}

std::uint64_t CompoundIndex::fileSize() const
{
    return state_->pages.storedSize();
}

void CompoundIndex::flush()
{
    auto& state = *state_;
    if (!state.changed)
        return;
    state.prepareFlush();
    try {
        state.pages.flush();
    } catch (...) {
        // The changes are lost after a failed write, and the caller has to make them again.
        state.dropChanges();
        throw;
    }
    // Now equal to the number just written, so that `refresh` does not take our own flush for
    // someone else's.
    ++state.counter;
    state.changed = false;
}

void CompoundIndex::discard()
{
    if (state_->changed)
        state_->dropChanges();
}

bool CompoundIndex::refresh()
{
    auto& state = *state_;
    // Reloading would discard the pending changes, so they must be flushed or discarded first.
    if (state.changed)
        throw Error("Index relu avant l'écriture de ses changements : " + fileName());
    const auto fields = state.pages.readStored(directoryOffset);
    // A stale state is loaded again even if the file's numbers have not moved.
    if (!state.stale && changeCounterOf(fields) == state.counter && freePageOf(fields) == state.freePage)
        return false;
    // The cached pages and directory nodes go before `load`, which would otherwise list the tags
    // from old contents.
    state.pages.reload();
    state.directory->forget();
    state.load();
    // Cursors opened earlier then look up their entry again at their next step.
    ++state.generation;
    return true;
}

bool CompoundIndex::changedByOthers()
{
    auto& state = *state_;
    // Compares with the stored page, so our own pending changes do not count. Nothing is reloaded,
    // and it may be called while changes are pending.
    const auto fields = state.pages.readStored(directoryOffset);
    return changeCounterOf(fields) != state.counter || freePageOf(fields) != state.freePage;
}

std::uint32_t CompoundIndex::changeCounter() const
{
    return state_->counter;
}

} // namespace drf::xbase
