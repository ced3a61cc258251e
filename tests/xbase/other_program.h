#pragma once
/// Another program, in a process of its own, holding byte-range locks on a file until it is told
/// to let go, as the host does while it edits a record. POSIX only: the child is forked.

#include "platform/file.h"
#include "platform/lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace drf::xbase::testing {

/// The lock that the host takes on record `recno` of a table with a structural index.
inline platform::LockRange hostRecordLock(std::uint32_t recno)
{
    return {0x7FFFFFFEull - recno, 1};
}

class OtherProgram
{
public:
    OtherProgram(const std::filesystem::path& file, const std::vector<platform::LockRange>& ranges)
    {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            throw std::runtime_error("pipe");
        child_ = fork();
        if (child_ == 0) {
            auto opened = platform::File::open(file, platform::OpenMode::ReadWrite);
            std::vector<platform::RangeLock> locks;
            locks.reserve(ranges.size());
            for (auto range : ranges)
                locks.push_back(platform::RangeLock::lock(opened, range));
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            (void)!read(release[0], &byte, 1);
            _exit(0);
        }
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        release_ = release[1];
        close(ready[0]);
        close(ready[1]);
        close(release[0]);
    }
    ~OtherProgram() { letGo(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void letGo()
    {
        if (child_ <= 0)
            return;
        char byte = 1;
        (void)!write(release_, &byte, 1);
        close(release_);
        waitpid(child_, nullptr, 0);
        child_ = 0;
    }

private:
    pid_t child_ = 0;
    int release_ = -1;
};

} // namespace drf::xbase::testing
