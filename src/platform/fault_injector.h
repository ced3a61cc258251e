#pragma once
/// A process-wide test hook that makes one of our file operations fail on purpose.
///
/// Every operation that changes something on disk (create, write, truncate, sync, rename, remove)
/// passes through `faultPoint` first. When armed with n, the n-th such operation from then on fails
/// with the error that a real failure of its kind gives, exactly once; the others go through. A test
/// loops over n = 1, 2, ... until `fired()` stays false, and checks after each run that nothing was
/// lost. When disarmed, a fault point costs one relaxed atomic load.

#include "platform/file_error.h"

#include <filesystem>
#include <optional>

namespace drf::platform {

enum class FileOperation
{
    Create,
    Write,
    Truncate,
    Sync,
    Rename,
    Remove,
};

class FaultInjector
{
public:
    /// Arms the injector: the n-th operation from now (n >= 1) fails with `failure`.
    static void failAt(int n, FileFailure failure = FileFailure::DiskFull);
    /// Counts operations without failing any; `operations()` tells how many ran.
    static void count();
    static void disarm();

    /// Operations seen since the last `failAt` or `count`.
    static int operations();
    /// Whether the armed failure was raised.
    static bool fired();
    /// The operation that the armed failure hit, once it has fired.
    static std::optional<FileOperation> firedOn();
};

/// Arms the injector for one scope and disarms it when the scope ends, even on an exception.
class ScopedFault
{
public:
    explicit ScopedFault(int n, FileFailure failure = FileFailure::DiskFull)
    {
        FaultInjector::failAt(n, failure);
    }
    ~ScopedFault() { FaultInjector::disarm(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

/// Called by the file layer before each operation; throws the injected error when its turn comes.
void faultPoint(FileOperation operation, const std::filesystem::path& path);

} // namespace drf::platform
