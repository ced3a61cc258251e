/// Changes of a table's structure, made with the table open exclusively: each file that changes is
/// written whole beside the old one, synced, then renamed over it.
///
/// Adding a field rewrites only the table file (records keep their numbers and memo pointers, so the
/// index and the memo file stay valid at every step). A new tag rewrites only the index. Packing, and
/// altering a field that a tag reads, replace the memo file, the table file and then the index
/// together (platform/file_swap.h): a failure part way puts back the old files, and a crash
/// between two renames is finished by the next opener, so the files never disagree.

#include "xbase/errors.h"
#include "xbase/table_impl.h"

#include "base/text.h"
#include "platform/file_swap.h"
#include "platform/path.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <vector>

namespace drf::xbase {

namespace {

namespace fs = std::filesystem;

/// "propr" + `mark` + ".dbf" beside "propr.dbf", so that the copies of a table's files are siblings
/// of each other as the originals are.
fs::path markedSibling(const fs::path& path, std::string_view mark)
{
    auto name = path.stem();
    name += mark;
    name += path.extension();
    return path.parent_path() / name;
}

/// Where the new copy of a file is written: "propr.tmp~.dbf".
fs::path besidePath(const fs::path& path)
{
    return markedSibling(path, ".tmp~");
}

/// Where the old file waits while the new ones are put in place: "propr.old~.dbf".
fs::path asidePath(const fs::path& path)
{
    return markedSibling(path, ".old~");
}

} // namespace

fs::path swapPlanPath(const fs::path& table)
{
    return fs::path(table).replace_extension(".swp");
}

void removeStaleCopies(const fs::path& table)
{
    for (const char* extension : {".dbf", ".fpt", ".cdx"}) {
        const auto copy = besidePath(fs::path(table).replace_extension(extension));
        if (const auto found = platform::findNoCase(copy.parent_path(), platform::toUtf8(copy.filename())))
            platform::removeFile(*found);
    }
}

namespace {

/// Copies an open file through its own handle: a file held exclusively on Windows cannot be opened
/// again by its name, not even by the process that holds it.
void copyOpenFile(const platform::File& from, const fs::path& to)
{
    auto copy = platform::File::open(to, platform::OpenMode::Create);
    std::vector<char> buffer(std::size_t{1} << 20);
    std::uint64_t offset = 0;
    while (auto read = from.readAt(offset, buffer)) {
        copy.writeAt(offset, std::span<const char>(buffer.data(), read));
        offset += read;
    }
}

void requireExclusive(const Table::Impl& impl)
{
    if (impl.mode != OpenMode::Exclusive)
        throw fileError("La table doit être ouverte en exclusif pour changer sa structure", impl.fileName);
    if (impl.held)
        throw fileError("Structure non modifiable pendant une transaction", impl.fileName);
}

void refuseContainer(const Table::Impl& impl)
{
    if (impl.header.hasBacklink())
        throw fileError("Table d'une base de données : sa structure ne peut être changée ici", impl.fileName);
}

/// A table whose header says it has a structural index, opened without it: rewriting its records
/// would leave that index pointing at the wrong ones when it comes back.
void refuseWithoutStructuralIndex(const Table::Impl& impl)
{
    if (impl.lockedLayout() && !impl.index)
        throw fileError("Index structurel (.cdx) absent", impl.fileName);
}

void refuseUnmaintainedTags(const Table::Impl& impl, const std::vector<int>& fields)
{
    for (const auto& tag : impl.tags) {
        if (tag.info.maintainable)
            continue;
        bool touched =
            !tag.fieldsUsed || fields.empty() || std::any_of(fields.begin(), fields.end(), [&](int f) {
                return std::find(tag.fieldsUsed->begin(), tag.fieldsUsed->end(), f) != tag.fieldsUsed->end();
            });
        if (touched)
            throw fileError("Index " + tag.info.name +
                                " non reconstructible (ordre de tri ou expression non pris en charge)",
                            impl.fileName);
    }
}

void syncFile(const fs::path& path)
{
    platform::File::open(path, platform::OpenMode::ReadWrite).sync();
}

/// A header for `layout` that keeps the old header's version family, flags, code page and backlink.
TableHeader rebuiltHeader(const TableHeader& old, const Layout& layout, std::uint32_t count)
{
    TableHeader header = newHeader(layout, old.flags);
    header.flags = static_cast<std::uint8_t>((old.flags & ~flag::hasMemo) |
                                             (hasMemoFields(layout) && old.isModern() ? flag::hasMemo : 0));
    header.codePage = old.codePage;
    if (old.isModern()) {
        header.version = std::max(old.version, header.version);
        std::copy(old.bytes.end() - backlinkLength, old.bytes.end(), header.bytes.end() - backlinkLength);
    } else {
        header.version = old.version;
        header.headerLength = prefixLength + descriptorLength * static_cast<int>(layout.fields.size()) + 1;
        header.bytes.assign(header.headerLength, '\0');
    }
    header.recordCount = count;
    header.lastUpdate = Date::today();
    return header;
}

/// Writes a new table file from a header and a function that gives each record's bytes.
void writeTableFile(const fs::path& path, const TableHeader& header, const std::vector<std::string>& records)
{
    auto file = platform::File::open(path, platform::OpenMode::Create, platform::Sharing::Exclusive);
    std::string out = encodeHeader(header);
    for (const auto& record : records)
        out += record;
    out += '\x1A';
    file.writeAt(0, out);
    file.sync();
}

/// Copies the memos of a record into `memo`, storing their new block numbers in `bytes`.
void copyMemos(const Table& table, std::string& bytes, MemoFile& memo)
{
    const auto& impl = table.impl();
    RecordView record(table, 0, bytes);
    const auto& fields = impl.header.layout.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        if (!(f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Blob))
            continue;
        auto block = record.memoBlock(static_cast<int>(i));
        if (block == 0)
            continue;
        std::uint32_t type = 1;
        auto moved = memo.write(impl.memo->read(block, f.name, &type), type);
        if (f.width == 4) {
            writeU32(bytes, f.offset, moved);
        } else {
            auto digits = std::to_string(moved);
            std::fill_n(bytes.begin() + f.offset, f.width, ' ');
            bytes.replace(f.offset + f.width - digits.size(), digits.size(), digits);
        }
    }
}

/// Builds every tag of the old index anew over the records of `table` (already in its new layout).
void writeIndexFile(const fs::path& path, const Table& table, const std::vector<IndexTag>& stored)
{
    auto index = CompoundIndex::create(path);
    for (const auto& old : stored) {
        TagDefinition definition{old.name,   old.keyExpression, old.forExpression,
                                 old.unique, old.candidate,     old.descending};
        auto prepared = prepareTag(definition, old.nullable, table);
        std::vector<IndexEntry> entries;
        RecordReader reader(table);
        while (auto record = reader.next())
            if (auto key = prepared.bound.entryFor(*record))
                entries.push_back({std::move(*key), record->recno()});
        index.addTag(prepared.header, std::move(entries));
    }
    index.flush();
}

void removeQuietly(const std::vector<std::pair<fs::path, fs::path>>& renames)
{
    for (const auto& [from, to] : renames) {
        try {
            platform::removeFile(from);
        } catch (const Error&) {
        }
    }
}

/// Closes the table's files, puts the new ones in place of the old, all of them or none even across
/// a crash, and opens the table again, with the new files or, after a failure, with the old ones.
void replaceFiles(Table& table, const std::vector<std::pair<fs::path, fs::path>>& renames)
{
    auto path = table.path();
    auto options = table.impl().options;
    for (const auto& [from, to] : renames)
        syncFile(from);
    {
        auto& impl = table.impl();
        impl.tags.clear();
        impl.index.reset();
        impl.memo.reset();
        impl.file.reset();
    }
    std::vector<platform::FileSwap> swaps;
    swaps.reserve(renames.size());
    for (const auto& [from, to] : renames)
        swaps.push_back({from, to, asidePath(to)});
    try {
        platform::swapFiles(swapPlanPath(path), swaps);
    } catch (...) {
        removeQuietly(renames);
        table = Table::open(path, OpenMode::Exclusive, options);
        throw;
    }
    table = Table::open(path, OpenMode::Exclusive, options);
}

/// Removes the new copies after a failure, and rethrows it naming the table's own files rather
/// than their copies.
[[noreturn]] void abandonCopies(const std::vector<std::pair<fs::path, fs::path>>& renames)
{
    removeQuietly(renames);
    try {
        throw;
    } catch (const Error& e) {
        std::string message = e.what();
        for (const auto& [from, to] : renames)
            message = replaceAll(message, platform::toUtf8(from), platform::toUtf8(to));
        throw Error(message);
    }
}

/// A whole new set of files holding `records` (in the table's layout): memos copied, tags rebuilt.
void rebuild(Table& table, std::vector<std::string> records)
{
    auto& impl = table.impl();
    std::vector<std::pair<fs::path, fs::path>> renames;
    try {
        if (impl.memo) {
            auto memoPath = besidePath(impl.memo->path());
            platform::removeFile(memoPath);
            renames.emplace_back(memoPath, impl.memo->path());
            auto memo = MemoFile::create(memoPath, impl.memo->blockSize());
            for (auto& record : records)
                copyMemos(table, record, memo);
            memo.file().sync();
        }
        auto header =
            rebuiltHeader(impl.header, impl.header.layout, static_cast<std::uint32_t>(records.size()));
        auto tablePath = besidePath(impl.path);
        renames.emplace_back(tablePath, impl.path);
        writeTableFile(tablePath, header, records);
        if (impl.index) {
            auto indexPath = besidePath(impl.indexPath);
            renames.emplace_back(indexPath, impl.indexPath);
            auto fresh = Table::openWithoutMemo(tablePath);
            writeIndexFile(indexPath, fresh, impl.index->tags());
        }
    } catch (...) {
        abandonCopies(renames);
    }
    replaceFiles(table, renames);
}

std::vector<std::string> allRecords(const Table& table, bool keepDeleted)
{
    std::vector<std::string> records;
    RecordReader reader(table);
    while (auto record = reader.next())
        if (keepDeleted || !record->deleted())
            records.emplace_back(record->bytes());
    return records;
}

std::vector<FieldInfo> userFields(const Layout& layout)
{
    std::vector<FieldInfo> fields;
    for (const auto& f : layout.fields)
        if (f.type != FieldType::NullFlags)
            fields.push_back(f);
    return fields;
}

FieldInfo described(const FieldInfo& field, const std::string& fallbackName)
{
    FieldInfo f = field;
    f.name = toUpper(f.name.empty() ? fallbackName : f.name);
    if (f.name.size() > 10)
        throw Error("Nom de champ trop long (10 caractères au plus) : " + f.name);
    if (f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Blob)
        f.width = 4;
    return f;
}

/// Copies one field's value from an old record into a new one, converting it to the new type.
void convertField(const RecordView& from, int oldField, RecordBuffer& to, int newField)
{
    const auto& type = to.view().table().fields()[newField].type;
    if (from.isNull(oldField)) {
        if (to.view().table().fields()[newField].nullable)
            to.setNull(newField);
        return;
    }
    auto value = from.value(oldField);
    switch (type) {
    case FieldType::Character:
    case FieldType::Varchar:
        to.setText(newField, value.isText() ? std::string(trimRight(value.text())) : value.toString());
        return;
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Double:
        to.setNumber(newField, value.isNumber() ? value.number()
                                                : Decimal::parse(value.toString()).value_or(Decimal()));
        return;
    case FieldType::Date:
    case FieldType::DateTime:
        if (value.isDate())
            to.setDate(newField, value.date());
        return;
    case FieldType::Logical:
        if (value.isLogical())
            to.setLogical(newField, value.logical());
        return;
    default:
        to.setRaw(newField, from.raw(oldField));
    }
}

/// Copies field `field` from an old record to the new layout: converted when it is the altered
/// one, else its bytes, with its null and length bits.
void copyField(const RecordView& from, RecordBuffer& to, int field, bool altered)
{
    const auto& type = from.table().fields()[field].type;
    if (altered)
        convertField(from, field, to, field);
    else if (from.isNull(field))
        to.setNull(field);
    else if (type == FieldType::Varchar)
        to.setText(field, fromCp1252(from.textView(field)));
    else if (type == FieldType::Varbinary)
        to.setText(field, from.textView(field));
    else
        to.setRaw(field, from.raw(field));
}

} // namespace

