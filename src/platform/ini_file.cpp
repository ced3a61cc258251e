#include "platform/ini_file.h"

#include "base/text.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <system_error>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

/// The name inside "[name]" when the line is a section header.
std::optional<std::string_view> sectionName(std::string_view line)
{
    std::string_view text = trimLeft(line);
    std::size_t close = text.find(']');
    if (text.empty() || text.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return trim(text.substr(1, close - 1));
}

struct Entry
{
    std::string_view key;
    std::size_t valueStart; ///< where the value begins in the line, blanks after '=' skipped
};

std::optional<Entry> entryOf(std::string_view line)
{
    std::string_view text = trimLeft(line);
    if (text.empty() || text.front() == ';' || sectionName(line))
        return std::nullopt;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view key = trim(line.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    std::size_t valueStart = line.find_first_not_of(" \t", equals + 1);
    return Entry{key, valueStart == std::string_view::npos ? equals + 1 : valueStart};
}

/// Whether a name read from the file (Windows-1252) is `wanted` (UTF-8), whatever the case.
bool sameName(std::string_view stored, std::string_view wanted)
{
    return equalsNoCase(fromCp1252(stored), trim(wanted));
}

/// A value as the Windows profile functions return it: trimmed, one pair of matching quotes removed.
std::string_view unquoted(std::string_view value)
{
    value = trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string readWhole(const fs::path& path)
{
    File file = File::open(path, OpenMode::Read);
    std::string bytes(file.size(), '\0');
    bytes.resize(file.readAt(0, bytes));
    return bytes;
}

/// The line ending of the file's first line; CRLF when no line has one.
std::string firstLineEnding(std::string_view bytes)
{
    std::size_t newline = bytes.find('\n');
    if (newline != std::string_view::npos && (newline == 0 || bytes[newline - 1] != '\r'))
        return "\n";
    return "\r\n";
}

} // namespace

IniFile::IniFile(fs::path path)
    : path_(std::move(path))
{}

IniFile IniFile::load(const fs::path& path)
{
    IniFile ini(path);
    std::error_code error;
    if (!fs::exists(path, error))
        return ini;
    std::string bytes = readWhole(path);
    ini.newline_ = firstLineEnding(bytes);
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            ini.lines_.push_back({bytes.substr(start), ""});
            break;
        }
        std::size_t end = newline > start && bytes[newline - 1] == '\r' ? newline - 1 : newline;
        ini.lines_.push_back({bytes.substr(start, end - start), bytes.substr(end, newline + 1 - end)});
        start = newline + 1;
    }
    return ini;
}

std::optional<IniFile::Place> IniFile::locate(std::string_view section, std::string_view key) const
{
    for (std::size_t header = 0; header < lines_.size(); ++header) {
        std::optional<std::string_view> name = sectionName(lines_[header].text);
        if (!name || !sameName(*name, section))
            continue;
        Place place{header, header + 1, std::nullopt};
        for (std::size_t i = header + 1; i < lines_.size() && !sectionName(lines_[i].text); ++i) {
            std::optional<Entry> entry = entryOf(lines_[i].text);
            if (!entry)
                continue;
            place.end = i + 1;
            if (!place.entry && sameName(entry->key, key))
                place.entry = i;
        }
        return place;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    std::optional<Place> place = locate(section, key);
    if (!place || !place->entry)
        return std::nullopt;
    std::string_view line = lines_[*place->entry].text;
    return fromCp1252(unquoted(line.substr(entryOf(line)->valueStart)));
}

std::string IniFile::read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return find(section, key).value_or(std::string(fallback));
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    std::string bytes = toCp1252(value);
    std::optional<Place> place = locate(section, key);
    if (place && place->entry) {
        std::string& line = lines_[*place->entry].text;
        line = line.substr(0, entryOf(line)->valueStart) + bytes;
        return;
    }
    std::string entry = toCp1252(trim(key)) + "=" + bytes;
    if (place) {
        insertLine(place->end, std::move(entry));
        return;
    }
    insertLine(lines_.size(), "[" + toCp1252(trim(section)) + "]");
    insertLine(lines_.size(), std::move(entry));
}

void IniFile::insertLine(std::size_t at, std::string text)
{
    if (at > 0 && lines_[at - 1].ending.empty())
        lines_[at - 1].ending = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newline_});
}

void IniFile::save() const
{
    std::string bytes;
    for (const Line& line : lines_)
        bytes += line.text + line.ending;
    saveFile(path_, bytes);
}

std::string readIniEntry(const fs::path& file, std::string_view section, std::string_view key,
                         std::string_view fallback)
{
    return IniFile::load(file).read(section, key, fallback);
}

void writeIniEntry(const fs::path& file, std::string_view section, std::string_view key,
                   std::string_view value)
{
    IniFile ini = IniFile::load(file);
    ini.write(section, key, value);
    ini.save();
}

} // namespace drf::platform
