#pragma once
/// The pages of an index file, read from its storage and written back in one batch.
///
/// Changed and new pages stay in memory until `flush`, which writes them from the end of the file
/// down, so that new pages exist before any page points to them, and the first page (the directory
/// header, holding the change counter) last. New pages go at the end of the file. A page outside the file is
/// an `Error` ("page 0x…: …"), never a short read.

#include "xbase/compound_index.h"
#include "xbase/index_node.h"
#include "xbase/index_storage.h"

#include <map>
#include <memory>

namespace drf::xbase {

class IndexPages
{
public:
    IndexPages(std::unique_ptr<IndexStorage> storage, bool writable);

    const std::string& fileName() const { return storage_->name(); }
    platform::File* file() { return storage_->file(); }
    bool writable() const { return writable_; }
    /// The page as last written, in memory or on disk.
    Page read(std::uint32_t offset);
    /// The page as it is on disk now, whatever is pending.
    Page readStored(std::uint32_t offset);
    void write(std::uint32_t offset, const Page& page);
    /// Room for `count` consecutive new pages at the end of the file; returns the first one's offset.
    std::uint32_t allocate(std::size_t count);

    bool pending() const { return !changed_.empty(); }
    std::vector<FileRegion> pendingRegions() const;
    std::uint64_t storedSize() const { return storedSize_; }
    /// Where the file ends, pending pages included.
    std::uint64_t end() const { return end_; }
    /// Writes the pending pages and syncs the storage.
    void flush();
    void discard();
    /// Takes the size of the file anew (another program may have made it grow).
    void reload();

private:
    std::unique_ptr<IndexStorage> storage_;
    bool writable_;
    std::uint64_t storedSize_ = 0;
    std::uint64_t end_ = 0;
    std::map<std::uint32_t, Page> changed_;
};

} // namespace drf::xbase
