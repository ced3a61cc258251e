#pragma once
/// xBase tables (.dbf) with their memo (.fpt) and structural index (.cdx) files, read and written.
///
/// Purpose: read the host's live tables in place, fast enough to decode a million rows into structs,
/// and write them the way the host itself does, so that the host keeps working on them.
///
/// Invariants that every function here keeps:
/// - The header is checked whole against the file before any record is read: a table shorter than
///   its header says is an `Error`, never a shorter table. Every count, offset and length read from
///   a file is checked before use.
/// - Files are read with positioned reads in large blocks, never mapped: a file may shrink under us.
/// - A write keeps every index tag true (key and FOR expression evaluated on the old and the new
///   record, deletion mark included). A write that would touch a tag we cannot maintain is refused
///   before any file is touched.
/// - Writes take the host's byte-range locks (header on append, record on update, index, memo), with
///   a bounded wait; the index change counter is raised before the index lock is released.
/// - Bytes we do not understand (unknown fields, header leftovers, the container backlink) are kept.
/// - Every failure is a `drf::Error` in French naming the file, and the field where there is one.
///
/// Text is UTF-8 in memory and Windows-1252 in the files.

#include "base/date.h"
#include "base/decimal.h"
#include "base/error.h"
#include "expression/expression.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drf::xbase {

/// The type letters of a field descriptor.
enum class FieldType : char
{
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Integer = 'I',
    Double = 'B',
    Currency = 'Y',  ///< amount x 10000 in a signed 64-bit integer
    DateTime = 'T',  ///< Julian day and milliseconds since midnight
    Memo = 'M',      ///< text in the memo file
    General = 'G',   ///< object in the memo file
    Blob = 'W',      ///< bytes in the memo file
    Varchar = 'V',   ///< text with a length byte when not full
    Varbinary = 'Q', ///< bytes with a length byte when not full
    NullFlags = '0', ///< the hidden bit string of null and length bits
};

/// One field of a table, as its descriptor says.
struct FieldInfo
{
    std::string name; ///< upper case as stored; the long name when a container gives it
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
    int offset = 0; ///< position in the record; the deletion mark is byte 0
    bool nullable = false;
    bool binary = false;
    bool autoIncrement = false;
    bool system = false; ///< hidden, as the null flags
    std::int32_t autoIncrementNext = 0;
    int autoIncrementStep = 0;

    /// Convenience descriptions for `Table::create` and `Table::addField`.
    static FieldInfo character(std::string name, int width);
    static FieldInfo numeric(std::string name, int width, int decimals = 0);
    static FieldInfo date(std::string name);
    static FieldInfo logical(std::string name);
    static FieldInfo integer(std::string name);
    /// An integer key that the table assigns on append, starting at `first`.
    static FieldInfo autoIncrementKey(std::string name, std::int32_t first = 1, int step = 1);
    static FieldInfo memo(std::string name);
};

enum class OpenMode
{
    ReadOnly,  ///< reads only; takes no lock
    Shared,    ///< reads and writes beside the host, under its locks
    Exclusive, ///< nobody else may open the files (restructure, pack, new tag)
};

struct OpenOptions
{
    /// How long a write waits for a lock that another program holds before it gives up.
    std::chrono::milliseconds lockWait{5000};
};

/// An index tag as the structural index lists it.
struct TagInfo
{
    std::string name{};
    std::string expression{};
    std::string filter{}; ///< the FOR expression, empty when none
    bool unique = false;
    bool candidate = false;
    bool descending = false;
    /// False for a collated or bitmap tag, or one whose expression we cannot evaluate: the table is
    /// read without it, and a write that would change its keys is refused.
    bool maintainable = true;
};

/// A new index tag for `Table::create` and `Table::addTag`.
struct TagDefinition
{
    std::string name{};
    std::string expression{};
    std::string filter{};
    bool unique = false;
    bool candidate = false;
    bool descending = false;
};

class Table;
class HeldLocks;

/// A read-only view of one record's bytes; valid while the reader or buffer that gave it is unchanged.
/// Decoders take the field's index (see `Table::fieldIndex`); an index out of range is a programming
/// error and throws. As an expression `Row`, a filter bound to the table evaluates on it directly.
class RecordView : public Row
{
public:
    RecordView(const Table& table, std::uint32_t recno, std::string_view bytes)
        : table_(&table)
        , recno_(recno)
        , bytes_(bytes)
    {}

    const Table& table() const { return *table_; }
    std::uint32_t recno() const override { return recno_; } ///< from 1; 0 for a record not yet appended
    bool deleted() const override { return !bytes_.empty() && bytes_[0] == '*'; }
    std::string_view bytes() const { return bytes_; }

