/*
 * Reads the version resource out of a Windows executable, and writes a minimal executable that
 * holds nothing but such a resource. Reading goes from the headers to the section table, then down
 * the three-level resource tree to a data entry, whose bytes are parsed as nested version blocks.
 * Writing builds the same structures from the inside out, since each block stores its own length,
 * and puts the headers in front. `Bytes` and `Image` check ranges on the way in, and `Writer` lays
 * out the bytes on the way out. Both directions depend on the same constants and field offsets, so
 * a layout change on one side has to be matched on the other.
 */
#include "platform/version_resource.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t dosSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t peSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t pe32Magic = 0x10B;
constexpr std::uint16_t pe32PlusMagic = 0x20B;
constexpr std::size_t resourceDirectoryIndex = 2;
constexpr std::uint32_t versionResourceType = 16;
// The high bit of a directory entry's target tells a subdirectory from a data entry; the remaining
// bits are an offset from the start of the resource tree.
constexpr std::uint32_t subdirectoryFlag = 0x80000000;
constexpr std::uint32_t fixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t fixedInfoSize = 52;

// Being noreturn, this can end a function that must return a value, as in `readFromRva`.
[[noreturn]] void garbled(const fs::path& path)
{
    throw Error("Ressource de version illisible : " + toUtf8(path));
}

/// Little-endian integers of a block of bytes, each read checked against the block.
class Bytes
{
public:
    // Neither the bytes nor the path are copied, so both must outlive this object and every slice
    // made from it.
    Bytes(std::span<const std::uint8_t> bytes, const fs::path& path)
        : bytes_(bytes)
        , path_(path)
    {}

    std::size_t size() const { return bytes_.size(); }

    void require(std::size_t offset, std::size_t length) const
    {
        // Comparing `length` with what remains after `offset` avoids the sum `offset + length`,
        // which could wrap around and pass the test.
        if (offset > bytes_.size() || length > bytes_.size() - offset)
            garbled(path_);
    }
    std::uint16_t u16(std::size_t offset) const
    {
        require(offset, 2);
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        // The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more
        // would be shifted into the sign bit.
        return u16(offset) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }
    Bytes slice(std::size_t offset, std::size_t length) const
    {
        require(offset, length);
        return Bytes(bytes_.subspan(offset, length), path_);
    }

private:
    std::span<const std::uint8_t> bytes_;
    const fs::path& path_;
};

/// Bytes of the file, read only once their range is known to lie inside it.
class Image
{
public:
    explicit Image(const fs::path& path)
        : file_(File::open(path, OpenMode::Read))
        , size_(file_.size())
    {}

    const fs::path& path() const { return file_.path(); }

    std::vector<std::uint8_t> read(std::uint64_t offset, std::uint64_t length) const
    {
        // This runs before the vector is allocated, so a corrupt length can ask for no more memory
        // than the size of the file.
        if (offset > size_ || length > size_ - offset)
            garbled(path());
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        // A short read is still possible if the file shrinks after its size was taken, so the
        // count is checked as well.
        if (file_.readAt(offset, bytes) != bytes.size())
            garbled(path());
        return bytes;
    }

private:
    // Must be declared before `size_`, whose initialiser calls `file_.size()`.
    File file_;
    std::uint64_t size_;
};

