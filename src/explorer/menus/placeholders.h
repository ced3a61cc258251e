#pragma once
/// The placeholder words of the command menus: words of a stored caption or command that stand
/// for the current selection and the declaration settings, replaced before the caption is shown
/// or the command runs.
///
/// Every occurrence is replaced, matched exactly as written (lower case), a longer word before a
/// shorter one that it begins with ("&fiscanneesuiv" before "&fiscannee"). The text is read once
/// from left to right, so a value put in is never read again as a word.
///
/// The current code `eccode` is the one value that comes from the host's data as text: it is put
/// in as a quoted text literal (the quotes around a placeholder written '&eccode' included), so
/// that no code can change what a command does.

#include "explorer/window_state.h"

#include <string>
#include <string_view>

namespace drf::explorer {

/// What the words stand for.
struct PlaceholderValues
{
    const CurrentSelection& selection;
    const DeclarationSettings& declaration;
    int currentYear = 0; ///< of the computer's clock
};

/// A caption: "&exenc", "&expre", "&fiscanneesuiv" and "&fiscannee" replaced.
std::string menuCaption(std::string_view caption, const PlaceholderValues& values);
/// A command: every placeholder word replaced.
std::string menuCommand(std::string_view command, const PlaceholderValues& values);

/// A text literal of the command language that reads back as `text` whatever it holds.
std::string textLiteral(std::string_view text);

} // namespace drf::explorer
