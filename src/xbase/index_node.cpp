/*
 * Converts index tree pages to editable `Node` values and back, and tracks how much room a node
 * would take once encoded. A leaf packs its entries from the front and the key bytes from the
 * back, each key holding only what differs from its predecessor; an interior page holds whole keys
 * with a record number and a child. Decoding measures the node, and inserting or erasing then
 * adjusts the leaf's `keyBytes` and `highestRecno`, on which the size checks rely. Encoding does
 * not check the size, so a caller must know that the node fits first.
 */
#include "xbase/index_node.h"

#include "base/error.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

namespace drf::xbase {

namespace {

constexpr std::uint16_t rootBit = 0x01;
constexpr std::uint16_t leafBit = 0x02;
constexpr std::size_t nodeHeaderSize = 12;
constexpr std::size_t leafHeaderSize = 24;
constexpr std::size_t leafSpace = pageSize - leafHeaderSize;
constexpr std::size_t interiorSpace = pageSize - nodeHeaderSize;
constexpr unsigned minEntrySize = 3;
constexpr unsigned maxEntrySize = 8;

// Returns 64 bits because a packed leaf entry can take up to eight bytes.
std::uint64_t readLittle(const Page& page, std::size_t at, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes; i-- > 0;)
        value = (value << 8) | page[at + i];
    return value;
}

void writeLittle(Page& page, std::size_t at, std::size_t bytes, std::uint64_t value)
{
    for (std::size_t i = 0; i < bytes; ++i)
        page[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

std::uint32_t readBig(const Page& page, std::size_t at)
{
    return (std::uint32_t{page[at]} << 24) | (std::uint32_t{page[at + 1]} << 16) |
           (std::uint32_t{page[at + 2]} << 8) | page[at + 3];
}

void writeBig(Page& page, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        page[at + i] = static_cast<std::uint8_t>((value >> (8 * (3 - i))) & 0xFF);
}

std::uint64_t mask(unsigned bits)
{
    // Shifting a 64-bit value by 64 is undefined, hence the separate case.
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

[[noreturn]] void garbled(std::uint32_t offset, const std::string& reason)
{
    throw Error(fmt::format("page 0x{:X} : {}", offset, reason));
}

/// The bit widths and entry size of a leaf.
struct LeafLayout
{
    unsigned recordBits = 0;
    unsigned duplicateBits = 0;
    unsigned trailingBits = 0;
    unsigned entrySize = 0;
};

// The widths depend on the highest record number and the key length. For length 10 each count
// takes 4 bits, enough for 10 itself (a key that is all fill). Record 5000 needs 13 bits, so an
// entry takes (13 + 8 + 7) / 8 = 3 bytes, and the record number gets the remaining 24 - 8 = 16
// bits.
LeafLayout layoutFor(std::uint32_t highestRecno, std::size_t keyLength)
{
    LeafLayout layout;
    layout.duplicateBits = layout.trailingBits = static_cast<unsigned>(std::bit_width(keyLength));
    // An empty leaf has highest record 0, whose width is 0; it still gets one bit.
    const auto needed = std::max(1u, static_cast<unsigned>(std::bit_width(highestRecno)));
    const auto countBits = layout.duplicateBits + layout.trailingBits;
    layout.entrySize = std::max(minEntrySize, (needed + countBits + 7) / 8);
    layout.recordBits = std::min(32u, 8 * layout.entrySize - countBits);
    return layout;
}

std::size_t trailingFill(const IndexKey& key, KeyFill fill)
{
    // A key made only of fill has no last other byte, and counts as trailing in full.
    const auto last = key.find_last_not_of(static_cast<char>(fill));
    return last == IndexKey::npos ? key.size() : key.size() - last - 1;
}

std::size_t commonPrefix(const IndexKey& a, const IndexKey& b)
{
    // Given both ends, `mismatch` stops at the shorter key.
    const auto [end, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(end - a.begin());
}

/// The two counts that compress one leaf entry against the previous one.
struct Compression
{
    std::size_t duplicate = 0;
    std::size_t trailing = 0;
};

/// Walks a leaf's keys in order, giving each one's counts.
class Compressor
{
public:
    explicit Compressor(const KeyFormat& format)
        : format_(format)
    {}

    // Depends on the previous call, so keys must come in leaf order. It keeps a pointer to `key`,
    // not a copy: the key must stay alive and in place until the next call.
    Compression next(const IndexKey& key)
    {
        Compression counts;
        counts.trailing = trailingFill(key, format_.fill);
        // The shared prefix may reach neither into this key's trailing fill, which would be
        // counted twice, nor into the previous key's. With length 10 and blank fill, "AB" then "AB
        // C" share 4 bytes, but the previous key has only 2 before its fill: duplicate is 2,
        // trailing 5, and 3 bytes are stored.
        if (previous_)
            counts.duplicate = std::min({commonPrefix(*previous_, key), format_.keyLength - counts.trailing,
                                         format_.keyLength - previousTrailing_});
        previous_ = &key;
        previousTrailing_ = counts.trailing;
        return counts;
    }

private:
    const KeyFormat& format_;
    const IndexKey* previous_ = nullptr;
    std::size_t previousTrailing_ = 0;
};

std::uint32_t highestRecnoOf(const Node& node)
{
    std::uint32_t highest = 0;
    for (const auto& entry : node.entries)
        highest = std::max(highest, entry.recno);
    return highest;
}

/// The bytes that `key` keeps of its own after the leaf's previous key (none for the first).
std::size_t ownBytes(const IndexKey* previous, const IndexKey& key, const KeyFormat& format)
{
    Compressor compressor(format);
    // Only sets the state that the next counts depend on; the previous key's own counts are
    // dropped.
    if (previous)
        compressor.next(*previous);
    const auto counts = compressor.next(key);
    return format.keyLength - counts.duplicate - counts.trailing;
}

const IndexKey* keyAt(const Node& node, std::size_t at)
{
    return at < node.entries.size() ? &node.entries[at].key : nullptr;
}

// Only as right as the node's measurements. One higher record number can widen every entry: with
// key length 10, going from record 65535 to 65536 takes entries from 3 bytes to 4, so 100 entries
// need 100 bytes more.
std::size_t leafBytes(const Node& node, const KeyFormat& format)
{
    return layoutFor(node.highestRecno, format.keyLength).entrySize * node.entries.size() + node.keyBytes;
}

void decodeLeafEntries(const Page& page, std::uint32_t offset, const KeyFormat& format, Node& node,
                       std::size_t count)
{
    LeafLayout layout{page[20], page[21], page[22], page[23]};
    // These limits keep the reads and shifts below within 64 bits, and the record number within
    // its 32-bit field.
    if (layout.entrySize < 1 || layout.entrySize > maxEntrySize || layout.recordBits > 32 ||
        layout.duplicateBits > 8 || layout.trailingBits > 8 ||
        layout.recordBits + layout.duplicateBits + layout.trailingBits > 8 * layout.entrySize)
        garbled(offset, "largeurs d'entrée incohérentes");
    // The page stores each width twice, as a mask and as a number of bits; the two must agree.
    if (readLittle(page, 14, 4) != mask(layout.recordBits) || page[18] != mask(layout.duplicateBits) ||
        page[19] != mask(layout.trailingBits))
        garbled(offset, "masques d'entrée incohérents");
    if (count * layout.entrySize > leafSpace)
        garbled(offset, "nombre d'entrées trop grand");

    const std::size_t keyLength = format.keyLength;
    const std::size_t entriesEnd = leafHeaderSize + count * layout.entrySize;
    // Key bytes are taken from the page's end downwards, the first entry's last in the page.
    std::size_t bytesStart = pageSize;
    node.entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto packed = readLittle(page, leafHeaderSize + i * layout.entrySize, layout.entrySize);
        const auto duplicate = (packed >> layout.recordBits) & mask(layout.duplicateBits);
        const auto trailing =
            (packed >> (layout.recordBits + layout.duplicateBits)) & mask(layout.trailingBits);
        // The first entry has no predecessor to share bytes with.
        if (duplicate + trailing > keyLength || (i == 0 && duplicate != 0))
            garbled(offset, "entrée compressée incohérente");
        const auto own = keyLength - duplicate - trailing;
        // Compared as a sum, because `bytesStart - own` is unsigned and could wrap. Key bytes may
        // touch the last entry but not overlap it.
        if (bytesStart < entriesEnd + own)
            garbled(offset, "clés plus longues que la page");
        bytesStart -= own;

        auto& entry = node.entries[i];
        entry.recno = static_cast<std::uint32_t>(packed & mask(layout.recordBits));
        entry.key.reserve(keyLength);
        // Copies from the predecessor's rebuilt key, which is why entries must be decoded front to
        // back.
        if (i > 0)
            entry.key.assign(node.entries[i - 1].key, 0, duplicate);
        entry.key.append(reinterpret_cast<const char*>(page.data() + bytesStart), own);
        entry.key.append(trailing, static_cast<char>(format.fill));
    }
    // The stored free count must be exactly the gap between the last entry and the lowest key
    // byte.
    if (readLittle(page, 12, 2) != bytesStart - entriesEnd)
        garbled(offset, "nombre d'octets libres faux");
}

void decodeInteriorEntries(const Page& page, std::uint32_t offset, const KeyFormat& format, Node& node,
                           std::size_t count)
{
    // Four bytes of record number and four of child follow each key, both big-endian.
    const std::size_t width = format.keyLength + 8;
    if (count * width > interiorSpace)
        garbled(offset, "nombre d'entrées trop grand");
    node.entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = nodeHeaderSize + i * width;
        auto& entry = node.entries[i];
        entry.key.assign(reinterpret_cast<const char*>(page.data() + at), format.keyLength);
        entry.recno = readBig(page, at + format.keyLength);
        entry.child = readBig(page, at + format.keyLength + 4);
    }
}

// Expects a leaf that `fits`: the key bytes come down towards the entries with nothing here to
// stop them. Each key must be exactly `keyLength` bytes long.
Page encodeLeaf(const Node& node, const KeyFormat& format)
{
    Page page{};
    const auto layout = layoutFor(highestRecnoOf(node), format.keyLength);
    Compressor compressor(format);
    std::size_t bytesStart = pageSize;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const auto& entry = node.entries[i];
        const auto counts = compressor.next(entry.key);
        const auto own = format.keyLength - counts.duplicate - counts.trailing;
        bytesStart -= own;
        std::copy_n(entry.key.begin() + static_cast<std::ptrdiff_t>(counts.duplicate), own,
                    page.begin() + bytesStart);
        // The record number takes the low bits, then the duplicate count, then the trailing count.
        // With widths 16, 4 and 4, record 5 with counts 2 and 3 packs to 0x320005. The counts are
        // widened first so that the shifts happen in 64 bits.
        const auto packed = entry.recno | (std::uint64_t{counts.duplicate} << layout.recordBits) |
                            (std::uint64_t{counts.trailing} << (layout.recordBits + layout.duplicateBits));
        writeLittle(page, leafHeaderSize + i * layout.entrySize, layout.entrySize, packed);
    }
    writeLittle(page, 12, 2, bytesStart - leafHeaderSize - node.entries.size() * layout.entrySize);
    writeLittle(page, 14, 4, mask(layout.recordBits));
    page[18] = static_cast<std::uint8_t>(mask(layout.duplicateBits));
    page[19] = static_cast<std::uint8_t>(mask(layout.trailingBits));
    page[20] = static_cast<std::uint8_t>(layout.recordBits);
    page[21] = static_cast<std::uint8_t>(layout.duplicateBits);
    page[22] = static_cast<std::uint8_t>(layout.trailingBits);
    page[23] = static_cast<std::uint8_t>(layout.entrySize);
    return page;
}

Page encodeInterior(const Node& node, const KeyFormat& format)
{
    Page page{};
    const std::size_t width = format.keyLength + 8;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const std::size_t at = nodeHeaderSize + i * width;
        const auto& entry = node.entries[i];
        std::copy_n(entry.key.begin(), format.keyLength, page.begin() + at);
        writeBig(page, at + format.keyLength, entry.recno);
        writeBig(page, at + format.keyLength + 4, entry.child);
    }
    return page;
}

} // namespace

