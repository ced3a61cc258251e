/*
 * Builds an XFDF file in memory and writes it out. frameFrom picks the header and trailer lines
 * from a code list, a Document collects the fields between them, and save stores the result. Text
 * stays UTF-8 until Document::bytes converts the whole to code page 1252. The functions at the end
 * turn amounts, dates and names into field values without escaping them, since Document::field
 * does that.
 */
#include "output/xfdf/xfdf_file.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <map>

namespace drf::xfdf {

namespace {

constexpr std::string_view lineEnd = "\r\n";

/// True for the bytes that start a C0 or C1 control character, or DEL, in UTF-8 text.
std::size_t controlLength(std::string_view text, std::size_t at)
{
    // The result is the number of bytes to skip, 0 for text to keep. Tabs and line breaks count as
    // controls too.
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F)
        return 1;
    // C1 controls are the byte pairs C2 80 to C2 9F; C2 A0, the no-break space, is kept. The
    // length is tested before the second byte is read.
    bool c1 = byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
              static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    return c1 ? 2 : 0;
}

std::string xmlText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    // The index moves by hand because a control can take two bytes. Each input byte is handled
    // once, so the ampersand of an inserted entity is not escaped again.
    for (std::size_t i = 0; i < value.size();) {
        if (auto skip = controlLength(value, i)) {
            i += skip;
            continue;
        }
        switch (value[i]) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += value[i];
        }
        ++i;
    }
    return out;
}

/// The number with `places` decimals and a decimal comma, as the regional format writes it.
std::string withComma(Decimal value, int places)
{
    return replaceAll(value.toString(places), ".", ",");
}

} // namespace

Frame frameFrom(const std::vector<CodeListRow>& rows, std::string_view listName, int first, int last,
                int trailer)
{
    // Sorts the rows by code whatever their order in the list; the first row wins when a code is
    // repeated.
    std::map<int, const CodeListRow*> byCode;
    for (const auto& row : rows)
        byCode.try_emplace(row.code, &row);
    Frame frame;
    // Codes missing between `first` and `last` just leave a shorter header, whereas a missing
    // trailer raises an `Error`.
    for (auto it = byCode.lower_bound(first); it != byCode.end() && it->first <= last; ++it)
        frame.header.push_back(it->second->charac);
    auto end = byCode.find(trailer);
    if (end == byCode.end())
        throw Error("Liste de codes " + std::string(listName) + " : la ligne de fin du fichier XFDF (code " +
                    std::to_string(trailer) + ") manque.");
    frame.trailer = end->second->charac;
    return frame;
}

Document::Document(Frame frame)
    : frame_(std::move(frame))
{}

void Document::field(std::string_view name, std::string_view value)
{
    // Fields are appended in call order, and writing a name again adds a second entry instead of
    // replacing the first.
    fields_.push_back("<field name=\"" + xmlText(name) + "\"><value>" + xmlText(value) + "</value></field>");
}

std::string Document::text() const
{
    std::string out;
    auto line = [&](std::string_view text) {
        out += text;
        out += lineEnd;
    };
    // Only the fields were escaped; the frame lines go out as they stand. Each line, the trailer
    // included, ends with CR LF.
    std::ranges::for_each(frame_.header, line);
    std::ranges::for_each(fields_, line);
    line(frame_.trailer);
    return out;
}

std::string Document::bytes() const
{
    return toCp1252(text());
}

void save(const std::filesystem::path& path, const Document& document)
{
    // The bytes are complete before saveFile is called, so an exception while building them leaves
    // the file alone.
    platform::saveFile(path, document.bytes());
}

void discard(const std::filesystem::path& path)
{
    platform::removeFile(path);
}

std::string amountText(std::optional<Decimal> amount)
{
    // An absent amount gives an empty text, while a zero amount gives "0".
    return amount ? amount->round(0).toString(0) : std::string();
}

std::string countText(long long count)
{
    return std::to_string(count);
}

std::string shareCountText(Decimal shares)
{
    // Shares can be fractional, hence three decimals: 12.5 gives "12,500".
    return withComma(shares, 3);
}

std::string nominalValueText(Decimal value)
{
    return shareCountText(value) + "€";
}

std::string percentageText(Decimal percent)
{
    // Keeps the most decimals that fit in three characters, the point included: 1.5 gives "1,5",
    // while 12.34 fits neither as "12.34" nor as "12.3" and ends as "12".
    for (int places = 2; places > 0; --places) {
        auto text = percent.round(places).toString(places);
        if (text.size() <= 3)
            return withComma(percent, places);
    }
    return percent.round(0).toString(0);
}

std::string postcodeText(int postcode)
{
    auto digits = std::to_string(postcode);
    // Restores the leading zero that a number loses: 1000 gives "01000". A postcode of 0 gives
    // "00000", not an empty text.
    return digits.size() < 5 ? std::string(5 - digits.size(), '0') + digits : digits;
}

std::string dateText(Date date)
{
    return date.french();
}

std::string nameText(std::string_view text)
{
    // The ampersand becomes a hyphen before escaping, so "A & B" is written as "A - B" without an
    // entity.
    return replaceAll(trim(text), "&", "-");
}

std::string joinedText(std::initializer_list<std::string_view> parts)
{
    std::string out;
    bool first = true;
    for (auto part : parts) {
        // The separator depends on position, not content: an empty first part followed by "Paris"
        // gives " Paris".
        if (!first)
            out += ' ';
        out += nameText(part);
        first = false;
    }
    return out;
}

} // namespace drf::xfdf