void Table::pack()
{
    auto& impl = *impl_;
    requireExclusive(impl);
    refuseWithoutStructuralIndex(impl);
    refuseUnmaintainedTags(impl, {});
    rebuild(*this, allRecords(*this, false));
}

void Table::addField(const FieldInfo& field)
{
    auto& impl = *impl_;
    requireExclusive(impl);
    refuseContainer(impl);
    refuseWithoutStructuralIndex(impl);
    auto added = described(field, "");
    if (fieldIndex(added.name))
        throw fieldError("Champ déjà présent dans la table", added.name, impl.fileName);
    auto fields = userFields(impl.header.layout);
    fields.push_back(added);
    auto layout = layOut(fields);
    const auto& old = impl.header.layout;
    std::vector<std::string> records;
    RecordReader reader(*this);
    while (auto record = reader.next()) {
        RecordBuffer fresh(*this);
        std::string bytes(layout.recordLength, ' ');
        for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
            const auto& f = old.fields[i];
            std::copy_n(record->bytes().begin() + f.offset, f.width, bytes.begin() + layout.fields[i].offset);
        }
        const auto& f = layout.fields[fields.size() - 1];
        bool zeros =
            f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Currency ||
            f.type == FieldType::DateTime || f.type == FieldType::Varbinary ||
            (f.width == 4 &&
             (f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Blob));
        std::fill_n(bytes.begin() + f.offset, f.width, zeros ? '\0' : ' ');
        if (layout.nullFlags >= 0) {
            const auto& flags = layout.fields[layout.nullFlags];
            std::fill_n(bytes.begin() + flags.offset, flags.width, '\0');
            if (old.nullFlags >= 0) {
                const auto& was = old.fields[old.nullFlags];
                std::copy_n(record->bytes().begin() + was.offset, was.width, bytes.begin() + flags.offset);
            }
        }
        bytes[0] = record->bytes()[0];
        records.push_back(std::move(bytes));
    }
    std::vector<std::pair<fs::path, fs::path>> renames;
    try {
        if (!impl.memo && isMemoField(added)) {
            // The table's first memo field comes with its memo file, empty.
            auto memoPath = fs::path(impl.path).replace_extension(".fpt");
            auto fresh = besidePath(memoPath);
            platform::removeFile(fresh);
            renames.emplace_back(fresh, memoPath);
            MemoFile::create(fresh);
        }
        auto tablePath = besidePath(impl.path);
        renames.emplace_back(tablePath, impl.path);
        writeTableFile(tablePath,
                       rebuiltHeader(impl.header, layout, static_cast<std::uint32_t>(records.size())),
                       records);
    } catch (...) {
        abandonCopies(renames);
    }
    replaceFiles(*this, renames);
}

