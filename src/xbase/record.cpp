/// Decoding and encoding of field values in a record's bytes.

#include "xbase/errors.h"
#include "xbase/header.h"
#include "xbase/table_impl.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace drf::xbase {

namespace {

const Layout& layoutOf(const Table& table)
{
    return table.impl().header.layout;
}

[[noreturn, gnu::noinline]] void throwNoSuchField(const Table& table, int field)
{
    throw fileError("Numéro de champ hors de la table (" + std::to_string(field) + ")",
                    table.impl().fileName);
}

/// Every getter and setter checks its field number first: the message is built out of line, so
/// that the check inlines into them.
const FieldInfo& fieldAt(const Table& table, int field)
{
    const auto& fields = layoutOf(table).fields;
    if (field < 0 || static_cast<std::size_t>(field) >= fields.size()) [[unlikely]]
        throwNoSuchField(table, field);
    return fields[static_cast<std::size_t>(field)];
}

// The field number is not checked here: callers must have passed it through `fieldAt`.
Error fieldFault(const Table& table, int field, std::string_view what)
{
    return fieldError(what, layoutOf(table).fields[field].name, table.impl().fileName);
}

/// A number too wide for its field: the message, built out of line, keeps the setters small.
[[noreturn, gnu::noinline, gnu::cold]] void throwTooWide(const Table& table, int field, std::string shown,
                                                         bool withWidth)
{
    auto width =
        withWidth ? ", largeur " + std::to_string(layoutOf(table).fields[field].width) : std::string();
    throw fieldFault(table, field, "Nombre trop grand pour le champ (" + shown + width + ")");
}

[[noreturn, gnu::noinline, gnu::cold]] void throwTooWide(const Table& table, int field, Decimal value)
{
    throwTooWide(table, field, value.toString(), true);
}

[[noreturn, gnu::noinline, gnu::cold]] void throwTooWide(const Table& table, int field, std::int64_t value,
                                                         bool withWidth)
{
    throwTooWide(table, field, std::to_string(value), withWidth);
}

// Blanks and zero bytes both count as padding, so a field filled with either reads as empty.
bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

// Trims the end alone, since blanks at the start of a text belong to its value.
std::string_view trimStored(std::string_view bytes)
{
    auto end = bytes.size();
    while (end > 0 && isPad(bytes[end - 1]))
        --end;
    return bytes.substr(0, end);
}

// For numbers and other values stored as text, where blanks on either side mean nothing.
std::string_view trimBoth(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size() && isPad(bytes[start]))
        ++start;
    return trimStored(bytes.substr(start));
}

/// A stored whole number ("  -42"), read without allocating; nothing for any other text.
std::optional<std::int64_t> parsePlainInteger(std::string_view text)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Eighteen digits at most always fit in 64 bits, so the loop needs no overflow test. A lone
    // sign is refused here too.
    if (i == text.size() || text.size() - i > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

/// Sets or clears bit `bit` of the null flags that start at `offset` in a record.
void setFlagBit(std::string& record, int offset, int bit, bool on)
{
    // Bit 10 lies in the second byte, under mask 4.
    auto& byte = record[static_cast<std::size_t>(offset) + static_cast<std::size_t>(bit / 8)];
    auto mask = static_cast<unsigned>(1u << (bit % 8));
    auto value = static_cast<unsigned>(static_cast<unsigned char>(byte));
    byte = static_cast<char>(on ? value | mask : value & ~mask);
}

// Numbers the bits as `setFlagBit` does, from the lowest bit of the first byte.
bool bitSet(std::string_view flags, int bit)
{
    return static_cast<std::uint8_t>(flags[bit / 8]) >> (bit % 8) & 1;
}

// Least significant byte first, whatever the machine's order; the last cast brings the sign back.
std::int64_t readInt64(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return static_cast<std::int64_t>(value);
}

void writeInt64(std::string& bytes, std::size_t at, std::int64_t value)
{
    // Shifts an unsigned copy, so that negative values come out as their two's complement bytes.
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
}

/// Digits with an optional sign and point, the usual stored form, read without allocating;
/// nothing for any other text (exponents, garbage), which the general parser then tries.
std::optional<Decimal> parsePlainNumber(std::string_view text)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++wholeDigits)
        whole = whole * 10 + (text[i] - '0');
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits)
            if (fractionDigits < Decimal::scaleDigits)
                fraction = fraction * 10 + (text[i] - '0');
    }
    // Trailing characters, a text without digits, and numbers too long for this shortcut are left
    // to the general parser. A point with digits on one side alone, as in ".5" or "5.", is
    // accepted.
    if (i != text.size() || wholeDigits + fractionDigits == 0 || wholeDigits > 12 ||
        fractionDigits > Decimal::scaleDigits)
        return std::nullopt;
    // Brings the decimals up to the full scale: the 5 of "1.5" becomes half of `Decimal::scale`.
    for (int d = fractionDigits; d < Decimal::scaleDigits; ++d)
        fraction *= 10;
    auto units = whole * Decimal::scale + fraction;
    // The sign is applied to the whole sum, because in "-0.50" the whole part is zero and cannot
    // carry it.
    return Decimal::fromUnits(negative ? -units : units);
}

int digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// There is no overflow test, since `date` passes four digits at most. An empty text gives 0.
std::optional<int> digitsOf(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        int d = digit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

// Powers from 10^0 to 10^19, the largest that 64 bits hold, worked out at compile time.
constexpr auto powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

/// How many digits a whole number has (one for zero): the bit count gives it within one, without
/// a division.
std::size_t digitCount(std::uint64_t magnitude)
{
    // 1233/4096 is close to the decimal logarithm of 2. Both 999 and 1000 have ten bits, so both
    // start at 3; comparing with 1000 leaves 999 at three digits and takes 1000 to four. The `| 1`
    // gives zero one digit and changes no other count.
    const auto estimate = static_cast<std::size_t>(std::bit_width(magnitude | 1) * 1233 >> 12);
    return estimate + ((magnitude | 1) >= powersOfTen[estimate] ? 1 : 0);
}

/// Writes the digits of `magnitude` ending at `end`, two per division; returns where they start.
char* putDigits(char* end, std::uint64_t magnitude)
{
    // 12345 puts down 45, then 23, and leaves 1 for the code below, which writes one or two digits
    // without a leading zero. The caller must have room before `end` for `digitCount` characters.
    for (; magnitude >= 100; magnitude /= 100) {
        end -= 2;
        putTwoDigits(end, magnitude % 100);
    }
    if (magnitude >= 10) {
        end -= 2;
        putTwoDigits(end, magnitude);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

/// Fills `from` to `to` with `c`, the few blanks before a number or after a text, or the zeros of
/// its decimals: in overlapping words of eight, since a call to `memset` costs more than such a
/// fill does.
void fillWith(char* from, char* to, char c)
{
    // The multiplication repeats the byte in all eight places of the word.
    const auto word = 0x0101'0101'0101'0101ull * static_cast<std::uint8_t>(c);
    auto n = static_cast<std::size_t>(to - from);
    if (n >= 8) {
        // Stops with one to eight bytes left, which the last word covers by ending exactly at
        // `to`. For 13 bytes it writes 0 to 7, then 5 to 12.
        for (; n > 8; n -= 8, from += 8)
            std::memcpy(from, &word, 8);
        std::memcpy(to - 8, &word, 8);
    } else if (n >= 4) {
        // Two words of four cover four to seven bytes: for five, bytes 0 to 3 and 1 to 4.
        std::memcpy(from, &word, 4);
        std::memcpy(to - 4, &word, 4);
    } else if (n > 0) {
        // First, middle and last cover one to three bytes without another branch; for one byte all
        // three are the same.
        from[0] = c;
        from[n / 2] = c;
        to[-1] = c;
    }
}

/// Copies `text` to `out` eight bytes at a time, checking as it goes that it is plain ASCII, which
/// Windows-1252 stores as it stands: one pass instead of a check and then a copy.
bool copyAscii(char* out, std::string_view text)
{
    std::uint64_t high = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        std::memcpy(out + at, &word, 8);
        // Gathers the bits of all the words, so that a single test at the end replaces one per
        // word.
        high |= word;
    }
    for (; at < text.size(); ++at) {
        out[at] = text[at];
        high |= static_cast<std::uint8_t>(text[at]);
    }
    // A byte outside ASCII has its top bit set. By the time this returns false, `out` has been
    // written over, so the caller must fill it again.
    return (high & 0x8080'8080'8080'8080ull) == 0;
}

/// Writes a number with `places` decimals right-aligned over `field` (blanks before it), as
/// `Decimal::toString(places)` spells it; false, writing nothing, when it does not fit. The digits
/// go straight into place from the right, without a text in between: this is most of what writing
/// an amount costs.
bool writeFixed(std::string& bytes, const FieldInfo& field, Decimal value, int places)
{
    const bool negative = value.units() < 0;
    // Negating as unsigned gives the right magnitude even for the smallest 64-bit value, whose
    // negative does not fit in a signed one.
    const auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.units()) : static_cast<std::uint64_t>(value.units());
    constexpr auto scale = static_cast<std::uint64_t>(Decimal::scale);
    const auto fraction = magnitude % scale;
    // The units in one step of the last decimal shown; `places` must lie between 0 and
    // `Decimal::scaleDigits`.
    const auto unit = powersOfTen[static_cast<std::size_t>(Decimal::scaleDigits - places)];
    auto decimals = fraction / unit;
    // A remainder means there are more decimals than `places`, so the value is rounded and the
    // work starts again, this time without one. Rounding comes before measuring because it can add
    // a digit: 9.999 at two places becomes 10.00.
    if (decimals * unit != fraction)
        return writeFixed(bytes, field, value.round(places), places);
    const auto whole = magnitude / scale;
    const auto shown = static_cast<std::size_t>(places);
    // A field may declare more decimals than a Decimal keeps; the rest are written as zeros.
    const auto zeros = static_cast<std::size_t>(std::max(field.decimals - places, 0));
    // Sign, whole digits, point with decimals, and extra zeros: -12.50 takes 1 + 2 + 3 = 6.
    const auto length = (negative ? 1 : 0) + digitCount(whole) + (shown > 0 ? shown + 1 : 0) + zeros;
    const auto width = static_cast<std::size_t>(field.width);
    if (length > width)
        return false;
    char* out = bytes.data() + field.offset + width;
    fillWith(out - zeros, out, '0');
    out -= zeros;
    if (shown > 0) {
        // Goes in pairs from the right, and an odd count leaves one digit for the line after: 125
        // at three places writes 25, then 1. Counting by places rather than by value keeps the
        // leading zero of .05.
        for (std::size_t d = shown; d > 1; d -= 2, decimals /= 100) {
            out -= 2;
            putTwoDigits(out, decimals % 100);
        }
        if (shown % 2 == 1)
            *--out = static_cast<char>('0' + decimals);
        *--out = '.';
    }
    out = putDigits(out, whole);
    if (negative)
        *--out = '-';
    // What is left of the field is blanked, which clears any longer number that stood there.
    fillWith(bytes.data() + field.offset, out, ' ');
    return true;
}

/// Writes a whole number over an N or F field as `writeFixed` spells it (decimals as zeros),
/// without the detour through a Decimal. False, writing nothing, when it does not fit. Inlined into
/// both setters, since it is most of what they do.
[[gnu::always_inline]] inline bool writeWhole(std::string& bytes, const FieldInfo& field, std::int64_t value)
{
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const auto decimals = static_cast<std::size_t>(std::max(field.decimals, 0));
    // In a field of width 8 with two decimals, 42 takes 2 + 3 = 5 characters and gets three blanks
    // before it.
    const auto length = (value < 0 ? 1 : 0) + digitCount(magnitude) + (decimals > 0 ? decimals + 1 : 0);
    const auto width = static_cast<std::size_t>(field.width);
    // Tested before the first byte is written, so a refused value leaves the old digits in place.
    if (length > width)
        return false;
    char* out = bytes.data() + field.offset + width;
    fillWith(out - decimals, out, '0');
    out -= decimals;
    if (decimals > 0)
        *--out = '.';
    out = putDigits(out, magnitude);
    if (value < 0)
        *--out = '-';
    fillWith(bytes.data() + field.offset, out, ' ');
    return true;
}

} // namespace

// The stored bytes with their padding. The view points into the record and lasts no longer than
// its bytes do.
std::string_view RecordView::raw(int field) const
{
    const auto& f = fieldAt(*table_, field);
    return bytes_.substr(f.offset, f.width);
}

std::string_view RecordView::textView(int field) const
{
    const auto& f = fieldAt(*table_, field);
    auto bytes = bytes_.substr(f.offset, f.width);
    if (f.type != FieldType::Varchar && f.type != FieldType::Varbinary)
        return trimStored(bytes);
    const auto& layout = layoutOf(*table_);
    int bit = layout.lengthBit[field];
    // In these types a set length bit means the text is shorter than the field and the last byte
    // gives its length. "abc" in a field of 10 has the bit set and 3 in the last byte. With the
    // bit clear, the text fills the whole field.
    if (bit >= 0 && layout.nullFlags >= 0 &&
        bitSet(bytes_.substr(layout.fields[layout.nullFlags].offset), bit)) {
        auto length = static_cast<std::uint8_t>(bytes.back());
        // The last byte is taken by the length, so a shorter text has at most the width less one.
        if (length >= bytes.size())
            throw fieldFault(*table_, field, "Longueur de texte invalide");
        return bytes.substr(0, length);
    }
    return bytes;
}

std::string RecordView::text(int field) const
{
    const auto& f = fieldAt(*table_, field);
    if (isMemoField(f))
        return memo(field);
    // Binary bytes are returned as stored, since converting them to UTF-8 would change them.
    if (f.type == FieldType::Varbinary)
        return std::string(textView(field));
    if (f.type == FieldType::Character || f.type == FieldType::Varchar)
        return fromCp1252(textView(field));
    // The other types give their stored characters, so a right-aligned number comes without its
    // blanks.
    return fromCp1252(trimBoth(raw(field)));
}

Decimal RecordView::number(int field) const
{
    const auto& f = fieldAt(*table_, field);
    auto bytes = bytes_.substr(f.offset, f.width);
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        auto text = trimBoth(bytes);
        // A blank numeric field counts as zero, not as an error.
        if (text.empty())
            return Decimal();
        if (auto plain = parsePlainNumber(text))
            return *plain;
        // The text is not empty here, so finding no other character means that it is all
        // asterisks, which get their own message rather than "illisible".
        if (text.find_first_not_of('*') == std::string_view::npos)
            throw fieldFault(*table_, field, "Valeur numérique plus large que son champ, en débordement");
        if (auto parsed = Decimal::parse(text))
            return *parsed;
        throw fieldFault(*table_, field, "Valeur numérique illisible");
    }
    case FieldType::Integer:
        // The cast to a signed 32-bit value is what keeps negative numbers negative.
        return Decimal::fromInteger(static_cast<std::int32_t>(readU32(bytes, 0)));
    case FieldType::Currency:
        // The stored count is in ten-thousandths, so 12500 stands for 1.25; the factor turns it
        // into a Decimal's units.
        return Decimal::fromUnits(readInt64(bytes) * (Decimal::scale / 10000));
    case FieldType::Double: {
        double value = std::bit_cast<double>(static_cast<std::uint64_t>(readInt64(bytes)));
        // NaN and the infinities are refused along with values past the bound, before `fromDouble`
        // sees them.
        if (!std::isfinite(value) || std::fabs(value) > 9.2e12)
            throw fieldFault(*table_, field, "Valeur numérique hors limites");
        return Decimal::fromDouble(value);
    }
    default:
        throw fieldFault(*table_, field, "Le champ n'est pas numérique");
    }
}