    /// The field's stored bytes, untouched.
    std::string_view raw(int field) const;
    /// C, V, M and other text as UTF-8, blanks on the right removed.
    std::string text(int field) const;
    /// The stored Windows-1252 bytes without the blanks on the right; no conversion, no allocation.
    std::string_view textView(int field) const;
    /// N, F, I, B, Y as an exact number; blanks are 0; asterisks (overflowed) throw naming the field.
    Decimal number(int field) const;
    /// N, F, I, Y as a whole number (decimals cut towards zero).
    std::int64_t integer(int field) const;
    /// D (or the day of a T); the empty date for blanks.
    Date date(int field) const;
    bool logical(int field) const;
    /// True when the field's null bit is set.
    bool isNull(int field) const;
    /// M, G, W: the memo's bytes (text converted to UTF-8 for M); empty when there is none.
    std::string memo(int field) const;
    /// The memo's block number, 0 when there is none.
    std::uint32_t memoBlock(int field) const;
    /// The field as an expression value: C and V keep their blanks (as keys like `nom+pnom` need),
    /// memos give their text, a null field gives null.
    Value value(int field) const;
    Value field(int index) const override { return value(index); }

private:
    const Table* table_;
    std::uint32_t recno_;
    std::string_view bytes_;
};

/// An owned record of a table's layout, to read at leisure or to fill and write. A new buffer is
/// the blank record; `Table::read` gives a copy of a stored one.
class RecordBuffer
{
public:
    explicit RecordBuffer(const Table& table);

    /// A view of the bytes: valid while the buffer lives (keep the buffer, not only the view).
    RecordView view() const { return {*table_, recno_, bytes_}; }
    std::uint32_t recno() const { return recno_; }
    const std::string& bytes() const { return bytes_; }

    /// What to do with a text longer than its field.
    enum class TooLong
    {
        Cut,   ///< descriptive text (a name, a label): cut to fit
        Refuse ///< a code or key: an error naming the field
    };
    /// Text converted to Windows-1252, blank-filled; C and V fields.
    void setText(int field, std::string_view utf8, TooLong tooLong = TooLong::Cut);
    /// A number in an N, F, I, B or Y field. Rounded to the field's decimals, halves away from zero;
    /// a number too wide for the field is an error naming it, never asterisks.
    void setNumber(int field, Decimal value);
    void setInteger(int field, std::int64_t value);
    void setDate(int field, Date value);
    void setLogical(int field, bool value);
    /// The memo to store with the record; written to the memo file when the record is written.
    /// Empty text stores no memo.
    void setMemo(int field, std::string_view utf8);
    /// Sets the field's null bit and blanks it; an error when the field is not nullable.
    void setNull(int field);
    void setDeleted(bool deleted);
    /// Copies the field's bytes as they stand (same width), for copies between like tables.
    void setRaw(int field, std::string_view bytes);

    /// Memos set and not yet written, by field index.
    const std::vector<std::pair<int, std::string>>& pendingMemos() const { return pendingMemos_; }

private:
    friend class Table;
    void clearNull(int field);

    const Table* table_;
    std::uint32_t recno_ = 0;
    std::string bytes_;
    /// Memos set since the buffer was made, by field index; written on append or update.
    std::vector<std::pair<int, std::string>> pendingMemos_;
};

/// Walks the records of a table in large positioned reads. Records appended by others after the
/// reader started are not seen; a file cut short under the reader is an error.
class RecordReader
{
public:
    /// Records `first` to `last` (from 1, inclusive); `last` 0 means to the end.
    explicit RecordReader(const Table& table, std::uint32_t first = 1, std::uint32_t last = 0);
    ~RecordReader();
    RecordReader(RecordReader&&) noexcept;
    RecordReader& operator=(RecordReader&&) noexcept;

    /// The next record, deleted ones included; nothing at the end.
    std::optional<RecordView> next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// As an expression `Schema`, the table answers for its plain field names and for its alias (the
/// file's base name in lower case).
class Table : public Schema
{
public:
    /// Opens a table; the memo and index files of the same base name are found whatever their case.
    /// A missing file: "(MSG801) - Fichier non trouvé : <path>".
    static Table open(const std::filesystem::path& path, OpenMode mode, OpenOptions options = {});
    /// Writes a new empty table (and its memo file and index when asked for) and opens it
    /// exclusively. An existing file of that name is an error.
    static Table create(const std::filesystem::path& path, const std::vector<FieldInfo>& fields,
                        const std::vector<TagDefinition>& tags = {});

    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    ~Table() override;

    const std::filesystem::path& path() const;
    OpenMode mode() const;
    int version() const;
    std::uint32_t recordCount() const; ///< deleted records included, as the header says
    int headerLength() const;
    int recordLength() const;
    Date lastUpdate() const;
    bool hasMemoFile() const;
    bool hasStructuralIndex() const;
    bool inContainer() const; ///< the backlink names a database container

    /// Every field, the hidden null flags included (flagged `system`).
    const std::vector<FieldInfo>& fields() const;
    /// Case-blind look-up of a field by its name.
    std::optional<int> fieldIndex(std::string_view name) const;
    /// Like `fieldIndex`, with an error naming the file and field when it is missing.
    int requireField(std::string_view name) const;
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override;
    const std::string& alias() const;

    /// Reads the header again (count, next autoincrement values), as others may have appended.
    void refresh();

