#include "platform/lock.h"

#include "platform/file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>

namespace drf::platform {

namespace {

struct flock describe(short type, LockRange range)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(range.offset);
    lock.l_len = static_cast<off_t>(range.length);
    return lock;
}

void checkRange(const File& file, LockRange range)
{
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (range.length == 0 || range.offset > limit || range.length > limit - range.offset)
        throw FileError(FileFailure::Other, file.path(), EINVAL);
}

} // namespace

bool tryLockRange(File& file, LockRange range)
{
    checkRange(file, range);
    struct flock lock = describe(F_WRLCK, range);
    if (fcntl(static_cast<int>(file.nativeHandle()), F_OFD_SETLK, &lock) == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw FileError(FileFailure::Other, file.path(), errno);
}

void unlockRange(File& file, LockRange range)
{
    checkRange(file, range);
    struct flock lock = describe(F_UNLCK, range);
    if (fcntl(static_cast<int>(file.nativeHandle()), F_OFD_SETLK, &lock) != 0)
        throw FileError(FileFailure::Other, file.path(), errno);
}

} // namespace drf::platform
