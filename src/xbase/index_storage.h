#pragma once
/// The bytes under a compound index: a file on disk, or a buffer in memory for tests and fuzzing.
///
/// Reads are positioned and may come back short at the end of the storage; the caller checks the
/// count. Every write of the index goes through `writeAt`, so a failing disk (or the file layer's
/// fault injector) surfaces there.

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace drf::xbase {

class IndexStorage
{
public:
    virtual ~IndexStorage() = default;
    /// The name that error messages give for this storage.
    virtual const std::string& name() const = 0;
    virtual std::uint64_t size() = 0;
    /// Reads up to `into.size()` bytes at `offset`; returns how many it read.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
    virtual void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    /// Waits until what was written is on the device.
    virtual void sync() {}
    /// The open file underneath, if there is one (to lock it).
    virtual platform::File* file() { return nullptr; }
};

/// An index file on disk, opened by the caller.
std::unique_ptr<IndexStorage> indexFile(platform::File file);

/// Bytes in memory, shared with the test that made them so that it can look at them and garble them.
class MemoryStorage : public IndexStorage
{
public:
    explicit MemoryStorage(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::string name = "index.cdx");
    const std::string& name() const override { return name_; }
    std::uint64_t size() override { return bytes_->size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) override;
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;

private:
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;
    std::string name_;
};

} // namespace drf::xbase