std::int64_t RecordView::integer(int field) const
{
    const auto& f = fieldAt(*table_, field);
    if (f.type == FieldType::Integer)
        return static_cast<std::int32_t>(readU32(bytes_, f.offset));
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        auto text = trimBoth(bytes_.substr(f.offset, f.width));
        if (text.empty())
            return 0;
        // Whole numbers end here without a Decimal. "12.75" is not one, so it goes on to `number`
        // and is cut to 12.
        if (auto whole = parsePlainInteger(text))
            return *whole;
    }
    // Currency and Double fields come this way as well, and types that are not numeric get their
    // error from `number`.
    return number(field).truncated();
}

Date RecordView::date(int field) const
{
    const auto& f = fieldAt(*table_, field);
    auto bytes = bytes_.substr(f.offset, f.width);
    if (f.type == FieldType::DateTime) {
        // The first four bytes are the Julian day and the time after them is ignored. A day of
        // zero or less is an empty date.
        auto day = static_cast<std::int32_t>(readU32(bytes, 0));
        return day <= 0 ? Date() : Date::fromJulian(day);
    }
    if (f.type != FieldType::Date)
        throw fieldFault(*table_, field, "Le champ n'est pas une date");
    // Eight zeros count as an empty date, just as blanks do.
    if (trimBoth(bytes).empty() || bytes == "00000000")
        return Date();
    auto year = digitsOf(bytes.substr(0, 4));
    auto month = digitsOf(bytes.substr(4, 2));
    auto day = digitsOf(bytes.substr(6, 2));
    // Digits alone are not enough: 20230230 has them but names no day, so it ends in the error
    // below.
    if (year && month && day)
        if (auto date = Date::tryYmd(*year, *month, *day))
            return *date;
    throw fieldFault(*table_, field, "Date illisible");
}

