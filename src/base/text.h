#pragma once
/// Text helpers. In memory all text is UTF-8; the host's tables, INI files and XFDF files are
/// Windows-1252. Conversions never fail: a byte that 1252 leaves undefined maps to U+FFFD on the
/// way in, and a character that 1252 cannot hold becomes '?' on the way out.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

/// "00", "01" ... "99" end to end: the stored forms of numbers and dates are written two digits at
/// a time from it, which halves the divisions.
inline constexpr auto digitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

/// Writes `value` (0 to 99) as two digits at `out`.
inline void putTwoDigits(char* out, std::size_t value)
{
    std::memcpy(out, &digitPairs[2 * value], 2);
}

std::string fromCp1252(std::string_view bytes);
/// Appends one character, encoded in UTF-8.
void appendUtf8(std::string& out, char32_t character);
std::string toCp1252(std::string_view utf8);
/// Whether the text is plain ASCII, which Windows-1252 stores as it stands and UTF-8 reads alike.
bool isAscii(std::string_view text);
/// Windows-1252 `bytes` in UTF-8: the bytes themselves when they are plain ASCII, the usual case,
/// else their conversion, kept in `scratch`.
inline std::string_view utf8Of(std::string_view bytes, std::string& scratch)
{
    if (isAscii(bytes))
        return bytes;
    scratch = fromCp1252(bytes);
    return scratch;
}

/// Number of characters (code points) of a UTF-8 text.
std::size_t characterCount(std::string_view utf8);
/// The first `characters` characters, never cutting a character in two.
std::string_view leftCharacters(std::string_view utf8, std::size_t characters);
/// Cuts a UTF-8 text so that its Windows-1252 form holds at most `bytes` bytes.
std::string_view fitCp1252(std::string_view utf8, std::size_t bytes);

/// Upper and lower case of ASCII and of the Latin-1 letters (é -> É), as the host compares names.
std::string toUpper(std::string_view utf8);
std::string toLower(std::string_view utf8);
/// Case-blind equality of two UTF-8 texts, by `toUpper`.
bool equalsNoCase(std::string_view a, std::string_view b);

std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);

/// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Splits on every separator; n separators give n + 1 items, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);

/// `TabsTexte`: item n (from 1) of a ';'-separated list; past the last item, the whole text.
std::string TabsTexte(int n, std::string_view text);
/// `SuiteTexte`: item n (from 1) of a ','-separated list; past the last item, the whole text.
std::string SuiteTexte(int n, std::string_view text);
/// `SuiteNombre`: the item of `SuiteTexte`, trimmed, read as the number that it begins with, else 0.
class Decimal;
Decimal SuiteNombre(int n, std::string_view text);
/// `remplacepvirgule`: every ';' becomes ',', since ';' separates the cells of a list row.
std::string remplacepvirgule(std::string_view text);

} // namespace drf
