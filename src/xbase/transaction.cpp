/// Transactions: changes held in memory, then committed through an undo journal.

#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/table_impl.h"

#include "platform/path.h"

#include <algorithm>
#include <cstring>

namespace drf::xbase {

void RewrittenRecords::put(std::uint32_t recno, std::string_view bytes, std::string_view stored)
{
    if (entryOf_.empty())
        entryOf_.resize(std::size_t{fileCount_} + 1);
    auto& entry = entryOf_[recno];
    if (entry == 0) {
        Entry held{.recno = recno, .unchanged = bytes == stored};
        if (!held.unchanged)
            held.readHash = std::hash<std::string_view>()(stored);
        entries_.push_back(held);
        entry = static_cast<std::uint32_t>(entries_.size());
        bytes_.put(entry - 1, bytes);
        return;
    }
    auto& held = entries_[entry - 1];
    if (held.unchanged && bytes != bytes_.get(entry - 1)) {
        held.unchanged = false;
        held.readHash = std::hash<std::string_view>()(bytes_.get(entry - 1));
    }
    bytes_.put(entry - 1, bytes);
}

void RewrittenRecords::overlay(std::uint32_t first, std::uint32_t count, std::string& out) const
{
    if (entryOf_.empty() || first >= entryOf_.size())
        return;
    const auto last = std::min<std::size_t>(std::size_t{first} + count, entryOf_.size());
    for (auto recno = std::size_t{first}; recno < last; ++recno)
        if (auto entry = entryOf_[recno]; entry != 0) {
            auto bytes = bytes_.get(entry - 1);
            std::ranges::copy(bytes,
                              out.begin() + static_cast<std::ptrdiff_t>((recno - first) * bytes.size()));
        }
}

bool RewrittenRecords::asRead(std::uint32_t recno, std::string_view now) const
{
    auto entry = entryOf_[recno] - 1;
    const auto& held = entries_[entry];
    return held.unchanged ? now == bytes_.get(entry) : std::hash<std::string_view>()(now) == held.readHash;
}

std::vector<std::uint32_t> RewrittenRecords::recnos() const
{
    std::vector<std::uint32_t> recnos;
    recnos.reserve(entries_.size());
    for (const auto& entry : entries_)
        recnos.push_back(entry.recno);
    if (std::ranges::is_sorted(recnos))
        return recnos;
    // Out of order: the table by record number lists them in order, without a sort.
    recnos.clear();
    for (std::uint32_t recno = 1; recno < entryOf_.size(); ++recno)
        if (entryOf_[recno] != 0)
            recnos.push_back(recno);
    return recnos;
}

namespace {

namespace fs = std::filesystem;

std::string fileNameOf(const fs::path& path)
{
    return platform::toUtf8(path.filename());
}

JournalRegion oldBytes(const platform::File& file, std::uint64_t offset, std::uint64_t length,
                       std::uint64_t size)
{
    JournalRegion region{offset, {}};
    if (offset >= size)
        return region;
    region.bytes.resize(static_cast<std::size_t>(std::min(length, size - offset)));
    file.readExactAt(offset, region.bytes);
    return region;
}

/// A run of consecutive rewritten records: the first one and how many.
struct RecordRun
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// The rewritten records grouped in runs of consecutive numbers, so that a run is read and written
/// in one go. A run holds a megabyte at most: rewriting a whole table would otherwise read it into
/// one buffer the size of the file, and memory that is new to the process costs more to touch than
/// the reading itself.
std::vector<RecordRun> rewrittenRuns(const HeldRecords& held, std::size_t recordLength)
{
    const auto longest = static_cast<std::uint32_t>(std::max<std::size_t>(1, (1u << 20) / recordLength));
    std::vector<RecordRun> runs;
    for (auto recno : held.rewritten.recnos()) {
        if (!runs.empty() && runs.back().first + runs.back().count == recno && runs.back().count < longest)
            ++runs.back().count;
        else
            runs.push_back({recno, 1});
    }
    return runs;
}

/// The new bytes of a run of rewritten records, end to end.
void runBytes(const HeldRecords& held, RecordRun run, std::string& block)
{
    block.clear();
    for (auto recno = run.first; recno < run.first + run.count; ++recno)
        block += *held.rewritten.find(recno);
}

/// Where `a` and `b` first differ from `at` on, or `length` when they are alike up to there. Eight
/// bytes are compared at a time, since a run of records mostly differs in a byte per record.
std::size_t nextDifference(std::string_view a, std::string_view b, std::size_t at, std::size_t length)
{
    for (; at + 8 <= length; at += 8) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a.data() + at, 8);
        std::memcpy(&right, b.data() + at, 8);
        if (left != right)
            break;
    }
    while (at < length && a[at] == b[at])
        ++at;
    return at;
}

