#pragma once
/// The address menu of a declaration column: a click on the header of address column k (list
/// column k + 2) of a list by address offers the current owner's isolated lots and buildings,
/// ticks those that column k prints, and rewrites the owner's choice in `cmodeselect`:
///
/// - an unticked address becomes the only one of column k, and leaves any other column;
/// - a ticked address is taken out of column k, which stays empty;
/// - "Rétablir par défaut" removes the owner's whole choice, so that the default applies again.
///
/// The rows are marked deleted, never removed; the list is filled again after every choice, and
/// the declaration view builds its columns from the new choice.

#include "tables/installation.h"

#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {

class ListWindow;

/// The names of the four declaration lists with address columns (`LVTAB1512`, `LVTAB1513`,
/// `LVTAB1612`, `LVTAB1613`).
inline constexpr std::string_view LVTAB1512 = "Déclaration2";
inline constexpr std::string_view LVTAB1513 = "D2044";
inline constexpr std::string_view LVTAB1612 = "D2072";
inline constexpr std::string_view LVTAB1613 = "Répartition";

/// One address of the owner (a row of the cursor `menuadr`).
struct OwnerAddress
{
    std::string nom; ///< the trimmed name
    int imm = 0;
    int code = 0; ///< the lot of an isolated lot, the building's own record of a building
    int col = 0;  ///< the column that prints it, 0 when none

    friend bool operator==(const OwnerAddress&, const OwnerAddress&) = default;
};

/// `menuadr`: the owner's isolated lots and buildings by name, with their columns.
std::vector<OwnerAddress> ownerAddresses(const tables::Installation& installation, int propr);

/// Rewrites the owner's choice for a click at `position` of the menu of column `colonne` over
/// `addresses`: an address (from 1), or past them "Rétablir par défaut".
void chooseAddress(const tables::Installation& installation, int propr, int colonne,
                   const std::vector<OwnerAddress>& addresses, int position);

/// `LvHeaderClick`: opens the address menu for a click on the header of column 3 to 10 of a list
/// by address, and tells the control that the click is taken; any other click is left to the
/// control, which sorts the list by the column.
void LvHeaderClick(ListWindow& window, int column);

/// The address menu of address column `colonne` (1 to 8) for the current owner.
void menuchxadr(ListWindow& window, int colonne);

} // namespace drf::explorer
