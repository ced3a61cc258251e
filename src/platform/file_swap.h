#pragma once
/// Several finished files put in place of others together: after a failure or a crash at any
/// moment, either every target holds its new content or every target holds its old one.
///
/// A table is a set of files (records, memos, index) that must agree: a new record file beside an
/// old index is a stale index. A single rename is atomic, a set of them is not, so before the first
/// rename a plan listing every swap is written beside the files and synced; it ends with a mark,
/// and a plan without its mark was cut short before anything moved. Each old target is then
/// renamed aside and its replacement renamed in its place. When a step fails the swaps already
/// made are undone without losing a replacement; when the process dies, whoever next calls
/// `finishSwap` on that plan makes the remaining swaps, since every replacement was complete and
/// synced before the plan was. The plan is held exclusively while it is carried out, so that a
/// second process waits instead of finishing a swap that is still going on.

#include <chrono>
#include <filesystem>
#include <span>

namespace drf::platform {

struct FileSwap
{
    /// The finished new content; empty to remove the target.
    std::filesystem::path replacement;
    /// The file to replace; it may not exist yet.
    std::filesystem::path target;
    /// Where the old target waits until the swap is over, then removed.
    std::filesystem::path aside;
};

/// Makes each swap, all or nothing, under the plan `plan`. A plan left there by a dead process is
/// finished first. Every path lies in one folder. On failure the targets are as they were, the
/// replacements stay for the caller to remove, and the error is rethrown.
void swapFiles(const std::filesystem::path& plan, std::span<const FileSwap> swaps);

/// Finishes the swaps of a plan that a dead process left, if there is one; removes a plan cut
/// short. When a live process holds the plan, waits up to `wait` for it to finish, then fails with
/// the error of a file in use.
void finishSwap(const std::filesystem::path& plan,
                std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

} // namespace drf::platform
