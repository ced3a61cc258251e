/*
 * Turns values into byte strings whose unsigned order is the order of the values, and turns number
 * and integer keys back. Doubles, decimals, dates and numeric text all end in `numberKey(double)`,
 * so equal numbers give equal keys whichever way they came. The nullable functions work one level
 * above: a typed key is built first, then prefixed.
 */
#include "xbase/index_key.h"

#include "base/text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

namespace drf::xbase {

namespace {

constexpr std::uint64_t signBit = std::uint64_t{1} << 63;

IndexKey bigEndian(std::uint64_t bits, std::size_t bytes)
{
    IndexKey key(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        key[bytes - 1 - i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return key;
}

std::uint64_t fromBigEndian(std::string_view key)
{
    std::uint64_t bits = 0;
    for (char byte : key)
        bits = (bits << 8) | static_cast<unsigned char>(byte);
    return bits;
}

std::string_view withoutPlusSign(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

/// A whole number right-aligned after blanks as a numeric field stores it, of at most 15 digits
/// with an optional minus sign, which a double holds exactly: most keys, read without trimming or
/// the general parser. Nothing for any other text.
std::optional<double> plainWhole(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    const auto digits = text.substr(negative ? 1 : 0);
    // Fifteen digits stay below 2^53, so the conversion to double is exact. Blank text and a lone
    // minus sign also leave here, for the caller to settle.
    if (digits.empty() || digits.size() > 15)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return static_cast<double>(negative ? -value : value);
}

} // namespace

IndexKey characterKey(std::string_view cp1252, std::size_t keyLength)
{
    IndexKey key(cp1252.substr(0, keyLength));
    key.resize(keyLength, ' ');
    return key;
}

IndexKey numberKey(double value)
{
    // -0.0 compares equal to 0.0, so this drops its sign. Otherwise its key would be 7F FF…
    // instead of 80 00…, and the two zeros would sort apart.
    if (value == 0.0)
        value = 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // 1.0 is 3FF0… and becomes BFF0…; -1.0 is BFF0… and becomes 400F FF…, below zero's 8000….
    // Inverting all the bits also puts larger negative magnitudes first.
    return bigEndian((bits & signBit) ? ~bits : bits ^ signBit, numberKeyLength);
}

IndexKey numberKey(Decimal value)
{
    // The dereference relies on a `Decimal`'s text being one that `numberKeyFromText` accepts.
    return *numberKeyFromText(value.toString());
}

std::optional<IndexKey> numberKeyFromText(std::string_view storedText)
{
    if (auto whole = plainWhole(storedText))
        return numberKey(*whole);
    // `std::from_chars` skips no blanks and takes no leading plus sign, so both go first.
    const auto text = withoutPlusSign(trim(storedText));
    if (text.empty())
        return numberKey(0.0);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses text with a tail, such as "12A"; `isfinite` refuses "inf" and "nan",
    // which `from_chars` parses without error.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return numberKey(value);
}

IndexKey integerKey(std::int32_t value)
{
    // The flip puts negatives first: -1 goes from FFFFFFFF to 7FFFFFFF, and 0 becomes 80000000.
    return bigEndian(static_cast<std::uint32_t>(value) ^ 0x8000'0000u, integerKeyLength);
}

IndexKey dateKey(Date value)
{
    return numberKey(static_cast<double>(value.julian()));
}

IndexKey logicalKey(bool value)
{
    return value ? "T" : "F";
}

IndexKey nullableKey(std::string_view key)
{
    IndexKey prefixed(1, '\x80');
    prefixed.append(key);
    return prefixed;
}

IndexKey nullKey(std::size_t keyLength)
{
    return IndexKey(keyLength, '\0');
}

double numberFromKey(std::string_view key)
{
    // The top bit, set for zero and positive numbers, tells which change to undo. Only the first
    // eight bytes are read, so a nullable key must lose its leading byte beforehand.
    const auto stored = fromBigEndian(key.substr(0, numberKeyLength));
    return std::bit_cast<double>((stored & signBit) ? stored ^ signBit : ~stored);
}

std::int32_t integerFromKey(std::string_view key)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(fromBigEndian(key.substr(0, integerKeyLength))) ^ 0x8000'0000u);
}

} // namespace drf::xbase
