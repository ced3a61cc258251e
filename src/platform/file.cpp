/*
 * Moves the ownership of an open handle between File objects and builds the opening check and the
 * exact read that need no system call of their own.
 */
#include "platform/file.h"

#include "platform/file_error.h"

#include <stdexcept>
#include <utility>

namespace drf::platform {

File::File(File&& other) noexcept
    : path_(std::move(other.path_))
    , handle_(other.handle_)
{
    // -1 marks a File that no longer owns a handle.
    other.handle_ = -1;
}

File& File::operator=(File&& other) noexcept
{
    // Without this test a self-move would close the handle being kept.
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

File::~File()
{
    close();
}

void File::requireWritingMode(OpenMode mode, Sharing sharing)
{
    if (mode == OpenMode::Read && sharing == Sharing::Exclusive)
        throw std::logic_error("an exclusive opening needs a writing mode");
}

void File::readExactAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    if (readAt(offset, buffer) != buffer.size())
        throw FileError(FileFailure::Truncated, path_);
}

} // namespace drf::platform
