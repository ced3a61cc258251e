/// Opening and creating tables, their fields, header and records.

#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/table_impl.h"

#include "base/text.h"
#include "platform/file_swap.h"
#include "platform/path.h"

#include <algorithm>
#include <set>
#include <thread>

namespace drf::xbase {

namespace {

namespace fs = std::filesystem;

platform::OpenMode fileModeFor(OpenMode mode)
{
    return mode == OpenMode::ReadOnly ? platform::OpenMode::Read : platform::OpenMode::ReadWrite;
}

// Only Exclusive shuts other programs out of the file; ReadOnly opens it shared, just as Shared
// does.
platform::Sharing sharingFor(OpenMode mode)
{
    return mode == OpenMode::Exclusive ? platform::Sharing::Exclusive : platform::Sharing::Shared;
}

std::string lowerStem(const fs::path& path)
{
    return toLower(platform::toUtf8(path.stem()));
}

// Reads the header in two steps, because its length stands in its own first bytes: a prefix lets
// `headerLengthOf` work out the length, then the whole header goes to `parseHeader`.
TableHeader readHeader(const platform::File& file, const std::string& name)
{
    auto size = file.size();
    // The smaller of the two sizes keeps the exact read inside a very short file, so a 10-byte
    // file hands 10 bytes to `headerLengthOf` instead of failing in the read.
    std::string prefix(static_cast<std::size_t>(std::min<std::uint64_t>(size, prefixLength)), '\0');
    file.readExactAt(0, prefix);
    int headerLength = headerLengthOf(prefix, size, name);
    std::string bytes(headerLength, '\0');
    file.readExactAt(0, bytes);
    return parseHeader(bytes, size, name);
}

/// The engine takes the header lock for a moment when it opens a table; we wait for it the same way.
void waitForOpeningLock(Table::Impl& impl)
{
    HeldLocks locks;
    // The locks go when `locks` leaves scope at the end of this function, so nothing stays locked
    // after the wait.
    locks.take(*impl.file, headerLockRanges(impl.header), impl.options.lockWait);
}

/// A database container (.dbc) keeps its memos in a .dct file and its index in a .dcx file.
bool isContainer(const fs::path& path)
{
    return equalsNoCase(platform::toUtf8(path.extension()), ".dbc");
}

// Does nothing for a layout without memo fields. With them the memo file is required, unlike the
// index, whose absence `openIndex` accepts.
void openMemo(Table::Impl& impl)
{
    if (!hasMemoFields(impl.header.layout))
        return;
    auto extension = isContainer(impl.path) ? ".dct" : ".fpt";
    auto memoPath = platform::siblingNoCase(impl.path, extension);
    if (!memoPath)
        throw fileError("(MSG801) - Fichier mémo non trouvé",
                        platform::toUtf8(fs::path(impl.path).replace_extension(extension)));
    impl.memo = MemoFile::open(*memoPath, fileModeFor(impl.mode), sharingFor(impl.mode));
}

void openIndex(Table::Impl& impl)
{
    if (!impl.lockedLayout())
        return;
    auto indexPath = platform::siblingNoCase(impl.path, isContainer(impl.path) ? ".dcx" : ".cdx");
    if (!indexPath)
        return;
    impl.indexPath = *indexPath;
    impl.index = openIndexFile(*indexPath, impl.mode);
}

// Gives the name in upper case or throws. One to ten characters from A-Z, 0-9 and underscore pass,
// so "prenom_2" becomes "PRENOM_2", while a blank or an accented letter is refused.
std::string checkedName(const FieldInfo& field)
{
    auto name = toUpper(field.name);
    bool valid = !name.empty() && name.size() <= 10 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!valid)
        throw Error("Nom de champ invalide : " + field.name);
    return name;
}

} // namespace

bool isMemoField(const FieldInfo& field)
{
    return field.type == FieldType::Memo || field.type == FieldType::General || field.type == FieldType::Blob;
}

bool hasMemoFields(const Layout& layout)
{
    return std::any_of(layout.fields.begin(), layout.fields.end(), isMemoField);
}

CompoundIndex openIndexFile(const fs::path& path, OpenMode mode)
{
    return CompoundIndex::open(platform::File::open(path, fileModeFor(mode), sharingFor(mode)),
                               mode != OpenMode::ReadOnly);
}

