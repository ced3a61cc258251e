#pragma once
/// The table files of the conversion's folders, found by bare name whatever their case.

#include "xbase/table.h"

#include <filesystem>
#include <string_view>

namespace drf::conversion {

/// `folder`/`name`.dbf, spelt as the folder spells it when it exists.
std::filesystem::path tablePath(const std::filesystem::path& folder, std::string_view name);
bool tableExists(const std::filesystem::path& folder, std::string_view name);
/// Opens the table; a missing one is "(MSG801) - Fichier non trouvé : <path>".
xbase::Table openTable(const std::filesystem::path& folder, std::string_view name,
                       xbase::OpenMode mode = xbase::OpenMode::Shared);

} // namespace drf::conversion
