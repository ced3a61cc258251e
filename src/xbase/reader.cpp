/// Reading records in large blocks.

#include "xbase/table_impl.h"

#include <algorithm>

namespace drf::xbase {

namespace {

// How much one read aims for, 1 MiB.
constexpr std::size_t blockBytes = 1 << 20;

} // namespace

// `next` and `last` are record numbers from 1, `last` included; `block` holds `blockCount` records
// starting at `blockFirst`.
struct RecordReader::State
{
    // Not owned: the table must outlive the reader.
    const Table* table;
    std::uint32_t next;
    std::uint32_t last;
    std::uint32_t blockFirst = 0;
    std::uint32_t blockCount = 0;
    std::string block;
};

RecordReader::RecordReader(const Table& table, std::uint32_t first, std::uint32_t last)
    : state_(std::make_unique<State>())
{
    auto count = table.recordCount();
    state_->table = &table;
    // A `first` of 0 counts as 1, and a `last` of 0 means the table's end. An empty table leaves
    // `next` above `last`, so reading ends at once.
    state_->next = std::max<std::uint32_t>(first, 1);
    state_->last = last == 0 ? count : std::min(last, count);
}

RecordReader::~RecordReader() = default;
RecordReader::RecordReader(RecordReader&&) noexcept = default;
RecordReader& RecordReader::operator=(RecordReader&&) noexcept = default;

std::optional<RecordView> RecordReader::next()
{
    auto& s = *state_;
    if (s.next > s.last)
        return std::nullopt;
    const auto& impl = s.table->impl();
    const auto length = static_cast<std::size_t>(impl.header.recordLength);
    if (s.next >= s.blockFirst + s.blockCount || s.blockCount == 0) {
        // Records of 200 bytes come 5242 at a time; one longer than a block is read alone.
        auto perBlock = static_cast<std::uint32_t>(std::max<std::size_t>(1, blockBytes / length));
        s.blockFirst = s.next;
        s.blockCount = std::min(perBlock, s.last - s.next + 1);
        impl.readRecords(s.blockFirst, s.blockCount, s.block);
    }
    auto at = static_cast<std::size_t>(s.next - s.blockFirst) * length;
    // The view lies over `block`, so its bytes last until a later call refills it.
    RecordView view(*s.table, s.next, std::string_view(s.block).substr(at, length));
    ++s.next;
    return view;
}

} // namespace drf::xbase
