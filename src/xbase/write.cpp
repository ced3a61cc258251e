/// Appending and changing records the way the host does: under its locks, memos first, then the
/// record, then the header, then every index tag, then the change counter.

#include "xbase/errors.h"
#include "xbase/table_impl.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <utility>

namespace drf::xbase {

namespace {

struct TagChange
{
    const BoundTag* tag;
    std::optional<IndexKey> before;
    std::optional<IndexKey> after;
};

/// The index changes of one write. Tables have a tag or two, so the first changes are held in place
/// instead of in a vector allocated for each record written.
class TagChanges
{
public:
    void add(TagChange change)
    {
        if (held_ < few_.size())
            few_[held_++] = std::move(change);
        else
            more_.push_back(std::move(change));
    }
    template <class Visit> void forEach(Visit visit)
    {
        for (std::size_t i = 0; i < held_; ++i)
            visit(few_[i]);
        for (auto& change : more_)
            visit(change);
    }

private:
    std::array<TagChange, 4> few_;
    std::size_t held_ = 0;
    std::vector<TagChange> more_;
};

void refuseReadOnly(const Table::Impl& impl)
{
    if (impl.mode == OpenMode::ReadOnly)
        throw fileError("Table ouverte en lecture seule, écriture impossible", impl.fileName);
    if (impl.lockedLayout() && !impl.index)
        throw fileError("Index structurel (.cdx) absent, écriture refusée", impl.fileName);
}

Error unmaintainable(const Table::Impl& impl, const BoundTag& tag)
{
    return fileError("Écriture refusée : l'index " + tag.info.name +
                         " utilise un ordre de tri ou une expression non pris en charge",
                     impl.fileName);
}

bool fieldChanged(const RecordView& before, const RecordView& after, const RecordBuffer& buffer, int field)
{
    const auto& pending = buffer.pendingMemos();
    bool memoSet =
        std::any_of(pending.begin(), pending.end(), [&](const auto& m) { return m.first == field; });
    return memoSet || before.raw(field) != after.raw(field) || before.isNull(field) != after.isNull(field);
}

/// Refuses, before any file is touched, a write that would change a tag we cannot maintain.
void refuseUnmaintainedTags(const Table::Impl& impl, const RecordView* before, const RecordBuffer& buffer)
{
    auto after = buffer.view();
    for (const auto& tag : impl.tags) {
        if (tag.info.maintainable)
            continue;
        if (!before || !tag.fieldsUsed)
            throw unmaintainable(impl, tag);
        if (tag.filterReadsDeleted && before->deleted() != after.deleted())
            throw unmaintainable(impl, tag);
        for (int field : *tag.fieldsUsed)
            if (fieldChanged(*before, after, buffer, field))
                throw unmaintainable(impl, tag);
    }
}

/// Whether an expression gives the same value for two records that differ only in their deletion mark.
bool blindToDeletion(const std::optional<Expression>& expression)
{
    return !expression || (expression->isPure() && !expression->readsDeleted());
}

bool pure(const std::optional<Expression>& expression)
{
    return !expression || expression->isPure();
}

/// Whether the tag's entry cannot differ between the two records: neither key nor FOR expression
/// reads a field whose bytes differ (any field, when which they read is unknown), nor, when one of
/// them reads it, the deletion mark. Rewriting a row mostly leaves its keys alone, and this spares
/// computing them twice.
bool entryKept(const BoundTag& tag, const RecordView* before, const RecordView& after)
{
    if (!before || !pure(tag.key) || !pure(tag.filter))
        return false;
    if (before->deleted() != after.deleted() && !(blindToDeletion(tag.key) && blindToDeletion(tag.filter)))
        return false;
    auto old = before->bytes();
    auto now = after.bytes();
    if (!tag.fieldsUsed)
        return old.size() == now.size() && old.substr(1) == now.substr(1);
    return std::ranges::none_of(*tag.fieldsUsed, [&](int field) {
        return before->raw(field) != after.raw(field) || before->isNull(field) != after.isNull(field);
    });
}

TagChanges tagChanges(const Table::Impl& impl, const RecordView* before, const RecordView& after)
{
    TagChanges changes;
    for (const auto& tag : impl.tags) {
        if (!tag.info.maintainable || entryKept(tag, before, after))
            continue;
        TagChange change{&tag, before ? tag.entryFor(*before) : std::nullopt, tag.entryFor(after)};
        if (change.before != change.after)
            changes.add(std::move(change));
    }
    return changes;
}

void checkCandidates(Table::Impl& impl, TagChanges& changes, std::uint32_t recno)
{
    changes.forEach([&](const TagChange& change) {
        if (!change.tag->info.candidate || !change.after)
            return;
        auto holder = impl.index->find(change.tag->position, *change.after);
        if (holder && *holder != recno)
            throw fileError("Valeur en double refusée par l'index " + change.tag->info.name, impl.fileName);
    });
}

/// Applies the changes, or defers them within a transaction; the deferred keys are moved out of
/// `changes`, which serves no further.
void applyTagChanges(Table::Impl& impl, TagChanges& changes, std::uint32_t recno)
{
    changes.forEach([&](TagChange& change) {
        const auto& info = change.tag->info;
        if (impl.held && !info.unique && !info.candidate) {
            if (change.before)
                impl.deferred.push_back({change.tag->position, std::move(*change.before), recno, false});
            if (change.after)
                impl.deferred.push_back({change.tag->position, std::move(*change.after), recno, true});
            return;
        }
        if (change.before)
            impl.index->remove(change.tag->position, *change.before, recno);
        if (change.after)
            impl.index->insert(change.tag->position, *change.after, recno);
    });
}

void storeMemoPointer(std::string& bytes, const FieldInfo& field, std::uint32_t block)
{
    if (field.width == 4) {
        writeU32(bytes, field.offset, block);
        return;
    }
    auto digits = block == 0 ? std::string() : std::to_string(block);
    std::fill_n(bytes.begin() + field.offset, field.width, ' ');
    bytes.replace(field.offset + field.width - digits.size(), digits.size(), digits);
}

/// Writes the buffer's new memos and stores their block numbers in its bytes.
void writeMemos(Table::Impl& impl, RecordBuffer& buffer, std::string& bytes, HeldLocks& locks)
{
    const auto& pending = buffer.pendingMemos();
    if (pending.empty())
        return;
    if (!impl.memo)
        throw fileError("Fichier mémo absent, écriture impossible", impl.fileName);
    if (impl.shared() && !impl.held) {
        locks.take(impl.memo->file(), memoLockRanges, impl.options.lockWait);
        impl.memo->refresh();
    }
    for (const auto& [field, text] : pending) {
        const auto& f = impl.header.layout.fields[field];
        std::uint32_t block = 0;
        if (!text.empty())
            block = impl.memo->write(text, f.type == FieldType::General ? 2 : 1);
        storeMemoPointer(bytes, f, block);
    }
}

/// Stores record `recno` in place; a record of the file rewritten within a transaction is held,
/// with `stored`, its bytes before the change, for the commit to check. Only an append writes the
/// end-of-file mark: the count that we hold may be older than another program's appends, whose
/// first record would lose its deletion byte to the mark.
void storeRecord(Table::Impl& impl, std::uint32_t recno, std::string_view bytes, std::string_view stored = {})
{
    auto& held = impl.held;
    if (!held) {
        impl.file->writeAt(impl.recordOffset(recno), bytes);
        return;
    }
    if (recno <= held->fileCount) {
        held->rewritten.put(recno, bytes, stored);
        return;
    }
    held->appended.put(recno - held->fileCount - 1, bytes);
}

/// Count, date and the next autoincrement values, in place in the header.
void storeHeaderCounts(Table::Impl& impl)
{
    if (impl.held)
        return;
    auto& header = impl.header;
    header.lastUpdate = Date::today();
    impl.file->writeAt(1, encodeCountAndDate(header.recordCount, header.lastUpdate));
    for (int i : header.layout.autoIncrements) {
        std::string next(4, '\0');
        writeU32(next, 0, static_cast<std::uint32_t>(header.layout.fields[i].autoIncrementNext));
        impl.file->writeAt(header.descriptorOffset(i) + 19, next);
    }
}

void assignAutoIncrement(Table::Impl& impl, RecordBuffer& buffer)
{
    auto& layout = impl.header.layout;
    for (int i : layout.autoIncrements) {
        auto& field = layout.fields[i];
        buffer.setInteger(i, field.autoIncrementNext);
        field.autoIncrementNext += field.autoIncrementStep;
    }
}

/// Undoes `assignAutoIncrement` after a failed append.
void takeBackAutoIncrement(Table::Impl& impl)
{
    auto& layout = impl.header.layout;
    for (int i : layout.autoIncrements)
        layout.fields[i].autoIncrementNext -= layout.fields[i].autoIncrementStep;
}

void keepAutoIncrement(const Table::Impl& impl, std::string_view before, std::string& bytes)
{
    const auto& layout = impl.header.layout;
    for (int i : layout.autoIncrements) {
        const auto& field = layout.fields[i];
        std::copy_n(before.begin() + field.offset, field.width, bytes.begin() + field.offset);
    }
}

/// When the index could not follow a change of the table file, puts the old bytes back so that
/// table and index agree again; a failure there leaves the first error to report.
void undoQuietly(const std::function<void()>& undo)
{
    try {
        undo();
    } catch (const Error&) {
    }
}

bool takesLocks(const Table::Impl& impl)
{
    return impl.shared() && !impl.held;
}

void lockIndex(const Table& table, HeldLocks& locks)
{
    auto& impl = table.impl();
    if (!impl.index || !takesLocks(impl))
        return;
    locks.take(impl.indexFile(), indexLockRange, impl.options.lockWait);
    if (impl.index->refresh())
        bindTagsOf(table);
}

/// Writes the index changes of one write. Should the flush fail part way, the old bytes of every
/// page it was about to write are put back, so that the index stays as it was; the index is then
/// read anew once the locks are released.
void flushIndex(Table::Impl& impl)
{
    if (!impl.index || impl.held)
        return;
    auto& file = impl.indexFile();
    auto size = impl.index->fileSize();
    std::vector<std::pair<std::uint64_t, std::string>> before;
    for (const auto& region : impl.index->pendingRegions()) {
        if (region.offset >= size)
            continue;
        std::string bytes(static_cast<std::size_t>(std::min(region.length, size - region.offset)), '\0');
        file.readExactAt(region.offset, bytes);
        before.emplace_back(region.offset, std::move(bytes));
    }
    try {
        impl.index->flush();
    } catch (...) {
        impl.index->discard();
        impl.indexStale = true;
        undoQuietly([&] {
            for (const auto& [offset, bytes] : before)
                file.writeAt(offset, bytes);
            file.truncate(size);
            file.sync();
        });
        throw;
    }
}

/// Stores rewritten record `recno` and applies its index changes; when the index cannot follow, the
/// old bytes go back.
void storeRewritten(Table::Impl& impl, std::uint32_t recno, std::string_view bytes, std::string_view old,
                    TagChanges& changes)
{
    storeRecord(impl, recno, bytes, old);
    try {
        applyTagChanges(impl, changes, recno);
        flushIndex(impl);
    } catch (...) {
        undoQuietly([&] { storeRecord(impl, recno, old); });
        throw;
    }
}

/// Reads the index anew after a write whose index flush failed.
void reopenStaleIndex(const Table& table)
{
    auto& impl = table.impl();
    if (!impl.indexStale)
        return;
    impl.indexStale = false;
    undoQuietly([&] {
        impl.index = openIndexFile(impl.indexPath, impl.mode);
        bindTagsOf(table);
    });
}

/// How many of the first record numbers follow each other (1, 2, 3...), at least one.
std::size_t consecutiveRun(std::span<const std::uint32_t> recnos)
{
    std::size_t run = 1;
    while (run < recnos.size() && recnos[run] == recnos[run - 1] + 1)
        ++run;
    return run;
}

std::string recordBytes(const Table::Impl& impl, std::uint32_t recno)
{
    std::string bytes;
    impl.readRecords(recno, 1, bytes);
    return bytes;
}

/// Calls `visit(place, recno, stored bytes)` for each of `recnos` within a transaction, reading each
/// run of consecutive numbers in one go; a number outside the table is an error.
template <class Visit>
void forEachHeldRecord(const Table::Impl& impl, std::span<const std::uint32_t> recnos, Visit visit)
{
    const auto length = static_cast<std::size_t>(impl.header.recordLength);
    std::string block;
    for (std::size_t at = 0; at < recnos.size();) {
        auto run = consecutiveRun(recnos.subspan(at));
        auto first = recnos[at];
        auto last = std::uint64_t{first} + run - 1;
        if (first == 0 || last > impl.header.recordCount)
            throw fileError("Enregistrement " + std::to_string(first == 0 ? 0 : last) + " hors de la table",
                            impl.fileName);
        impl.readRecords(first, static_cast<std::uint32_t>(run), block);
        for (std::size_t i = 0; i < run; ++i)
            visit(at + i, first + static_cast<std::uint32_t>(i),
                  std::string_view(block).substr(i * length, length));
        at += run;
    }
}

} // namespace

namespace {

/// What the deferred changes are sorted by, small enough to sort fast: the first eight key bytes as
/// one big-endian number decide most comparisons, the whole keys only the rest.
struct DeferredOrder
{
    std::uint64_t keyStart = 0;
    std::uint32_t tag = 0;
    std::uint32_t recno = 0;
    std::uint32_t entry = 0;   ///< in the deferred changes, which orders the changes of one entry
    std::uint32_t keySize = 0; ///< so that keys that `keyStart` holds whole are never looked up
};

std::uint64_t keyStart(std::string_view key)
{
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < 8; ++i)
        start = start << 8 | (i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0u);
    return start;
}

/// Whether two changes with the same tag and `keyStart` may still have different keys.
bool keysMayDiffer(const DeferredOrder& a, const DeferredOrder& b)
{
    return a.keySize > 8 || b.keySize > 8 || a.keySize != b.keySize;
}

/// Sorts by (tag, `keyStart`), keeping the order of equal ones: a stable counting pass per byte,
/// from the lowest, skipping each byte that all the changes share (most of a number key's bytes).
void sortByTagAndKeyStart(std::vector<DeferredOrder>& order)
{
    constexpr int keyBytes = 8;
    constexpr int tagBytes = 4;
    auto byteOf = [](const DeferredOrder& o, int byte) -> std::size_t {
        return byte < keyBytes ? o.keyStart >> (8 * byte) & 0xFF : o.tag >> (8 * (byte - keyBytes)) & 0xFF;
    };
    std::vector<std::array<std::size_t, 256>> counts(keyBytes + tagBytes);
    for (const auto& o : order)
        for (int byte = 0; byte < keyBytes + tagBytes; ++byte)
            ++counts[byte][byteOf(o, byte)];
    std::vector<DeferredOrder> sorted(order.size());
    for (int byte = 0; byte < keyBytes + tagBytes; ++byte) {
        auto& count = counts[byte];
        if (std::ranges::find(count, order.size()) != count.end())
            continue;
        std::size_t at = 0;
        for (auto& c : count)
            at += std::exchange(c, at);
        for (const auto& o : order)
            sorted[count[byteOf(o, byte)]++] = o;
        order.swap(sorted);
    }
}

/// The order of (tag, key, record number, place in the changes), keys compared as unsigned bytes.
/// When the changes came in record order (appends, rewrites in ascending order), that is their
/// order by (tag, key) alone, kept stable: a sort by bytes, then whole keys where eight bytes tie.
std::vector<DeferredOrder> deferredOrder(const std::vector<DeferredEntry>& deferred)
{
    std::vector<DeferredOrder> order;
    order.reserve(deferred.size());
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        const auto& entry = deferred[i];
        order.push_back({keyStart(entry.key), static_cast<std::uint32_t>(entry.tag), entry.recno,
                         static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(entry.key.size())});
    }
    auto byKey = [&](const DeferredOrder& a, const DeferredOrder& b) {
        return deferred[a.entry].key < deferred[b.entry].key;
    };
    if (!std::ranges::is_sorted(deferred, {}, &DeferredEntry::recno)) {
        std::sort(order.begin(), order.end(), [&](const DeferredOrder& a, const DeferredOrder& b) {
            if (a.tag != b.tag)
                return a.tag < b.tag;
            if (a.keyStart != b.keyStart)
                return a.keyStart < b.keyStart;
            if (keysMayDiffer(a, b))
                if (int c = deferred[a.entry].key.compare(deferred[b.entry].key); c != 0)
                    return c < 0;
            return std::tie(a.recno, a.entry) < std::tie(b.recno, b.entry);
        });
        return order;
    }
    sortByTagAndKeyStart(order);
    for (auto first = order.begin(); first != order.end();) {
        auto last = std::find_if(first, order.end(), [&](const DeferredOrder& o) {
            return o.tag != first->tag || o.keyStart != first->keyStart;
        });
        if (std::any_of(first, last, [&](const DeferredOrder& o) { return keysMayDiffer(*first, o); }))
            std::stable_sort(first, last, byKey);
        first = last;
    }
    return order;
}

} // namespace

