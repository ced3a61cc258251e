#pragma once
/// The pictures of the explorer, by the numbers that the stored lines and the tree builder use
/// (51 owner, 52 building, 53 lot, ...). A number without a picture of its own shows a stock
/// picture of the style, so that every pane draws something sensible before the installed
/// pictures are loaded; 0 is no picture.

#include <QIcon>

#include <filesystem>
#include <unordered_map>

namespace drf::explorer {

class PictureList
{
public:
    QIcon icon(int number) const;
    void setIcon(int number, const QIcon& icon);
    /// The installed pictures: each file "image<number>.svg" of `folder`, whatever the case of its
    /// name, becomes the picture of that number. A missing folder loads none.
    void load(const std::filesystem::path& folder);

private:
    std::unordered_map<int, QIcon> icons_;
};

} // namespace drf::explorer