void Table::alterField(std::string_view name, const FieldInfo& field)
{
    auto& impl = *impl_;
    requireExclusive(impl);
    refuseContainer(impl);
    refuseWithoutStructuralIndex(impl);
    int index = requireField(name);
    auto changed = described(field, impl.header.layout.fields[index].name);
    auto fields = userFields(impl.header.layout);
    fields[index] = changed;
    auto layout = layOut(fields);
    bool tagReadsIt = std::any_of(impl.tags.begin(), impl.tags.end(), [&](const BoundTag& tag) {
        return !tag.fieldsUsed ||
               std::find(tag.fieldsUsed->begin(), tag.fieldsUsed->end(), index) != tag.fieldsUsed->end();
    });
    if (tagReadsIt)
        refuseUnmaintainedTags(impl, {index});

    auto tablePath = besidePath(impl.path);
    std::vector<std::pair<fs::path, fs::path>> renames{{tablePath, impl.path}};
    try {
        auto header = rebuiltHeader(impl.header, layout, 0);
        std::vector<std::string> records;
        {
            writeTableFile(tablePath, header, {});
            auto shape = Table::openWithoutMemo(tablePath);
            RecordReader reader(*this);
            while (auto record = reader.next()) {
                RecordBuffer fresh(shape);
                for (std::size_t i = 0; i < fields.size(); ++i)
                    copyField(*record, fresh, static_cast<int>(i), static_cast<int>(i) == index);
                fresh.setDeleted(record->deleted());
                records.push_back(fresh.bytes());
            }
        }
        header.recordCount = static_cast<std::uint32_t>(records.size());
        writeTableFile(tablePath, header, records);
        if (tagReadsIt && impl.index) {
            auto indexPath = besidePath(impl.indexPath);
            renames.emplace_back(indexPath, impl.indexPath);
            auto fresh = Table::openWithoutMemo(tablePath);
            writeIndexFile(indexPath, fresh, impl.index->tags());
        }
    } catch (...) {
        abandonCopies(renames);
    }
    replaceFiles(*this, renames);
}

