/*
 * Counts file operations in process-wide atomics and throws the chosen failure when the count
 * reaches the target. Arming resets the count and the fired flag, so each run starts afresh.
 */
#include "platform/fault_injector.h"

#include <atomic>

namespace drf::platform {

namespace {

std::atomic<bool> armed{false};
std::atomic<int> seen{0};
std::atomic<int> target{0};
std::atomic<bool> raised{false};
std::atomic<FileFailure> injected{FileFailure::DiskFull};
std::atomic<FileOperation> hit{FileOperation::Create};

void start(int n, FileFailure failure)
{
    seen = 0;
    target = n;
    raised = false;
    injected = failure;
    armed = true;
}

} // namespace

void FaultInjector::failAt(int n, FileFailure failure)
{
    start(n, failure);
}

void FaultInjector::count()
{
    // The first operation counts as 1, so a target of 0 is not met.
    start(0, FileFailure::DiskFull);
}

void FaultInjector::disarm()
{
    // The count and the fired flag stay readable until the next arming.
    armed = false;
}

int FaultInjector::operations()
{
    return seen;
}

bool FaultInjector::fired()
{
    return raised;
}

std::optional<FileOperation> FaultInjector::firedOn()
{
    if (!raised)
        return std::nullopt;
    return hit.load();
}

void faultPoint(FileOperation operation, const std::filesystem::path& path)
{
    if (!armed.load(std::memory_order_relaxed))
        return;
    // With a target of 3, calls 1 and 2 return, call 3 throws and call 4 passes.
    if (++seen != target)
        return;
    hit = operation;
    raised = true;
    throw FileError(injected, path);
}

} // namespace drf::platform
