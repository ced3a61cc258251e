#pragma once
/// The pop-up menus of the list toolbars, from the `tmenu` rows of a list or menu name:
///
/// - the filter menu (`menucontextuel2`, rows "b01"): a choice fills the list again with the
///   row's filter, its caption as the title;
/// - the command menu (`menucontextuelcmd`, rows "cmd"): a choice runs the commands of the rows
///   of that number, their placeholder words replaced, then fills the list again;
/// - the print menu (`menucontextuelimp`, rows "Imp"): item n prints the list's report layout
///   followed by n, then fills the list again. The caller sets the report header variables.
///
/// Each returns false, showing nothing, when the menu has no row. A stored command that fails
/// shows its message once; the list is filled again all the same.

#include <string_view>

namespace drf::explorer {

class ListWindow;

bool menucontextuel2(std::string_view listName, ListWindow& window);
bool menucontextuelcmd(std::string_view menuName, ListWindow& window);
bool menucontextuelimp(std::string_view listName, ListWindow& window);

/// Fills the list on display again with its filter and title (after a menu's choice).
void refillList(ListWindow& window);

} // namespace drf::explorer