void Table::Impl::applyDeferred()
{
    const auto order = deferredOrder(deferred);
    std::vector<IndexEntry> inserts;
    inserts.reserve(order.size());
    auto insertHeld = [&](std::size_t tag) {
        if (!inserts.empty())
            index->insertSorted(tag, inserts);
        inserts.clear();
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto& entry = deferred[order[i].entry];
        if (!entry.insert) {
            index->remove(entry.tag, entry.key, entry.recno);
            continue;
        }
        inserts.push_back({std::move(entry.key), entry.recno});
        if (i + 1 == order.size() || order[i + 1].tag != entry.tag || !deferred[order[i + 1].entry].insert)
            insertHeld(entry.tag);
    }
    deferred.clear();
}

std::uint32_t Table::append(RecordBuffer& record)
{
    try {
        return appendUnderLocks(record);
    } catch (...) {
        reopenStaleIndex(*this);
        throw;
    }
}

std::uint32_t Table::appendUnderLocks(RecordBuffer& record)
{
    auto& impl = *impl_;
    refuseReadOnly(impl);
    refuseUnmaintainedTags(impl, nullptr, record);
    HeldLocks locks;
    if (takesLocks(impl)) {
        locks.take(*impl.file, headerLockRanges(impl.header), impl.options.lockWait);
        impl.reloadHeader();
    }
    auto savedCount = impl.header.recordCount;
    bool countWritten = false;
    bool numbered = false;
    try {
        auto recno = impl.header.recordCount + 1;
        assignAutoIncrement(impl, record);
        numbered = true;
        if (takesLocks(impl))
            locks.take(*impl.file, recordLockRanges(impl.header, recno), impl.options.lockWait);
        lockIndex(*this, locks);
        record.recno_ = recno;
        auto changes = tagChanges(impl, nullptr, record.view());
        checkCandidates(impl, changes, recno);
        writeMemos(impl, record, record.bytes_, locks);
        impl.header.recordCount = recno;
        if (impl.held)
            storeRecord(impl, recno, record.bytes_);
        else
            impl.file->writeAt(impl.recordOffset(recno), record.bytes_ + '\x1A');
        storeHeaderCounts(impl);
        countWritten = true;
        applyTagChanges(impl, changes, recno);
        flushIndex(impl);
        record.pendingMemos_.clear();
        return recno;
    } catch (...) {
        impl.header.recordCount = savedCount;
        if (numbered)
            takeBackAutoIncrement(impl);
        record.recno_ = 0;
        if (countWritten)
            undoQuietly([&] { storeHeaderCounts(impl); });
        throw;
    }
}

