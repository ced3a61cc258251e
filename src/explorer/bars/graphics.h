#pragma once
/// The pictures of the module, by the names and numbers that the program and its metadata give
/// them, found as every file named without a folder (its Graphics folder holds them). "creer.bmp"
/// is served by "creer.svg" when there is one, picture number n by "image<n>.svg"; no file gives
/// no picture.

#include "tables/installation.h"

#include <QIcon>

#include <string_view>

namespace drf::explorer {

QIcon graphicsPicture(const tables::Installation& installation, std::string_view name);
/// Picture number `number`; none for 0.
QIcon numberedPicture(const tables::Installation& installation, int number);

} // namespace drf::explorer