// The part of a section header needed to turn a relative virtual address (RVA) into a file offset.
struct Section
{
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// What the search for resources needs from the headers. An address or size of 0 means that the
// image declares no resource directory.
struct Headers
{
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::vector<Section> sections;
};

// Follows the chain from the DOS header to the PE signature and COFF header, then to the optional
// header and section table. Any signature that does not match, or range outside the file, ends in
// `garbled`.
Headers readHeaders(const Image& image)
{
    std::vector<std::uint8_t> dosBytes = image.read(0, 64);
    Bytes dos(dosBytes, image.path());
    if (dos.u16(0) != dosSignature)
        garbled(image.path());
    std::uint32_t ntOffset = dos.u32(0x3C);

    // 24 bytes are the 4-byte signature and the 20-byte COFF header, so the offsets 6 and 20 below
    // count from the signature.
    std::vector<std::uint8_t> coffBytes = image.read(ntOffset, 24);
    Bytes coff(coffBytes, image.path());
    if (coff.u32(0) != peSignature)
        garbled(image.path());
    std::uint16_t sectionCount = coff.u16(6);
    std::uint16_t optionalSize = coff.u16(20);

    // The optional header and the 40-byte section headers follow each other, so one read fetches
    // both. The 64-bit operands keep the sum from wrapping when `ntOffset` is near the 32-bit
    // limit.
    std::vector<std::uint8_t> restBytes = image.read(
        std::uint64_t{ntOffset} + 24, std::uint64_t{optionalSize} + std::uint64_t{40} * sectionCount);
    Bytes rest(restBytes, image.path());
    // Slicing to the declared size makes a read past the optional header fail instead of picking
    // up section headers.
    Bytes optional = rest.slice(0, optionalSize);
    std::uint16_t magic = optional.u16(0);
    if (magic != pe32Magic && magic != pe32PlusMagic)
        garbled(image.path());
    // PE32+ has wider address and size fields, which moves the directory count from 92 to 108. The
    // resource entry is the third 8-byte pair after the count: 92 + 4 + 16 = 112 for PE32, 128 for
    // PE32+.
    std::size_t directoryCountAt = magic == pe32Magic ? 92 : 108;
    Headers headers;
    // An image may declare fewer directories than the resource index needs; the fields then stay 0
    // and the caller reports no resource.
    if (optional.u32(directoryCountAt) > resourceDirectoryIndex) {
        std::size_t resourceAt = directoryCountAt + 4 + 8 * resourceDirectoryIndex;
        headers.resourceRva = optional.u32(resourceAt);
        headers.resourceSize = optional.u32(resourceAt + 4);
    }
    for (std::size_t i = 0; i < sectionCount; ++i) {
        Bytes section = rest.slice(optionalSize + 40 * i, 40);
        headers.sections.push_back({section.u32(12), section.u32(16), section.u32(20)});
    }
    return headers;
}

/// The file bytes from `rva` to the end of the raw data of the section that holds it.
std::vector<std::uint8_t> readFromRva(const Image& image, const Headers& headers, std::uint32_t rva)
{
    // The first comparison must come first, as the subtraction would wrap for a lower address. The
    // raw size is the bound because only those bytes exist in the file. With a section at 0x1000,
    // raw offset 0x200 and raw size 0x200, address 0x1058 reads 0x1A8 bytes from file offset
    // 0x258.
    for (const Section& section : headers.sections)
        if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize) {
            std::uint32_t into = rva - section.virtualAddress;
            return image.read(std::uint64_t{section.rawOffset} + into, section.rawSize - into);
        }
    garbled(image.path());
}

// The leaf of the resource tree. Unlike the offsets inside the tree, `rva` is relative to the
// image, so it goes through `readFromRva` again.
struct DataEntry
{
    std::uint32_t rva;
    std::uint32_t size;
};

/// The entry of the directory at `offset` with the id `id`, or its first entry when `id` is empty.
std::optional<std::uint32_t> directoryEntry(const Bytes& tree, std::size_t offset,
                                            std::optional<std::uint32_t> id)
{
    // A directory has a 16-byte header that ends with its two entry counts, then 8-byte entries,
    // the named ones before the numbered ones.
    std::size_t named = tree.u16(offset + 12);
    std::size_t numbered = tree.u16(offset + 14);
    std::size_t entries = offset + 16;
    tree.require(entries, 8 * (named + numbered));
    for (std::size_t i = 0; i < named + numbered; ++i) {
        std::size_t entry = entries + 8 * i;
        // The first field of a named entry refers to a string, so it must not be compared with an
        // id; `i >= named` rules those entries out. Without an id, an entry of either sort will
        // do.
        if (!id || (i >= named && tree.u32(entry) == *id))
            return tree.u32(entry + 4);
    }
    return std::nullopt;
}

