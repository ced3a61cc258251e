#include "platform/file_swap.h"

#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/path.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace drf::platform {

namespace {

namespace fs = std::filesystem;

/// The plan's last bytes: without them the plan was cut short while it was written.
constexpr std::string_view endMark = "\nfin du plan\n";

bool present(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

/// Each swap as three file names of the plan's folder, separated and ended by NUL bytes.
std::string encode(std::span<const FileSwap> swaps)
{
    std::string text;
    for (const auto& swap : swaps)
        for (const auto* path : {&swap.replacement, &swap.target, &swap.aside}) {
            text += toUtf8(path->filename());
            text += '\0';
        }
    return text + std::string(endMark);
}

/// The swaps of a plan read from `folder`; nothing when the plan was cut short.
std::optional<std::vector<FileSwap>> decode(const std::string& text, const fs::path& folder)
{
    if (text.size() < endMark.size() ||
        text.compare(text.size() - endMark.size(), endMark.size(), endMark) != 0)
        return std::nullopt;
    std::vector<std::string> names;
    std::size_t start = 0;
    const std::size_t end = text.size() - endMark.size();
    while (start < end) {
        const auto stop = text.find('\0', start);
        if (stop == std::string::npos || stop > end)
            return std::nullopt;
        names.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    if (names.size() % 3 != 0)
        return std::nullopt;
    auto inFolder = [&](const std::string& name) {
        return name.empty() ? fs::path() : folder / fromUtf8(name);
    };
    std::vector<FileSwap> swaps;
    for (std::size_t i = 0; i < names.size(); i += 3)
        swaps.push_back({inFolder(names[i]), inFolder(names[i + 1]), inFolder(names[i + 2])});
    return swaps;
}

std::string contentsOf(const File& file)
{
    std::string text(file.size(), '\0');
    file.readExactAt(0, text);
    return text;
}

/// Opens the plan exclusively, waiting while a live process holds it; nothing when it is gone.
std::optional<File> holdPlan(const fs::path& plan, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        try {
            return File::open(plan, OpenMode::ReadWrite, Sharing::Exclusive);
        } catch (const FileError& error) {
            if (error.failure() == FileFailure::NotFound)
                return std::nullopt;
            if (error.failure() != FileFailure::InUse || std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/// The remaining steps of every swap, from wherever a dead process stopped.
void completeSwaps(std::span<const FileSwap> swaps)
{
    for (const auto& swap : swaps) {
        if (swap.replacement.empty()) {
            if (present(swap.target))
                renameFile(swap.target, swap.aside);
        } else if (present(swap.replacement)) {
            renameFile(swap.replacement, swap.target);
        }
    }
    for (const auto& swap : swaps)
        removeFile(swap.aside);
}

/// Ends the plan: the folder's renames made durable, then the plan closed and removed.
void dropPlan(std::optional<File>& held, const fs::path& plan)
{
    syncFolder(plan.parent_path());
    held.reset();
    removeFile(plan);
    syncFolder(plan.parent_path());
}

/// Undoes the swaps made so far, newest first: each replacement goes back to its own name before
/// the old target comes back, so that a crash meanwhile still finds every replacement.
void undo(std::span<const FileSwap> swaps, std::size_t started, bool replacementMoved)
{
    for (std::size_t i = started + 1; i-- > 0;) {
        const auto& swap = swaps[i];
        const bool moved = i < started || replacementMoved;
        if (moved && !swap.replacement.empty())
            renameFile(swap.target, swap.replacement);
        if (present(swap.aside))
            renameFile(swap.aside, swap.target);
    }
}

} // namespace

void finishSwap(const fs::path& plan, std::chrono::milliseconds wait)
{
    if (!present(plan))
        return;
    auto held = holdPlan(plan, wait);
    if (!held)
        return;
    if (auto swaps = decode(contentsOf(*held), plan.parent_path()))
        completeSwaps(*swaps);
    dropPlan(held, plan);
}

void swapFiles(const fs::path& plan, std::span<const FileSwap> swaps)
{
    finishSwap(plan);
    if (swaps.empty())
        return;
    std::optional<File> held = File::open(plan, OpenMode::CreateNew, Sharing::Exclusive);
    try {
        held->writeAt(0, encode(swaps));
        held->sync();
        syncFolder(plan.parent_path());
    } catch (...) {
        held.reset();
        removeFile(plan);
        throw;
    }
    std::size_t step = 0;
    bool replacementMoved = false;
    try {
        for (; step < swaps.size(); ++step) {
            replacementMoved = false;
            const auto& swap = swaps[step];
            if (present(swap.target))
                renameFile(swap.target, swap.aside);
            if (!swap.replacement.empty()) {
                renameFile(swap.replacement, swap.target);
                replacementMoved = true;
            }
        }
    } catch (...) {
        undo(swaps, std::min(step, swaps.size() - 1), replacementMoved);
        held.reset();
        removeFile(plan);
        throw;
    }
    // Every target holds its new content now. Should the clean-up fail, the next `finishSwap`
    // of this plan ends it, so the swap is not reported as failed.
    try {
        for (const auto& swap : swaps)
            removeFile(swap.aside);
        dropPlan(held, plan);
    } catch (const FileError&) {
    }
}

} // namespace drf::platform
