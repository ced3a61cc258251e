#pragma once
/// A compound index file (.cdx): several index tags in one file, each a B+ tree of 512-byte pages.
///
/// The file starts with the tag directory, itself a tree whose keys are the tag names and whose
/// record numbers are the offsets of the tag headers. A tag is a 1024-byte header (key and FOR
/// expressions, key length, options) and its tree. Invariants that every write keeps:
/// - Entries are in ascending (key bytes, record number) order along the leaves.
/// - Siblings chain each whole level, across parents; all leaves are at one depth.
/// - An interior entry holds the key and record number of the last entry below its child.
/// - No node is empty, except the root leaf of an empty tag.
/// - A unique tag holds one entry per key; a candidate tag refuses a second one.
///
/// Nothing read from the file is trusted: every count, width and offset is checked against the page
/// and the file, a sibling must point back and continue the key order (which also ends any cycle),
/// and a garbled page is an `Error` that names the file and the tag.
///
/// Writes are buffered. `insert`, `remove` and `addTag` change pages in memory only; `flush` writes
/// them, raises the change counter once and syncs the file, so a batch of changes costs one write
/// per page it touched. A change that meets a garbled page throws and drops every change not yet
/// flushed, so that a half-changed tree is never written.
///
/// Another program may change the file at any time it does not hold the index lock. So the caller
/// takes the lock around its calls, calls `refresh` just after taking it, and `flush` before
/// releasing it; a reader without the lock calls `refresh` before each search as well. Collated and
/// bitmap tags can be listed but not read or written (`IndexTag::writable`).

#include "platform/file.h"
#include "xbase/index_key.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drf::xbase {

class IndexStorage;
struct IndexState;

/// One tag as its header describes it.
struct IndexTag
{
    std::string name;          ///< upper case, as the directory lists it
    std::string keyExpression; ///< source text as stored
    std::string forExpression; ///< empty when the tag has no FOR expression
    std::size_t keyLength = 0; ///< bytes per key, the leading byte of a nullable tag included
    bool unique = false;       ///< one entry per key, for the first record that had it
    bool candidate = false;    ///< a second record with the same key is refused
    bool nullable = false;     ///< keys start with 0x80; a null key is all zeros
    bool descending = false;   ///< stored ascending; read from the end
    bool bitmap = false;       ///< pages that are not tree nodes
    std::string collation;     ///< empty (or "MACHINE") for byte order
    /// Keys are weights of a collation: a collation name other than MACHINE, or a header that says
    /// collated without a name.
    bool collated = false;
    std::uint32_t headerOffset = 0;

    /// False for a collated or a bitmap tag, whose keys we cannot compute or whose pages we do not
    /// read: the table is read without it and a write that would change it is refused.
    bool writable() const;
};

/// What a new tag's header holds.
struct NewTag
{
    std::string name; ///< at most 10 characters; stored upper case
    std::string keyExpression;
    std::string forExpression;
    std::size_t keyLength = 0;
    KeyFill fill = KeyFill::Blank;
    bool unique = false;
    bool candidate = false;
    bool nullable = false;
    bool descending = false;
};

struct IndexEntry
{
    IndexKey key;
    std::uint32_t recno = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the defaulted comparison
    friend auto operator<=>(const IndexEntry&, const IndexEntry&) = default;
};

/// A byte range of the file that `flush` is about to overwrite, for an undo journal.
struct FileRegion
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

class CompoundIndex;

/// A position on one entry of a tag, moving forward or backward along the leaves, valid while its
/// index lives. It survives changes to the index: after one (ours, or another program's seen by
/// `refresh`), it finds its place again from the entry it is on.
class TagCursor
{
public:
    bool atEnd() const { return position_ < 0; }
    /// The current entry; only while not at the end.
    const IndexEntry& entry() const;
    void next();
    void previous();

private:
    friend class CompoundIndex;
    friend struct IndexState;
    IndexState* index_ = nullptr;
    std::size_t tag_ = 0;
    std::uint32_t page_ = 0;
    std::vector<IndexEntry> leaf_;
    std::ptrdiff_t position_ = -1;
    std::uint64_t generation_ = 0;
};

