/*
 * Turns the header of a table file into a `TableHeader` and back, with every number little-endian
 * except in the BE helpers. Reading goes from `headerLengthOf`, which needs only the prefix, to
 * `parseHeader`, which decodes the descriptors and passes them to `layOut` for offsets, flag bits
 * and the blank record. A new table takes a layout from `layOut` to `newHeader` and then
 * `encodeHeader`. Reading checks lengths before it uses them and throws an `Error` naming the
 * file; the byte helpers and the encoding side check no bounds themselves.
 */
#include "xbase/header.h"

#include "xbase/errors.h"

#include <algorithm>
#include <cstring>

namespace drf::xbase {

std::uint16_t readU16(std::string_view bytes, std::size_t at)
{
    // Each byte goes through `uint8_t` first: where `char` is signed, a byte such as 0x80 would
    // otherwise extend its sign over the other bits.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t readU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Runs from the last byte down, so the first byte ends up lowest: 04 03 02 01 gives
    // 0x01020304.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint32_t readU32BE(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void writeU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void writeU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void writeU32BE(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)) & 0xFF);
}

namespace {

bool knownVersion(std::uint8_t version)
{
    return version == 0x03 || version == 0xF5 || version == 0x30 || version == 0x31 || version == 0x32;
}

bool isModernVersion(std::uint8_t version)
{
    // Tests the high half only, so 0x3F would pass as well; `headerLengthOf` asks after
    // `knownVersion` has narrowed the choice.
    return (version & 0xF0) == 0x30;
}

/// Whether a width suits the type letter; unknown letters accept any width, as we keep their bytes.
bool widthFits(FieldType type, int width, int decimals)
{
    switch (type) {
    case FieldType::Character:
    case FieldType::Varchar:
    case FieldType::Varbinary:
        return width >= 1 && width <= 254;
    case FieldType::Numeric:
    case FieldType::Float:
        // `decimals` must stay below `width`, so at least one position is left: width 5 accepts 4
        // decimals and refuses 5.
        return width >= 1 && width <= 20 && decimals < width;
    case FieldType::Date:
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::DateTime:
        return width == 8;
    case FieldType::Logical:
        return width == 1;
    case FieldType::Integer:
        return width == 4;
    case FieldType::Memo:
    case FieldType::General:
    case FieldType::Blob:
        return width == 4 || width == 10;
    default:
        return width >= 1;
    }
}

Date decodeUpdateDate(std::string_view bytes)
{
    int year = static_cast<std::uint8_t>(bytes[1]);
    // Accepts both ways of storing the year: 24 and 124 each give 2024. A date that does not exist
    // becomes the empty date instead of an error.
    year += year >= 100 ? 1900 : 2000;
    return Date::tryYmd(year, static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]))
        .value_or(Date());
}

FieldInfo decodeDescriptor(std::string_view d, bool modern)
{
    FieldInfo field;
    // The name ends at the first NUL, or fills all 11 bytes when there is none; blanks used as
    // padding are then dropped.
    auto nameEnd = std::find(d.begin(), d.begin() + 11, '\0');
    field.name = std::string(d.begin(), nameEnd);
    while (!field.name.empty() && field.name.back() == ' ')
        field.name.pop_back();
    field.type = static_cast<FieldType>(d[11]);
    field.width = static_cast<std::uint8_t>(d[16]);
    field.decimals = static_cast<std::uint8_t>(d[17]);
    // In the older versions these bytes are not read, so the flags and the counter keep their
    // defaults.
    if (modern) {
        auto flags = static_cast<std::uint8_t>(d[18]);
        field.system = flags & fieldFlag::system;
        field.nullable = flags & fieldFlag::nullable;
        field.binary = flags & fieldFlag::binary;
        field.autoIncrement = flags & fieldFlag::autoIncrement;
        field.autoIncrementNext = static_cast<std::int32_t>(readU32(d, 19));
        field.autoIncrementStep = static_cast<std::uint8_t>(d[23]);
    }
    return field;
}

