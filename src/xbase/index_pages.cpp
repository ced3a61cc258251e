/*
 * Holds changed pages of an index in an ordered map over the stored file, so that readers get
 * pending contents first and the storage is written only by `flush`. `allocate` moves `end_` past
 * the stored size and puts blank pages in the map, `write` replaces them, and `storedSize_` tells
 * pages already on disk from new ones. `reload`, which also ends `flush` and `discard`, drops
 * whatever is pending.
 */
#include "xbase/index_pages.h"

#include "base/error.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace drf::xbase {

namespace {

// The highest multiple of 512 that fits in 32 bits; the last page it allows starts at 0xFFFFFC00,
// clear of `noPage`.
constexpr std::uint64_t largestEnd = 0xFFFF'FE00;

// New pages must start on a page boundary: a size of 1000 gives (1000 + 511) / 512 = 2 pages,
// hence 1024, while 1024 stays as it is.
std::uint64_t roundedUp(std::uint64_t size)
{
    return (size + pageSize - 1) / pageSize * pageSize;
}

} // namespace

IndexPages::IndexPages(std::unique_ptr<IndexStorage> storage, bool writable)
    : storage_(std::move(storage))
    , writable_(writable)
{
    reload();
}

void IndexPages::reload()
{
    changed_.clear();
    storedSize_ = storage_->size();
    end_ = roundedUp(storedSize_);
}

Page IndexPages::read(std::uint32_t offset)
{
    if (auto found = changed_.find(offset); found != changed_.end())
        return found->second;
    return readStored(offset);
}

Page IndexPages::readStored(std::uint32_t offset)
{
    // The sum is made in 64 bits: in 32, an offset near 4 GB would wrap round and pass the test.
    if (offset == noPage || offset + std::uint64_t{pageSize} > storedSize_)
        throw Error(fmt::format("page 0x{:X} hors du fichier", offset));
    Page page{};
    if (storage_->readAt(offset, page) != pageSize)
        throw Error(fmt::format("page 0x{:X} tronquée", offset));
    return page;
}

void IndexPages::write(std::uint32_t offset, const Page& page)
{
    if (!writable_)
        throw Error("Index ouvert en lecture seule : " + fileName());
    changed_[offset] = page;
}

std::uint32_t IndexPages::allocate(std::size_t count)
{
    if (end_ + count * pageSize > largestEnd)
        throw Error("Index trop grand : " + fileName());
    const auto first = static_cast<std::uint32_t>(end_);
    end_ += count * pageSize;
    for (std::size_t i = 0; i < count; ++i)
        write(first + static_cast<std::uint32_t>(i * pageSize), Page{});
    return first;
}

std::vector<FileRegion> IndexPages::pendingRegions() const
{
    std::vector<FileRegion> regions;
    for (const auto& [offset, _] : changed_) {
        // The map is in offset order, so the first new page ends the loop and neighbours merge:
        // 512, 1024 and 4096 give two regions, of 1024 and 512 bytes.
        if (offset >= storedSize_)
            break;
        if (!regions.empty() && regions.back().offset + regions.back().length == offset)
            regions.back().length += pageSize;
        else
            regions.push_back({offset, pageSize});
    }
    return regions;
}

void IndexPages::flush()
{
    try {
        // New pages, which nothing on disk points to yet, go first and in runs of consecutive pages,
        // one write each: a batch of appended entries makes thousands of them. The first page, even
        // a new one, is still written last.
        const auto fresh = changed_.lower_bound(
            static_cast<std::uint32_t>(std::clamp<std::uint64_t>(storedSize_, 1, largestEnd)));
        std::vector<std::uint8_t> run;
        // With new pages at 1024, 1536 and 4096, the one at 4096 is written alone, then 1024 to
        // 2047 in one write.
        for (auto last = changed_.end(); last != fresh;) {
            auto first = std::prev(last);
            while (first != fresh && std::prev(first)->first + pageSize == first->first)
                --first;
            run.clear();
            for (auto page = first; page != last; ++page)
                run.insert(run.end(), page->second.begin(), page->second.end());
            storage_->writeAt(first->first, run);
            last = first;
        }
        for (auto at = std::make_reverse_iterator(fresh); at != changed_.rend(); ++at)
            if (at->first != 0)
                storage_->writeAt(at->first, at->second);
        if (auto first = changed_.find(0); first != changed_.end())
            storage_->writeAt(0, first->second);
        storage_->sync();
    } catch (...) {
        // Some writes may have grown the file before the failure, so its size is taken again; the
        // pending changes are lost.
        reload();
        throw;
    }
    reload();
}

void IndexPages::discard()
{
    reload();
}

} // namespace drf::xbase
