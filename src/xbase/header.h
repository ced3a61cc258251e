#pragma once
/// The table file's header: version, record count, lengths, flags and field descriptors, read and
/// written byte for byte. Internal to xbase/.
///
/// A parsed header is whole and consistent: every field lies inside the record, the descriptors end
/// inside the header, and the file holds at least the records that the count announces. Bytes that
/// the parser does not interpret are kept in `bytes` and written back unchanged.

#include "xbase/table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drf::xbase {

constexpr int prefixLength = 32;
constexpr int descriptorLength = 32;
constexpr int backlinkLength = 263;

namespace flag {
constexpr std::uint8_t structuralIndex = 0x01;
constexpr std::uint8_t hasMemo = 0x02;
constexpr std::uint8_t container = 0x04;
} // namespace flag

namespace fieldFlag {
constexpr std::uint8_t system = 0x01;
constexpr std::uint8_t nullable = 0x02;
constexpr std::uint8_t binary = 0x04;
constexpr std::uint8_t autoIncrement = 0x08;
} // namespace fieldFlag

/// Where each field lies in a record, with its null and length bits in the null flags.
struct Layout
{
    std::vector<FieldInfo> fields;
    std::vector<int> nullBit;   ///< -1 when the field has none
    std::vector<int> lengthBit; ///< -1 when the field has none (only V and Q fields have one)
    int nullFlags = -1;         ///< index of the null flags field, -1 when none
    /// The fields that take an autoincrement value, which each append sets: most tables have none.
    std::vector<int> autoIncrements;
    int recordLength = 0;
    /// A new record's bytes: blanks, and zeros in the binary fields.
    std::string blank;
};

struct TableHeader
{
    std::uint8_t version = 0x30;
    std::uint32_t recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::uint8_t flags = 0;
    std::uint8_t codePage = 0x03;
    Date lastUpdate;
    Layout layout;
    std::string bytes; ///< the whole header as read, for the bytes we keep

    bool isModern() const { return (version & 0xF0) == 0x30; } ///< has flags and the backlink
    bool hasBacklink() const;
    int descriptorOffset(int field) const { return prefixLength + field * descriptorLength; }
};

/// The header length of the first 32 bytes, checked against the file size; an error naming the file
/// when the bytes cannot be a table's.
int headerLengthOf(std::string_view prefix, std::uint64_t fileSize, const std::string& file);
/// Parses a whole header (`headerLength` bytes) and checks it against the file size.
TableHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& file);
/// Lays out fields in the given order (offsets, null and length bits), adding the null flags field
/// when a field needs one.
Layout layOut(std::vector<FieldInfo> fields);
/// A new header for a layout; modern (0x30-0x32) with a backlink of zeros.
TableHeader newHeader(const Layout& layout, std::uint8_t flags);
/// The header bytes for `header`, starting from `header.bytes` so that unknown bytes stay.
std::string encodeHeader(const TableHeader& header);
/// The 8 bytes at offset 4 that change on every append: count. Date at 1 is written beside.
std::string encodeCountAndDate(std::uint32_t count, Date today);

std::uint16_t readU16(std::string_view bytes, std::size_t at);
std::uint32_t readU32(std::string_view bytes, std::size_t at);
std::uint32_t readU32BE(std::string_view bytes, std::size_t at);
void writeU16(std::string& bytes, std::size_t at, std::uint16_t value);
void writeU32(std::string& bytes, std::size_t at, std::uint32_t value);
void writeU32BE(std::string& bytes, std::size_t at, std::uint32_t value);

} // namespace drf::xbase
