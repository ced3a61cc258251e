/*
 * Turns an undo journal into bytes, reads one back, and settles a journal found beside a table.
 * Writing goes through `encode`, which ends the bytes with a checksum; reading goes through
 * `decode`, which gives nothing unless the magic, the checksum and the lengths all agree. Settling
 * drops an unreadable journal, follows one that names a master to that master, or restores the
 * files and then removes the journals. Restored files are synced before a journal is removed, so a
 * playback that stops halfway can be run again from the start.
 */
#include "xbase/journal.h"

#include "xbase/errors.h"
#include "xbase/table_impl.h"

#include "platform/file.h"
#include "platform/lock.h"
#include "platform/path.h"

#include <optional>

namespace drf::xbase {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view magic = "XBUNDO01";

// Xors a byte in, then multiplies: the 64-bit FNV-1a order. The unsigned product is meant to wrap.
std::uint64_t checksum(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Least significant byte first, whatever the machine's own order: 258 is written as 02 01 and six
// zero bytes.
void put64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The length in front lets the text hold any bytes, zeros included, without a terminator.
void putText(std::string& out, std::string_view text)
{
    put64(out, text.size());
    out += text;
}

// A cursor over bytes that it does not own, so they must outlive it. `at_` never passes the end,
// which keeps the subtractions below from wrapping.
class Input
{
public:
    explicit Input(std::string_view bytes)
        : bytes_(bytes)
    {}
    std::optional<std::uint64_t> u64()
    {
        if (bytes_.size() - at_ < 8)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes_[at_ + i]);
        at_ += 8;
        return value;
    }
    std::optional<std::string> text()
    {
        auto length = u64();
        // Compared with what remains rather than added to `at_`, since a huge length could wrap
        // the sum and pass.
        if (!length || *length > bytes_.size() - at_)
            return std::nullopt;
        std::string value(bytes_.substr(at_, *length));
        at_ += *length;
        return value;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::string encode(const Journal& journal)
{
    std::string out(magic);
    putText(out, journal.master);
    put64(out, journal.others.size());
    for (const auto& other : journal.others)
        putText(out, other);
    put64(out, journal.files.size());
    for (const auto& file : journal.files) {
        putText(out, file.name);
        put64(out, file.size);
        put64(out, file.regions.size());
        for (const auto& region : file.regions) {
            put64(out, region.offset);
            putText(out, region.bytes);
        }
    }
    // The checksum is computed before `put64` appends it, so it covers the magic and everything
    // after it but not itself.
    put64(out, checksum(out));
    return out;
}

std::optional<Journal> decode(std::string_view bytes)
{
    // The size test also protects the subtraction below: shorter input would wrap it.
    if (bytes.size() < magic.size() + 8 || bytes.substr(0, magic.size()) != magic)
        return std::nullopt;
    auto body = bytes.substr(0, bytes.size() - 8);
    if (Input(bytes.substr(body.size())).u64() != checksum(body))
        return std::nullopt;
    Input in(body.substr(magic.size()));
    Journal journal;
    auto master = in.text();
    auto others = in.u64();
    if (!master || !others)
        return std::nullopt;
    journal.master = *master;
    // The counts are not used to reserve memory. A count larger than the data ends at the first
    // read that finds nothing.
    for (std::uint64_t i = 0; i < *others; ++i) {
        auto other = in.text();
        if (!other)
            return std::nullopt;
        journal.others.push_back(*other);
    }
    auto files = in.u64();
    if (!files)
        return std::nullopt;
    for (std::uint64_t i = 0; i < *files; ++i) {
        JournaledFile file;
        auto name = in.text();
        auto size = in.u64();
        auto regions = in.u64();
        if (!name || !size || !regions)
            return std::nullopt;
        file.name = *name;
        file.size = *size;
        for (std::uint64_t r = 0; r < *regions; ++r) {
            auto offset = in.u64();
            auto region = in.text();
            if (!offset || !region)
                return std::nullopt;
            file.regions.push_back({*offset, std::move(*region)});
        }
        journal.files.push_back(std::move(file));
    }
    return journal;
}

// A damaged journal gives nothing rather than an error, which lets `settleJournal` remove it and
// go on.
std::optional<Journal> readJournal(const fs::path& path)
{
    auto file = platform::File::open(path, platform::OpenMode::Read);
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    file.readExactAt(0, bytes);
    return decode(bytes);
}

void restore(const fs::path& folder, const JournaledFile& journaled)
{
    // The name is looked up whatever its case; when no file matches, the recorded spelling is used
    // as it stands.
    auto path =
        platform::findNoCase(folder, journaled.name).value_or(folder / platform::fromUtf8(journaled.name));
    auto file = platform::File::open(path, platform::OpenMode::ReadWrite);
    for (const auto& region : journaled.regions)
        file.writeAt(region.offset, region.bytes);
    // Cutting back to the old size comes after the regions and drops what the transaction
    // appended. The sync must end before the caller removes the journal, the only copy of the old
    // bytes.
    file.truncate(journaled.size);
    file.sync();
}

void removeDurably(const fs::path& path)
{
    platform::removeFile(path);
    // Syncing the folder makes the removal itself last, so that the journal does not come back
    // after a crash.
    platform::syncFolder(path.parent_path());
}

} // namespace

fs::path journalPath(const fs::path& table)
{
    return fs::path(table).replace_extension(".jnl");
}

void writeJournal(const fs::path& path, const Journal& journal)
{
    auto file = platform::File::open(path, platform::OpenMode::CreateNew, platform::Sharing::Exclusive);
    file.writeAt(0, encode(journal));
    // Two syncs: this one for the contents, the next for the folder's entry. Without the second, a
    // crash could lose the journal while the table's changes survive.
    file.sync();
    platform::syncFolder(path.parent_path());
}

void playBack(const fs::path& path, const Journal& journal)
{
    for (const auto& file : journal.files)
        restore(path.parent_path(), file);
}

namespace {

/// Plays back or removes the journal beside `table`; a journal that names its master in another
/// table is settled from the master, once its writer is known to be gone.
void settleJournal(const fs::path& table, std::chrono::milliseconds wait)
{
    auto path = journalPath(table);
    // A table named without a folder has an empty parent, which stands for the current one.
    auto found = platform::findNoCase(path.parent_path().empty() ? fs::path(".") : path.parent_path(),
                                      platform::toUtf8(path.filename()));
    if (!found)
        return;
    auto journal = readJournal(*found);
    if (!journal) {
        removeDurably(*found);
        return;
    }
    if (!journal->master.empty()) {
        auto master = platform::fromUtf8(journal->master);
        if (!fs::exists(master)) {
            removeDurably(*found);
            return;
        }
        // The master's table has its own lock, so this goes through the function that takes it.
        // Nothing is removed here, since settling the master removes the journals it lists.
        rollBackLeftoverJournal(fs::path(master).replace_extension(".dbf"), wait);
        return;
    }
    for (const auto& other : journal->others) {
        auto otherPath = platform::fromUtf8(other);
        // A listed journal may be gone already if an earlier playback stopped during the removals
        // below.
        if (!fs::exists(otherPath))
            continue;
        if (auto otherJournal = readJournal(otherPath))
            playBack(otherPath, *otherJournal);
    }
    playBack(*found, *journal);
    // Removal starts once all the files are restored, and the master goes last: if this stops in
    // between, the master is still there to be played back again.
    for (const auto& other : journal->others)
        removeDurably(platform::fromUtf8(other));
    removeDurably(*found);
}

} // namespace

void playBackJournal(const fs::path& table)
{
    // The wait matters only when the journal leads to a master, whose table must then be locked.
    settleJournal(table, platform::defaultLockWait);
}

void rollBackLeftoverJournal(const fs::path& table, std::chrono::milliseconds wait)
{
    auto path = journalPath(table);
    auto folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // This first look takes no lock, so a table without a journal costs no waiting.
    // `settleJournal` looks again under the lock, as the journal may have gone meanwhile.
    if (!platform::findNoCase(folder, platform::toUtf8(path.filename())))
        return;
    // A committing writer holds the table's lock from before its journal exists until after it is
    // gone: while it holds it the journal is live, and playing it back would undo the writer's
    // changes under its feet. Once we hold the lock, a journal still there is a dead writer's.
    auto file = platform::File::open(table, platform::OpenMode::ReadWrite);
    auto lock = platform::RangeLock::lock(file, tableLockRange(), wait);
    settleJournal(table, wait);
}

} // namespace drf::xbase