void Table::addTag(const TagDefinition& definition)
{
    auto& impl = *impl_;
    requireExclusive(impl);
    refuseContainer(impl);
    refuseWithoutStructuralIndex(impl);
    auto prepared = prepareTag(definition, false, *this);
    if (std::any_of(impl.tags.begin(), impl.tags.end(),
                    [&](const BoundTag& tag) { return equalsNoCase(tag.info.name, prepared.header.name); }))
        throw fileError("Index " + prepared.header.name + " déjà présent", impl.fileName);
    std::vector<IndexEntry> entries;
    RecordReader reader(*this);
    while (auto record = reader.next())
        if (auto key = prepared.bound.entryFor(*record))
            entries.push_back({std::move(*key), record->recno()});

    auto indexPath = impl.index ? impl.indexPath : fs::path(impl.path).replace_extension(".cdx");
    auto newPath = besidePath(indexPath);
    std::vector<std::pair<fs::path, fs::path>> renames{{newPath, indexPath}};
    try {
        if (impl.index)
            copyOpenFile(*impl.index->file(), newPath);
        auto index = impl.index ? CompoundIndex::open(newPath, true) : CompoundIndex::create(newPath);
        index.addTag(prepared.header, std::move(entries));
        index.flush();
    } catch (const fs::filesystem_error&) {
        removeQuietly(renames);
        throw fileError("Copie de l'index impossible", platform::toUtf8(indexPath));
    } catch (...) {
        abandonCopies(renames);
    }
    bool setFlag = !impl.lockedLayout();
    replaceFiles(*this, renames);
    if (setFlag) {
        auto& fresh = *impl_;
        fresh.header.flags |= flag::structuralIndex;
        fresh.file->writeAt(28, std::string(1, static_cast<char>(fresh.header.flags)));
        replaceFiles(*this, {});
    }
}

} // namespace drf::xbase
