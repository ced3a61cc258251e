#pragma once
/// The undo journal of a transaction. Internal to xbase/.
///
/// Before a transaction changes a table's files, it writes beside the table a journal holding the
/// old size of each file and the old bytes of every region it is about to overwrite, and syncs it.
/// Then it changes the files, syncs them, and removes the journal: the removal is the commit. A
/// journal found when a table opens means its writer died before committing, and is played back.
///
/// A transaction over several tables writes one journal per table. The first is the master: it lists
/// the others, each of which names the master. Removing the master commits them all; a journal whose
/// master is gone belongs to a committed transaction and is only removed; playing back the master
/// plays back every journal that it lists.
///
/// A journal ends with a checksum of its contents. A journal without a valid one was cut short while
/// it was written, before any file was changed, and is only removed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drf::xbase {

struct JournalRegion
{
    std::uint64_t offset = 0;
    std::string bytes;
};

/// One file of the table as it was before the transaction: its size and the regions to restore.
struct JournaledFile
{
    std::string name; ///< the file name, in the journal's folder
    std::uint64_t size = 0;
    std::vector<JournalRegion> regions;
};

struct Journal
{
    std::string master;              ///< the master journal's path (UTF-8); empty in the master
    std::vector<std::string> others; ///< in the master: the other journals' paths (UTF-8)
    std::vector<JournaledFile> files;
};

/// Where the journal of a table lies.
std::filesystem::path journalPath(const std::filesystem::path& table);
/// Writes and syncs a journal; an existing file of that name is an error.
void writeJournal(const std::filesystem::path& path, const Journal& journal);
/// Restores the files that a journal describes and syncs them.
void playBack(const std::filesystem::path& path, const Journal& journal);
/// Plays back or removes the journal left beside `table` by a writer that died, if there is one.
/// While a live writer commits, waits up to `wait` for it to end, then fails with the error of a
/// table in use.
void rollBackLeftoverJournal(const std::filesystem::path& table, std::chrono::milliseconds wait);
/// Plays back or removes the journal beside `table` at once: for the writer itself, which holds the
/// table's lock, after a failed commit.
void playBackJournal(const std::filesystem::path& table);

} // namespace drf::xbase
