#pragma once
/// The 1024-byte header of an index tag: its root page, key length, options and expressions.
///
/// The first page holds the numbers (the tag directory's header also holds the first free page and
/// the change counter, big-endian), the second the expression texts. Bytes whose meaning we do not
/// know are kept: a change rewrites only the fields it changes.

#include "xbase/compound_index.h"
#include "xbase/index_node.h"

#include <array>
#include <cstdint>

namespace drf::xbase {

/// The two pages of a header, as stored.
struct TagHeaderPages
{
    Page fields{};
    Page pool{};
};

constexpr std::uint8_t directoryOptions = 0xE0;
constexpr std::size_t directoryKeyLength = 10;

std::uint32_t rootOf(const Page& fields);
void setRoot(Page& fields, std::uint32_t root);
std::uint32_t freePageOf(const Page& fields);
std::uint32_t changeCounterOf(const Page& fields);
void setChangeCounter(Page& fields, std::uint32_t counter);

/// The tag that the header at `offset` describes (its name comes from the directory). Throws
/// `Error` ("en-tête 0x…: …") when the header cannot be one.
IndexTag decodeTagHeader(const TagHeaderPages& header, std::uint32_t offset);
TagHeaderPages encodeTagHeader(const NewTag& tag, std::uint32_t root);
/// The header of a new, empty tag directory.
TagHeaderPages encodeDirectoryHeader(std::uint32_t root);

} // namespace drf::xbase