std::vector<FieldInfo> readDescriptors(std::string_view bytes, bool modern, const std::string& file)
{
    std::vector<FieldInfo> fields;
    // The backlink area closes a modern header and must not be read as descriptors. The
    // subtraction cannot wrap, because `headerLengthOf` has already required room for it.
    const std::size_t end = bytes.size() - (modern ? backlinkLength : 0);
    std::size_t at = prefixLength;
    // The size test comes first, so that `bytes[at]` is never read past the end. Either terminator
    // stops the list, and so does running out of room for a whole descriptor.
    while (at + descriptorLength <= end && bytes[at] != 0x0D && bytes[at] != 0x0A) {
        auto field = decodeDescriptor(bytes.substr(at, descriptorLength), modern);
        if (field.name.empty())
            throw damagedError("descripteur de champ sans nom", file);
        if (!widthFits(field.type, field.width, field.decimals))
            throw damagedError("largeur invalide pour le champ " + field.name, file);
        fields.push_back(std::move(field));
        at += descriptorLength;
    }
    if (fields.empty())
        throw damagedError("aucun champ", file);
    return fields;
}

} // namespace

bool TableHeader::hasBacklink() const
{
    if (!isModern() || bytes.size() < static_cast<std::size_t>(backlinkLength))
        return false;
    // Counted from the end of the header, which is why `bytes` must hold exactly the header; an
    // area of zeros means no backlink.
    auto backlink = std::string_view(bytes).substr(bytes.size() - backlinkLength);
    return std::any_of(backlink.begin(), backlink.end(), [](char c) { return c != '\0'; });
}

// Needs no more than the prefix, so a caller can learn how many bytes to read before it calls
// `parseHeader`. The result never exceeds `fileSize`.
int headerLengthOf(std::string_view prefix, std::uint64_t fileSize, const std::string& file)
{
    if (fileSize == 0)
        throw fileError("Table vide", file);
    if (prefix.size() < static_cast<std::size_t>(prefixLength))
        throw damagedError("en-tête tronqué", file);
    auto version = static_cast<std::uint8_t>(prefix[0]);
    if (!knownVersion(version))
        throw damagedError("format de table inconnu", file);
    int headerLength = readU16(prefix, 8);
    // The smallest header holds one descriptor and the terminator, plus the backlink area in a
    // modern version.
    int minimum = prefixLength + descriptorLength + 1 + (isModernVersion(version) ? backlinkLength : 0);
    if (headerLength < minimum)
        throw damagedError("longueur d'en-tête invalide", file);
    if (static_cast<std::uint64_t>(headerLength) > fileSize)
        throw damagedError("en-tête tronqué", file);
    return headerLength;
}

namespace {

std::string blankRecord(const Layout& layout)
{
    // Byte 0 is the deletion mark, and a blank there means a live record. Text fields stay blank;
    // binary ones are zeroed below, as blanks would read as a number.
    std::string bytes(static_cast<std::size_t>(layout.recordLength), ' ');
    for (const auto& f : layout.fields) {
        bool zeros =
            f.type == FieldType::NullFlags || f.type == FieldType::Integer || f.type == FieldType::Double ||
            f.type == FieldType::Currency || f.type == FieldType::DateTime ||
            f.type == FieldType::Varbinary ||
            ((f.type == FieldType::Memo || f.type == FieldType::General || f.type == FieldType::Blob) &&
             f.width == 4);
        if (zeros)
            std::fill_n(bytes.begin() + f.offset, f.width, '\0');
    }
    return bytes;
}

} // namespace