class CompoundIndex
{
public:
    /// Opens an existing file (shared with other programs); throws `Error` naming it when it is
    /// missing or not an index.
    static CompoundIndex open(const std::filesystem::path& path, bool writable);
    /// Over a file the caller opened, with the sharing it chose.
    static CompoundIndex open(platform::File file, bool writable);
    /// Writes a new file with an empty tag directory (overwriting any file of that name).
    static CompoundIndex create(const std::filesystem::path& path);
    /// Over any storage (a file in memory for tests and fuzzing).
    static CompoundIndex open(std::unique_ptr<IndexStorage> storage, bool writable);
    static CompoundIndex create(std::unique_ptr<IndexStorage> storage);

    CompoundIndex(CompoundIndex&&) noexcept;
    CompoundIndex& operator=(CompoundIndex&&) noexcept;
    ~CompoundIndex();

    const std::string& fileName() const;
    /// The open file, to take the index lock on it; none for an index in memory.
    platform::File* file();
    /// The tags, in directory order (by name) when the file was opened; a tag that appears later
    /// (added here, or by another program) comes last, so a tag's number stays the same.
    const std::vector<IndexTag>& tags() const;
    /// The tag of that name, whatever its case.
    std::optional<std::size_t> findTag(std::string_view name) const;
    /// States how the keys of a tag are filled; required once before reading or writing the tag.
    void setKeyFill(std::size_t tag, KeyFill fill);

    /// The first entry of a tag (for a descending tag, the last one it shows).
    TagCursor first(std::size_t tag);
    TagCursor last(std::size_t tag);
    /// The first entry whose key is not less than `key`; a shorter `key` finds the first key that
    /// starts with it (or follows it).
    TagCursor seek(std::size_t tag, std::string_view key);
    /// The record number of the first entry whose key is exactly `key` (all K bytes).
    std::optional<std::uint32_t> find(std::size_t tag, std::string_view key);

    /// Adds an entry (in memory). A unique tag that already holds the key is left alone (false). A
    /// candidate tag that holds it throws `Error` and changes nothing: callers check every
    /// candidate tag with `find` before writing anything.
    bool insert(std::size_t tag, std::string_view key, std::uint32_t recno);
    /// Adds entries sorted in (key, record number) order to a tag that is neither unique nor
    /// candidate (in memory), much faster than one `insert` each; entries already there are skipped.
    void insertSorted(std::size_t tag, std::span<const IndexEntry> entries);
    /// Removes an entry (in memory); false when the tag has no such entry.
    bool remove(std::size_t tag, std::string_view key, std::uint32_t recno);
    /// Appends a tag holding `entries` (in any order) and lists it in the directory (in memory).
    /// The caller has the table open exclusively. A candidate tag with two equal keys is refused;
    /// a unique one keeps the lowest record number of each key.
    std::size_t addTag(const NewTag& tag, std::vector<IndexEntry> entries);

    /// The ranges that `flush` will overwrite, and where the file ends before it appends.
    std::vector<FileRegion> pendingRegions() const;
    std::uint64_t fileSize() const;
    /// Writes every changed page, then raises the change counter, and waits until the file is on
    /// the device. When a write fails, the changes in memory are dropped with it (the caller's
    /// journal restores the file) and `Error` is thrown.
    void flush();
    /// Drops the changes not yet flushed.
    void discard();
    /// Reads the change counter and free page pointer again; when another program changed them,
    /// drops every cached page and reads the directory anew. True when it did.
    bool refresh();
    /// Whether another program changed the file since it was last read (its change counter or free
    /// page pointer differs), so that changes made on the pages in memory would undo theirs.
    bool changedByOthers();
    std::uint32_t changeCounter() const;

private:
    explicit CompoundIndex(std::unique_ptr<IndexState> state);
    std::unique_ptr<IndexState> state_;
};

} // namespace drf::xbase