void Table::update(std::uint32_t recno, RecordBuffer& record)
{
    rewrite(recno, record, [&](std::string& bytes, const RecordView& before) {
        bytes = record.bytes_;
        keepAutoIncrement(*impl_, before.bytes(), bytes);
    });
}

void Table::updateFields(std::uint32_t recno, RecordBuffer& record, std::span<const int> fields)
{
    const auto& layout = impl_->header.layout.fields;
    for (int field : fields)
        if (field < 0 || static_cast<std::size_t>(field) >= layout.size())
            throw fileError("Champ " + std::to_string(field) + " hors de la table", impl_->fileName);
    std::erase_if(record.pendingMemos_,
                  [&](const auto& memo) { return std::ranges::find(fields, memo.first) == fields.end(); });
    rewrite(recno, record, [&](std::string& bytes, const RecordView& before) {
        bytes = std::string(before.bytes());
        for (int field : fields) {
            const auto& info = layout[static_cast<std::size_t>(field)];
            std::copy_n(record.bytes_.begin() + info.offset, info.width, bytes.begin() + info.offset);
        }
    });
}

void Table::setDeleted(std::uint32_t recno, bool deleted)
{
    RecordBuffer record(*this);
    rewrite(recno, record, [&](std::string& bytes, const RecordView& before) {
        bytes = std::string(before.bytes());
        bytes[0] = deleted ? '*' : ' ';
    });
}

