#pragma once
/// The memo file (.fpt) of a table: variable-length texts and bytes in blocks. Internal to xbase/.
///
/// Layout: a 512-byte header (next free block, 4 bytes big-endian at 0; block size, 2 bytes
/// big-endian at 6), then blocks. A memo is its type and length (4 bytes big-endian each) and its
/// bytes, over consecutive blocks. Memos are never rewritten in place: a new value goes to the next
/// free block, and the old blocks are abandoned, as the host does, so a reader that still holds an
/// old pointer reads the old value whole. A next free block that lies in the header or before the
/// end of the file (a garbled header) is moved past the file's end, so that a new memo never
/// overwrites a stored one.
///
/// Writes may be held back (`holdWrites`): new memos then stay in memory, readable by their block
/// numbers, until `takeHeldWrites` hands them to a transaction's commit.

#include "platform/file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drf::xbase {

constexpr int memoHeaderLength = 512;

class MemoFile
{
public:
    /// Opens the memo file of a table; an error naming it when it is missing or damaged.
    static MemoFile open(const std::filesystem::path& path, platform::OpenMode mode,
                         platform::Sharing sharing);
    /// Writes a new empty memo file (block size 64).
    static MemoFile create(const std::filesystem::path& path, int blockSize = 64);

    const std::filesystem::path& path() const { return file_.path(); }
    platform::File& file() { return file_; }
    int blockSize() const { return blockSize_; }
    std::uint32_t nextFree() const { return nextFree_; }

    /// The bytes of the memo at `block`; an error naming the file and `field` when it lies outside
    /// the file.
    std::string read(std::uint32_t block, std::string_view field, std::uint32_t* type = nullptr) const;
    /// Stores a memo at the next free block and returns that block; type 1 is text.
    std::uint32_t write(std::string_view bytes, std::uint32_t type = 1);
    /// Reads the next free block again (others may have written memos).
    void refresh();

    /// Keeps new memos in memory from now on.
    void holdWrites();
    struct HeldWrites
    {
        std::uint64_t offset = 0; ///< where the held blocks go
        std::string blocks;
        std::uint32_t nextFree = 0; ///< the header's value once they are written
    };
    /// The held memos; writing stays held until `releaseHold`.
    const HeldWrites& heldWrites() const { return held_; }
    /// Whether another program stored memos since `holdWrites`, so that the held blocks would
    /// overwrite them.
    bool othersWroteSinceHold() const;
    /// Writes normally again, forgetting held memos (after they were committed or dropped).
    void releaseHold();

private:
    MemoFile(platform::File file, int blockSize, std::uint32_t nextFree);
    std::string readHeader() const;
    /// The header's next free block `next`, or the first one past the file's end when `next` lies
    /// before it.
    std::uint32_t firstFreeBlock(std::uint32_t next) const;

    platform::File file_;
    int blockSize_;
    std::uint32_t nextFree_;
    std::uint32_t holdStart_ = 0; ///< the header's next free block when writes began to be held
    bool holding_ = false;
    HeldWrites held_;
};

} // namespace drf::xbase
