/*
 * Builds small PE executables byte by byte and checks what readVersionResource gets from them,
 * whole, cut short or damaged. The builders nest: block makes one node, versionInfo joins nodes
 * into a version resource, and executable wraps that in a resource tree, a section and the
 * headers. The later tests start from writeVersionOnlyExecutable instead, reading its output back
 * and showing it to objdump.
 */
#include "base/error.h"
#include "platform/version_resource.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

using namespace drf::platform;

namespace {

// Stores the low byte first, as PE files do: 0x14C becomes 4C 01. The string must already reach
// past at + 1, since indexing does not make it grow.
void put16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half comes first: 0x00040002 is stored as 02 00 04 00.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

void pad4(std::string& bytes)
{
    // Rounds the size up to a multiple of 4: 7 becomes 8, and 8 stays 8.
    bytes.resize((bytes.size() + 3) & ~std::size_t{3}, '\0');
}

std::string utf16(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    // The closing zero character takes two bytes, and an empty text has it too.
    return bytes + std::string(2, '\0');
}

/// A VS_VERSIONINFO node: header, key, value and children, each on a 4-byte boundary.
std::string block(std::u16string_view key, const std::string& value, std::uint16_t valueLength, bool text,
                  const std::string& children = {})
{
    // Room for three 16-bit header fields, filled in at the end when the full size is known.
    std::string bytes(6, '\0');
    bytes += utf16(key);
    pad4(bytes);
    bytes += value;
    pad4(bytes);
    bytes += children;
    // Taken after the children are added, because a node's length covers everything inside it.
    put16(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    // The unit depends on the kind of value: characters for text, with the closing zero, so 11 for
    // "4.2.0.1021"; bytes for binary data, so 52 for the fixed part.
    put16(bytes, 2, valueLength);
    put16(bytes, 4, text ? 1 : 0);
    return bytes;
}

std::string versionInfo(std::u16string_view fileVersion)
{
    std::string fixed(52, '\0');
    put32(fixed, 0, 0xFEEF04BD);
    put32(fixed, 8, 0x00040002);  // 4.2
    put32(fixed, 12, 0x000003FD); // 0.1021
    // The lower half of the product version stays zero, which is why the test expects 4.0.0.0.
    put32(fixed, 16, 0x00040000);
    std::string string =
        block(u"FileVersion", utf16(fileVersion), static_cast<std::uint16_t>(fileVersion.size() + 1), true);
    std::string table =
        block(u"040C04E4", "", 0, true, block(u"CompanyName", utf16(u"Éditeur"), 8, true) + string);
    // VarFileInfo stands before StringFileInfo, and CompanyName before FileVersion, so a reader
    // has to step over a sibling by its length to find the text.
    return block(u"VS_VERSION_INFO", fixed, 52, false,
                 block(u"VarFileInfo", "", 0, true) + block(u"StringFileInfo", "", 0, true, table));
}

/// A PE32 image with one section, ".rsrc", holding the resource tree type 16 / name 1 / French.
std::string executable(const std::string& version, bool withResources = true)
{
    // The section's place in the file and its address in memory differ, so a reader must convert:
    // address 0x1058 lies at 0x1058 - 0x1000 + 0x200 = 0x258 in the file.
    constexpr std::uint32_t sectionOffset = 0x200;
    constexpr std::uint32_t sectionRva = 0x1000;
    // Three directories of 0x18 bytes, each a 16-byte header and one 8-byte entry, start at 0,
    // 0x18 and 0x30. The 16-byte data entry at 0x48 ends at 0x58, where the version begins.
    std::string tree(0x58, '\0');
    put16(tree, 14, 1);
    put32(tree, 16, 16);
    // The high bit marks an offset that leads to another directory; the entry written at 0x30 + 20
    // lacks it and so leads to the data entry.
    put32(tree, 20, 0x80000000 | 0x18);
    put16(tree, 0x18 + 14, 1);
    put32(tree, 0x18 + 16, 1);
    put32(tree, 0x18 + 20, 0x80000000 | 0x30);
    put16(tree, 0x30 + 14, 1);
    put32(tree, 0x30 + 16, 0x40C);
    put32(tree, 0x30 + 20, 0x48);
    // Unlike the offsets in the directories, this is an address in memory, hence the added
    // sectionRva.
    put32(tree, 0x48, sectionRva + 0x58);
    put32(tree, 0x4C, static_cast<std::uint32_t>(version.size()));
    std::string section = tree + version;

    std::string image(sectionOffset, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, 0x40);
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    put16(image, 0x44, 0x14C);
    put16(image, 0x46, 1);
    put16(image, 0x54, 224);
    // The signature at 0x40 takes 4 bytes and the file header 20, which gives 0x58.
    const std::size_t optional = 0x58;
    put16(image, optional, 0x10B);
    put32(image, optional + 92, 16);
    // Without these two fields the section is still in the image, but the headers no longer
    // declare it as the resources.
    if (withResources) {
        put32(image, optional + 112, sectionRva);
        put32(image, optional + 116, static_cast<std::uint32_t>(section.size()));
    }
    // The optional header takes 224 bytes: 96, then 16 directory entries of 8. The section table
    // follows it, at 0x138.
    const std::size_t sectionHeader = optional + 224;
    image.replace(sectionHeader, 5, ".rsrc");
    put32(image, sectionHeader + 8, static_cast<std::uint32_t>(section.size()));
    put32(image, sectionHeader + 12, sectionRva);
    put32(image, sectionHeader + 16, static_cast<std::uint32_t>(section.size()));
    put32(image, sectionHeader + 20, sectionOffset);
    return image + section;
}

} // namespace

TEST(VersionResource, ReadsTheFixedVersionAndTheFileVersionText)
{
    TempFolder folder;
    auto path = folder.put("velm50.exe", executable(versionInfo(u"4.2.0.1021")));

    std::optional<VersionResource> version = readVersionResource(path);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->fileVersion.text(), "4.2.0.1021");
    EXPECT_EQ(version->productVersion.text(), "4.0.0.0");
    EXPECT_EQ(version->fileVersionText, "4.2.0.1021");
}