// Checks that a target leads to a further directory and strips the flag: 0x80000018 gives offset
// 0x18, while plain 0x48 is refused.
std::size_t subdirectory(std::uint32_t target, const fs::path& path)
{
    if ((target & subdirectoryFlag) == 0)
        garbled(path);
    return target & ~subdirectoryFlag;
}

/// Type 16, its first name, its first language: the data entry of the version resource.
std::optional<DataEntry> versionEntry(const Bytes& tree, const fs::path& path)
{
    std::optional<std::uint32_t> type = directoryEntry(tree, 0, versionResourceType);
    // A missing type or an empty directory means that there is no version resource, which is not
    // an error; only a target of the wrong sort is.
    if (!type)
        return std::nullopt;
    std::optional<std::uint32_t> name = directoryEntry(tree, subdirectory(*type, path), std::nullopt);
    if (!name)
        return std::nullopt;
    std::optional<std::uint32_t> language = directoryEntry(tree, subdirectory(*name, path), std::nullopt);
    if (!language)
        return std::nullopt;
    // The third level has to end at a data entry, so here the flag must be absent, the opposite of
    // what `subdirectory` demands.
    if (*language & subdirectoryFlag)
        garbled(path);
    return DataEntry{tree.u32(*language), tree.u32(*language + 4)};
}

// Rounds up to a multiple of 4: 38 gives 40, and 40 stays 40.
std::size_t align4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

/// One node of VS_VERSIONINFO: length, value length, type, a UTF-16 key, then value and children,
/// each on a 4-byte boundary.
struct Block
{
    std::u16string key;
    std::size_t value;    ///< where the value begins
    std::size_t children; ///< where the first child begins
    std::size_t end;
};

// Decodes one node's header and key and works out where its parts lie, without visiting its
// children. `offset` must not exceed `limit`, the end of the enclosing block. For the root, the
// 15-unit key starts at 6 and its zero is at 36, so the value begins at align4(38) = 40; 52 bytes
// of value then put the children at 92.
Block blockAt(const Bytes& data, std::size_t offset, std::size_t limit, const fs::path& path)
{
    std::size_t length = data.u16(offset);
    std::size_t valueLength = data.u16(offset + 2);
    bool text = data.u16(offset + 4) == 1;
    // The minimum of 6 covers the three header fields, and also guarantees that `forEachChild`
    // moves forward.
    if (length < 6 || length > limit - offset)
        garbled(path);
    Block block{{}, 0, 0, offset + length};
    std::size_t at = offset + 6;
    for (;; at += 2) {
        if (at + 2 > block.end)
            garbled(path);
        char16_t c = data.u16(at);
        if (c == 0)
            break;
        block.key += c;
    }
    // Alignment can step past the end of a block that has no padding, so both positions are held
    // at `block.end`; value and children are then simply empty.
    block.value = std::min(align4(at + 2), block.end);
    // Text lengths count UTF-16 units and binary lengths count bytes.
    std::size_t valueBytes = text ? 2 * valueLength : valueLength;
    block.children = std::min(align4(block.value + valueBytes), block.end);
    return block;
}

// Visits the children in file order. `blockAt` throws on a length below 6 before the step to the
// next child is taken, so a zero length cannot make the loop spin. A remainder shorter than a
// block header is ignored.
template <class Visit>
void forEachChild(const Bytes& data, const Block& parent, const fs::path& path, Visit visit)
{
    for (std::size_t at = parent.children; at + 6 <= parent.end; at = align4(at + data.u16(at)))
        visit(blockAt(data, at, parent.end, path));
}

