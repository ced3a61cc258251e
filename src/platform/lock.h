#pragma once
/// Exclusive locks on byte ranges of an open file, the way the host locks its tables.
///
/// The host locks bytes far beyond the end of a table (0x7FFFFFFE - n for record n, and so on), so
/// that locked records stay readable; offsets are therefore any 64-bit values. A lock keeps out every
/// other opener, in this process or another, as on Windows: on POSIX these are open-file-description
/// locks, which two `File`s of one process do not share. A lock must be released with the very range
/// that it took; `RangeLock` does so when it goes out of scope.
///
/// Nothing ever waits without bound: `RangeLock::lock` retries with short sleeps and gives up after
/// its timeout with "Table utilisée par un autre programme : <path>".

#include "platform/file.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace drf::platform {

struct LockRange
{
    std::uint64_t offset = 0;
    std::uint64_t length = 1;
};

/// How long `RangeLock::lock` waits for another program to release a range.
inline constexpr std::chrono::milliseconds defaultLockWait{3000};

/// Locks `range` of `file` if nobody else holds any byte of it; false otherwise. The file must be
/// open in a writing mode (POSIX grants exclusive locks only to writers).
bool tryLockRange(File& file, LockRange range);
/// Releases a range taken by `tryLockRange`, exactly as it was taken.
void unlockRange(File& file, LockRange range);

/// An exclusive lock on a range of an open file, held until destroyed or released. The file must
/// outlive the lock.
class RangeLock
{
public:
    /// The lock when the range is free now, else nothing.
    static std::optional<RangeLock> tryLock(File& file, LockRange range);
    /// The lock, waiting up to `timeout` for others to release the range; then throws
    /// "Table utilisée par un autre programme : <path>".
    static RangeLock lock(File& file, LockRange range, std::chrono::milliseconds timeout = defaultLockWait);

    RangeLock(RangeLock&& other) noexcept;
    RangeLock& operator=(RangeLock&& other) noexcept;
    RangeLock(const RangeLock&) = delete;
    RangeLock& operator=(const RangeLock&) = delete;
    ~RangeLock();

    LockRange range() const { return range_; }
    /// Releases the range now; the destructor then does nothing.
    void release();

private:
    RangeLock(File& file, LockRange range);

    File* file_;
    LockRange range_;
};

} // namespace drf::platform