TEST(VersionResource, AnExecutableWithoutOneHasNone)
{
    TempFolder folder;
    EXPECT_EQ(readVersionResource(folder.put("velm41.exe", executable(versionInfo(u"4.1"), false))),
              std::nullopt);
}

TEST(VersionResource, EveryTruncatedOrDamagedFileGivesAnErrorNamingIt)
{
    TempFolder folder;
    const std::string good = executable(versionInfo(u"4.2.0.1021"));
    const std::string message = "Ressource de version illisible : " + toUtf8(folder / "velm42.exe");

    // Tries each shorter length, from an empty file to one that lacks just its last byte; none may
    // pass for whole or for a file without a version.
    for (std::size_t length = 0; length < good.size(); ++length) {
        auto path = folder.put("velm42.exe", good.substr(0, length));
        try {
            readVersionResource(path);
            ADD_FAILURE() << "a file cut at " << length << " read as whole";
        } catch (const drf::Error& error) {
            EXPECT_EQ(error.what(), message) << length;
        }
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        // Inverts all the bits of one byte. The damage may fall where it does no harm, such as in
        // the company's name, so a normal return is accepted; an exception must be an Error with
        // the expected message.
        damaged[at] = static_cast<char>(~damaged[at]);
        auto path = folder.put("velm42.exe", damaged);
        try {
            readVersionResource(path);
        } catch (const drf::Error& error) {
            EXPECT_EQ(error.what(), message) << at;
        }
    }
}

TEST(VersionResource, TheStandInExecutableGivesBackWhatWasWritten)
{
    TempFolder folder;
    // The cases cover a character that needs two UTF-16 units, the greatest number a 16-bit part
    // can hold and an empty text.
    const VersionResource cases[] = {
        {{{5, 0, 0, 1050}}, {{5, 0, 0, 0}}, "5.0.0.1050"},
        {{{4, 2, 0, 2021}}, {{4, 2, 0, 0}}, "4.2 édition 2021 𝄞"},
        {{{65535, 1, 2, 3}}, {{0, 0, 0, 0}}, ""},
    };
    for (const VersionResource& written : cases) {
        auto path = folder / "velm50.exe";
        writeVersionOnlyExecutable(path, written);
        EXPECT_EQ(readVersionResource(path), written) << written.fileVersionText;
        EXPECT_EQ(std::filesystem::file_size(path) % 512, 0u);
    }

    // A lone VersionNumber serves as file version, product version and text alike.
    writeVersionOnlyExecutable(folder / "velm41.exe", VersionNumber{{4, 1, 0, 1021}});
    EXPECT_EQ(readVersionResource(folder / "velm41.exe"),
              (VersionResource{{{4, 1, 0, 1021}}, {{4, 1, 0, 1021}}, "4.1.0.1021"}));
}

#ifndef _WIN32

TEST(VersionResource, AnOutsidePeReaderFindsTheStandInsVersionResource)
{
    TempFolder folder;
    writeVersionOnlyExecutable(folder / "velm50.exe", VersionNumber{{5, 0, 0, 1050}});

    // The single quotes keep the blank in the folder's name from splitting the argument, and 2>&1
    // brings error messages into the listing that a failure prints.
    std::string command = "objdump -p '" + toUtf8(folder / "velm50.exe") + "' 2>&1";
    // pclose as the deleter closes the pipe on each way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string listing;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        listing.append(buffer, n);

    EXPECT_NE(listing.find("file format pei-i386"), std::string::npos) << listing;
    // 0x10 is 16, the resource type for versions, and 0x40c below is the language, French.
    EXPECT_NE(listing.find("Entry: ID: 0x000010"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Entry: ID: 0x00040c"), std::string::npos) << listing;
}

#endif