void Table::setDeleted(std::span<const std::uint32_t> recnos, bool deleted)
{
    if (!impl_->held) {
        for (auto recno : recnos)
            setDeleted(recno, deleted);
        return;
    }
    try {
        setDeletedHeld(recnos, deleted);
    } catch (...) {
        reopenStaleIndex(*this);
        throw;
    }
}

void Table::setDeletedHeld(std::span<const std::uint32_t> recnos, bool deleted)
{
    auto& impl = *impl_;
    refuseReadOnly(impl);
    std::function<void(std::string&, const RecordView&)> mark = [&](std::string& bytes,
                                                                    const RecordView& before) {
        bytes = std::string(before.bytes());
        bytes[0] = deleted ? '*' : ' ';
    };
    // When no tag can see the mark, changing it touches nothing but the record's first byte.
    const bool marksOnly = std::ranges::all_of(impl.tags, [](const BoundTag& tag) {
        return tag.info.maintainable && blindToDeletion(tag.key) && blindToDeletion(tag.filter);
    });
    std::string marked;
    RecordBuffer record(*this);
    forEachHeldRecord(impl, recnos, [&](std::size_t, std::uint32_t recno, std::string_view old) {
        if (!marksOnly) {
            HeldLocks none;
            rewriteFrom(recno, std::string(old), record, mark, none);
            return;
        }
        marked.assign(old);
        marked[0] = deleted ? '*' : ' ';
        storeRecord(impl, recno, marked, old);
    });
}

