#pragma once
/// The rows of one pop-up menu in `tmenu`: those of a list or menu name (`nomform`) and a kind
/// (`type`, trimmed, exact and with its case: "b01" filter, "cmd" command, "Imp" print), in the
/// order of their numbers `nbar` compared as text. Only rows whose number is above 0 are shown;
/// each takes the next position, counted from 1, separators included.

#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <string_view>
#include <vector>

namespace drf::explorer {

/// Kinds of menu rows.
inline constexpr std::string_view filterMenu = "b01";
inline constexpr std::string_view commandMenu = "cmd";
inline constexpr std::string_view printMenu = "Imp";

/// The shown rows of the menu `name` of kind `type`, in display order.
std::vector<tables::Tmenu> menuRows(const tables::Installation& installation, std::string_view name,
                                    std::string_view type);

/// The number of a row: the whole number that its `nbar` begins with, 0 when none.
int nbarValue(const tables::Tmenu& row);

/// A row whose trimmed caption is "\-" draws a separator line.
bool isSeparator(std::string_view caption);

} // namespace drf::explorer
