#include "platform/lock.h"

#include "base/error.h"
#include "platform/path.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace drf::platform {

namespace {

/// Sleeps between attempts: short at first, since the host holds most locks for a moment.
std::chrono::milliseconds pauseAfter(int attempts)
{
    return std::chrono::milliseconds(std::min(5 * (attempts + 1), 50));
}

} // namespace

RangeLock::RangeLock(File& file, LockRange range)
    : file_(&file)
    , range_(range)
{}

std::optional<RangeLock> RangeLock::tryLock(File& file, LockRange range)
{
    if (!tryLockRange(file, range))
        return std::nullopt;
    return RangeLock(file, range);
}

RangeLock RangeLock::lock(File& file, LockRange range, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int attempts = 0;; ++attempts) {
        if (tryLockRange(file, range))
            return RangeLock(file, range);
        if (std::chrono::steady_clock::now() >= deadline)
            throw Error("Table utilisée par un autre programme : " + toUtf8(file.path()));
        std::this_thread::sleep_for(pauseAfter(attempts));
    }
}

RangeLock::RangeLock(RangeLock&& other) noexcept
    : file_(std::exchange(other.file_, nullptr))
    , range_(other.range_)
{}

RangeLock& RangeLock::operator=(RangeLock&& other) noexcept
{
    if (this != &other) {
        release();
        file_ = std::exchange(other.file_, nullptr);
        range_ = other.range_;
    }
    return *this;
}

RangeLock::~RangeLock()
{
    release();
}

void RangeLock::release()
{
    if (file_ == nullptr)
        return;
    File* file = std::exchange(file_, nullptr);
    try {
        unlockRange(*file, range_);
    } catch (const Error&) {
        // Closing the file releases the range anyway; a failed unlock leaves nothing to mend.
    }
}

} // namespace drf::platform
