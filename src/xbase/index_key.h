#pragma once
/// The bytes that an index tag stores for a key value.
///
/// Keys compare as unsigned bytes, and equal keys sort by record number. The file does not
/// record what type a key has: the caller knows it from the type of the key expression, and
/// picks the matching function here. Each function gives exactly the bytes of one key of the
/// tag, so its result can be inserted, removed or sought as it is.
/// - Text: the code page bytes, blank-filled (or cut) to the key length.
/// - Numbers (N, F, B fields and computed numbers): the nearest double, big-endian, with the top
///   bit flipped for zero and positive values and every bit inverted for negative ones, so the
///   bytes sort as the numbers do. -0 is stored as 0.
/// - An I field alone: four bytes big-endian with the top bit flipped.
/// - Dates: the Julian day as a number; the empty date is 0 and sorts first.
/// - Logical: `T` or `F`.
/// - A nullable tag puts 0x80 before each key; a null is all zero bytes.

#include "base/date.h"
#include "base/decimal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drf::xbase {

/// Raw key bytes. `std::string` compares its bytes as unsigned, which is the order of the tags.
using IndexKey = std::string;

/// The byte that stands for a key's trailing fill in a leaf: a blank for text keys, zero for the
/// others (numbers, dates, collated keys). The caller states it for each tag it uses.
enum class KeyFill : unsigned char
{
    Blank = ' ',
    Zero = 0,
};

constexpr std::size_t numberKeyLength = 8;
constexpr std::size_t integerKeyLength = 4;

/// Windows-1252 text, blank-filled or cut to `keyLength` bytes.
IndexKey characterKey(std::string_view cp1252, std::size_t keyLength);
IndexKey numberKey(double value);
/// The nearest double of the exact decimal (not of a rounded intermediate).
IndexKey numberKey(Decimal value);
/// From a numeric field's stored text ("  -12.50", "1.5E3"); blanks are 0. Nothing for text that
/// is not a number (asterisks of an overflowed field, for one).
std::optional<IndexKey> numberKeyFromText(std::string_view storedText);
IndexKey integerKey(std::int32_t value);
IndexKey dateKey(Date value);
IndexKey logicalKey(bool value);
/// The key of a nullable tag for a value whose plain key is `key`.
IndexKey nullableKey(std::string_view key);
/// The key of a nullable tag for a null; `keyLength` counts the leading byte.
IndexKey nullKey(std::size_t keyLength);

/// The number a number key stands for (to show keys, and to check them).
double numberFromKey(std::string_view key);
std::int32_t integerFromKey(std::string_view key);

} // namespace drf::xbase
