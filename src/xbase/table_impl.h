#pragma once
/// The state behind a `Table`: its open files, header, bound index tags, locks and the changes that
/// a transaction holds back. Internal to xbase/.

#include "xbase/compound_index.h"
#include "xbase/header.h"
#include "xbase/memo_file.h"
#include "xbase/table.h"

#include "platform/file.h"
#include "platform/lock.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace drf::xbase {

/// Names of a layout for expressions. Index expressions may carry any alias (the table's name in its
/// container), so `anyAlias` accepts every one; a long name is found by its first 10 characters.
class LayoutSchema : public Schema
{
public:
    LayoutSchema(const Layout& layout, std::string alias, bool anyAlias)
        : layout_(&layout)
        , alias_(std::move(alias))
        , anyAlias_(anyAlias)
    {}
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override;
    std::optional<int> find(std::string_view field) const;

private:
    const Layout* layout_;
    std::string alias_;
    bool anyAlias_;
};

/// How the key of a tag is made from a record.
enum class KeyKind
{
    Text,         ///< any text expression
    Number,       ///< a computed number
    NumberField,  ///< an N or F field alone: from its stored text
    DoubleField,  ///< a B field alone: from its stored double, unrounded
    IntegerField, ///< an I field alone
    Date,
    Logical,
};

/// One part of a text key made only of `STR(number field, width[, decimals])` and plain character
/// fields joined by `+`, which the key is then built from directly, without the evaluator.
struct KeyPiece
{
    int field = -1;
    bool number = false; ///< STR() of a number field, else the character field's bytes
    int width = 0;       ///< of STR()
    int decimals = 0;    ///< of STR()
};

/// An index tag with its expressions bound to the table's layout.
struct BoundTag
{
    std::size_t position = 0; ///< in `CompoundIndex::tags()`
    TagInfo info;
    std::size_t keyLength = 0; ///< with the leading byte of a nullable tag
    bool nullable = false;
    KeyKind kind = KeyKind::Text;
    int field = -1; ///< for the field kinds
    std::optional<Expression> key;
    std::optional<Expression> filter;
    /// The text key's pieces, when it is such a join; empty otherwise.
    std::vector<KeyPiece> pieces;
    /// Fields that key or filter read; nothing when unknown (the expression did not parse).
    std::optional<std::vector<int>> fieldsUsed;
    /// Whether the deletion mark can change the tag's entry (a FOR expression, or DELETED() in the key).
    bool filterReadsDeleted = false;

    /// The entry of a record in this tag: nothing when its FOR expression is false.
    std::optional<IndexKey> entryFor(const RecordView& record) const;
};

/// Records appended during a transaction, in blocks of a few megabytes, so that growing never
/// copies those already there.
class AppendedRecords
{
public:
    explicit AppendedRecords(std::size_t recordLength)
        : length_(recordLength)
        , perBlock_(std::max<std::size_t>(1, (4u << 20) / recordLength))
    {}
    std::uint32_t count() const { return count_; }
    /// Record `index` (from 0); `index == count()` appends one.
    void put(std::uint32_t index, std::string_view bytes);
    std::string_view get(std::uint32_t index) const
    {
        return std::string_view(blocks_[index / perBlock_]).substr(index % perBlock_ * length_, length_);
    }
    const std::vector<std::string>& blocks() const { return blocks_; }

private:
    std::size_t length_;
    std::size_t perBlock_;
    std::uint32_t count_ = 0;
    std::vector<std::string> blocks_;
};

/// Records of the file rewritten during a transaction: their new bytes, and what the commit checks
/// to see whether another program rewrote one of them meanwhile. Found by record number in a table
/// of the file's size, so that holding the many records of a run costs no allocation per record.
class RewrittenRecords
{
public:
    RewrittenRecords(std::size_t recordLength, std::uint32_t fileCount)
        : fileCount_(fileCount)
        , bytes_(recordLength)
    {}
    bool empty() const { return entries_.empty(); }
    /// The new bytes of record `recno`, when it was rewritten.
    std::optional<std::string_view> find(std::uint32_t recno) const
    {
        if (recno >= entryOf_.size() || entryOf_[recno] == 0)
            return std::nullopt;
        return bytes_.get(entryOf_[recno] - 1);
    }
    /// Keeps `bytes` as the new bytes of record `recno`; `stored` is the record as the file held it,
    /// read only when the record is rewritten for the first time.
    void put(std::uint32_t recno, std::string_view bytes, std::string_view stored);
    /// Copies the new bytes of the rewritten records among `first` to `first + count - 1` over
    /// their place in `out`.
    void overlay(std::uint32_t first, std::uint32_t count, std::string& out) const;
    /// Whether `now`, the file's bytes of rewritten record `recno`, are those first read.
    bool asRead(std::uint32_t recno, std::string_view now) const;
    /// The numbers of the rewritten records, ascending.
    std::vector<std::uint32_t> recnos() const;

private:
    struct Entry
    {
        std::uint32_t recno = 0;
        /// Whether the record was rewritten as the file held it, which `bytes_` then also holds: the
        /// commit compares those bytes and no hash is needed.
        bool unchanged = true;
        std::size_t readHash = 0; ///< of the bytes first read, when not `unchanged`
    };
    std::uint32_t fileCount_;
    std::vector<std::uint32_t> entryOf_; ///< by record number: 1 + its entry, 0 for none
    std::vector<Entry> entries_;
    AppendedRecords bytes_; ///< by entry
};