void Table::update(std::span<const std::uint32_t> recnos, std::span<RecordBuffer> records)
{
    if (recnos.size() != records.size())
        throw fileError("Mise à jour groupée : autant d'enregistrements que de numéros attendus",
                        impl_->fileName);
    if (!impl_->held) {
        for (std::size_t i = 0; i < recnos.size(); ++i)
            update(recnos[i], records[i]);
        return;
    }
    try {
        auto& impl = *impl_;
        refuseReadOnly(impl);
        const bool allMaintained =
            std::ranges::all_of(impl.tags, [](const BoundTag& tag) { return tag.info.maintainable; });
        // `rewriteFrom` for a record without memos to write or tags to refuse, spared its buffers:
        // locks and index writes wait for the commit.
        auto rewriteHeld = [&](std::uint32_t recno, std::string_view old, std::string_view next) {
            // A record rewritten as it stands changes no tag and no byte: it is only held for the
            // commit to check that no other program rewrote it meanwhile.
            if (next == old) {
                if (recno <= impl.held->fileCount && !impl.held->rewritten.find(recno))
                    impl.held->rewritten.put(recno, old, old);
                return;
            }
            RecordView before(*this, recno, old);
            auto changes = tagChanges(impl, &before, RecordView(*this, recno, next));
            checkCandidates(impl, changes, recno);
            storeRewritten(impl, recno, next, old, changes);
        };
        std::string next;
        forEachHeldRecord(impl, recnos, [&](std::size_t at, std::uint32_t recno, std::string_view old) {
            auto& record = records[at];
            next.assign(record.bytes_);
            keepAutoIncrement(impl, old, next);
            if (allMaintained && record.pendingMemos_.empty()) {
                rewriteHeld(recno, old, next);
                record.bytes_.assign(next);
                record.recno_ = recno;
                return;
            }
            HeldLocks none;
            rewriteFrom(
                recno, std::string(old), record,
                [&](std::string& bytes, const RecordView& before) {
                    bytes = record.bytes_;
                    keepAutoIncrement(impl, before.bytes(), bytes);
                },
                none);
        });
    } catch (...) {
        reopenStaleIndex(*this);
        throw;
    }
}

