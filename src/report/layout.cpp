/*
 * Turns a layout file into a Layout whose expressions are parsed but not yet bound. loadLayout
 * finds and reads the file, then parseLayout walks it line by line and hands each "key: value"
 * pair to readEntry, which fills in the Layout being built. The helpers are passed the current
 * SourceLine, so a fault found deep inside a field still names its file and line. checkComplete
 * runs last, since a missing entry can be noticed only at the end of the text.
 */
#include "report/layout.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace drf::report {
namespace {

/// One line of a layout file being read: its number, for messages.
struct SourceLine
{
    const std::string& file;
    int number;

    [[noreturn]] void fail(const std::string& message) const
    {
        throw Error(layoutPlace(file, number) + " : " + message);
    }
};

/// The fields of a value separated by '|', each trimmed; a '|' inside quotes or brackets (the
/// language's string delimiters) belongs to its field.
std::vector<std::string> splitFields(std::string_view value)
{
    // Starts with one empty field, so an empty value still gives one field and groupingOf can read
    // `fields[0]` unchecked.
    std::vector<std::string> fields(1);
    char closing = 0;
    for (char c : value) {
        // Inside a string only its own closing mark counts: `Code | ["|"] | 10` gives three
        // fields, `Code`, `["|"]` and `10`.
        if (closing != 0) {
            if (c == closing)
                closing = 0;
        } else if (c == '"' || c == '\'') {
            closing = c;
        } else if (c == '[') {
            closing = ']';
        } else if (c == '|') {
            fields.emplace_back();
            continue;
        }
        fields.back() += c;
    }
    for (auto& field : fields)
        field = std::string(trim(field));
    return fields;
}

LayoutExpression expressionOf(std::string_view text, const SourceLine& line)
{
    if (text.empty())
        line.fail("expression manquante");
    std::optional<Expression> expression;
    try {
        expression = Expression::parse(text);
    } catch (const Error& error) {
        throw error.withContext(layoutPlace(line.file, line.number));
    }
    if (!expression->isPure())
        line.fail("une mise en page n'appelle pas de procédure : « " + std::string(text) + " »");
    return {std::move(*expression), line.number};
}

// Zero is accepted, as `places=0` needs; columnOf refuses a zero width itself. The whole text must
// be consumed: `12mm` stops before its end and is refused, and so is a number too large for an
// int, which sets `fault`.
int positiveNumber(std::string_view text, const SourceLine& line, std::string_view what)
{
    int number = 0;
    auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (fault != std::errc() || end != text.data() + text.size() || number < 0)
        line.fail(std::string(what) + " invalide : « " + std::string(text) + " »");
    return number;
}

void readColumnOptions(LayoutColumn& column, std::string_view options, const SourceLine& line)
{
    for (auto word : split(options, ' ')) {
        word = trim(word);
        if (word.empty())
            continue;
        if (word == "total")
            column.total = true;
        else if (word == "zero=blank")
            column.blankZero = true;
        else if (word.starts_with("places="))
            column.places = positiveNumber(word.substr(7), line, "nombre de décimales");
        else
            line.fail("option de colonne inconnue : « " + std::string(word) + " »");
    }
    if (column.places > 6)
        line.fail("au plus 6 décimales");
}

LayoutColumn columnOf(std::string_view value, const SourceLine& line)
{
    auto fields = splitFields(value);
    if (fields.size() < 3 || fields.size() > 4)
        line.fail("une colonne s'écrit « titre | expression | largeur [| options] »");
    LayoutColumn column{.caption = fields[0], .value = expressionOf(fields[1], line)};
    if (column.caption.starts_with('='))
        column.captionValue = expressionOf(trim(std::string_view(column.caption).substr(1)), line);
    column.width = positiveNumber(fields[2], line, "largeur");
    if (column.width == 0)
        line.fail("largeur nulle");
    if (fields.size() == 4)
        readColumnOptions(column, fields[3], line);
    return column;
}

// The key is required: an empty one fails in expressionOf, and so does an empty caption after a
// '|'. To have groups titled by their key, the '|' is left out.
Grouping groupingOf(std::string_view value, const SourceLine& line)
{
    auto fields = splitFields(value);
    if (fields.size() > 2)
        line.fail("un regroupement s'écrit « clé [| titre] »");
    Grouping grouping{.key = expressionOf(fields[0], line)};
    if (fields.size() == 2)
        grouping.caption = expressionOf(fields[1], line);
    return grouping;
}

Orientation orientationOf(std::string_view value, const SourceLine& line)
{
    if (value == "portrait")
        return Orientation::Portrait;
    if (value == "landscape")
        return Orientation::Landscape;
    line.fail("orientation inconnue : « " + std::string(value) + " » (portrait ou landscape)");
}

// An entry that sets a single value is refused when given twice; `heading` and `column` may repeat
// and keep the file's order, which becomes the printed order.
void readEntry(Layout& layout, std::string_view key, std::string_view value, const SourceLine& line,
               bool& orientationSeen)
{
    if (key == "cursor") {
        // An empty name stands for "not given yet", which works because an empty value is refused
        // below; `bold` relies on the same rule.
        if (!layout.cursor.empty())
            line.fail("curseur donné deux fois");
        if (value.empty())
            line.fail("nom de curseur manquant");
        layout.cursor = value;
    } else if (key == "orientation") {
        // Portrait is also the default, so the layout itself cannot tell whether the entry was
        // given; this flag, kept by parseLayout from line to line, can.
        if (orientationSeen)
            line.fail("orientation donnée deux fois");
        layout.orientation = orientationOf(value, line);
        orientationSeen = true;
    } else if (key == "heading") {
        layout.headings.push_back(expressionOf(value, line));
    } else if (key == "footer") {
        if (layout.footer)
            line.fail("pied de page donné deux fois");
        layout.footer = expressionOf(value, line);
    } else if (key == "column") {
        layout.columns.push_back(columnOf(value, line));
    } else if (key == "group") {
        if (layout.grouping)
            line.fail("un seul regroupement par mise en page");
        layout.grouping = groupingOf(value, line);
    } else if (key == "bold") {
        if (!layout.boldField.empty())
            line.fail("champ de mise en gras donné deux fois");
        if (value.empty())
            line.fail("nom de champ manquant");
        layout.boldField = toLower(value);
    } else {
        line.fail("mot inconnu : « " + std::string(key) + " »");
    }
}

// Later steps rely on there being a column: Totals::line writes its label in the first cell, and
// placeColumns divides by the sum of the widths.
void checkComplete(const Layout& layout)
{
    auto place = "Mise en page « " + layout.name + " » : ";
    if (layout.cursor.empty())
        throw Error(place + "aucune ligne « cursor: »");
    if (layout.columns.empty())
        throw Error(place + "aucune colonne");
}

std::string readWhole(const std::filesystem::path& file, const std::string& name)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves `in` failed. An empty file sets the fail bit on
    // `text` instead, so it passes here and is refused by checkComplete for its missing cursor.
    if (!in)
        throw Error("Mise en page « " + name + " » illisible");
    return text.str();
}

} // namespace

