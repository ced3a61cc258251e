#ifdef _WIN32

#include "platform/file.h"

#include "platform/fault_injector.h"
#include "platform/file_error.h"

#include "platform/windows/file_handle.h"

namespace drf::platform {

namespace {

FileFailure failureOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FileFailure::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FileFailure::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileFailure::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFailure::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return FileFailure::Exists;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return FileFailure::Io;
    default:
        return FileFailure::Other;
    }
}

[[noreturn]] void fail(const std::filesystem::path& path, DWORD error = GetLastError())
{
    throw FileError(failureOf(error), path, static_cast<long>(error));
}

DWORD accessOf(OpenMode mode)
{
    return mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}

DWORD dispositionOf(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Read:
    case OpenMode::ReadWrite:
        return OPEN_EXISTING;
    case OpenMode::Create:
        return CREATE_ALWAYS;
    case OpenMode::CreateNew:
        return CREATE_NEW;
    }
    return OPEN_EXISTING;
}

DWORD shareOf(Sharing sharing)
{
    return sharing == Sharing::Shared ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
}

/// The largest piece that one ReadFile or WriteFile call takes.
constexpr std::size_t maxPiece = 1u << 30;

DWORD pieceOf(std::size_t remaining)
{
    return static_cast<DWORD>(remaining < maxPiece ? remaining : maxPiece);
}

} // namespace

FileFailure failureOfSystemError(long code)
{
    return failureOf(static_cast<DWORD>(code));
}

File::File(std::filesystem::path path, std::intptr_t handle)
    : path_(std::move(path))
    , handle_(handle)
{}

File File::open(const std::filesystem::path& path, OpenMode mode, Sharing sharing)
{
    requireWritingMode(mode, sharing);
    if (mode == OpenMode::Create || mode == OpenMode::CreateNew)
        faultPoint(FileOperation::Create, path);
    HANDLE handle = CreateFileW(path.c_str(), accessOf(mode), shareOf(sharing), nullptr, dispositionOf(mode),
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        fail(path);
    return File(path, reinterpret_cast<std::intptr_t>(handle));
}

void File::close() noexcept
{
    if (handle_ != -1)
        CloseHandle(handleOf(handle_));
    handle_ = -1;
}

std::size_t File::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        OVERLAPPED overlapped = at(offset + done);
        DWORD got = 0;
        if (!ReadFile(handleOf(handle_), buffer.data() + done, pieceOf(buffer.size() - done), &got,
                      &overlapped)) {
            DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            fail(path_, error);
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void File::writeAt(std::uint64_t offset, std::span<const std::byte> data)
{
    faultPoint(FileOperation::Write, path_);
    std::size_t done = 0;
    while (done < data.size()) {
        OVERLAPPED overlapped = at(offset + done);
        DWORD put = 0;
        if (!WriteFile(handleOf(handle_), data.data() + done, pieceOf(data.size() - done), &put, &overlapped))
            fail(path_);
        if (put == 0)
            fail(path_, ERROR_DISK_FULL);
        done += put;
    }
}

std::uint64_t File::size() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(handleOf(handle_), &size))
        fail(path_);
    return static_cast<std::uint64_t>(size.QuadPart);
}

void File::truncate(std::uint64_t size)
{
    faultPoint(FileOperation::Truncate, path_);
    LARGE_INTEGER position = {};
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(handleOf(handle_), position, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(handle_)))
        fail(path_);
}

void File::sync()
{
    faultPoint(FileOperation::Sync, path_);
    if (!FlushFileBuffers(handleOf(handle_)))
        fail(path_);
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    faultPoint(FileOperation::Rename, to);
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(to);
}

void removeFile(const std::filesystem::path& path)
{
    faultPoint(FileOperation::Remove, path);
    if (!DeleteFileW(path.c_str())) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            fail(path, error);
    }
}

void syncFolder(const std::filesystem::path& folder)
{
    faultPoint(FileOperation::Sync, folder);
}

} // namespace drf::platform

#endif