    /// A copy of record `recno` (from 1); an error when out of range.
    RecordBuffer read(std::uint32_t recno) const;
    /// A blank record of this layout.
    RecordBuffer blank() const { return RecordBuffer(*this); }

    /// Appends the record; autoincrement fields get the table's next values (written back into
    /// `record`). Returns the new record number.
    std::uint32_t append(RecordBuffer& record);
    /// Writes `record` over record `recno`, keeping tags and memos right.
    void update(std::uint32_t recno, RecordBuffer& record);
    /// Writes each of `records` over the record number at the same place in `recnos`, as one call
    /// each would. Within a transaction, runs of consecutive numbers are read in one go; give them
    /// in ascending order to profit from it.
    void update(std::span<const std::uint32_t> recnos, std::span<RecordBuffer> records);
    /// Writes only `fields` of `record` over record `recno`, under the record's lock: every other
    /// field keeps the bytes stored at that moment, whatever another program wrote since `record`
    /// was read. Memos pending in `record` for other fields are dropped.
    void updateFields(std::uint32_t recno, RecordBuffer& record, std::span<const int> fields);
    /// Marks or unmarks a record as deleted.
    void setDeleted(std::uint32_t recno, bool deleted);
    /// Marks or unmarks many records, as one call each would. Within a transaction, runs of
    /// consecutive numbers are read in one go; give them in ascending order to profit from it.
    void setDeleted(std::span<const std::uint32_t> recnos, bool deleted);

    /// The index tags of the structural index; empty without one.
    std::vector<TagInfo> tags() const;
    /// Record numbers of the entries of `tag` whose key is `key` (a text finds every key that starts
    /// with it), in ascending key order even for a descending tag. The tag's FOR expression decides
    /// which records have entries.
    std::vector<std::uint32_t> seek(std::string_view tag, const Value& key) const;

    /// Removes deleted records: a new file beside, memo and index rebuilt, renamed over. Exclusive.
    void pack();
    /// Adds a field at the end of the record (exclusive, whole new file renamed over). Refused for a
    /// table of a database container.
    void addField(const FieldInfo& field);
    /// Changes the type, width or decimals of a field, converting its values; exclusive, as addField.
    void alterField(std::string_view name, const FieldInfo& field);
    /// Adds an index tag over the current records (exclusive).
    void addTag(const TagDefinition& tag);

    struct Impl;
    Impl& impl() const { return *impl_; }

    /// Read-only, without its memo file: the new copy of a table whose memo file stays as it is.
    static Table openWithoutMemo(const std::filesystem::path& path);

private:
    explicit Table(std::unique_ptr<Impl> impl);
    static Table openFiles(const std::filesystem::path& path, OpenMode mode, OpenOptions options,
                           bool withMemo);
    /// Rewrites record `recno` under its lock: `change` makes the new bytes from the stored ones;
    /// the memos pending in `record` are written with it, and `record` receives the result.
    void rewrite(std::uint32_t recno, RecordBuffer& record,
                 const std::function<void(std::string&, const RecordView&)>& change);
    void rewriteUnderLocks(std::uint32_t recno, RecordBuffer& record,
                           const std::function<void(std::string&, const RecordView&)>& change);
    /// The common steps of a rewrite, from the record's stored bytes `old`, read under `locks`.
    void rewriteFrom(std::uint32_t recno, std::string old, RecordBuffer& record,
                     const std::function<void(std::string&, const RecordView&)>& change, HeldLocks& locks);
    void setDeletedHeld(std::span<const std::uint32_t> recnos, bool deleted);
    std::uint32_t appendUnderLocks(RecordBuffer& record);
    std::unique_ptr<Impl> impl_;
};

/// Where a swap of the table's files is planned (platform/file_swap.h), "propr.swp" beside
/// "propr.dbf": a pack, a restructure, or a whole set of new files put in place by another job.
/// Opening the table first finishes a swap that a dead process left.
std::filesystem::path swapPlanPath(const std::filesystem::path& table);

/// A commit refused because another program changed one of the transaction's tables after it began
/// (it appended records, or rewrote one that the transaction rewrites): nothing was written, and
/// the caller may read the table again and make its change anew.
class ChangedMeanwhile : public Error
{
public:
    using Error::Error;
};

/// A change of several records in one or several of the module's own tables, all or nothing.
///
/// While it is open, writes to its tables are held back; `commit` writes an undo journal beside
/// each table that it changes (old bytes of every region about to change, and the old file sizes),
/// syncs it, applies the changes, syncs the files, then removes the journal; a table left unchanged
/// is not written at all. A table opened with a leftover
/// journal is rolled back first (its writer died). Dropping a transaction without commit discards
/// its changes. Host tables are not changed this way. The tables must outlive the transaction.
class Transaction
{
public:
    explicit Transaction(std::vector<Table*> tables);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Fails with `ChangedMeanwhile` when another program changed a table since the transaction
    /// began.
    void commit();

private:
    std::vector<Table*> tables_;
    bool done_ = false;
};

} // namespace drf::xbase