/// The UTF-16 text of a string block's value, up to its terminating zero or the block's end.
std::string textValue(const Bytes& data, const Block& block)
{
    std::string text;
    for (std::size_t at = block.value; at + 2 <= block.end; at += 2) {
        char32_t c = data.u16(at);
        if (c == 0)
            break;
        // A high surrogate is joined with the low one after it: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600. The extra step skips the second unit. A surrogate without its partner
        // falls through and becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && at + 4 <= block.end) {
            char32_t low = data.u16(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        appendUtf8(text, c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c);
    }
    return text;
}

// Each 32-bit half packs two parts, the more significant one on top: 0x00010002 and 0x00030004
// give 1.2.3.4.
VersionNumber versionOf(std::uint32_t high, std::uint32_t low)
{
    return {{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
             static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)}};
}

// Searches the string tables of every StringFileInfo block, whatever their language, and keeps the
// first FileVersion. The walk goes on after a match, so a malformed later block still raises an
// error. No match gives an empty text.
std::string fileVersionText(const Bytes& data, const Block& root, const fs::path& path)
{
    std::optional<std::string> found;
    forEachChild(data, root, path, [&](const Block& fileInfo) {
        if (fileInfo.key != u"StringFileInfo")
            return;
        forEachChild(data, fileInfo, path, [&](const Block& table) {
            forEachChild(data, table, path, [&](const Block& string) {
                if (!found && string.key == u"FileVersion")
                    found = textValue(data, string);
            });
        });
    });
    return found.value_or("");
}

// `data` must be cut to the resource's own size, since that size is the limit for the root block.
VersionResource parseVersionInfo(const Bytes& data, const fs::path& path)
{
    Block root = blockAt(data, 0, data.size(), path);
    // The distance from value to children is the space the value really has, so this rejects a
    // root whose fixed part is missing or cut short.
    if (root.key != u"VS_VERSION_INFO" || root.children - root.value < fixedInfoSize)
        garbled(path);
    Bytes fixed = data.slice(root.value, fixedInfoSize);
    if (fixed.u32(0) != fixedInfoSignature)
        garbled(path);
    // Offsets 8 and 12 hold the file version and 16 and 20 the product version, the order in which
    // `fixedFileInfo` writes them.
    return {versionOf(fixed.u32(8), fixed.u32(12)), versionOf(fixed.u32(16), fixed.u32(20)),
            fileVersionText(data, root, path)};
}

