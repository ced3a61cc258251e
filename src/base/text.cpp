/*
 * Converts text between UTF-8 and Windows-1252, changes its case, and cuts, trims, splits and
 * searches it. The functions that work by character rely on nextCodePoint, which always moves
 * forward, so their loops end even on malformed input; appendUtf8 is its counterpart for writing.
 * ASCII bytes take a shorter path in the conversions and in mapCase. Functions that return a
 * string_view point into the caller's text, which must outlive the result. The list functions
 * count items from 1 and share listItem.
 */
#include "base/text.h"

#include "base/decimal.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace drf {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// Decodes one character at `pos` and moves past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& pos)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // An invalid lead byte, or a sequence that the end of the text cuts short, uses up one byte
    // only, so that reading resumes at the very next one.
    if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte, five, four or three for lengths 2, 3 and
    // 4. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + static_cast<std::size_t>(i));
        // Only the lead is skipped here, since the byte that broke the sequence may itself begin a
        // valid character.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point; the rest is looked up in the
// table, whose position gives the byte. -1 means that Windows-1252 has no such character, which
// includes U+0080 to U+009F.
int cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < cp1252High.size(); ++i)
        if (cp1252High[i] == c && c != 0)
            return static_cast<int>(0x80 + i);
    return -1;
}

char32_t upperOf(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Latin-1 capitals lie 32 below their small letters, except that 0xF7 is the division sign.
    // 0xFF has its capital outside that block, at 0x178, and 0xDF is left as it is. lowerOf
    // mirrors these cases, with the multiplication sign 0xD7 as its exception.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x153 || c == 0x161 || c == 0x17E)
        return c - 1;
    return c;
}

char32_t lowerOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x152 || c == 0x160 || c == 0x17D)
        return c + 1;
    return c;
}

template <typename Map> std::string mapCase(std::string_view utf8, Map map)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out += static_cast<char>(map(static_cast<unsigned char>(utf8[pos])));
            ++pos;
        } else {
            // A malformed byte is written back as U+FFFD, which takes three bytes, so the result
            // can be longer than the input.
            appendUtf8(out, map(nextCodePoint(utf8, pos)));
        }
    }
    return out;
}

// Gives the n-th item, counted from 1; an n below 1 gives the first. When the text has fewer than
// n items the whole text comes back: item 2 of "a;b;c" is "b", item 5 is "a;b;c". A trailing
// separator is followed by an empty item.
std::string listItem(int n, std::string_view text, char separator)
{
    std::size_t start = 0;
    if (n > 1) {
        std::size_t found = 0;
        std::size_t pos = 0;
        while (found < static_cast<std::size_t>(n - 1)) {
            pos = text.find(separator, pos);
            if (pos == std::string_view::npos)
                return std::string(text);
            ++found;
            ++pos;
        }
        start = pos;
    }
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos)
        end = text.size();
    return std::string(text.substr(start, end - start));
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            char32_t c = cp1252High[b - 0x80];
            // The five undefined bytes become U+FFFD, and toCp1252 turns that into '?', so they do
            // not survive a round trip.
            appendUtf8(out, c == 0 ? char32_t{0xFFFD} : c);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

bool isAscii(std::string_view text)
{
    // Texts are checked eight bytes at a time: labels are read and written by the million.
    std::uint64_t high = 0;
    // Only the top bit of each byte matters, so all words are combined and tested once at the end,
    // whatever the byte order. memcpy reads them without requiring alignment, and the last bytes,
    // fewer than eight, are added one at a time.
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        high |= word;
    }
    for (; at < text.size(); ++at)
        high |= static_cast<std::uint8_t>(text[at]);
    return (high & 0x8080'8080'8080'8080ull) == 0;
}

std::string toCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out += utf8[pos++];
            continue;
        }
        // One character gives exactly one byte, '?' when there is no equivalent, so the result is
        // as long as characterCount says.
        int b = cp1252Byte(nextCodePoint(utf8, pos));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count)
        nextCodePoint(utf8, pos);
    return count;
}

// Moves by whole characters, so the cut never falls inside a UTF-8 sequence. A text that is
// shorter comes back entire.
std::string_view leftCharacters(std::string_view utf8, std::size_t characters)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < characters && pos < utf8.size(); ++i)
        nextCodePoint(utf8, pos);
    return utf8.substr(0, pos);
}

std::string_view fitCp1252(std::string_view utf8, std::size_t bytes)
{
    // Every character is one byte in Windows-1252 ('?' for those it cannot hold).
    return leftCharacters(utf8, bytes);
}

std::string toUpper(std::string_view utf8)
{
    return mapCase(utf8, upperOf);
}

std::string toLower(std::string_view utf8)
{
    return mapCase(utf8, lowerOf);
}

// Folds both sides to capitals; accents still count, so "é" equals "É" but not "e".
bool equalsNoCase(std::string_view a, std::string_view b)
{
    return toUpper(a) == toUpper(b);
}

std::string_view trimLeft(std::string_view text)
{
    std::size_t start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimRight(std::string_view text)
{
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trim(std::string_view text)
{
    return trimRight(trimLeft(text));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty pattern would be found at every position without moving forward, and the loop would
    // never end.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // The search resumes after the match in the source, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

// There is always one item more than there are separators: "a;;b" gives three, the middle one
// empty, and an empty text gives one empty item.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t hit; (hit = text.find(separator, start)) != std::string_view::npos; start = hit + 1)
        items.push_back(text.substr(start, hit - start));
    items.push_back(text.substr(start));
    return items;
}

std::string TabsTexte(int n, std::string_view text)
{
    return listItem(n, text, ';');
}

std::string SuiteTexte(int n, std::string_view text)
{
    return listItem(n, text, ',');
}

Decimal SuiteNombre(int n, std::string_view text)
{
    // The item is kept in a named string because the view below points into it.
    std::string item = SuiteTexte(n, text);
    std::string_view s = trim(item);
    // The number that the item begins with: an optional sign, digits and one point.
    std::size_t end = 0;
    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;
    bool point = false;
    while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || (s[end] == '.' && !point))) {
        point = point || s[end] == '.';
        ++end;
    }
    // Text after the number is ignored and an item without one gives 0: "12.5 kg" reads 12.5,
    // "1.2.3" reads 1.2 and "abc" reads 0. As listItem returns the whole text for a missing item,
    // SuiteNombre(5, "12,7") gives 12.
    return Decimal::parse(s.substr(0, end)).value_or(Decimal());
}

// Turns a list that TabsTexte reads into one that SuiteTexte reads; commas already inside an item
// then become separators too.
std::string remplacepvirgule(std::string_view text)
{
    return replaceAll(text, ";", ",");
}

} // namespace drf
