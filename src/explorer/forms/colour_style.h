#pragma once
/// The colour style of the record forms: a private-profile file (`ficcouleurs`, "defaut.ini" by
/// default, in the module folder) with one section per kind of control and one key per property.
/// Colours are Windows colour numbers (red + 256 x green + 65536 x blue); bold flags are ".T." or
/// ".F.". An entry that the file lacks keeps its default.

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace drf::explorer {

struct StyleEntry
{
    std::string section; ///< kind of control: "Label", "TextBox", "EditBox", "ComboBox", ...
    std::string key;     ///< "FontBold", "BackColor", "ForeColor", "DisabledBackColor", ...
    std::string value;
};

/// The entries that a form applies, in the order they are read, with the file's values over the
/// defaults; the form's own background ("Form" "BackColor") comes last.
std::vector<StyleEntry> readColourStyle(const std::filesystem::path& file);

/// Applies `style` to every control of `form` whose kind the section names, and to the form.
void applyColourStyle(QWidget& form, const std::vector<StyleEntry>& style);

} // namespace drf::explorer