Node decodeNode(const Page& page, std::uint32_t offset, const KeyFormat& format)
{
    Node node;
    const auto kind = static_cast<std::uint16_t>(readLittle(page, 0, 2));
    node.root = kind & rootBit;
    node.leaf = kind & leafBit;
    // Kept so that `encodeNode` can write back the bits that this code does not interpret.
    node.otherKindBits = kind & ~(rootBit | leafBit);
    node.left = static_cast<std::uint32_t>(readLittle(page, 4, 4));
    node.right = static_cast<std::uint32_t>(readLittle(page, 8, 4));
    const auto count = static_cast<std::size_t>(readLittle(page, 2, 2));
    // Only a leaf that is also the root may be empty: that is a tree without keys.
    if (count == 0 && !(node.root && node.leaf))
        garbled(offset, "nœud vide");
    if (node.leaf)
        decodeLeafEntries(page, offset, format, node, count);
    else
        decodeInteriorEntries(page, offset, format, node, count);
    // Counts with `Compressor`, as `encodeNode` will, rather than from the page's free count:
    // decoding also accepts a leaf whose keys share fewer bytes than they could.
    measure(node, format);
    return node;
}

Page encodeNode(const Node& node, const KeyFormat& format)
{
    // Both encoders leave the first 12 bytes at zero for the common fields written below.
    auto page = node.leaf ? encodeLeaf(node, format) : encodeInterior(node, format);
    const auto kind = static_cast<std::uint16_t>(node.otherKindBits | (node.root ? rootBit : 0) |
                                                 (node.leaf ? leafBit : 0));
    writeLittle(page, 0, 2, kind);
    writeLittle(page, 2, 2, node.entries.size());
    writeLittle(page, 4, 4, node.left);
    writeLittle(page, 8, 4, node.right);
    return page;
}

