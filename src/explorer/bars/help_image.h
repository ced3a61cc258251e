#pragma once
/// The explorer's help image `tipshelp`: a toolbar puts the help back to the module's start page
/// when it is created, and a click on the image shows the current help page in the document pane.

#include <filesystem>
#include <string>

namespace drf::explorer {

class ListWindow;

/// The help image's start-up: the tooltip "Foncier" and the help page `clshelp` "sommaire.htm".
void initTipshelp(ListWindow& window);

/// What the document pane shows for the help page `clshelp`: the page in the documentation folder
/// `velmdoc`, its anchor kept, when that folder holds a file of the page's name (the text before
/// the first "#"); else `clshelp` as it stands.
std::filesystem::path helpPagePath(const std::filesystem::path& velmdoc, const std::string& clshelp);

} // namespace drf::explorer
