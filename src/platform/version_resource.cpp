#include "platform/version_resource.h"

#include "base/error.h"
#include "platform/file.h"
#include "platform/path.h"

#include <span>
#include <string_view>
#include <vector>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t dosSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t peSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t pe32Magic = 0x10B;
constexpr std::uint16_t pe32PlusMagic = 0x20B;
constexpr std::uint32_t resourceDirectoryIndex = 2;
constexpr std::uint32_t versionResourceType = 16;
constexpr std::uint32_t subdirectoryFlag = 0x80000000;
constexpr std::uint32_t fixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t fixedInfoSize = 52;

[[noreturn]] void garbled(const fs::path& path)
{
    throw Error("Ressource de version illisible : " + toUtf8(path));
}

/// Little-endian integers of a block of bytes, each read checked against the block.
class Bytes
{
public:
    Bytes(std::span<const std::uint8_t> bytes, const fs::path& path)
        : bytes_(bytes)
        , path_(path)
    {}

    std::size_t size() const { return bytes_.size(); }

    void require(std::size_t offset, std::size_t length) const
    {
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
        if (offset > size_ || length > size_ - offset)
            garbled(path());
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        if (file_.readAt(offset, bytes) != bytes.size())
            garbled(path());
        return bytes;
    }

private:
    File file_;
    std::uint64_t size_;
};

struct Section
{
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

struct Headers
{
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::vector<Section> sections;
};

Headers readHeaders(const Image& image)
{
    std::vector<std::uint8_t> dosBytes = image.read(0, 64);
    Bytes dos(dosBytes, image.path());
    if (dos.u16(0) != dosSignature)
        garbled(image.path());
    std::uint32_t ntOffset = dos.u32(0x3C);

    std::vector<std::uint8_t> coffBytes = image.read(ntOffset, 24);
    Bytes coff(coffBytes, image.path());
    if (coff.u32(0) != peSignature)
        garbled(image.path());
    std::uint16_t sectionCount = coff.u16(6);
    std::uint16_t optionalSize = coff.u16(20);

    std::vector<std::uint8_t> restBytes =
        image.read(std::uint64_t{ntOffset} + 24, std::uint64_t{optionalSize} + 40u * sectionCount);
    Bytes rest(restBytes, image.path());
    Bytes optional = rest.slice(0, optionalSize);
    std::uint16_t magic = optional.u16(0);
    if (magic != pe32Magic && magic != pe32PlusMagic)
        garbled(image.path());
    std::size_t directoryCountAt = magic == pe32Magic ? 92 : 108;
    Headers headers;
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
    for (const Section& section : headers.sections)
        if (rva >= section.virtualAddress && rva - section.virtualAddress < section.rawSize) {
            std::uint32_t into = rva - section.virtualAddress;
            return image.read(std::uint64_t{section.rawOffset} + into, section.rawSize - into);
        }
    garbled(image.path());
}

struct DataEntry
{
    std::uint32_t rva;
    std::uint32_t size;
};

/// The entry of the directory at `offset` with the id `id`, or its first entry when `id` is empty.
std::optional<std::uint32_t> directoryEntry(const Bytes& tree, std::size_t offset,
                                            std::optional<std::uint32_t> id)
{
    std::size_t named = tree.u16(offset + 12);
    std::size_t numbered = tree.u16(offset + 14);
    std::size_t entries = offset + 16;
    tree.require(entries, 8 * (named + numbered));
    for (std::size_t i = 0; i < named + numbered; ++i) {
        std::size_t entry = entries + 8 * i;
        if (!id || (i >= named && tree.u32(entry) == *id))
            return tree.u32(entry + 4);
    }
    return std::nullopt;
}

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
    if (!type)
        return std::nullopt;
    std::optional<std::uint32_t> name = directoryEntry(tree, subdirectory(*type, path), std::nullopt);
    if (!name)
        return std::nullopt;
    std::optional<std::uint32_t> language = directoryEntry(tree, subdirectory(*name, path), std::nullopt);
    if (!language)
        return std::nullopt;
    if (*language & subdirectoryFlag)
        garbled(path);
    return DataEntry{tree.u32(*language), tree.u32(*language + 4)};
}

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

Block blockAt(const Bytes& data, std::size_t offset, std::size_t limit, const fs::path& path)
{
    std::size_t length = data.u16(offset);
    std::size_t valueLength = data.u16(offset + 2);
    bool text = data.u16(offset + 4) == 1;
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
    block.value = std::min(align4(at + 2), block.end);
    std::size_t valueBytes = text ? 2 * valueLength : valueLength;
    block.children = std::min(align4(block.value + valueBytes), block.end);
    return block;
}

template <class Visit>
void forEachChild(const Bytes& data, const Block& parent, const fs::path& path, Visit visit)
{
    for (std::size_t at = parent.children; at + 6 <= parent.end; at = align4(at + data.u16(at)))
        visit(blockAt(data, at, parent.end, path));
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The UTF-16 text of a string block's value, up to its terminating zero or the block's end.
std::string textValue(const Bytes& data, const Block& block)
{
    std::string text;
    for (std::size_t at = block.value; at + 2 <= block.end; at += 2) {
        char32_t c = data.u16(at);
        if (c == 0)
            break;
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

VersionNumber versionOf(std::uint32_t high, std::uint32_t low)
{
    return {{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
             static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)}};
}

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

VersionResource parseVersionInfo(const Bytes& data, const fs::path& path)
{
    Block root = blockAt(data, 0, data.size(), path);
    if (root.key != u"VS_VERSION_INFO" || root.children - root.value < fixedInfoSize)
        garbled(path);
    Bytes fixed = data.slice(root.value, fixedInfoSize);
    if (fixed.u32(0) != fixedInfoSignature)
        garbled(path);
    return {versionOf(fixed.u32(8), fixed.u32(12)), versionOf(fixed.u32(16), fixed.u32(20)),
            fileVersionText(data, root, path)};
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
    std::vector<std::uint8_t> treeBytes = readFromRva(image, headers, headers.resourceRva);
    std::optional<DataEntry> entry = versionEntry(Bytes(treeBytes, executable), executable);
    if (!entry)
        return std::nullopt;
    std::vector<std::uint8_t> dataBytes = readFromRva(image, headers, entry->rva);
    Bytes data = Bytes(dataBytes, executable).slice(0, entry->size);
    return parseVersionInfo(data, executable);
}

} // namespace drf::platform
