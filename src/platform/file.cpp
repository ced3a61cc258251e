#include "platform/file.h"

#include "platform/file_error.h"

#include <stdexcept>

namespace drf::platform {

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
