/*
 * Gives the icon for a picture number: one that was loaded or set, otherwise a stock picture of
 * the application's style. `load` and `setIcon` fill the same map, so the later call wins for a
 * number.
 */
#include "explorer/picture_list.h"

#include "base/text.h"
#include "platform/path.h"

#include <QApplication>
#include <QStyle>

#include <charconv>
#include <system_error>

namespace drf::explorer {

namespace {

QStyle::StandardPixmap stockPicture(int number)
{
    switch (number) {
    case 51:
        return QStyle::SP_DirHomeIcon;
    case 52:
        return QStyle::SP_DirIcon;
    case 53:
        return QStyle::SP_FileIcon;
    case 54:
        return QStyle::SP_FileDialogContentsView;
    case 55:
        return QStyle::SP_DriveNetIcon;
    case 56:
        return QStyle::SP_DriveHDIcon;
    case 7:
    case 8:
        return QStyle::SP_FileDialogDetailedView;
    default:
        return QStyle::SP_FileIcon;
    }
}

} // namespace

QIcon PictureList::icon(int number) const
{
    // Number 0 means no picture and gives a null icon, even if one was set under 0.
    if (number == 0)
        return {};
    if (const auto found = icons_.find(number); found != icons_.end())
        return found->second;
    // The style belongs to the application, so a `QApplication` must exist by now.
    return QApplication::style()->standardIcon(stockPicture(number));
}

void PictureList::setIcon(int number, const QIcon& icon)
{
    icons_[number] = icon;
}

void PictureList::load(const std::filesystem::path& folder)
{
    constexpr std::string_view prefix = "image", suffix = ".svg";
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = toLower(platform::toUtf8(entry.path().filename()));
        // The length test demands at least one character between prefix and suffix, so "image.svg"
        // is skipped.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const std::string_view digits(name.data() + prefix.size(),
                                      name.size() - prefix.size() - suffix.size());
        int number = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole middle part must be a positive number that fits an `int`: "Image12.SVG" gives
        // 12, while "image12a.svg" and "image0.svg" are skipped.
        if (failure != std::errc() || end != digits.data() + digits.size() || number <= 0)
            continue;
        QIcon icon(QString::fromStdString(platform::toUtf8(entry.path())));
        // A null icon is not stored, so the number keeps its earlier picture or the stock one.
        if (!icon.isNull())
            icons_[number] = icon;
    }
}

} // namespace drf::explorer
