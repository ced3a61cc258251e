#include "explorer/picture_list.h"

#include <QApplication>
#include <QStyle>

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
    if (number == 0)
        return {};
    if (const auto found = icons_.find(number); found != icons_.end())
        return found->second;
    return QApplication::style()->standardIcon(stockPicture(number));
}

void PictureList::setIcon(int number, const QIcon& icon)
{
    icons_[number] = icon;
}

} // namespace drf::explorer
