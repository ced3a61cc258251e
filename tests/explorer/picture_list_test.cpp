/*
 * Checks that picture files found in a folder replace the stock icons of the same number. Small
 * SVG files of one plain colour are written to a temporary folder and loaded, and one pixel of the
 * drawn icon tells which picture is in use.
 */
#include "explorer/picture_list.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using drf::explorer::PictureList;

namespace {

void writeSvg(const std::filesystem::path& file)
{
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                           R"(<rect width="16" height="16" fill="#246"/></svg>)";
}

TEST(PictureList, TheInstalledPicturesReplaceTheStockOnesByTheirNumber)
{
    const auto folder = std::filesystem::temp_directory_path() / "drf-pictures-test";
    // Clears what an interrupted run may have left, which would otherwise be loaded too.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    writeSvg(folder / "image53.svg");
    writeSvg(folder / "IMAGE7.SVG");
    writeSvg(folder / "image.svg");
    writeSvg(folder / "image12b.svg");
    writeSvg(folder / "modifier.svg");

    PictureList pictures;
    // Taken before load, since the key is compared with that of the icon that replaces it.
    const auto stock = pictures.icon(53).cacheKey();
    pictures.load(folder);

    EXPECT_NE(pictures.icon(53).cacheKey(), stock);
    EXPECT_EQ(pictures.icon(53).pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#246"));
    EXPECT_EQ(pictures.icon(7).pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#246"));
    EXPECT_TRUE(pictures.icon(0).isNull());
    // Names that are not "image<number>.svg" load nothing: 12 keeps the style's picture.
    EXPECT_NE(pictures.icon(12).pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#246"));

    // A folder that does not exist must leave the pictures already loaded in place.
    pictures.load(folder / "missing");
    EXPECT_EQ(pictures.icon(53).pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#246"));
    std::filesystem::remove_all(folder);
}

} // namespace
