#include "xbase/index_storage.h"

#include "base/error.h"

#include <algorithm>
#include <fstream>

namespace drf::xbase {

namespace {

/// A file on disk through the standard library's streams.
class FileStorage : public IndexStorage
{
public:
    FileStorage(const std::filesystem::path& path, std::ios::openmode mode)
        : name_(path.string())
        , stream_(path, mode | std::ios::binary)
    {
        if (!stream_)
            throw Error("Fichier d'index introuvable ou illisible : " + name_);
    }

    const std::string& name() const override { return name_; }

    std::uint64_t size() override
    {
        stream_.clear();
        stream_.seekg(0, std::ios::end);
        return static_cast<std::uint64_t>(stream_.tellg());
    }

    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override
    {
        stream_.clear();
        stream_.seekg(static_cast<std::streamoff>(offset));
        stream_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
        const auto count = static_cast<std::size_t>(std::max<std::streamsize>(stream_.gcount(), 0));
        stream_.clear();
        return count;
    }

    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        stream_.clear();
        stream_.seekp(static_cast<std::streamoff>(offset));
        stream_.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        stream_.flush();
        if (!stream_)
            throw Error("Disque plein ou écriture impossible : " + name_);
    }

private:
    std::string name_;
    std::fstream stream_;
};

} // namespace

std::unique_ptr<IndexStorage> openIndexFile(const std::filesystem::path& path, bool writable)
{
    auto mode = writable ? std::ios::in | std::ios::out : std::ios::in;
    return std::make_unique<FileStorage>(path, mode);
}

std::unique_ptr<IndexStorage> createIndexFile(const std::filesystem::path& path)
{
    return std::make_unique<FileStorage>(path, std::ios::in | std::ios::out | std::ios::trunc);
}

MemoryStorage::MemoryStorage(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string name)
    : bytes_(std::move(bytes))
    , name_(std::move(name))
{}

std::size_t MemoryStorage::readAt(std::uint64_t offset, std::span<std::uint8_t> into)
{
    if (offset >= bytes_->size())
        return 0;
    const auto count = std::min<std::uint64_t>(into.size(), bytes_->size() - offset);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return static_cast<std::size_t>(count);
}

void MemoryStorage::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (bytes_->size() < offset + bytes.size())
        bytes_->resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_->begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace drf::xbase