/// Records written while a transaction is open, not yet in the file.
struct HeldRecords
{
    std::uint32_t fileCount = 0; ///< records in the file when the hold began
    RewrittenRecords rewritten;  ///< records of the file, changed
    AppendedRecords appended;    ///< records after `fileCount`
    /// The stretches of the rewritten records that differ from the file (offset, new bytes), found
    /// when the commit journals them and written after.
    std::vector<std::pair<std::uint64_t, std::string>> changedStretches;
    /// Whether the header to write differs from the file's, and whether the index has pages to
    /// write, found when the commit journals them.
    bool headerChanged = false;
    bool indexChanged = false;
};

/// An index change held back during a transaction, for a tag whose entries do not depend on the
/// order of changes (neither unique nor candidate). Applied in key order, which is much faster;
/// their place in `Table::Impl::deferred` keeps the order of the changes to one entry.
struct DeferredEntry
{
    std::size_t tag = 0;
    IndexKey key;
    std::uint32_t recno = 0;
    bool insert = true;
};

struct Table::Impl
{
    std::filesystem::path path;
    std::string fileName; ///< the path as messages show it
    std::string alias;
    OpenMode mode = OpenMode::ReadOnly;
    OpenOptions options;
    std::optional<platform::File> file;
    TableHeader header;
    std::optional<MemoFile> memo;
    std::optional<CompoundIndex> index;
    std::filesystem::path indexPath; ///< the structural index file, when it was found
    std::vector<BoundTag> tags;
    std::optional<HeldRecords> held;
    std::vector<DeferredEntry> deferred;
    bool indexStale = false; ///< a failed write left the index to be read anew

    std::uint64_t recordOffset(std::uint32_t recno) const
    {
        return static_cast<std::uint64_t>(header.headerLength) +
               static_cast<std::uint64_t>(recno - 1) * static_cast<std::uint64_t>(header.recordLength);
    }
    /// Records `first` to `first + count - 1` into `out`, held changes included.
    void readRecords(std::uint32_t first, std::uint32_t count, std::string& out) const;
    std::string readMemo(std::uint32_t block, std::string_view field) const;
    /// Applies the deferred index changes, in key order, before the index is read or written out.
    void applyDeferred();

    /// Reads the header again and checks that the layout has not changed.
    void reloadHeader();

    bool shared() const { return mode == OpenMode::Shared; }
    /// The open index file, on which the index lock is taken.
    platform::File& indexFile() { return *index->file(); }
    bool lockedLayout() const { return (header.flags & flag::structuralIndex) != 0; }
};

/// Whether a field keeps its value in the memo file (M, G, W).
bool isMemoField(const FieldInfo& field);
/// Whether a layout has such a field, and so its table a memo file.
bool hasMemoFields(const Layout& layout);

/// Opens the structural index at `path` with the sharing of the table's mode.
CompoundIndex openIndexFile(const std::filesystem::path& path, OpenMode mode);

/// Binds the tags of the table's index to its layout (after opening it, or when another program
/// changed the index).
void bindTagsOf(const Table& table);

/// Removes the new copies of the table's files (records, memos, index) that a pack or restructure
/// was making when it died, before it could plan their swap. Only for an opener that holds the
/// table, shared or exclusively: such a job holds it exclusively while it makes them.
void removeStaleCopies(const std::filesystem::path& table);

/// A new tag: its header and its bound form, to build it over the records.
struct PreparedTag
{
    NewTag header;
    BoundTag bound;
};
/// Prepares a tag; an error naming it when its expressions cannot be evaluated or its key does not
/// fit a tag.
PreparedTag prepareTag(const TagDefinition& definition, bool nullable, const Table& table);

/// The host's lock ranges for a table (see the header lock, record lock and index lock of the
/// format note); several ranges where sources disagree, all of which are taken.
std::vector<platform::LockRange> headerLockRanges(const TableHeader& header);
std::vector<platform::LockRange> recordLockRanges(const TableHeader& header, std::uint32_t recno);
platform::LockRange tableLockRange();
constexpr platform::LockRange indexLockRange{0x7FFFFFFE, 1};
constexpr platform::LockRange memoLockRanges[] = {{0x40000000, 1}, {0x7FFFFFFE, 1}};

/// Locks that are all released when it goes out of scope, in reverse order.
class HeldLocks
{
public:
    void take(platform::File& file, std::span<const platform::LockRange> ranges,
              std::chrono::milliseconds wait);
    void take(platform::File& file, platform::LockRange range, std::chrono::milliseconds wait)
    {
        take(file, std::span(&range, 1), wait);
    }
    ~HeldLocks();

private:
    std::vector<platform::RangeLock> locks_;
};

} // namespace drf::xbase