// Matches the full name first, then, for a name over ten characters, its first ten:
// "date_livraison" finds a field stored as "DATE_LIVRA". The full pass runs to its end first, so
// an exact long name wins over a shortened one. System fields are skipped and cannot be reached by
// name.
std::optional<int> LayoutSchema::find(std::string_view field) const
{
    const auto& fields = layout_->fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].system && equalsNoCase(fields[i].name, field))
            return static_cast<int>(i);
    if (field.size() > 10) {
        auto shortName = field.substr(0, 10);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!fields[i].system && equalsNoCase(fields[i].name, shortName))
                return static_cast<int>(i);
    }
    return std::nullopt;
}

// An empty alias fits this table, as does any alias when `anyAlias_` is set; otherwise a foreign
// alias gives nothing even if the field exists here.
std::optional<int> LayoutSchema::fieldIndex(std::string_view alias, std::string_view field) const
{
    if (!alias.empty() && !anyAlias_ && !equalsNoCase(alias, alias_))
        return std::nullopt;
    return find(field);
}

// The index flag is tested first, so a modern table with a structural index locks only the high
// byte. The order of a returned pair is the order in which `HeldLocks::take` locks it, low byte
// first.
std::vector<platform::LockRange> headerLockRanges(const TableHeader& header)
{
    if (header.flags & flag::structuralIndex)
        return {{0x7FFFFFFE, 1}};
    if (header.isModern())
        return {{0x40000000, 1}, {0x7FFFFFFE, 1}};
    return {{0x40000000, 1}};
}

// Record numbers count from 1. With a header of 296 bytes and records of 50, record 3 has its low
// byte at 0x40000000 + 296 + 2 * 50 = 0x40000000 + 396 and its high byte at 0x7FFFFFFB. Number 0
// would land on the header's own high byte and wrap `recno - 1`.
std::vector<platform::LockRange> recordLockRanges(const TableHeader& header, std::uint32_t recno)
{
    platform::LockRange high{0x7FFFFFFEull - recno, 1};
    platform::LockRange low{0x40000000ull + header.headerLength +
                                static_cast<std::uint64_t>(recno - 1) *
                                    static_cast<std::uint64_t>(header.recordLength),
                            1};
    if (header.flags & flag::structuralIndex)
        return {high};
    if (header.isModern())
        return {low, high};
    return {low};
}

// Covers 0x40000001 to 0x7FFFFFFD: everything between the two header lock bytes but neither of
// them. The last byte covered is the high lock of record 1.
platform::LockRange tableLockRange()
{
    return {0x40000001, 0x3FFFFFFD};
}

// An index below `count_` overwrites that record in place; any other index adds at the end, so a
// new record must come with `index` equal to `count_`. `bytes` must be exactly `length_` long, or
// the position arithmetic breaks.
void AppendedRecords::put(std::uint32_t index, std::string_view bytes)
{
    if (index < count_) {
        auto& block = blocks_[index / perBlock_];
        // With 100 records per block, index 250 is in block 2, at byte 50 * `length_`.
        std::copy(bytes.begin(), bytes.end(),
                  block.begin() + static_cast<std::ptrdiff_t>(index % perBlock_ * length_));
        return;
    }
    if (blocks_.empty() || blocks_.back().size() == perBlock_ * length_) {
        blocks_.emplace_back();
        // Room for the whole block is reserved at once, so filling it never reallocates its bytes.
        blocks_.back().reserve(perBlock_ * length_);
    }
    blocks_.back().append(bytes);
    ++count_;
}

// Adds to the locks already held. `wait` applies to each range separately, so two ranges may wait
// up to twice as long in all.
void HeldLocks::take(platform::File& file, std::span<const platform::LockRange> ranges,
                     std::chrono::milliseconds wait)
{
    for (const auto& range : ranges)
        locks_.push_back(platform::RangeLock::lock(file, range, wait));
}

HeldLocks::~HeldLocks()
{
    // Releases the last lock taken first, an order that a standard container's own destructor does
    // not promise.
    while (!locks_.empty())
        locks_.pop_back();
}