std::string layoutPlace(const std::string& fileName, int line)
{
    return "Mise en page « " + fileName + " », ligne " + std::to_string(line);
}

Layout parseLayout(std::string_view text, const std::string& fileName)
{
    // A UTF-8 byte order mark would otherwise become part of the first line's key.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Layout layout{.name = fileName};
    bool orientationSeen = false;
    int number = 0;
    for (auto raw : split(text, '\n')) {
        // The number goes up before blank and comment lines are skipped, so it matches the line an
        // editor shows, counted from 1.
        SourceLine line{layout.name, ++number};
        auto content = trim(raw);
        if (content.empty() || content.starts_with('#'))
            continue;
        // Only the first colon separates: in `heading: "Date : " + d` the later one stays in the
        // value.
        auto colon = content.find(':');
        if (colon == std::string_view::npos)
            line.fail("« mot: valeur » attendu");
        readEntry(layout, trim(content.substr(0, colon)), trim(content.substr(colon + 1)), line,
                  orientationSeen);
    }
    checkComplete(layout);
    return layout;
}

Layout loadLayout(const std::filesystem::path& folder, std::string_view name)
{
    auto fileName = std::string(name) + std::string(layoutExtension);
    auto file = platform::findNoCase(folder, fileName);
    if (!file || !std::filesystem::is_regular_file(*file))
        throw Error("Mise en page « " + std::string(name) + " » introuvable dans " +
                    platform::toUtf8(folder));
    // The name found on disk, in its own case, is the one that messages and `Layout::name` carry.
    auto found = platform::toUtf8(file->filename());
    return parseLayout(readWhole(*file, found), found);
}

} // namespace drf::report