bool RecordView::logical(int field) const
{
    const auto& f = fieldAt(*table_, field);
    if (f.type != FieldType::Logical)
        throw fieldFault(*table_, field, "Le champ n'est pas logique");
    char c = bytes_[f.offset];
    // Any other character reads as false, a blank or "?" included.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool RecordView::isNull(int field) const
{
    // Called for its range check alone, which the indexing below relies on.
    fieldAt(*table_, field);
    const auto& layout = layoutOf(*table_);
    int bit = layout.nullBit[field];
    // A field without a null bit is simply not null; the flags are not looked up for it.
    return bit >= 0 && bitSet(bytes_.substr(layout.fields[layout.nullFlags].offset), bit);
}

std::uint32_t RecordView::memoBlock(int field) const
{
    const auto& f = fieldAt(*table_, field);
    if (!isMemoField(f))
        throw fieldFault(*table_, field, "Le champ n'est pas un mémo");
    auto bytes = bytes_.substr(f.offset, f.width);
    // A pointer takes one of two forms: four binary bytes, or decimal digits padded with blanks.
    if (f.width == 4)
        return readU32(bytes, 0);
    auto text = trimBoth(bytes);
    // A blank pointer gives 0, the value `memo` takes to mean that there is no memo.
    if (text.empty())
        return 0;
    std::uint32_t block = 0;
    for (char c : text) {
        int d = digit(c);
        if (d < 0 || block > std::numeric_limits<std::uint32_t>::max() / 10)
            throw fieldFault(*table_, field, "Pointeur de mémo illisible");
        block = block * 10 + static_cast<std::uint32_t>(d);
    }
    return block;
}

std::string RecordView::memo(int field) const
{
    const auto& f = fieldAt(*table_, field);
    auto block = memoBlock(field);
    // Returns before the memo file is touched, so an empty memo costs no read.
    if (block == 0)
        return {};
    auto bytes = table_->impl().readMemo(block, f.name);
    // Only a text memo is converted; binary memos and the other memo types keep their bytes.
    if (f.type == FieldType::Memo && !f.binary)
        return fromCp1252(bytes);
    return bytes;
}

Value RecordView::value(int field) const
{
    const auto& f = fieldAt(*table_, field);
    // Nulls are settled first, since a null field's filler would otherwise be read as a value such
    // as zero or an empty text.
    if (isNull(field))
        return Value();
    switch (f.type) {
    case FieldType::Character:
        // Keeps the trailing blanks, unlike `text`, so the value has the field's full width.
        return Value(fromCp1252(raw(field)));
    case FieldType::Varchar:
        return Value(fromCp1252(textView(field)));
    case FieldType::Varbinary:
        return Value(std::string(textView(field)));
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Double:
    case FieldType::Currency:
        return Value(number(field));
    case FieldType::Date:
    case FieldType::DateTime:
        return Value(date(field));
    case FieldType::Logical:
        return Value(logical(field));
    case FieldType::Memo:
    case FieldType::General:
    case FieldType::Blob:
        return Value(memo(field));
    default:
        throw fieldFault(*table_, field, "Type de champ inconnu");
    }
}

// Starts from the layout's blank record, so fields that are not set keep their blank form. The
// table is pointed to and must outlive the buffer.
RecordBuffer::RecordBuffer(const Table& table)
    : table_(&table)
    , bytes_(layoutOf(table).blank)
{}

// The typed setters call this because storing a value ends a null. It does not check the field
// number; they have done so.
void RecordBuffer::clearNull(int field)
{
    const auto& layout = layoutOf(*table_);
    int bit = layout.nullBit[field];
    if (bit >= 0)
        setFlagBit(bytes_, layout.fields[layout.nullFlags].offset, bit, false);
}

void RecordBuffer::setText(int field, std::string_view utf8, TooLong tooLong)
{
    const auto& f = fieldAt(*table_, field);
    // Plain ASCII that fits a C field, the usual text, goes straight in. Other text that fits is
    // no longer once converted, so the general way below then writes the whole field over.
    if (f.type == FieldType::Character && utf8.size() <= static_cast<std::size_t>(f.width)) {
        char* start = bytes_.data() + f.offset;
        if (copyAscii(start, utf8)) {
            clearNull(field);
            fillWith(start + utf8.size(), start + f.width, ' ');
            return;
        }
    }
    if (f.type != FieldType::Character && f.type != FieldType::Varchar && f.type != FieldType::Varbinary)
        throw fieldFault(*table_, field, "Le champ n'est pas un texte");
    bool ascii = isAscii(utf8);
    // `converted` owns the bytes that `stored` may point to, so it has to live until the copy
    // below. ASCII and binary input skip the conversion.
    std::string converted = f.type == FieldType::Varbinary || ascii ? std::string() : toCp1252(utf8);
    std::string_view stored = f.type == FieldType::Varbinary || ascii ? utf8 : std::string_view(converted);
    if (stored.size() > static_cast<std::size_t>(f.width)) {
        // Refusing comes before anything is written, so the record keeps its old value.
        if (tooLong == TooLong::Refuse)
            throw fieldFault(*table_, field,
                             "Texte trop long pour le champ (" + std::to_string(f.width) +
                                 " caractères au plus)");
        // The cut follows the conversion, where a character is one byte, so it cannot split one.
        stored = stored.substr(0, static_cast<std::size_t>(f.width));
    }
    clearNull(field);
    const auto& layout = layoutOf(*table_);
    int bit = layout.lengthBit[field];
    char fill = f.type == FieldType::Varbinary ? '\0' : ' ';
    const auto start = bytes_.begin() + f.offset;
    // The copy returns where the text ends and the fill goes on from there, so nothing of the old
    // value is left.
    std::fill(std::copy(stored.begin(), stored.end(), start), start + f.width, fill);
    if (bit >= 0) {
        bool partial = stored.size() < static_cast<std::size_t>(f.width);
        setFlagBit(bytes_, layout.fields[layout.nullFlags].offset, bit, partial);
        // Comes after the fill, which would overwrite it. Three characters in a field of 10 set
        // the bit and store 3 here; ten clear it and leave the last byte to the text. `textView`
        // reads this back.
        if (partial)
            bytes_[f.offset + f.width - 1] = static_cast<char>(stored.size());
    }
}

void RecordBuffer::setNumber(int field, Decimal value)
{
    const auto& f = fieldAt(*table_, field);
    clearNull(field);
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        // A whole value (zero, most often) is spelled alike without the decimal formatting.
        const bool fits = value.units() % Decimal::scale == 0
                              ? writeWhole(bytes_, f, value.truncated())
                              : writeFixed(bytes_, f, value, std::min(f.decimals, Decimal::scaleDigits));
        if (!fits)
            throwTooWide(*table_, field, value);
        return;
    }
    case FieldType::Integer: {
        // Rounded before the range test: 2147483647.4 fits as 2147483647, while 2147483647.6 does
        // not.
        auto whole = value.round(0).truncated();
        if (whole < std::numeric_limits<std::int32_t>::min() ||
            whole > std::numeric_limits<std::int32_t>::max())
            throwTooWide(*table_, field, value);
        writeU32(bytes_, f.offset, static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)));
        return;
    }
    case FieldType::Currency:
        // Rounding to four places first makes the division exact: 1.25 is stored as 12500.
        writeInt64(bytes_, f.offset, value.round(4).units() / (Decimal::scale / 10000));
        return;
    case FieldType::Double:
        writeInt64(bytes_, f.offset,
                   static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(value.toDouble())));
        return;
    default:
        throw fieldFault(*table_, field, "Le champ n'est pas numérique");
    }
}

