/*
 * Computes with decimal numbers held as a 64-bit count of millionths, and reads and writes them as
 * text. Products and quotients are formed in 128 bits, rounded once by divideRounded, then brought
 * back to 64 bits by narrow, which throws when the value does not fit. Both parsers share
 * parseWith, which returns nothing for bad or oversized text instead of throwing. The text writers
 * round first and then print digits, and the shortest and the French forms are built on
 * toString(places).
 */
#include "base/decimal.h"

#include "base/error.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace drf {

namespace {

__extension__ using Wide = __int128; // 128-bit intermediates of products and quotients

[[noreturn]] void overflow()
{
    throw Error("Nombre trop grand : dépassement de capacité");
}

// The limits are tested in 128 bits, before the cast, so a result that is too large throws instead
// of wrapping around.
std::int64_t narrow(Wide value)
{
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        overflow();
    return static_cast<std::int64_t>(value);
}

/// numerator / denominator rounded half away from zero.
Wide divideRounded(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        throw Error("Division par zéro");
    // Integer division drops the fraction, so the quotient moves one step away from zero when
    // twice the remainder reaches the divisor: -7 / 2 gives -3 with remainder -1, then -4. The
    // direction comes from the signs of the operands because the quotient may be 0, as in -1 / 2,
    // which gives -1.
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    Wide twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    Wide absDenominator = denominator < 0 ? -denominator : denominator;
    if (twice >= absDenominator)
        quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
    return quotient;
}

// 10^18 is the largest power of ten that a signed 64-bit integer holds, so the exponent must not
// exceed 18. Zero gives 1.
constexpr std::int64_t powerOfTen(int exponent)
{
    std::int64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

std::optional<Decimal> parseWith(std::string_view text, bool allowComma)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Wide digits = 0;
    int exponent = 0; // value = digits * 10^exponent
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Beyond 2^100 further digits are no longer stored, so that digits * 10 cannot
            // overflow 128 bits. Before the point each one dropped still raises the exponent,
            // which keeps the magnitude; after the point it changes nothing.
            if (digits < Wide{1} << 100) {
                digits = digits * 10 + (c - '0');
                if (seenPoint)
                    --exponent;
            } else if (!seenPoint) {
                ++exponent;
            }
        } else if ((c == '.' || (allowComma && c == ',')) && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            expNegative = text[j] == '-';
            ++j;
        }
        int value = 0;
        bool expDigit = false;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            expDigit = true;
            // The value stops growing at four digits, so a long exponent cannot overflow the int.
            if (value < 1000)
                value = value * 10 + (text[j] - '0');
        }
        if (!expDigit)
            return std::nullopt;
        exponent += expNegative ? -value : value;
        i = j;
    }
    skipBlanks();
    if (i != text.size())
        return std::nullopt;

    exponent += Decimal::scaleDigits; // now units = digits * 10^exponent
    Wide units = digits;
    // Zero stays zero whatever its exponent. For other values the first loop leaves as soon as the
    // 64-bit limit is passed: "1e3" starts from 1 with exponent 9 and ends at 1000000000 units.
    if (digits != 0) {
        for (; exponent > 0; --exponent) {
            units *= 10;
            if (units > Wide{std::numeric_limits<std::int64_t>::max()})
                return std::nullopt;
        }
        for (; exponent < 0; ++exponent) {
            // Only the last digit dropped decides the rounding; those after it are cut off first,
            // so there is a single rounding. "1.23456749" is 123456749 with exponent -2: it
            // becomes 12345674, then 1234567. Rounding at each step would give 1234568.
            if (exponent == -1)
                units = divideRounded(units, 10);
            else
                units /= 10;
            if (units == 0)
                break;
        }
    }
    if (units > Wide{std::numeric_limits<std::int64_t>::max()})
        return std::nullopt;
    auto value = static_cast<std::int64_t>(units);
    // The sign is applied last, so the limit just tested is the same on both sides of zero.
    return Decimal::fromUnits(negative ? -value : value);
}

} // namespace