// Accepts a new record count or other header values, but throws if the lengths or the fields'
// names, types, widths or decimals differ, since record bytes are decoded by that layout. The old
// header stays in place when it throws.
void Table::Impl::reloadHeader()
{
    auto fresh = readHeader(*file, fileName);
    const auto& was = header.layout.fields;
    const auto& now = fresh.layout.fields;
    // The sizes are compared before `std::equal`, which walks as many fields as `was` has and
    // would run past the end of a shorter `now`.
    bool same =
        fresh.headerLength == header.headerLength && fresh.recordLength == header.recordLength &&
        was.size() == now.size() &&
        std::equal(was.begin(), was.end(), now.begin(), [](const FieldInfo& a, const FieldInfo& b) {
            return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
        });
    if (!same)
        throw fileError("La structure de la table a changé pendant son utilisation", fileName);
    header = std::move(fresh);
}

// Fills `out` from up to three sources: the file, then held appended records, then held rewrites
// on top. Without `held` only the file is read, so the caller must keep the range within the
// table, as `read` does.
void Table::Impl::readRecords(std::uint32_t first, std::uint32_t count, std::string& out) const
{
    const auto length = static_cast<std::size_t>(header.recordLength);
    out.resize(static_cast<std::size_t>(count) * length);
    std::uint32_t inFile = held ? held->fileCount : header.recordCount;
    // With 100 records in the file, `first` 98 and `count` 5, three come from the file and the
    // other two are appended records 0 and 1. Testing `first > inFile` first keeps the unsigned
    // subtraction from wrapping.
    std::uint32_t fromFile = first > inFile ? 0 : std::min(count, inFile - first + 1);
    if (fromFile > 0)
        file->readExactAt(recordOffset(first), std::span(out.data(), fromFile * length));
    if (!held)
        return;
    for (std::uint32_t i = fromFile; i < count; ++i) {
        auto record = held->appended.get(first + i - inFile - 1);
        std::copy(record.begin(), record.end(), out.begin() + static_cast<std::ptrdiff_t>(i * length));
    }
    // Must come last, or the stored bytes read above would hide the held rewrites.
    held->rewritten.overlay(first, count, out);
}

// A table opened through `openWithoutMemo` has no memo file even if its layout has memo fields,
// and reading one then throws.
std::string Table::Impl::readMemo(std::uint32_t block, std::string_view field) const
{
    if (!memo)
        throw fieldError("Pas de fichier mémo pour lire le champ", field, fileName);
    return memo->read(block, field);
}

