/*
 * Converts between the two stored pages of an index tag's header and the values the index code
 * works with. Decoding reads numbers at fixed offsets of the first page and cuts the expressions
 * out of the second, throwing `Error` when a length or position is impossible. Encoding starts
 * from zeroed pages and fills in the same offsets, so whatever it does not set stays zero. The
 * small getters and setters work directly on a page, which lets a caller change one number and
 * leave the other bytes as they were.
 */
#include "xbase/index_header.h"

#include "base/error.h"

#include <fmt/format.h>

namespace drf::xbase {

namespace {

namespace option {
constexpr std::uint8_t unique = 0x01;
constexpr std::uint8_t nullable = 0x02;
constexpr std::uint8_t candidate = 0x04;
constexpr std::uint8_t hasFor = 0x08;
// Set in every header that `encodeTagHeader` writes; decoding does not test these bits.
constexpr std::uint8_t always = 0x60;
} // namespace option

namespace field {
constexpr std::size_t root = 0;
constexpr std::size_t freePage = 4;
constexpr std::size_t changeCounter = 8;
constexpr std::size_t keyLength = 12;
constexpr std::size_t options = 14;
constexpr std::size_t kind = 15;
constexpr std::size_t collation = 494;
constexpr std::size_t collationLength = 8;
constexpr std::size_t descending = 502;
constexpr std::size_t forPosition = 504;
constexpr std::size_t forSize = 506;
// 508 holds the key text's position in the pool, always 0: the key text comes first.
constexpr std::size_t keySize = 510;
} // namespace field

// Both encoders write this kind; the other two are only recognised when reading.
constexpr std::uint8_t ordinaryKind = 1;
constexpr std::uint8_t collatedKind = 2;
constexpr std::uint8_t bitmapKind = 5;

// Goes from the last byte, the most significant, down to the first: bytes 34 12 give 0x12, then
// 0x1234. The result has room for four bytes at most.
std::uint32_t readLittle(const Page& page, std::size_t at, std::size_t bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = bytes; i-- > 0;)
        value = (value << 8) | page[at + i];
    return value;
}

void writeLittle(Page& page, std::size_t at, std::size_t bytes, std::uint32_t value)
{
    for (std::size_t i = 0; i < bytes; ++i)
        page[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

/// The text of `size` bytes (its NUL included) at `position` of the pool, up to its first NUL.
std::string poolText(const Page& pool, std::uint32_t position, std::uint32_t size, std::uint32_t offset)
{
    // Position and size come from two-byte fields, so their sum cannot wrap. A size of 0 is
    // refused because `size - 1` below would wrap; an empty text has size 1, for its NUL.
    if (size == 0 || position + size > pageSize)
        throw Error(fmt::format("en-tête 0x{:X} : expression hors de l'en-tête", offset));
    const auto* begin = reinterpret_cast<const char*>(pool.data() + position);
    std::string text(begin, size - 1);
    return text.substr(0, text.find('\0'));
}

std::string collationName(const Page& fields)
{
    // A name that fills all its bytes has no NUL: `find` then gives npos and `substr` keeps the
    // whole name.
    std::string name(reinterpret_cast<const char*>(fields.data() + field::collation), field::collationLength);
    return name.substr(0, name.find('\0'));
}

// Puts the condition right after the key text's NUL. The NULs are not written: they are the zeros
// already in the pool, which must therefore be fresh. Key "NOM" without a condition gives key size
// 4, condition position 4 and condition size 1.
void writePool(TagHeaderPages& header, const std::string& keyExpression, const std::string& forExpression)
{
    const auto keySize = keyExpression.size() + 1;
    const auto forSize = forExpression.size() + 1;
    if (keySize + forSize > pageSize)
        throw Error("Expressions d'index trop longues : " + keyExpression);
    std::copy(keyExpression.begin(), keyExpression.end(), header.pool.begin());
    std::copy(forExpression.begin(), forExpression.end(),
              header.pool.begin() + static_cast<std::ptrdiff_t>(keySize));
    writeLittle(header.fields, field::forPosition, 2, static_cast<std::uint32_t>(keySize));
    writeLittle(header.fields, field::forSize, 2, static_cast<std::uint32_t>(forSize));
    writeLittle(header.fields, field::keySize, 2, static_cast<std::uint32_t>(keySize));
}

} // namespace

std::uint32_t rootOf(const Page& fields)
{
    return readLittle(fields, field::root, 4);
}

void setRoot(Page& fields, std::uint32_t root)
{
    writeLittle(fields, field::root, 4, root);
}

std::uint32_t freePageOf(const Page& fields)
{
    return readLittle(fields, field::freePage, 4);
}

std::uint32_t changeCounterOf(const Page& fields)
{
    // Most significant byte first, unlike the other numbers here. Each byte is widened to unsigned
    // before its shift, since a plain `int` shifted by 24 could reach the sign bit.
    return (std::uint32_t{fields[8]} << 24) | (std::uint32_t{fields[9]} << 16) |
           (std::uint32_t{fields[10]} << 8) | fields[11];
}

void setChangeCounter(Page& fields, std::uint32_t counter)
{
    for (std::size_t i = 0; i < 4; ++i)
        fields[field::changeCounter + i] = static_cast<std::uint8_t>((counter >> (8 * (3 - i))) & 0xFF);
}

IndexTag decodeTagHeader(const TagHeaderPages& header, std::uint32_t offset)
{
    const auto& fields = header.fields;
    IndexTag tag;
    tag.headerOffset = offset;
    tag.keyLength = readLittle(fields, field::keyLength, 2);
    if (tag.keyLength == 0 || tag.keyLength > maxKeyLength)
        throw Error(fmt::format("en-tête 0x{:X} : longueur de clé {} impossible", offset, tag.keyLength));
    const auto options = fields[field::options];
    tag.unique = options & option::unique;
    tag.nullable = options & option::nullable;
    tag.candidate = options & option::candidate;
    tag.bitmap = fields[field::kind] == bitmapKind;
    tag.collation = collationName(fields);
    // Without a name the kind decides; with one, every name but MACHINE counts as collated,
    // whatever the kind says.
    tag.collated = tag.collation.empty() ? fields[field::kind] == collatedKind : tag.collation != "MACHINE";
    tag.descending = readLittle(fields, field::descending, 2) == 1;
    tag.keyExpression = poolText(header.pool, 0, readLittle(fields, field::keySize, 2), offset);
    // `writePool` stores a position and size even for an empty condition, so the option bit alone
    // tells whether there is one.
    if (options & option::hasFor)
        tag.forExpression = poolText(header.pool, readLittle(fields, field::forPosition, 2),
                                     readLittle(fields, field::forSize, 2), offset);
    return tag;
}

TagHeaderPages encodeTagHeader(const NewTag& tag, std::uint32_t root)
{
    TagHeaderPages header;
    setRoot(header.fields, root);
    writeLittle(header.fields, field::keyLength, 2, static_cast<std::uint32_t>(tag.keyLength));
    header.fields[field::options] = static_cast<std::uint8_t>(
        option::always | (tag.unique ? option::unique : 0) | (tag.nullable ? option::nullable : 0) |
        (tag.candidate ? option::candidate : 0) | (tag.forExpression.empty() ? 0 : option::hasFor));
    // With this kind and a collation name left at zero, `decodeTagHeader` reads the tag back as
    // neither collated nor bitmap.
    header.fields[field::kind] = ordinaryKind;
    writeLittle(header.fields, field::descending, 2, tag.descending ? 1 : 0);
    writePool(header, tag.keyExpression, tag.forExpression);
    return header;
}

TagHeaderPages encodeDirectoryHeader(std::uint32_t root)
{
    TagHeaderPages header;
    setRoot(header.fields, root);
    writeLittle(header.fields, field::keyLength, 2, directoryKeyLength);
    header.fields[field::options] = directoryOptions;
    header.fields[field::kind] = ordinaryKind;
    // Two empty texts still take a NUL each, so both sizes and the condition's position become 1.
    writePool(header, "", "");
    return header;
}

} // namespace drf::xbase
