#include "platform/file.h"

#include "platform/fault_injector.h"
#include "platform/file_error.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drf::platform {

namespace {

/// The byte that shared and exclusive openers lock, beyond every record lock of the tables.
constexpr off_t openingLockOffset = LLONG_MAX - 1;

FileFailure failureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileFailure::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileFailure::AccessDenied;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return FileFailure::InUse;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFailure::DiskFull;
    case EEXIST:
        return FileFailure::Exists;
    case EIO:
        return FileFailure::Io;
    default:
        return FileFailure::Other;
    }
}

[[noreturn]] void fail(const std::filesystem::path& path, int error = errno)
{
    throw FileError(failureOf(error), path, error);
}

int openFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Read:
        return O_RDONLY;
    case OpenMode::ReadWrite:
        return O_RDWR;
    case OpenMode::Create:
        return O_RDWR | O_CREAT;
    case OpenMode::CreateNew:
        return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

bool creates(OpenMode mode)
{
    return mode == OpenMode::Create || mode == OpenMode::CreateNew;
}

/// Takes the opening lock of `sharing`; false when another opener's lock conflicts with it.
bool takeOpeningLock(int fd, Sharing sharing)
{
    struct flock lock = {};
    lock.l_type = sharing == Sharing::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = openingLockOffset;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    // A file system without locks (some shares) cannot keep openers apart; opening goes on.
    return errno == ENOLCK || errno == EINVAL;
}

int fdOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

} // namespace

FileFailure failureOfSystemError(long code)
{
    return failureOf(static_cast<int>(code));
}

File::File(std::filesystem::path path, std::intptr_t handle)
    : path_(std::move(path))
    , handle_(handle)
{}

File File::open(const std::filesystem::path& path, OpenMode mode, Sharing sharing)
{
    requireWritingMode(mode, sharing);
    if (creates(mode))
        faultPoint(FileOperation::Create, path);
    int fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path);
    File file(path, fd);
    if (!takeOpeningLock(fd, sharing))
        throw FileError(FileFailure::InUse, path);
    // Emptied only once we know that nobody holds the file exclusively.
    if (mode == OpenMode::Create && ::ftruncate(fd, 0) != 0)
        fail(path);
    return file;
}

void File::close() noexcept
{
    if (handle_ >= 0)
        ::close(fdOf(handle_));
    handle_ = -1;
}

std::size_t File::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t got = ::pread(fdOf(handle_), buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(path_);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void File::writeAt(std::uint64_t offset, std::span<const std::byte> data)
{
    faultPoint(FileOperation::Write, path_);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t put = ::pwrite(fdOf(handle_), data.data() + done, data.size() - done,
                               static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail(path_);
        if (put == 0)
            fail(path_, ENOSPC);
        done += static_cast<std::size_t>(put);
    }
}

std::uint64_t File::size() const
{
    struct stat status = {};
    if (::fstat(fdOf(handle_), &status) != 0)
        fail(path_);
    return static_cast<std::uint64_t>(status.st_size);
}

void File::truncate(std::uint64_t size)
{
    faultPoint(FileOperation::Truncate, path_);
    if (::ftruncate(fdOf(handle_), static_cast<off_t>(size)) != 0)
        fail(path_);
}

void File::sync()
{
    faultPoint(FileOperation::Sync, path_);
    if (::fsync(fdOf(handle_)) != 0)
        fail(path_);
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    faultPoint(FileOperation::Rename, to);
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(errno == ENOENT ? from : to);
}

void removeFile(const std::filesystem::path& path)
{
    faultPoint(FileOperation::Remove, path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        fail(path);
}

void syncFolder(const std::filesystem::path& folder)
{
    faultPoint(FileOperation::Sync, folder);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(folder);
    int result = ::fsync(fd);
    int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    if (result != 0 && error != EINVAL && error != EROFS)
        fail(folder, error);
}

} // namespace drf::platform
