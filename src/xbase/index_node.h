#pragma once
/// One 512-byte page of an index tree, decoded into entries, and encoded back.
///
/// Every node starts with its kind (bit 0x01 root, 0x02 leaf), its entry count and its left and right
/// siblings (little-endian). An interior node then holds, per child, the key, the record number
/// and the child page of the last entry below that child (big-endian numbers). A leaf holds its free
/// byte count, the masks and bit widths of its packed entries, the entry size S, then S-byte
/// entries (record number, count of bytes shared with the previous key, count of trailing fill
/// bytes) and, stacked down from the page's end, the bytes of each key that those two counts leave.
///
/// Decoding checks every count and width against the page and throws `Error` naming the page;
/// encoding picks the smallest S (at least 3) whose record field holds the leaf's highest record number.

#include "xbase/index_key.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace drf::xbase {

constexpr std::size_t pageSize = 512;
using Page = std::array<std::uint8_t, pageSize>;
/// A page pointer that points nowhere.
constexpr std::uint32_t noPage = 0xFFFF'FFFF;
constexpr std::size_t maxKeyLength = 240;

struct NodeEntry
{
    IndexKey key;
    std::uint32_t recno = 0;
    std::uint32_t child = noPage; ///< interior nodes only
};

/// A decoded node. A leaf also knows the bytes its keys take once compressed and its highest record
/// number, which decide whether it fits; `insertEntry`, `eraseEntry` and `measure` keep them right,
/// so code that changes a leaf's entries in any other way calls `measure` after.
struct Node
{
    bool root = false;
    bool leaf = false;
    std::uint16_t otherKindBits = 0; ///< kept as found
    std::uint32_t left = noPage;
    std::uint32_t right = noPage;
    std::vector<NodeEntry> entries;
    std::size_t keyBytes = 0;
    std::uint32_t highestRecno = 0;
};

/// What a node's bytes do not say about its keys.
struct KeyFormat
{
    std::size_t keyLength = 0;
    KeyFill fill = KeyFill::Blank;
};

/// Adds an entry at `at`, keeping a leaf's measures (in the time of a few key comparisons).
void insertEntry(Node& node, std::size_t at, NodeEntry entry, const KeyFormat& format);
void eraseEntry(Node& node, std::size_t at, const KeyFormat& format);
/// Works out a leaf's measures from all its entries.
void measure(Node& node, const KeyFormat& format);
/// Adds to a leaf's measures those of its entries from `from` on, just added at its end.
void measureAppended(Node& leaf, std::size_t from, const KeyFormat& format);
/// Measures both halves of a node whose last entries just moved to the new node `right`: `left`
/// still holds its measures from before, from which right's follow without walking its keys.
void measureSplit(Node& left, Node& right, const KeyFormat& format);

/// Throws `Error` ("page 0x…: …") when the page is not a node of this format.
Node decodeNode(const Page& page, std::uint32_t offset, const KeyFormat& format);
/// The node must fit (see `fits`).
Page encodeNode(const Node& node, const KeyFormat& format);
bool fits(const Node& node, const KeyFormat& format);
/// How many of the node's first entries fit in one page (at least one).
std::size_t fittingPrefix(const Node& node, const KeyFormat& format);
/// The most children an interior node holds.
std::size_t interiorCapacity(std::size_t keyLength);

} // namespace drf::xbase
