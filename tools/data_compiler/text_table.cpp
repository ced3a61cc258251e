/*
 * Parses the text form of a table into field names and rows of untyped text. The file is read
 * whole and cut into lines, then one cursor moves forward through them: the header first, then
 * rows, each taking the block lines that follow it. Errors give the line where the faulty row
 * starts.
 */
#include "data_compiler/text_table.h"

#include "base/error.h"
#include "base/text.h"

#include <fstream>
#include <sstream>

namespace drf::datac {

namespace {

constexpr std::string_view fieldsPrefix = "fields:";
constexpr std::string_view blockStart = "<<";
constexpr std::string_view blockEnd = ">>";

/// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files are read in binary, so the "\r" of a "\r\n" is still there and would otherwise end
        // up inside block text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool skipped(std::string_view line)
{
    auto t = trim(line);
    // The test ignores leading blanks, so a row whose first value starts with "#" is read as a
    // comment.
    return t.empty() || t.front() == '#';
}

/// The values of a row line: split on "|" that no backslash escapes, each trimmed.
std::vector<std::string> splitValues(std::string_view line)
{
    // Starting with one value makes n separators give n + 1 values: "a | b\|c |" yields "a", "b|c"
    // and an empty third. A backslash before any other character is kept as it is.
    std::vector<std::string> values(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            values.back() += '|';
            ++i;
        } else if (line[i] == '|')
            values.emplace_back();
        else
            values.back() += line[i];
    }
    for (auto& v : values)
        v = std::string(trim(v));
    return values;
}

// Good for a single `run`, which moves the table out and leaves the cursor at the end.
class Parser
{
public:
    Parser(const std::string& text, std::filesystem::path file)
        : lines_(linesOf(text))
    {
        table_.file = std::move(file);
    }

    TextTable run()
    {
        readFieldsLine();
        while (next_ < lines_.size()) {
            if (skipped(lines_[next_])) {
                ++next_;
                continue;
            }
            readRow();
        }
        return std::move(table_);
    }

private:
    Error errorAt(std::size_t index, const std::string& what) const
    {
        return Error(placeOf(table_.file, static_cast<int>(index) + 1) + " : " + what);
    }

    void readFieldsLine()
    {
        while (next_ < lines_.size() && skipped(lines_[next_]))
            ++next_;
        // No line can be blamed here, so the error names the file alone. An empty file ends up
        // here too.
        if (next_ == lines_.size())
            throw Error(table_.file.string() + " : la ligne « fields: » qui nomme les champs manque");
        std::string_view line = trim(lines_[next_]);
        if (!line.starts_with(fieldsPrefix))
            throw errorAt(next_, "la première ligne doit nommer les champs (« fields: a | b »)");
        table_.fields = splitValues(line.substr(fieldsPrefix.size()));
        // Also refuses a bare "fields:" and a trailing "|", since both produce an empty last name.
        for (const auto& f : table_.fields)
            if (f.empty())
                throw errorAt(next_, "nom de champ vide");
        ++next_;
    }

    void readRow()
    {
        // The cursor moves past the row first, so that `readBlock` starts on the line below it.
        std::size_t rowIndex = next_++;
        TextRow row{static_cast<int>(rowIndex) + 1, splitValues(lines_[rowIndex])};
        if (row.values.size() != table_.fields.size())
            throw errorAt(rowIndex, std::to_string(row.values.size()) + " valeurs pour " +
                                        std::to_string(table_.fields.size()) + " champs");
        // Each block leaves the cursor after its ">>", so a second "<<" in the row reads the next
        // block.
        for (auto& value : row.values)
            if (value == blockStart)
                value = readBlock(rowIndex);
        table_.rows.push_back(std::move(row));
    }

    std::string readBlock(std::size_t rowIndex)
    {
        std::string text;
        // `first` is tracked instead of testing for empty text, so a block that opens with a blank
        // line keeps it: "" then "b" gives "\nb". No newline follows the last line.
        for (bool first = true; next_ < lines_.size(); ++next_, first = false) {
            if (trimRight(lines_[next_]) == blockEnd) {
                ++next_;
                return text;
            }
            if (!first)
                text += '\n';
            text += lines_[next_];
        }
        throw errorAt(rowIndex, "bloc « << » sans sa fin « >> »");
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    TextTable table_;
};

} // namespace

std::string placeOf(const std::filesystem::path& file, int line)
{
    return file.string() + ", ligne " + std::to_string(line);
}

TextTable parseTextTable(const std::string& text, const std::filesystem::path& file)
{
    return Parser(text, file).run();
}

TextTable readTextTable(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("(MSG801) - Fichier non trouvé : " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parseTextTable(text.str(), file);
}

} // namespace drf::datac