void Table::rewrite(std::uint32_t recno, RecordBuffer& record,
                    const std::function<void(std::string&, const RecordView&)>& change)
{
    try {
        rewriteUnderLocks(recno, record, change);
    } catch (...) {
        reopenStaleIndex(*this);
        throw;
    }
}

void Table::rewriteUnderLocks(std::uint32_t recno, RecordBuffer& record,
                              const std::function<void(std::string&, const RecordView&)>& change)
{
    auto& impl = *impl_;
    refuseReadOnly(impl);
    if (recno == 0 || recno > impl.header.recordCount)
        throw fileError("Enregistrement " + std::to_string(recno) + " hors de la table", impl.fileName);
    HeldLocks locks;
    if (takesLocks(impl))
        locks.take(*impl.file, recordLockRanges(impl.header, recno), impl.options.lockWait);
    rewriteFrom(recno, recordBytes(impl, recno), record, change, locks);
}

void Table::rewriteFrom(std::uint32_t recno, std::string old, RecordBuffer& record,
                        const std::function<void(std::string&, const RecordView&)>& change, HeldLocks& locks)
{
    auto& impl = *impl_;
    RecordView before(*this, recno, old);
    std::string bytes;
    change(bytes, before);
    RecordBuffer next(*this);
    next.bytes_ = std::move(bytes);
    next.recno_ = recno;
    next.pendingMemos_ = record.pendingMemos_;
    refuseUnmaintainedTags(impl, &before, next);
    lockIndex(*this, locks);
    auto changes = tagChanges(impl, &before, next.view());
    checkCandidates(impl, changes, recno);
    writeMemos(impl, next, next.bytes_, locks);
    storeRewritten(impl, recno, next.bytes_, old, changes);
    record.bytes_ = std::move(next.bytes_);
    record.recno_ = recno;
    record.pendingMemos_.clear();
}

} // namespace drf::xbase