/// Journals the stretches where `now` differs from `old` (the file's bytes at its offset), and keeps
/// their new bytes in `writes`. Stretches less than `joinGap` bytes apart are taken as one, the
/// bytes between them being alike: a write and a journal region cost more than a few hundred bytes
/// copied, and records rewritten with new values differ in many places.
void journalDifferences(const JournalRegion& old, std::string_view now, std::vector<JournalRegion>& regions,
                        std::vector<std::pair<std::uint64_t, std::string>>& writes)
{
    constexpr std::size_t joinGap = 512;
    auto length = std::min(old.bytes.size(), now.size());
    std::size_t at = 0;
    while (at < length) {
        at = nextDifference(old.bytes, now, at, length);
        if (at == length)
            break;
        auto start = at;
        auto end = at + 1;
        for (;;) {
            auto limit = std::min(length, end + joinGap);
            auto next = nextDifference(old.bytes, now, end, limit);
            if (next == limit)
                break;
            end = next + 1;
        }
        regions.push_back({old.offset + start, old.bytes.substr(start, end - start)});
        writes.emplace_back(old.offset + start, now.substr(start, end - start));
        at = end;
    }
}

ChangedMeanwhile changedMeanwhile(const Table::Impl& impl)
{
    return ChangedMeanwhile("Table modifiée par un autre programme pendant la transaction : " +
                            impl.fileName);
}

/// Whether the file's bytes of a run of rewritten records are still those the transaction read.
bool readAsBefore(const HeldRecords& held, RecordRun run, std::string_view now, std::uint64_t length)
{
    if (now.size() != run.count * length)
        return false;
    for (std::uint32_t i = 0; i < run.count; ++i)
        if (!held.rewritten.asRead(run.first + i, now.substr(i * length, length)))
            return false;
    return true;
}

/// The old bytes of the header and of what the rewritten records change. Only the bytes of the
/// rewritten records that differ from the file's are journaled and then written: a deletion mark
/// costs one byte, and a record rewritten as it stood costs nothing.
///
/// The file's bytes of the rewritten records, read here once under the commit's locks, are also
/// checked against those the transaction read: another program that rewrote one of them meanwhile
/// would lose its change and leave its keys in the tags, so the commit is refused.
JournaledFile journalTable(Table::Impl& impl)
{
    const auto& file = *impl.file;
    auto size = file.size();
    auto length = static_cast<std::uint64_t>(impl.header.recordLength);
    auto& held = *impl.held;
    JournaledFile journaled{fileNameOf(impl.path), size, {}};
    journaled.regions.push_back(
        oldBytes(file, 0, static_cast<std::uint64_t>(impl.header.headerLength), size));
    impl.header.lastUpdate = Date::today();
    held.headerChanged = encodeHeader(impl.header) != journaled.regions.front().bytes;
    std::string block;
    auto& writes = held.changedStretches;
    writes.clear();
    for (auto run : rewrittenRuns(held, impl.header.recordLength)) {
        auto old = oldBytes(file, impl.recordOffset(run.first), run.count * length, size);
        if (impl.shared() && !readAsBefore(held, run, old.bytes, length))
            throw changedMeanwhile(impl);
        runBytes(held, run, block);
        if (old.bytes != block) // most runs are rewritten as they stood: one compare settles them
            journalDifferences(old, block, journaled.regions, writes);
    }
    // Appended records are written over the end-of-file mark, which lies within the old size:
    // truncating to that size would not bring it back, so its old bytes are journaled too.
    const auto end = impl.recordOffset(held.fileCount + 1);
    if (held.appended.count() > 0 && end < size)
        journaled.regions.push_back(oldBytes(file, end, size - end, size));
    return journaled;
}