Decimal Decimal::fromInteger(std::int64_t whole)
{
    return fromUnits(narrow(Wide{whole} * scale));
}

Decimal Decimal::fromDouble(double value)
{
    // NaN and the infinities have no decimal value and are reported as an overflow.
    if (!std::isfinite(value))
        overflow();
    double scaled = std::round(value * static_cast<double>(scale));
    // The bound lies a little under 2^63, from where the cast to a 64-bit integer would be
    // undefined.
    if (std::fabs(scaled) >= 9.2e18)
        overflow();
    return fromUnits(static_cast<std::int64_t>(scaled));
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    return parseWith(text, false);
}

std::optional<Decimal> Decimal::parseLocal(std::string_view text)
{
    return parseWith(text, true);
}

double Decimal::toDouble() const
{
    // Whole and fractional parts apart, so that the nearest double of the exact value comes out.
    const std::int64_t whole = units_ / scale;
    const std::int64_t fraction = units_ % scale;
    return static_cast<double>(whole) + static_cast<double>(fraction) / static_cast<double>(scale);
}

Decimal Decimal::round(int places) const
{
    if (places >= scaleDigits)
        return *this;
    if (places < scaleDigits - 18)
        return Decimal();
    // Rounds to a whole number of steps, then returns to millionths. 1.235 to two places has a
    // step of 10000: 1235000 / 10000 is 123.5, rounded to 124, hence 1240000 units. Rounding up
    // can pass the 64-bit limit, so narrow checks the product.
    Wide step = powerOfTen(scaleDigits - places);
    return fromUnits(narrow(divideRounded(units_, step) * step));
}