void RecordBuffer::setInteger(int field, std::int64_t value)
{
    const auto& f = fieldAt(*table_, field);
    if (f.type == FieldType::Integer) {
        // A value out of range is refused before the null flag or the bytes change.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            throwTooWide(*table_, field, value, false);
        clearNull(field);
        writeU32(bytes_, f.offset, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        return;
    }
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        clearNull(field);
        // Works without a Decimal, so a whole number beyond a Decimal's range can still be stored
        // if the field is wide enough.
        if (!writeWhole(bytes_, f, value))
            throwTooWide(*table_, field, value, true);
        return;
    }
    // Leaves the other types to `setNumber`, which stores Currency and Double and refuses the
    // rest.
    setNumber(field, Decimal::fromInteger(value));
}

void RecordBuffer::setDate(int field, Date value)
{
    const auto& f = fieldAt(*table_, field);
    clearNull(field);
    if (f.type == FieldType::DateTime) {
        writeU32(bytes_, f.offset, static_cast<std::uint32_t>(value.julian()));
        // The second half holds the time; clearing it keeps an earlier value's time from staying
        // beside the new day.
        writeU32(bytes_, f.offset + 4, 0);
        return;
    }
    if (f.type != FieldType::Date)
        throw fieldFault(*table_, field, "Le champ n'est pas une date");
    // Writes eight characters in place, the same year, month and day order that `RecordView::date`
    // reads.
    value.writeDtos(std::span<char, 8>(bytes_.data() + f.offset, 8));
}