// `at` may equal the number of entries, to append. A key depends only on its immediate
// predecessor, so an insertion changes the stored size of at most one other key, the one that
// follows. The sizes are taken before the insertion, while positions still refer to the old
// neighbours.
void insertEntry(Node& node, std::size_t at, NodeEntry entry, const KeyFormat& format)
{
    if (node.leaf) {
        const auto* previous = at > 0 ? keyAt(node, at - 1) : nullptr;
        const auto* next = keyAt(node, at);
        node.keyBytes += ownBytes(previous, entry.key, format);
        // With blank fill, "ABCD" put between "A" and "ABCE" adds 3 bytes, while "ABCE" shrinks
        // from 3 to 1: the total grows by 1.
        if (next)
            node.keyBytes =
                node.keyBytes + ownBytes(&entry.key, *next, format) - ownBytes(previous, *next, format);
        node.highestRecno = std::max(node.highestRecno, entry.recno);
    }
    node.entries.insert(node.entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void eraseEntry(Node& node, std::size_t at, const KeyFormat& format)
{
    if (node.leaf) {
        const auto* previous = at > 0 ? keyAt(node, at - 1) : nullptr;
        // A reference into the vector, so the bytes must be counted before the entry is erased.
        // The next key is then compressed against `previous`, and can only be counted with both
        // keys at hand.
        const auto& key = node.entries[at].key;
        const auto* next = keyAt(node, at + 1);
        node.keyBytes -= ownBytes(previous, key, format);
        if (next)
            node.keyBytes = node.keyBytes + ownBytes(previous, *next, format) - ownBytes(&key, *next, format);
    }
    // Other entries are scanned only when the highest record number may have gone; a lower one can
    // make the entries narrower.
    const bool wasHighest = node.entries[at].recno == node.highestRecno;
    node.entries.erase(node.entries.begin() + static_cast<std::ptrdiff_t>(at));
    if (wasHighest)
        node.highestRecno = highestRecnoOf(node);
}

void measure(Node& node, const KeyFormat& format)
{
    node.highestRecno = highestRecnoOf(node);
    node.keyBytes = 0;
    if (node.leaf)
        measureAppended(node, 0, format);
}

// Adds to the present measurements, which must cover exactly the entries before `from`. `measure`
// zeroes the byte count and passes 0 to count the whole leaf.
void measureAppended(Node& leaf, std::size_t from, const KeyFormat& format)
{
    Compressor compressor(format);
    // The first new key is compressed against the last one already counted.
    if (from > 0)
        compressor.next(leaf.entries[from - 1].key);
    for (auto i = from; i < leaf.entries.size(); ++i) {
        const auto& entry = leaf.entries[i];
        const auto counts = compressor.next(entry.key);
        leaf.keyBytes += format.keyLength - counts.duplicate - counts.trailing;
        leaf.highestRecno = std::max(leaf.highestRecno, entry.recno);
    }
}

// Expects the entries already divided, with `left` still carrying the measurements of the whole
// node.
void measureSplit(Node& left, Node& right, const KeyFormat& format)
{
    const auto wholeBytes = left.keyBytes;
    const auto wholeHighest = left.highestRecno;
    if (!right.leaf || right.entries.empty()) {
        measure(left, format);
        right.highestRecno = highestRecnoOf(right);
        right.keyBytes = 0;
        return;
    }
    // The whole held left's bytes, then right's first key compressed against left's last one: only
    // the smaller half is walked (the end split off a last leaf filled by appends, mostly).
    const auto& first = right.entries.front().key;
    const auto* last = left.entries.empty() ? nullptr : &left.entries.back().key;
    // What right's first key gains by losing its predecessor. "ABD" after "ABC" stored 1 byte and
    // now stores 3, so this is 2; if the whole held 100 bytes and left holds 40, right holds 100 -
    // 40 + 2 = 62.
    const auto firstMoved = ownBytes(nullptr, first, format) - ownBytes(last, first, format);
    if (left.entries.size() <= right.entries.size()) {
        measure(left, format);
        right.highestRecno = highestRecnoOf(right);
        right.keyBytes = wholeBytes - left.keyBytes + firstMoved;
        return;
    }
    measure(right, format);
    left.keyBytes = wholeBytes + firstMoved - right.keyBytes;
    // When right's highest is below the whole's, the highest must be in left; otherwise left has
    // to be scanned.
    left.highestRecno = right.highestRecno < wholeHighest ? wholeHighest : highestRecnoOf(left);
}

bool fits(const Node& node, const KeyFormat& format)
{
    if (node.leaf)
        return leafBytes(node, format) <= leafSpace;
    return node.entries.size() <= interiorCapacity(format.keyLength);
}

std::size_t fittingPrefix(const Node& node, const KeyFormat& format)
{
    if (!node.leaf)
        return std::min(node.entries.size(), interiorCapacity(format.keyLength));
    // The entry width follows the highest record number of the whole node, so the prefix still
    // fits if its own records would allow narrower entries.
    const auto layout = layoutFor(node.highestRecno, format.keyLength);
    Compressor compressor(format);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const auto counts = compressor.next(node.entries[i].key);
        bytes += layout.entrySize + format.keyLength - counts.duplicate - counts.trailing;
        // The entries before `i` fit and this one does not. The floor of 1 keeps the answer above
        // zero for a leaf with entries.
        if (bytes > leafSpace)
            return std::max<std::size_t>(i, 1);
    }
    return node.entries.size();
}

std::size_t interiorCapacity(std::size_t keyLength)
{
    // For key length 10, an entry takes 18 bytes, and the 500 bytes after the node header of a
    // 512-byte page hold 27.
    return interiorSpace / (keyLength + 8);
}

} // namespace drf::xbase