/// Writes what the rewritten records change, as journaled.
void writeRewritten(Table::Impl& impl)
{
    for (const auto& [offset, bytes] : impl.held->changedStretches)
        impl.file->writeAt(offset, bytes);
}

JournaledFile journalMemo(const MemoFile& memo)
{
    const auto& file = const_cast<MemoFile&>(memo).file();
    auto size = file.size();
    JournaledFile journaled{fileNameOf(memo.path()), size, {}};
    journaled.regions.push_back(oldBytes(file, 0, memoHeaderLength, size));
    const auto& held = memo.heldWrites();
    if (!held.blocks.empty())
        journaled.regions.push_back(oldBytes(file, held.offset, held.blocks.size(), size));
    return journaled;
}

JournaledFile journalIndex(Table::Impl& impl)
{
    const auto& file = impl.indexFile();
    auto size = impl.index->fileSize();
    JournaledFile journaled{fileNameOf(file.path()), size, {}};
    journaled.regions.push_back(oldBytes(file, 0, 512, size));
    const auto pending = impl.index->pendingRegions();
    impl.held->indexChanged = !pending.empty();
    for (const auto& region : pending)
        journaled.regions.push_back(oldBytes(file, region.offset, region.length, size));
    return journaled;
}

Journal journalOf(Table::Impl& impl)
{
    Journal journal;
    journal.files.push_back(journalTable(impl));
    if (impl.memo)
        journal.files.push_back(journalMemo(*impl.memo));
    if (impl.index)
        journal.files.push_back(journalIndex(impl));
    return journal;
}

void lockForCommit(Table::Impl& impl, HeldLocks& locks)
{
    if (!impl.shared())
        return;
    locks.take(*impl.file, headerLockRanges(impl.header), impl.options.lockWait);
    locks.take(*impl.file, tableLockRange(), impl.options.lockWait);
    if (impl.index)
        locks.take(impl.indexFile(), indexLockRange, impl.options.lockWait);
    if (impl.memo)
        locks.take(impl.memo->file(), memoLockRanges, impl.options.lockWait);
    auto count = readU32(
        [&] {
            std::string prefix(prefixLength, '\0');
            impl.file->readExactAt(0, prefix);
            return prefix;
        }(),
        4);
    if (count != impl.held->fileCount || (impl.memo && impl.memo->othersWroteSinceHold()) ||
        (impl.index && impl.index->changedByOthers()))
        throw changedMeanwhile(impl);
}

/// Writes what the transaction held. Any order will do, since the journal restores every byte and
/// every size; records and header go first, memos and index after them.
void applyHeld(Table::Impl& impl)
{
    auto& held = *impl.held;
    writeRewritten(impl);
    impl.file->writeAt(0, encodeHeader(impl.header));
    auto at = impl.recordOffset(held.fileCount + 1);
    for (const auto& block : held.appended.blocks()) {
        impl.file->writeAt(at, block);
        at += block.size();
    }
    if (held.appended.count() > 0)
        impl.file->writeAt(at, std::string_view("\x1A", 1));
    impl.file->sync();
    if (impl.memo && !impl.memo->heldWrites().blocks.empty()) {
        const auto& memo = impl.memo->heldWrites();
        auto& file = impl.memo->file();
        file.writeAt(memo.offset, memo.blocks);
        std::string next(4, '\0');
        writeU32BE(next, 0, memo.nextFree);
        file.writeAt(0, next);
        file.sync();
    }
    if (impl.index)
        impl.index->flush();
}

void startHolding(Table::Impl& impl)
{
    const auto length = static_cast<std::size_t>(impl.header.recordLength);
    impl.held = HeldRecords{.fileCount = impl.header.recordCount,
                            .rewritten = RewrittenRecords(length, impl.header.recordCount),
                            .appended = AppendedRecords(length)};
    if (impl.memo)
        impl.memo->holdWrites();
}

void stopHolding(Table::Impl& impl)
{
    impl.held.reset();
    impl.deferred.clear();
    if (impl.memo)
        impl.memo->releaseHold();
}