std::string Decimal::toString(int places) const
{
    if (places < 0)
        places = 0;
    int kept = places > scaleDigits ? scaleDigits : places;
    Decimal rounded = round(kept);
    Wide units = rounded.units_;
    // The sign is read after rounding, so -0.001 with two places prints "0.00" and not "-0.00". In
    // 128 bits even the lowest 64-bit value can be negated.
    bool negative = units < 0;
    if (negative)
        units = -units;
    Wide whole = units / scale;
    Wide fraction = units % scale;
    std::string wholeText;
    do {
        wholeText.insert(wholeText.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    std::string result = negative && units != 0 ? "-" + wholeText : wholeText;
    if (places > 0) {
        std::string fractionText(scaleDigits, '0');
        for (int i = scaleDigits - 1; i >= 0; --i) {
            fractionText[static_cast<std::size_t>(i)] =
                static_cast<char>('0' + static_cast<int>(fraction % 10));
            fraction /= 10;
        }
        // Beyond six places there is nothing more to show, so the text is filled up with zeros:
        // 1.5 with eight places prints "1.50000000".
        fractionText.resize(static_cast<std::size_t>(kept));
        fractionText.append(static_cast<std::size_t>(places - kept), '0');
        result += '.';
        result += fractionText;
    }
    return result;
}

// Writes digits from the last to the first, so no reversal is needed. The result is a view into
// `buffer`, valid only while the buffer lives and is not written again. The longest text has 21
// characters: a sign, 13 digits, the point and six decimals.
std::string_view Decimal::toString(int places, std::array<char, 32>& buffer) const
{
    const std::int64_t step = powerOfTen(scaleDigits - places);
    // A value that is already a multiple of the step skips the 128-bit division in round.
    const std::int64_t units = units_ % step == 0 ? units_ : round(places).units_;
    const bool negative = units < 0;
    // Negating as unsigned also holds for the lowest 64-bit value, whose opposite has no signed
    // form.
    const auto magnitude = negative ? -static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    auto whole = magnitude / scale;
    auto fraction = magnitude % scale / static_cast<std::uint64_t>(step);
    std::size_t at = buffer.size();
    for (int d = 0; d < places; ++d, fraction /= 10)
        buffer[--at] = static_cast<char>('0' + fraction % 10);
    if (places > 0)
        buffer[--at] = '.';
    do {
        buffer[--at] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative)
        buffer[--at] = '-';
    return {buffer.data() + at, buffer.size() - at};
}

std::string Decimal::toString() const
{
    int places = scaleDigits;
    std::int64_t units = units_;
    // Each trailing zero removed is one decimal fewer: 12.5 is 12500000 units, loses five zeros
    // and prints with one place. Zero would divide forever, and stops when no places remain.
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    return toString(places);
}

std::string Decimal::toLocalString(int places, bool grouped) const
{
    std::string plain = toString(places);
    std::size_t point = plain.find('.');
    std::string whole = plain.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
    bool negative = !whole.empty() && whole[0] == '-';
    // The sign is set aside so that it does not count as a digit in the grouping; otherwise -123
    // would come out as "- 123".
    if (negative)
        whole.erase(0, 1);
    if (grouped) {
        std::string spaced;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                spaced += ' ';
            spaced += whole[i];
        }
        whole = std::move(spaced);
    }
    std::string result = negative ? "-" + whole : whole;
    if (!fraction.empty())
        result += "," + fraction;
    return result;
}

Decimal Decimal::abs() const
{
    return units_ < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    if (units_ == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromUnits(-units_);
}

Decimal& Decimal::operator+=(Decimal other)
{
    units_ = narrow(Wide{units_} + other.units_);
    return *this;
}

Decimal& Decimal::operator-=(Decimal other)
{
    units_ = narrow(Wide{units_} - other.units_);
    return *this;
}

Decimal& Decimal::operator*=(Decimal other)
{
    // The product of two counts carries the scale twice, so one is divided out: 1.5 * 2.5 is
    // 3750000000000 / 1000000, or 3750000 units.
    units_ = narrow(divideRounded(Wide{units_} * other.units_, scale));
    return *this;
}

Decimal& Decimal::operator/=(Decimal other)
{
    if (other.units_ == 0)
        throw Error("Division par zéro");
    // Dividing two counts cancels the scale, so the dividend is multiplied by it first: 1 / 3
    // gives 333333 units.
    units_ = narrow(divideRounded(Wide{units_} * scale, other.units_));
    return *this;
}

Decimal& Decimal::operator%=(Decimal other)
{
    if (other.units_ == 0)
        throw Error("Division par zéro");
    units_ = units_ % other.units_;
    return *this;
}

Decimal Decimal::mulDiv(Decimal a, Decimal b, Decimal c)
{
    if (c.units_ == 0)
        throw Error("Division par zéro");
    // (a*b/scale) / (c/scale) = a*b/c, all in units.
    return fromUnits(narrow(divideRounded(Wide{a.units_} * b.units_, c.units_)));
}

Decimal Decimal::mulDiv(Decimal a, Decimal b, Decimal c, int places)
{
    if (c.units_ == 0)
        throw Error("Division par zéro");
    if (places >= scaleDigits)
        return mulDiv(a, b, c);
    // Enlarging the divisor by the step makes the one rounding fall on the requested place. A
    // share of exactly 0.0149999996 gives 0.01 at two places, where passing through 0.015000 would
    // give 0.02. Negative places count as 0.
    Wide step = powerOfTen(scaleDigits - (places < 0 ? 0 : places));
    return fromUnits(narrow(divideRounded(Wide{a.units_} * b.units_, Wide{c.units_} * step) * step));
}

namespace literals {
Decimal operator""_dec(const char* text)
{
    // The literal arrives as written, digit separators included, and parse refuses those. A form
    // that parse cannot read, such as 0x10, throws when the expression is evaluated.
    std::string digits;
    for (const char* c = text; *c != 0; ++c)
        if (*c != '\'')
            digits += *c;
    auto value = Decimal::parse(digits);
    if (!value)
        throw Error(std::string("Nombre illisible : ") + text);
    return *value;
}
} // namespace literals

} // namespace drf
