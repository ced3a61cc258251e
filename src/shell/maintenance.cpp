/*
 * Compacts two module tables in place, and copies the module's regroup files over the host's. An
 * in-use failure becomes a message naming the table; other failures pass through unchanged. The
 * copy job depends on its order: settle an earlier swap, hold the host's table, write synced
 * copies beside the targets, release the hold, then swap the whole set in one call. If a step
 * fails once copying has begun, the copies are dropped and the exception goes on.
 */
#include "shell/maintenance.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/file_swap.h"
#include "platform/path.h"
#include "xbase/table.h"

#include <filesystem>
#include <vector>

namespace drf::shell {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuseInUse(const fs::path& table, std::string_view job)
{
    throw Error("La table " + platform::toUtf8(table) + " est utilisée par un autre programme : " +
                std::string(job) + " impossible. Fermez-la puis recommencez.");
}

// Gives the path as spelled on disk, so FONCIER.DBF answers to "foncier.dbf".
fs::path requireTable(const fs::path& folder, std::string_view file)
{
    const auto path = platform::findNoCase(folder, file);
    if (!path)
        throw Error("(MSG801) - Fichier non trouvé : " + platform::toUtf8(folder / platform::fromUtf8(file)));
    return *path;
}

xbase::Table openForCompression(const fs::path& folder, std::string_view file)
{
    const auto path = requireTable(folder, file);
    try {
        return xbase::Table::open(path, xbase::OpenMode::Exclusive);
    } catch (const platform::FileError& error) {
        if (error.failure() == platform::FileFailure::InUse)
            refuseInUse(path, "compression");
        throw;
    }
}

/// The files named "regroup" (any extension) of a folder.
std::vector<fs::path> groupingFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && equalsNoCase(platform::toUtf8(entry.path().stem()), "regroup"))
            files.push_back(entry.path());
    return files;
}

/// Keeps every other program out of the host's table while its new files are made; nothing when
/// the host has no such table yet.
std::optional<platform::File> holdExclusively(const fs::path& table)
{
    if (!fs::exists(table))
        return std::nullopt;
    try {
        return platform::File::open(table, platform::OpenMode::ReadWrite, platform::Sharing::Exclusive);
    } catch (const platform::FileError& error) {
        if (error.failure() == platform::FileFailure::InUse)
            refuseInUse(table, "remplacement");
        throw;
    }
}

/// Copies `from` to the new file `to` and syncs it.
void copyFile(const fs::path& from, const fs::path& to)
{
    const auto source = platform::File::open(from, platform::OpenMode::Read);
    auto copy = platform::File::open(to, platform::OpenMode::Create, platform::Sharing::Exclusive);
    std::vector<char> buffer(std::size_t{1} << 20);
    std::uint64_t offset = 0;
    // A read of 0 bytes ends the loop, and a short read advances by what really came. With full
    // reads, a file of 2.5 MiB is written at offsets 0, 1048576 and 2097152.
    while (const auto read = source.readAt(offset, buffer)) {
        copy.writeAt(offset, std::span<const char>(buffer.data(), read));
        offset += read;
    }
    // The content must be on disk before the swap gives the copy its final name.
    copy.sync();
}

bool isIndexOrMemo(const fs::path& file)
{
    const auto extension = toLower(platform::toUtf8(file.extension()));
    return extension == ".cdx" || extension == ".fpt";
}

// Puts the mark before the extension: REGROUP.DBF with ".tmp~" gives regroup.tmp~.DBF. Its stem is
// no longer "regroup", so `groupingFiles` does not pick up such a file.
fs::path sibling(const fs::path& file, std::string_view mark)
{
    return file.parent_path() /
           platform::fromUtf8("regroup" + std::string(mark) + platform::toUtf8(file.extension()));
}

} // namespace

void compressTables(const tables::Installation& installation)
{
    auto foncier = openForCompression(installation.velmdrfd, "foncier.dbf");
    auto cmodeselect = openForCompression(installation.velmdrfd, "cmodeselect.dbf");
    foncier.pack();
    cmodeselect.pack();
}

void replaceGroupings(const tables::Installation& installation)
{
    const auto sources = groupingFiles(installation.velmdrfd);
    // The opened table is dropped at once: the call is there to throw, before the host's folder is
    // touched, if the module's table is missing or cannot be opened.
    xbase::Table::open(requireTable(installation.velmdrfd, "regroup.dbf"), xbase::OpenMode::ReadOnly);
    const auto hostTable = platform::findNoCase(installation.velmdata, "regroup.dbf")
                               .value_or(installation.velmdata / "regroup.dbf");
    const auto plan = xbase::swapPlanPath(hostTable);
    platform::finishSwap(plan);

    std::vector<platform::FileSwap> swaps;
    auto dropCopies = [&] {
        for (const auto& swap : swaps)
            if (!swap.replacement.empty())
                platform::removeFile(swap.replacement);
    };
    try {
        auto held = holdExclusively(hostTable);
        for (const auto& source : sources) {
            const auto name = platform::toUtf8(source.filename());
            const auto target = platform::findNoCase(installation.velmdata, name)
                                    .value_or(installation.velmdata / source.filename());
            // Recorded before the copy starts, so that `dropCopies` also removes a half-written
            // file.
            swaps.push_back({sibling(target, ".tmp~"), target, sibling(target, ".old~")});
            copyFile(source, swaps.back().replacement);
        }
        // An index or memo file of the host's table that the module's copy has no counterpart of
        // would no longer agree with the new records: it goes with the old table.
        for (const auto& file : groupingFiles(installation.velmdata)) {
            // An exact comparison is enough, because an existing target was taken from the host's
            // folder with its own spelling.
            const bool replaced =
                std::any_of(swaps.begin(), swaps.end(),
                            [&](const platform::FileSwap& swap) { return swap.target == file; });
            // An empty replacement means that the file goes without a successor. Other extensions,
            // such as regroup.txt, stay.
            if (!replaced && isIndexOrMemo(file))
                swaps.push_back({{}, file, sibling(file, ".old~")});
        }
        // The exclusive handle must be closed before `swapFiles` moves the table it holds.
        held.reset();
        platform::swapFiles(plan, swaps);
    } catch (...) {
        dropCopies();
        throw;
    }
}

} // namespace drf::shell
