#pragma once
/// The French messages of failed file operations, one for each kind of failure that a user can act
/// on. The OS bodies turn their error codes into a `FileFailure`; the fault injector raises the very
/// same errors, so a test sees what a user would see.

#include "base/error.h"

#include <filesystem>

namespace drf::platform {

enum class FileFailure
{
    NotFound,     ///< the file or its folder does not exist
    AccessDenied, ///< permissions, a read-only medium or a read-only file
    InUse,        ///< another program holds the file or a lock on it
    DiskFull,     ///< no space left, or a quota reached
    Exists,       ///< a file that had to be new is already there
    Truncated,    ///< the file holds fewer bytes than it must
    Io,           ///< the device failed to read or write
    Other,        ///< anything else; the message carries the system's code
};

/// A failed file operation: its message names the file, e.g. "Disque plein ou écriture
/// impossible : C:/Data/propr.dbf", and its kind lets a caller tell a missing file from the rest.
class FileError : public Error
{
public:
    /// `systemCode` is shown only for `FileFailure::Other`.
    FileError(FileFailure failure, const std::filesystem::path& path, long systemCode = 0);

    FileFailure failure() const { return failure_; }
    long systemCode() const { return systemCode_; }
    /// The same failure, told of another file.
    FileError about(const std::filesystem::path& path) const
    {
        return FileError(failure_, path, systemCode_);
    }

private:
    FileFailure failure_;
    long systemCode_;
};

/// The failure that a system error code stands for: `errno` on POSIX, `GetLastError()` on Windows.
FileFailure failureOfSystemError(long code);

} // namespace drf::platform