// Fields keep their order, and `lengthBit` and `nullBit` run parallel to `fields`, with -1 for no
// bit. Offsets that come in are overwritten.
Layout layOut(std::vector<FieldInfo> fields)
{
    Layout layout;
    auto nullFlags = std::find_if(fields.begin(), fields.end(),
                                  [](const FieldInfo& f) { return f.type == FieldType::NullFlags; });
    int bits = 0;
    int offset = 1;
    for (auto& field : fields) {
        field.offset = offset;
        offset += field.width;
        bool isNullFlags = field.type == FieldType::NullFlags;
        bool variable = field.type == FieldType::Varchar || field.type == FieldType::Varbinary;
        // Bits are handed out in field order, the length bit before the null bit: a nullable
        // Varchar followed by a nullable Integer takes bits 0 and 1, then 2.
        layout.lengthBit.push_back(variable && !isNullFlags ? bits++ : -1);
        layout.nullBit.push_back(field.nullable && !isNullFlags ? bits++ : -1);
    }
    // The iterator becomes an index here, before `fields` is moved away and its positions lose
    // their meaning.
    if (nullFlags != fields.end())
        layout.nullFlags = static_cast<int>(nullFlags - fields.begin());
    layout.recordLength = offset;
    layout.fields = std::move(fields);
    // Bits need a column to live in, so one is appended when the caller gave none. Its width
    // rounds up to whole bytes: 9 bits take 2.
    if (bits > 0 && layout.nullFlags < 0) {
        FieldInfo flags{.name = "_NullFlags",
                        .type = FieldType::NullFlags,
                        .width = (bits + 7) / 8,
                        .offset = offset,
                        .nullable = false,
                        .binary = true,
                        .system = true};
        layout.fields.push_back(flags);
        layout.lengthBit.push_back(-1);
        layout.nullBit.push_back(-1);
        layout.nullFlags = static_cast<int>(layout.fields.size()) - 1;
        layout.recordLength += flags.width;
    }
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].autoIncrement)
            layout.autoIncrements.push_back(static_cast<int>(i));
    // Comes last, since it needs the final record length and every offset, those of an appended
    // flags column included.
    layout.blank = blankRecord(layout);
    return layout;
}

TableHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& file)
{
    int headerLength = headerLengthOf(bytes, fileSize, file);
    if (bytes.size() < static_cast<std::size_t>(headerLength))
        throw damagedError("en-tête tronqué", file);
    // Extra bytes after the header are cut off, because `readDescriptors` and `hasBacklink` both
    // find the backlink from the end.
    bytes = bytes.substr(0, headerLength);

    TableHeader header;
    header.version = static_cast<std::uint8_t>(bytes[0]);
    header.lastUpdate = decodeUpdateDate(bytes);
    header.recordCount = readU32(bytes, 4);
    header.headerLength = headerLength;
    header.recordLength = readU16(bytes, 10);
    header.flags = static_cast<std::uint8_t>(bytes[28]);
    header.codePage = static_cast<std::uint8_t>(bytes[29]);
    header.bytes = std::string(bytes);
    header.layout = layOut(readDescriptors(bytes, header.isModern(), file));

    const auto& layout = header.layout;
    // The length in the header must equal the sum of the field widths plus the deletion mark,
    // otherwise the offsets would not match the records.
    if (layout.recordLength != header.recordLength)
        throw damagedError("longueur d'enregistrement incohérente", file);
    // A flags column read from the file keeps its own width, so it must be checked against the
    // bits handed out: 9 bits do not fit in 1 byte.
    if (layout.nullFlags >= 0) {
        int bits = 0;
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            bits += (layout.nullBit[i] >= 0) + (layout.lengthBit[i] >= 0);
        if (bits > 8 * layout.fields[layout.nullFlags].width)
            throw damagedError("indicateurs de valeur nulle trop courts", file);
    }
    // Computed in 64 bits, as 100,000,000 records of 100 bytes already exceed 32. A file longer
    // than this is accepted.
    auto needed =
        static_cast<std::uint64_t>(headerLength) +
        static_cast<std::uint64_t>(header.recordCount) * static_cast<std::uint64_t>(header.recordLength);
    if (needed > fileSize)
        throw damagedError("fichier plus court que ne l'indique son en-tête", file);
    return header;
}