void RecordBuffer::setLogical(int field, bool value)
{
    const auto& f = fieldAt(*table_, field);
    if (f.type != FieldType::Logical)
        throw fieldFault(*table_, field, "Le champ n'est pas logique");
    clearNull(field);
    bytes_[f.offset] = value ? 'T' : 'F';
}

void RecordBuffer::setMemo(int field, std::string_view utf8)
{
    const auto& f = fieldAt(*table_, field);
    if (!isMemoField(f))
        throw fieldFault(*table_, field, "Le champ n'est pas un mémo");
    clearNull(field);
    // Converts under the same condition as `RecordView::memo`, so that a text reads back as it was
    // given.
    std::string stored = f.type == FieldType::Memo && !f.binary ? toCp1252(utf8) : std::string(utf8);
    // The text waits here and the record's pointer bytes stay as they were. Setting the same field
    // again replaces the waiting text, so a field has one at most.
    auto pending = std::find_if(pendingMemos_.begin(), pendingMemos_.end(),
                                [&](const auto& memo) { return memo.first == field; });
    if (pending != pendingMemos_.end())
        pending->second = std::move(stored);
    else
        pendingMemos_.emplace_back(field, std::move(stored));
}

void RecordBuffer::setNull(int field)
{
    const auto& f = fieldAt(*table_, field);
    const auto& layout = layoutOf(*table_);
    int bit = layout.nullBit[field];
    if (bit < 0)
        throw fieldFault(*table_, field, "Le champ n'accepte pas de valeur nulle");
    // Types stored as characters are filled with blanks, as are memo pointers of ten digits.
    // Binary numbers, DateTime, Varbinary and 4-byte pointers get zero bytes, because blanks would
    // read as a number.
    bool zeros = !(f.type == FieldType::Character || f.type == FieldType::Numeric ||
                   f.type == FieldType::Float || f.type == FieldType::Date || f.type == FieldType::Logical ||
                   f.type == FieldType::Varchar || (isMemoField(f) && f.width == 10));
    std::fill_n(bytes_.begin() + f.offset, f.width, zeros ? '\0' : ' ');
    // Drops a memo set earlier on this field, which would otherwise still be waiting behind the
    // null.
    std::erase_if(pendingMemos_, [&](const auto& memo) { return memo.first == field; });
    setFlagBit(bytes_, layout.fields[layout.nullFlags].offset, bit, true);
}

void RecordBuffer::setDeleted(bool deleted)
{
    // The first byte of a record is its deletion mark, not part of a field.
    bytes_[0] = deleted ? '*' : ' ';
}

// Puts bytes in without converting them and leaves the null and length bits alone, so a Varchar
// set this way is read by whatever its length bit already says.
void RecordBuffer::setRaw(int field, std::string_view bytes)
{
    const auto& f = fieldAt(*table_, field);
    // The exact width is required because a shorter value would leave old bytes behind and a
    // longer one would run into the next field.
    if (bytes.size() != static_cast<std::size_t>(f.width))
        throw fieldFault(*table_, field, "Largeur différente pour le champ");
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + f.offset);
}

} // namespace drf::xbase
