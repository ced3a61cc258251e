/*
 * Reads memos by block number and stores new ones at the next free block, either straight into the
 * file or into a buffer. The next free block comes from the header, but is moved past the file's
 * data before use. While writes are held, `read` serves blocks from the buffer's offset on out of
 * memory, and the header stays as it was. A hold runs from `holdWrites` through the writes to
 * `othersWroteSinceHold`, asked before the held bytes go to the file, and ends with `releaseHold`.
 */
#include "xbase/memo_file.h"

#include "xbase/errors.h"
#include "xbase/header.h"

#include "platform/path.h"

#include <algorithm>
#include <limits>

namespace drf::xbase {

namespace {

// The longest memo `read` accepts from the file, 64 MiB, so that a garbled length does not lead to
// a huge allocation.
constexpr std::uint32_t maximumMemoLength = 64u * 1024 * 1024;

std::string name(const platform::File& file)
{
    return platform::toUtf8(file.path());
}

Error memoDamaged(std::string_view detail, const platform::File& file)
{
    return fileError("Fichier mémo endommagé, " + std::string(detail), name(file));
}

} // namespace

MemoFile::MemoFile(platform::File file, int blockSize, std::uint32_t nextFree)
    : file_(std::move(file))
    , blockSize_(blockSize)
    , nextFree_(nextFree)
{}

MemoFile MemoFile::open(const std::filesystem::path& path, platform::OpenMode mode, platform::Sharing sharing)
{
    auto file = platform::File::open(path, mode, sharing);
    auto size = file.size();
    if (size < static_cast<std::uint64_t>(memoHeaderLength))
        throw memoDamaged("en-tête tronqué", file);
    std::string header(memoHeaderLength, '\0');
    file.readExactAt(0, header);
    // The casts keep bytes from 0x80 up from turning negative. Bytes 00 40 give 64.
    int blockSize = static_cast<std::uint8_t>(header[6]) << 8 | static_cast<std::uint8_t>(header[7]);
    // The block size is a divisor in `write` and `firstFreeBlock`, so zero must stop here.
    if (blockSize == 0)
        throw memoDamaged("taille de bloc nulle", file);
    MemoFile memo(std::move(file), blockSize, readU32BE(header, 0));
    return memo;
}

MemoFile MemoFile::create(const std::filesystem::path& path, int blockSize)
{
    auto file = platform::File::open(path, platform::OpenMode::CreateNew, platform::Sharing::Exclusive);
    // Rounded up so that the first memo clears the header: 512 bytes in blocks of 64 give block 8,
    // in blocks of 1000 block 1.
    auto firstFree = static_cast<std::uint32_t>((memoHeaderLength + blockSize - 1) / blockSize);
    std::string header(memoHeaderLength, '\0');
    writeU32BE(header, 0, firstFree);
    header[6] = static_cast<char>(blockSize >> 8);
    header[7] = static_cast<char>(blockSize & 0xFF);
    file.writeAt(0, header);
    file.sync();
    return MemoFile(std::move(file), blockSize, firstFree);
}

std::string MemoFile::readHeader() const
{
    std::string header(memoHeaderLength, '\0');
    file_.readExactAt(0, header);
    return header;
}

void MemoFile::refresh()
{
    // During a hold the count in memory is ahead of the header; reading it again would hand out
    // the same blocks twice.
    if (!holding_)
        nextFree_ = readU32BE(readHeader(), 0);
}

std::uint32_t MemoFile::firstFreeBlock(std::uint32_t next) const
{
    auto used = std::max(file_.size(), static_cast<std::uint64_t>(memoHeaderLength));
    auto bs = static_cast<std::uint64_t>(blockSize_);
    // Rounds the end of the data up to a block: 1000 bytes in blocks of 64 give block 16. A `next`
    // of 10 then becomes 16, while 20 stays.
    auto pastData = (used + bs - 1) / bs;
    if (pastData > std::numeric_limits<std::uint32_t>::max())
        throw memoDamaged("fichier trop grand", file_);
    return std::max(next, static_cast<std::uint32_t>(pastData));
}

std::string MemoFile::read(std::uint32_t block, std::string_view field, std::uint32_t* type) const
{
    auto offset = static_cast<std::uint64_t>(block) * static_cast<std::uint64_t>(blockSize_);
    // With blocks of 64, this refuses blocks 0 to 7, which lie in the header.
    if (offset < static_cast<std::uint64_t>(memoHeaderLength))
        throw fieldError("Pointeur de mémo invalide", field, name(file_));
    // Held blocks are not in the file yet; their place in the buffer is their distance from the
    // hold's offset.
    if (holding_ && offset >= held_.offset) {
        auto at = offset - held_.offset;
        if (at + 8 > held_.blocks.size())
            throw fieldError("Pointeur de mémo invalide", field, name(file_));
        auto length = readU32BE(held_.blocks, at + 4);
        if (type)
            *type = readU32BE(held_.blocks, at);
        return held_.blocks.substr(at + 8, length);
    }
    char prefix[8];
    if (file_.readAt(offset, prefix) != sizeof prefix)
        throw fieldError("Mémo hors du fichier", field, name(file_));
    auto length = readU32BE(std::string_view(prefix, 8), 4);
    if (type)
        *type = readU32BE(std::string_view(prefix, 8), 0);
    // The length is tested before anything is allocated for it; the sum is done in 64 bits and
    // cannot wrap.
    if (length > maximumMemoLength || offset + 8 + length > file_.size())
        throw fieldError("Mémo tronqué", field, name(file_));
    std::string bytes(length, '\0');
    file_.readExactAt(offset + 8, bytes);
    return bytes;
}

std::uint32_t MemoFile::write(std::string_view bytes, std::uint32_t type)
{
    // The 8-byte prefix counts too: with blocks of 64, 56 bytes take one block and 57 take two. An
    // empty memo takes one.
    auto blocks = (8 + bytes.size() + blockSize_ - 1) / blockSize_;
    std::string data(blocks * blockSize_, '\0');
    writeU32BE(data, 0, type);
    writeU32BE(data, 4, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data.begin() + 8);
    // During a hold the count must simply follow on, since the buffer has no gaps between its
    // blocks.
    if (!holding_)
        nextFree_ = firstFreeBlock(nextFree_);
    auto block = nextFree_;
    auto offset = static_cast<std::uint64_t>(block) * static_cast<std::uint64_t>(blockSize_);
    nextFree_ += static_cast<std::uint32_t>(blocks);
    if (holding_) {
        held_.blocks += data;
        held_.nextFree = nextFree_;
        return block;
    }
    std::string header(4, '\0');
    writeU32BE(header, 0, nextFree_);
    try {
        // The memo goes before the header: stopping in between leaves an old count, which
        // `firstFreeBlock` moves past the new data.
        file_.writeAt(offset, data);
        file_.writeAt(0, header);
    } catch (...) {
        // Takes the blocks back, so the next write starts from the same place.
        nextFree_ = block;
        throw;
    }
    return block;
}

void MemoFile::holdWrites()
{
    // Keeps the header's value as read, not the adjusted one, because `othersWroteSinceHold`
    // compares it with the header again.
    holdStart_ = readU32BE(readHeader(), 0);
    nextFree_ = firstFreeBlock(holdStart_);
    holding_ = true;
    held_ = {.offset = static_cast<std::uint64_t>(nextFree_) * static_cast<std::uint64_t>(blockSize_),
             .blocks = {},
             .nextFree = nextFree_};
}

bool MemoFile::othersWroteSinceHold() const
{
    // A hold without memos has nothing that could overwrite another program's, so it reports
    // false.
    return holding_ && !held_.blocks.empty() && readU32BE(readHeader(), 0) != holdStart_;
}

void MemoFile::releaseHold()
{
    // `nextFree_` keeps the value it reached during the hold; `refresh` takes the header's again.
    holding_ = false;
    held_ = {};
}

} // namespace drf::xbase