/// Forgets what the transaction held, and reads the files as they now stand.
void reloadFromFiles(const Table& table)
{
    auto& impl = table.impl();
    stopHolding(impl);
    try {
        impl.reloadHeader();
        if (impl.memo)
            impl.memo->refresh();
        if (impl.index) {
            impl.index = openIndexFile(impl.indexPath, impl.mode);
            bindTagsOf(table);
        }
    } catch (const Error&) {
    }
}

void removeQuietly(const fs::path& path)
{
    try {
        platform::removeFile(path);
    } catch (const Error&) {
    }
}

} // namespace

namespace {

/// Whether the transaction changed anything in the table: records, and with them memos and tags.
bool holdsChanges(const Table::Impl& impl)
{
    return !impl.held->rewritten.empty() || impl.held->appended.count() > 0 ||
           (impl.memo && !impl.memo->heldWrites().blocks.empty());
}

/// Whether committing, once journaled, changes a byte of the table's files. Records rewritten as
/// they stood change none, and a table that only holds such needs neither journal nor sync.
bool writesFiles(const Table::Impl& impl)
{
    const auto& held = *impl.held;
    return held.headerChanged || !held.changedStretches.empty() || held.appended.count() > 0 ||
           (impl.memo && !impl.memo->heldWrites().blocks.empty()) || held.indexChanged;
}

/// After a failed commit: plays the journals back from the disk, as the next opener would, when the
/// files were being changed, else removes them; then releases the locks and reads the tables as
/// they now stand. A journal that cannot be played back stays for the next opener.
void abandon(const std::vector<Table*>& tables, const std::vector<Table*>& changed,
             const std::vector<fs::path>& paths, bool applied, std::vector<HeldLocks>& locks)
{
    try {
        if (applied && !changed.empty())
            playBackJournal(changed.front()->path());
        else
            for (auto it = paths.rbegin(); it != paths.rend(); ++it)
                platform::removeFile(*it);
    } catch (const Error&) {
    }
    locks.clear();
    for (auto* table : tables)
        reloadFromFiles(*table);
}

} // namespace

Transaction::Transaction(std::vector<Table*> tables)
    : tables_(std::move(tables))
{
    for (auto* table : tables_) {
        auto& impl = table->impl();
        if (impl.mode == OpenMode::ReadOnly)
            throw fileError("Table ouverte en lecture seule, écriture impossible", impl.fileName);
        if (impl.held)
            throw fileError("Une transaction est déjà en cours sur la table", impl.fileName);
    }
    for (auto* table : tables_) {
        startHolding(table->impl());
        if (table->impl().index && table->impl().index->refresh())
            bindTagsOf(*table);
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    for (auto* table : tables_)
        reloadFromFiles(*table);
}

void Transaction::commit()
{
    if (done_)
        throw Error("Transaction déjà terminée");
    done_ = true;
    std::vector<HeldLocks> locks(tables_.size());
    std::vector<Table*> changed;
    std::vector<Journal> journals;
    std::vector<fs::path> paths;
    bool applying = false;
    try {
        for (std::size_t i = 0; i < tables_.size(); ++i)
            lockForCommit(tables_[i]->impl(), locks[i]);
        for (auto* table : tables_) {
            auto& impl = table->impl();
            if (!holdsChanges(impl))
                continue;
            if (impl.index)
                impl.applyDeferred();
            auto journal = journalOf(impl);
            if (!writesFiles(impl))
                continue;
            changed.push_back(table);
            journals.push_back(std::move(journal));
            paths.push_back(journalPath(impl.path));
        }
        for (std::size_t i = 1; i < journals.size(); ++i) {
            journals[i].master = platform::toUtf8(paths[0]);
            journals[0].others.push_back(platform::toUtf8(paths[i]));
        }
        for (std::size_t i = 0; i < journals.size(); ++i)
            writeJournal(paths[i], journals[i]);
        applying = true;
        for (auto* table : changed)
            applyHeld(table->impl());
        if (!paths.empty()) {
            platform::removeFile(paths[0]);
            platform::syncFolder(paths[0].parent_path());
        }
    } catch (...) {
        abandon(tables_, changed, paths, applying, locks);
        throw;
    }
    for (std::size_t i = 1; i < paths.size(); ++i)
        removeQuietly(paths[i]);
    for (auto* table : tables_)
        stopHolding(table->impl());
}

} // namespace drf::xbase