/// Little-endian bytes of the image being written.
class Writer
{
public:
    // Takes 32 bits and keeps the low 16, so callers can pass wider values without a cast.
    void u16(std::uint32_t value)
    {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>((value >> 8) & 0xFF);
    }
    void u32(std::uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void text(std::string_view bytes) { bytes_ += bytes; }
    // Only ever grows the buffer, filling with zeros; a size already passed leaves it as it is.
    // `imageHeaders` uses this to skip fields that stay zero.
    void padTo(std::size_t size) { bytes_.resize(std::max(size, bytes_.size()), '\0'); }
    // Counts from the start of this writer's own bytes, not from where they will end up.
    void align(std::size_t boundary) { padTo((bytes_.size() + boundary - 1) / boundary * boundary); }
    // Overwrites two bytes already written, for a length known only at the end; both positions
    // must exist.
    void put16(std::size_t at, std::uint32_t value)
    {
        bytes_[at] = static_cast<char>(value & 0xFF);
        bytes_[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    }

    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

constexpr std::uint32_t imageSectionRva = 0x1000;
constexpr std::uint32_t imageFileAlignment = 0x200;
constexpr std::uint32_t imageSectionAlignment = 0x1000;
constexpr std::uint16_t frenchLanguage = 0x040C;
constexpr std::uint16_t unicodeCodePage = 1200;

/// The length of the UTF-8 sequence that `lead` begins; 0 for a byte that begins none.
std::size_t sequenceLength(unsigned char lead)
{
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong ones, and
    // from 0xF5 on the result would exceed U+10FFFF.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

/// The code point of the UTF-8 sequence at the start of `text`, with its length; nothing when the
/// sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text)
{
    // Indexed by sequence length: a code point below its entry would have fitted a shorter
    // sequence and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // `text` must not be empty, which the loop in `utf16Of` ensures.
    std::size_t length = sequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0 || length > text.size())
        return std::nullopt;
    // The shift removes the length marker from the lead byte, leaving 7, 5, 4 or 3 bits. For C3 A9
    // the lead gives 3, and 3 << 6 | 0x29 is U+00E9.
    char32_t c = static_cast<unsigned char>(text[0]) & (0xFF >> (length == 1 ? 1 : length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return std::nullopt;
    return std::pair{c, length};
}

/// The UTF-16 code units of a UTF-8 text and a final zero; a malformed byte gives U+FFFD.
std::u16string utf16Of(std::string_view utf8)
{
    std::u16string out;
    while (!utf8.empty()) {
        auto decoded = decodeUtf8(utf8);
        char32_t c = decoded ? decoded->first : U'\uFFFD';
        // Code points above U+FFFF need a surrogate pair: U+1F600 leaves 0xF600, which splits into
        // D83D and DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        // A malformed sequence costs one byte only, so the loop always advances and decoding can
        // resume at the very next byte.
        utf8.remove_prefix(decoded ? decoded->second : 1);
    }
    return out + u'\0';
}

// Writes the low byte of each unit first, whatever the byte order of the machine. No zero is
// added, so callers include theirs in `text`.
std::string utf16Bytes(std::u16string_view text)
{
    Writer bytes;
    for (char16_t c : text)
        bytes.u16(c);
    return bytes.bytes();
}

// The numbers are stored in the block's type field, where `blockAt` takes 1 for text.
enum class ValueKind : std::uint16_t
{
    Binary = 0,
    Text = 1,
};

/// One node of VS_VERSIONINFO: header, key, value, then its children each on a 4-byte boundary.
/// A text value's length counts UTF-16 units, a binary one's bytes.
std::string versionBlock(std::u16string_view key, ValueKind kind, const std::string& value,
                         const std::vector<std::string>& children = {})
{
    Writer block;
    // A placeholder, filled in by `put16` once the value and children are in place.
    block.u16(0);
    block.u16(static_cast<std::uint32_t>(kind == ValueKind::Text ? value.size() / 2 : value.size()));
    block.u16(static_cast<std::uint32_t>(kind));
    block.text(utf16Bytes(std::u16string(key) + u'\0'));
    block.align(4);
    block.text(value);
    for (const std::string& child : children) {
        // Children were aligned from their own first byte, so starting each on a multiple of 4
        // keeps their inner alignment valid in the parent. Padding goes before a child and never
        // after the last one, so it is not counted in that child's length.
        block.align(4);
        block.text(child);
    }
    block.put16(0, static_cast<std::uint32_t>(block.size()));
    return block.bytes();
}

// Writes 13 fields of 4 bytes, the 52 that `fixedInfoSize` states and `parseVersionInfo` requires.
std::string fixedFileInfo(const VersionResource& resource)
{
    auto high = [](const VersionNumber& v) { return std::uint32_t{v.parts[0]} << 16 | v.parts[1]; };
    auto low = [](const VersionNumber& v) { return std::uint32_t{v.parts[2]} << 16 | v.parts[3]; };
    Writer fixed;
    fixed.u32(fixedInfoSignature);
    fixed.u32(0x00010000); // structure version 1.0
    fixed.u32(high(resource.fileVersion));
    fixed.u32(low(resource.fileVersion));
    fixed.u32(high(resource.productVersion));
    fixed.u32(low(resource.productVersion));
    fixed.u32(0x3F);    // every flag defined
    fixed.u32(0);       // none of them set
    fixed.u32(0x40004); // for 32-bit Windows NT
    fixed.u32(1);       // an application
    fixed.u32(0);
    fixed.u32(0);
    fixed.u32(0);
    return fixed.bytes();
}

// Builds from the innermost block outwards, because `versionBlock` takes its children as finished
// bytes. An empty version text leaves out the whole StringFileInfo branch, and reading the result
// gives an empty text again.
std::string versionInfoBytes(const VersionResource& resource)
{
    std::vector<std::string> children;
    if (!resource.fileVersionText.empty()) {
        std::string fileVersion =
            versionBlock(u"FileVersion", ValueKind::Text, utf16Bytes(utf16Of(resource.fileVersionText)));
        // The key spells in hexadecimal the pair stored under Translation below: language 040C and
        // code page 1200, which is 04B0. The two have to change together.
        std::string table = versionBlock(u"040C04B0", ValueKind::Text, "", {fileVersion});
        children.push_back(versionBlock(u"StringFileInfo", ValueKind::Text, "", {table}));
    }
    Writer translation;
    translation.u16(frenchLanguage);
    translation.u16(unicodeCodePage);
    children.push_back(versionBlock(u"VarFileInfo", ValueKind::Text, "",
                                    {versionBlock(u"Translation", ValueKind::Binary, translation.bytes())}));
    return versionBlock(u"VS_VERSION_INFO", ValueKind::Binary, fixedFileInfo(resource), children);
}

/// A resource directory with one entry numbered `id`, pointing at `target`.
void directoryWithOneEntry(Writer& section, std::uint32_t id, std::uint32_t target)
{
    section.u32(0); // characteristics
    section.u32(0); // time stamp
    section.u32(0); // version
    section.u16(0); // named entries
    section.u16(1); // numbered entries
    section.u32(id);
    section.u32(target);
}

/// The resource section: the tree type 16 / name 1 / French, then the version information.
std::string resourceSection(const std::string& versionInfo)
{
    // Each directory takes 16 + 8 = 24 bytes, which puts them at 0, 0x18 and 0x30. The 16-byte
    // data entry follows at 0x48 and the data at 0x58; these offsets must match the order of the
    // writes below.
    constexpr std::uint32_t nameDirectory = 0x18;
    constexpr std::uint32_t languageDirectory = 0x30;
    constexpr std::uint32_t dataEntry = 0x48;
    constexpr std::uint32_t dataStart = 0x58;
    Writer section;
    directoryWithOneEntry(section, versionResourceType, subdirectoryFlag | nameDirectory);
    directoryWithOneEntry(section, 1, subdirectoryFlag | languageDirectory);
    // The target carries no subdirectory flag, which marks it as the data entry.
    directoryWithOneEntry(section, frenchLanguage, dataEntry);
    // Here an address in the loaded image is expected, not an offset in the section: 0x1000 + 0x58
    // = 0x1058.
    section.u32(imageSectionRva + dataStart);
    section.u32(static_cast<std::uint32_t>(versionInfo.size()));
    section.u32(0); // code page
    section.u32(0);
    section.text(versionInfo);
    return section.bytes();
}

// Rounds up to a multiple of `boundary`: 0x2C0 becomes 0x400 for 0x200.
std::uint32_t alignedUp(std::size_t size, std::uint32_t boundary)
{
    return static_cast<std::uint32_t>((size + boundary - 1) / boundary * boundary);
}

/// DOS stub header, PE signature, COFF header, PE32 optional header and one section header.
void imageHeaders(Writer& image, std::uint32_t sectionSize)
{
    // 0x40 is the first byte after the 4-byte field at 0x3C that stores it, so the signature
    // follows without padding.
    constexpr std::uint32_t ntHeaders = 0x40;
    constexpr std::uint16_t optionalHeaderSize = 224;
    std::uint32_t rawSize = alignedUp(sectionSize, imageFileAlignment);
    image.u16(dosSignature);
    image.padTo(0x3C);
    image.u32(ntHeaders);
    image.u32(peSignature);
    image.u16(0x14C); // i386
    image.u16(1);     // one section
    // Leaves the time stamp and the symbol table fields at zero.
    image.padTo(ntHeaders + 20);
    image.u16(optionalHeaderSize);
    image.u16(0x0102); // an executable image for a 32-bit machine

    // Offsets inside the optional header count from here, so each `padTo` below skips to a fixed
    // field and leaves those in between zero, the entry point included.
    std::size_t optional = image.size();
    image.u16(pe32Magic);
    image.padTo(optional + 8);
    image.u32(rawSize); // initialised data
    image.padTo(optional + 24);
    image.u32(imageSectionRva); // base of data
    image.u32(0x400000);        // image base
    image.u32(imageSectionAlignment);
    image.u32(imageFileAlignment);
    image.u16(4); // operating system 4.0
    image.u16(0);
    image.padTo(optional + 48);
    image.u16(4); // subsystem 4.0
    image.u16(0);
    image.u32(0);
    // The headers take up the first 0x1000 bytes of the loaded image, and the section is rounded
    // up to whole alignment units after them.
    image.u32(imageSectionRva + alignedUp(sectionSize, imageSectionAlignment)); // image size
    image.u32(imageFileAlignment);                                              // headers size
    image.u32(0);                                                               // checksum
    image.u16(2);                                                               // a windowed program
    image.u16(0);
    image.u32(0x100000); // stack reserve
    image.u32(0x1000);   // stack commit
    image.u32(0x100000); // heap reserve
    image.u32(0x1000);   // heap commit
    image.u32(0);
    image.u32(16); // data directories
    // The count ended at offset 96, so the resource pair lands at 96 + 16 = 112, where
    // `readHeaders` looks for it in a PE32 image.
    image.padTo(optional + 96 + 8 * resourceDirectoryIndex);
    image.u32(imageSectionRva);
    image.u32(sectionSize);
    image.padTo(optional + optionalHeaderSize);

    // The explicit length keeps the zeros that fill the 8-byte name; a plain literal would stop at
    // the first one.
    image.text(std::string(".rsrc\0\0\0", 8));
    image.u32(sectionSize);
    image.u32(imageSectionRva);
    image.u32(rawSize);
    image.u32(imageFileAlignment); // raw data right after the headers
    image.padTo(image.size() + 12);
    image.u32(0x40000040); // initialised data, readable
    // The headers end at 88 + 224 + 40 = 352 bytes, so padding brings them to exactly 0x200, the
    // raw offset recorded above.
    image.padTo(imageFileAlignment);
}

} // namespace

std::string VersionNumber::text() const
{
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
           std::to_string(parts[3]);
}

std::optional<VersionResource> readVersionResource(const fs::path& executable)
{
    Image image(executable);
    Headers headers = readHeaders(image);
    if (headers.resourceRva == 0 || headers.resourceSize == 0)
        return std::nullopt;
    // The tree's inner offsets count from its first byte, so this read starts exactly at the
    // resource directory. `treeBytes` is named because `Bytes` only refers to it.
    std::vector<std::uint8_t> treeBytes = readFromRva(image, headers, headers.resourceRva);
    std::optional<DataEntry> entry = versionEntry(Bytes(treeBytes, executable), executable);
    if (!entry)
        return std::nullopt;
    std::vector<std::uint8_t> dataBytes = readFromRva(image, headers, entry->rva);
    // `readFromRva` returns everything up to the end of the section; the slice cuts that to the
    // entry's size and throws if the entry claims more.
    Bytes data = Bytes(dataBytes, executable).slice(0, entry->size);
    return parseVersionInfo(data, executable);
}

void writeVersionOnlyExecutable(const fs::path& path, const VersionResource& resource)
{
    std::string section = resourceSection(versionInfoBytes(resource));
    Writer image;
    imageHeaders(image, static_cast<std::uint32_t>(section.size()));
    image.text(section);
    // The section header declares a raw size rounded to 0x200, so the file must really hold that
    // many bytes, or reading the section back would fail.
    image.align(imageFileAlignment);
    // Goes through a temporary file, so an existing file at `path` is replaced only once the new
    // image is complete.
    saveFile(path, image.bytes());
}

void writeVersionOnlyExecutable(const fs::path& path, const VersionNumber& version)
{
    // Uses the one number for both file and product version, with its dotted form as the text.
    writeVersionOnlyExecutable(path, {version, version, version.text()});
}

} // namespace drf::platform