Table::Table(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{}

// Defaulted here rather than in the header, where `Impl` is only declared and `unique_ptr` could
// not delete it.
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

Table Table::open(const fs::path& path, OpenMode mode, OpenOptions options)
{
    return openFiles(path, mode, options, true);
}

Table Table::openWithoutMemo(const fs::path& path)
{
    return openFiles(path, OpenMode::ReadOnly, {}, false);
}

Table Table::openFiles(const fs::path& path, OpenMode mode, OpenOptions options, bool withMemo)
{
    auto resolved = platform::resolveNoCase(path);
    // A swap cut short between its renames leaves the table's name free until it is finished.
    if (const auto plan = platform::resolveNoCase(swapPlanPath(path)); !resolved && plan) {
        platform::finishSwap(*plan, options.lockWait);
        resolved = platform::resolveNoCase(path);
    }
    // A directory of that name is refused too, with the same message.
    if (!resolved || !fs::is_regular_file(*resolved))
        throw Error("(MSG801) - Fichier non trouvé : " + platform::toUtf8(path));
    auto impl = std::make_unique<Impl>();
    impl->path = *resolved;
    impl->fileName = platform::toUtf8(*resolved);
    impl->alias = lowerStem(*resolved);
    impl->mode = mode;
    impl->options = options;
    // Both repairs run before the file is opened, in every mode, so that the handle and the header
    // read below belong to the table in its repaired state.
    platform::finishSwap(swapPlanPath(*resolved), options.lockWait);
    rollBackLeftoverJournal(*resolved, options.lockWait);
    impl->file = platform::File::open(*resolved, fileModeFor(mode), sharingFor(mode));
    impl->header = readHeader(*impl->file, impl->fileName);
    // Comes after `readHeader` because the header's flags decide which bytes to lock.
    if (mode == OpenMode::Shared)
        waitForOpeningLock(*impl);
    if (mode != OpenMode::ReadOnly && !fs::exists(swapPlanPath(*resolved)))
        removeStaleCopies(*resolved);
    if (withMemo)
        openMemo(*impl);
    openIndex(*impl);
    // `bindTagsOf` needs a finished `Table`, so the implementation is moved in first; `impl` is
    // empty from here on.
    Table table(std::move(impl));
    bindTagsOf(table);
    return table;
}

Table Table::create(const fs::path& path, const std::vector<FieldInfo>& fields,
                    const std::vector<TagDefinition>& tags)
{
    std::vector<FieldInfo> described = fields;
    std::set<std::string> names;
    for (auto& field : described) {
        // Names are put in upper case before the duplicate test, so "nom" and "NOM" clash.
        field.name = checkedName(field);
        if (!names.insert(field.name).second)
            throw Error("Champ en double : " + field.name);
        // Whatever width the caller gave, the record holds only a four-byte reference to the memo.
        if (field.type == FieldType::Memo || field.type == FieldType::General ||
            field.type == FieldType::Blob)
            field.width = 4;
    }
    auto layout = layOut(std::move(described));
    std::uint8_t flags = hasMemoFields(layout) ? flag::hasMemo : 0;
    auto header = newHeader(layout, flags);
    auto name = platform::toUtf8(path);
    // A trial run whose result is dropped: a layout that `parseHeader` would reject throws here,
    // before any file exists. The header length serves as the file size, since there are no
    // records yet.
    parseHeader(encodeHeader(header), header.headerLength, name);
    {
        // The inner block closes this exclusive handle before `open` asks for the same file below.
        // `CreateNew` makes an existing file an error.
        auto file = platform::File::open(path, platform::OpenMode::CreateNew, platform::Sharing::Exclusive);
        // The byte 0x1A is the end-of-file mark of the dBASE format; with no records it follows
        // the header directly.
        file.writeAt(0, encodeHeader(header) + '\x1A');
        file.sync();
    }
    // The memo file must exist before `open`, which throws when a table with memo fields lacks
    // one.
    if (hasMemoFields(layout))
        MemoFile::create(fs::path(path).replace_extension(".fpt"));
    auto table = open(path, OpenMode::Exclusive);
    for (const auto& tag : tags)
        table.addTag(tag);
    return table;
}

const fs::path& Table::path() const
{
    return impl_->path;
}

OpenMode Table::mode() const
{
    return impl_->mode;
}

int Table::version() const
{
    return impl_->header.version;
}

std::uint32_t Table::recordCount() const
{
    return impl_->header.recordCount;
}

int Table::headerLength() const
{
    return impl_->header.headerLength;
}

int Table::recordLength() const
{
    return impl_->header.recordLength;
}

Date Table::lastUpdate() const
{
    return impl_->header.lastUpdate;
}

bool Table::hasMemoFile() const
{
    return impl_->memo.has_value();
}

bool Table::hasStructuralIndex() const
{
    return impl_->index.has_value();
}

bool Table::inContainer() const
{
    return impl_->header.hasBacklink();
}

const std::vector<FieldInfo>& Table::fields() const
{
    return impl_->header.layout.fields;
}

std::optional<int> Table::fieldIndex(std::string_view name) const
{
    return LayoutSchema(impl_->header.layout, impl_->alias, false).find(name);
}

std::optional<int> Table::fieldIndex(std::string_view alias, std::string_view field) const
{
    return LayoutSchema(impl_->header.layout, impl_->alias, false).fieldIndex(alias, field);
}

int Table::requireField(std::string_view name) const
{
    if (auto index = fieldIndex(name))
        return *index;
    throw fieldError("Champ absent de la table", toUpper(name), impl_->fileName);
}

const std::string& Table::alias() const
{
    return impl_->alias;
}

void Table::refresh()
{
    // While writes are held, the header in memory is kept, because the one on disk knows nothing
    // of the held appends.
    if (!impl_->held)
        impl_->reloadHeader();
    if (impl_->memo)
        impl_->memo->refresh();
}

RecordBuffer Table::read(std::uint32_t recno) const
{
    // Zero is refused explicitly because record numbers start at 1.
    if (recno == 0 || recno > impl_->header.recordCount)
        throw fileError("Enregistrement " + std::to_string(recno) + " hors de la table", impl_->fileName);
    // The buffer keeps a pointer to this `Table` object, so the table must neither be destroyed
    // nor moved while the buffer is in use.
    RecordBuffer record(*this);
    impl_->readRecords(recno, 1, record.bytes_);
    record.recno_ = recno;
    return record;
}

std::vector<TagInfo> Table::tags() const
{
    std::vector<TagInfo> tags;
    for (const auto& tag : impl_->tags)
        tags.push_back(tag.info);
    return tags;
}

} // namespace drf::xbase