// Expects a layout made by `layOut`, whose record length and flags column it takes as they are.
TableHeader newHeader(const Layout& layout, std::uint8_t flags)
{
    TableHeader header;
    bool autoIncrement = std::any_of(layout.fields.begin(), layout.fields.end(),
                                     [](const FieldInfo& f) { return f.autoIncrement; });
    bool variable = std::any_of(layout.fields.begin(), layout.fields.end(), [](const FieldInfo& f) {
        return f.type == FieldType::Varchar || f.type == FieldType::Varbinary || f.type == FieldType::Blob;
    });
    // One byte has to tell both features, and variable or blob fields win: a table with a Varchar
    // and an auto-increment key gets 0x32.
    header.version = variable ? 0x32 : autoIncrement ? 0x31 : 0x30;
    header.flags = flags;
    header.codePage = 0x03;
    header.layout = layout;
    header.recordLength = layout.recordLength;
    header.headerLength =
        prefixLength + descriptorLength * static_cast<int>(layout.fields.size()) + 1 + backlinkLength;
    header.bytes.assign(header.headerLength, '\0');
    header.lastUpdate = Date::today();
    return header;
}

std::string encodeHeader(const TableHeader& header)
{
    // Starts from the bytes as read, so that whatever is not decoded, such as the backlink,
    // survives a rewrite.
    std::string bytes = header.bytes;
    bytes.resize(header.headerLength, '\0');
    bytes[0] = static_cast<char>(header.version);
    auto date = encodeCountAndDate(header.recordCount, header.lastUpdate);
    // Seven bytes replace seven, so nothing after them moves: the date lands at 1 to 3 and the
    // count at 4 to 7.
    bytes.replace(1, date.size(), date);
    writeU16(bytes, 8, static_cast<std::uint16_t>(header.headerLength));
    writeU16(bytes, 10, static_cast<std::uint16_t>(header.recordLength));
    bytes[28] = static_cast<char>(header.flags);
    bytes[29] = static_cast<char>(header.codePage);
    const auto& fields = header.layout.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        std::size_t at = header.descriptorOffset(static_cast<int>(i));
        // Cleared first, so no tail of a longer old name remains; copying at most 10 characters
        // leaves a NUL at the end.
        bytes.replace(at, 11, 11, '\0');
        bytes.replace(at, std::min<std::size_t>(f.name.size(), 10), f.name, 0, 10);
        bytes[at + 11] = static_cast<char>(f.type);
        writeU32(bytes, at + 12, static_cast<std::uint32_t>(f.offset));
        bytes[at + 16] = static_cast<char>(f.width);
        bytes[at + 17] = static_cast<char>(f.decimals);
        // An older header keeps these bytes as they were read, just as `decodeDescriptor` ignores
        // them.
        if (header.isModern()) {
            bytes[at + 18] = static_cast<char>(
                (f.system ? fieldFlag::system : 0) | (f.nullable ? fieldFlag::nullable : 0) |
                (f.binary ? fieldFlag::binary : 0) | (f.autoIncrement ? fieldFlag::autoIncrement : 0));
            writeU32(bytes, at + 19, static_cast<std::uint32_t>(f.autoIncrementNext));
            bytes[at + 23] = static_cast<char>(f.autoIncrementStep);
        }
    }
    bytes[header.descriptorOffset(static_cast<int>(fields.size()))] = 0x0D;
    return bytes;
}

// Gives bytes 1 to 7 of the header, the part that changes when records are added. An empty date
// leaves its three bytes zero.
std::string encodeCountAndDate(std::uint32_t count, Date today)
{
    std::string bytes(7, '\0');
    if (!today.isEmpty()) {
        // Only the last two digits are kept: 2024 is stored as 24, which `decodeUpdateDate` reads
        // back as 2024.
        bytes[0] = static_cast<char>(today.year() % 100);
        bytes[1] = static_cast<char>(today.month());
        bytes[2] = static_cast<char>(today.day());
    }
    writeU32(bytes, 3, count);
    return bytes;
}

} // namespace drf::xbase
