/*
 * Turns a table of default style entries and an ini file into a list of entries, then writes each
 * entry into the palette or font of the matching widgets of a form. The table drives the reading,
 * so a key that has no row in it is not looked up. Applying works through the list in order, picks
 * widgets by the section's Qt class and changes one property at a time. The order counts, because
 * a widget can belong to two sections and the later entry then wins.
 */
#include "explorer/forms/colour_style.h"

#include "base/text.h"
#include "platform/ini_file.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <charconv>

namespace drf::explorer {

namespace {

// One table row: where to look in the file, and the text to use when nothing is found there.
struct Default
{
    const char* section;
    const char* key;
    // Written as it would stand in the file, so defaults and read values go through the same
    // parsing.
    const char* value;
};

/// The style's entries and defaults in the order they are read; "Label" and "TextBox" "FontBold"
/// belong to the file too, but a form does not apply them.
constexpr Default defaults[] = {
    {"Column", "BackColor", "255"},
    {"Column", "ForeColor", "0"},
    {"Header", "BackColor", "16777215"},
    {"Header", "ForeColor", "0"},
    {"Header", "FontBold", ".T."},
    {"OptionButton", "FontBold", ".F."},
    {"OptionButton", "ForeColor", "0"},
    {"CheckBox", "FontBold", ".F."},
    {"CheckBox", "ForeColor", "0"},
    {"CheckBox", "DisabledforeColor", "8421504"},
    {"ComboBox", "FontBold", ".F."},
    {"ComboBox", "BackColor", "16777215"},
    {"ComboBox", "ForeColor", "0"},
    {"ComboBox", "DisabledBackColor", "12632256"},
    {"ComboBox", "DisabledforeColor", "8421504"},
    {"Page", "FontBold", ".F."},
    {"Page", "BackColor", "12632256"},
    {"Page", "ForeColor", "0"},
    {"EditBox", "FontBold", ".F."},
    {"EditBox", "BackColor", "16777215"},
    {"EditBox", "ForeColor", "0"},
    {"EditBox", "DisabledBackColor", "12632256"},
    {"EditBox", "DisabledforeColor", "8421504"},
    {"Label", "ForeColor", "0"},
    {"TextBox", "BackColor", "16777215"},
    {"TextBox", "ForeColor", "0"},
    {"TextBox", "DisabledBackColor", "12632256"},
    {"TextBox", "DisabledforeColor", "8421504"},
    {"Grid", "GridLineColor", "12632256"},
    {"Form", "BackColor", "12632256"},
};

// Splits a colour number into its three bytes, lowest byte red. "255" gives pure red, and
// "12632256" is 0xC0C0C0, a grey of 192, 192, 192. Text that does not start with a number leaves
// the value at 0, which is black.
QColor windowsColour(std::string_view text)
{
    long value = 0;
    const auto number = trim(text);
    std::from_chars(number.data(), number.data() + number.size(), value);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

/// The controls of `form` of the kind that a section names; the form itself for "Form".
QList<QWidget*> controlsOf(QWidget& form, std::string_view section)
{
    QList<QWidget*> found;
    auto add = [&found](const auto& widgets) {
        for (auto* widget : widgets)
            found.push_back(widget);
    };
    // The search covers nested children too. A QHeaderView is also a QAbstractItemView, so
    // "Column" colours reach the headers as well; the "Header" rows stand later in the table and
    // replace them.
    if (section == "Label")
        add(form.findChildren<QLabel*>());
    else if (section == "TextBox")
        add(form.findChildren<QLineEdit*>());
    else if (section == "EditBox")
        add(form.findChildren<QPlainTextEdit*>());
    else if (section == "ComboBox")
        add(form.findChildren<QComboBox*>());
    else if (section == "CheckBox")
        add(form.findChildren<QCheckBox*>());
    else if (section == "OptionButton")
        add(form.findChildren<QRadioButton*>());
    else if (section == "Column" || section == "Grid")
        add(form.findChildren<QAbstractItemView*>());
    else if (section == "Header")
        add(form.findChildren<QHeaderView*>());
    else if (section == "Page")
        for (auto* pages : form.findChildren<QTabWidget*>())
            for (int i = 0; i < pages->count(); ++i)
                found.push_back(pages->widget(i));
    else if (section == "Form")
        found.push_back(&form);
    // Stays empty for an unknown section, so such an entry changes nothing.
    return found;
}

void apply(QWidget& control, const StyleEntry& entry)
{
    // These kinds draw on the window roles of the palette; the others draw their content on the
    // base and text roles.
    const bool labelLike = entry.section == "Label" || entry.section == "Page" || entry.section == "Form" ||
                           entry.section == "CheckBox" || entry.section == "OptionButton";
    // Starting from the current palette keeps the roles that earlier entries have set.
    QPalette palette = control.palette();
    const auto background = labelLike ? QPalette::Window : QPalette::Base;
    const auto text = labelLike ? QPalette::WindowText : QPalette::Text;
    // Handled first, because the value is a flag and not a colour number.
    if (entry.key == "FontBold") {
        QFont font = control.font();
        font.setBold(entry.value != ".F.");
        control.setFont(font);
        return;
    }
    const QColor colour = windowsColour(entry.value);
    if (equalsNoCase(entry.key, "BackColor")) {
        palette.setColor(QPalette::Active, background, colour);
        palette.setColor(QPalette::Inactive, background, colour);
        // The table has no disabled background for these kinds, so one colour serves all three
        // states. Auto-fill makes a plain widget paint its window colour at all.
        if (labelLike) {
            palette.setColor(QPalette::Disabled, background, colour);
            control.setAutoFillBackground(true);
        }
    } else if (equalsNoCase(entry.key, "ForeColor")) {
        palette.setColor(QPalette::Active, text, colour);
        palette.setColor(QPalette::Inactive, text, colour);
    } else if (equalsNoCase(entry.key, "DisabledBackColor")) {
        palette.setColor(QPalette::Disabled, background, colour);
    } else if (equalsNoCase(entry.key, "DisabledforeColor")) {
        palette.setColor(QPalette::Disabled, text, colour);
    } else if (equalsNoCase(entry.key, "GridLineColor")) {
        // Without a colour group, the call sets the role for the active, inactive and disabled
        // states together.
        palette.setColor(QPalette::Mid, colour);
    }
    control.setPalette(palette);
}

} // namespace

std::vector<StyleEntry> readColourStyle(const std::filesystem::path& file)
{
    const auto ini = platform::IniFile::load(file);
    std::vector<StyleEntry> style;
    style.reserve(std::size(defaults));
    for (const auto& entry : defaults)
        style.push_back({entry.section, entry.key, ini.read(entry.section, entry.key, entry.value)});
    return style;
}

void applyColourStyle(QWidget& form, const std::vector<StyleEntry>& style)
{
    for (const auto& entry : style)
        for (auto* control : controlsOf(form, entry.section))
            apply(*control, entry);
}

} // namespace drf::explorer
