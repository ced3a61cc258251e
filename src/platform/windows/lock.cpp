#ifdef _WIN32

#include "platform/lock.h"

#include "platform/file_error.h"

#include "platform/windows/file_handle.h"

namespace drf::platform {

namespace {

DWORD low(std::uint64_t value)
{
    return static_cast<DWORD>(value & 0xFFFFFFFFu);
}

DWORD high(std::uint64_t value)
{
    return static_cast<DWORD>(value >> 32);
}

} // namespace

bool tryLockRange(File& file, LockRange range)
{
    OVERLAPPED overlapped = at(range.offset);
    if (LockFileEx(handleOf(file.nativeHandle()), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   low(range.length), high(range.length), &overlapped))
        return true;
    DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return false;
    throw FileError(FileFailure::Other, file.path(), static_cast<long>(error));
}

void unlockRange(File& file, LockRange range)
{
    OVERLAPPED overlapped = at(range.offset);
    if (!UnlockFileEx(handleOf(file.nativeHandle()), 0, low(range.length), high(range.length), &overlapped))
        throw FileError(FileFailure::Other, file.path(), static_cast<long>(GetLastError()));
}

} // namespace drf::platform

#endif
