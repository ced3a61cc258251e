/*
 * Gives the page layer reads and writes at an offset, over an open file or over a shared byte
 * vector. `FileStorage` owns its file and passes calls straight on, while `MemoryStorage` works on
 * bytes that another holder may change between calls. Neither class keeps a position, so offsets
 * may come in any order.
 */
#include "xbase/index_storage.h"

#include "base/error.h"

#include <algorithm>

namespace drf::xbase {

namespace {

class FileStorage : public IndexStorage
{
public:
    explicit FileStorage(platform::File file)
        : file_(std::move(file))
        , name_(file_.path().string())
    {}

    const std::string& name() const override { return name_; }
    std::uint64_t size() override { return file_.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override
    {
        return file_.readAt(offset, into);
    }
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        file_.writeAt(offset, bytes);
    }
    void sync() override { file_.sync(); }
    platform::File* file() override { return &file_; }

private:
    // Declared before `name_`, whose initializer takes the path from the file already moved in
    // here.
    platform::File file_;
    std::string name_;
};

} // namespace

std::unique_ptr<IndexStorage> indexFile(platform::File file)
{
    return std::make_unique<FileStorage>(std::move(file));
}

MemoryStorage::MemoryStorage(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string name)
    : bytes_(std::move(bytes))
    , name_(std::move(name))
{}

std::size_t MemoryStorage::readAt(std::uint64_t offset, std::span<std::uint8_t> into)
{
    if (offset >= bytes_->size())
        return 0;
    // With 600 bytes held, 512 asked for at offset 512 give 88; the test above keeps the
    // subtraction from wrapping.
    const auto count = std::min<std::uint64_t>(into.size(), bytes_->size() - offset);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return static_cast<std::size_t>(count);
}

void MemoryStorage::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // A write past the end grows the buffer, leaving zeros in any gap, as when `flush` starts with
    // the highest page.
    if (bytes_->size() < offset + bytes.size())
        bytes_->resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_->begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace drf::xbase
