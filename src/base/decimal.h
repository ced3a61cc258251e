#pragma once
/// Exact decimal numbers for amounts, rates and every number of the command language.
///
/// A `Decimal` is a signed 64-bit count of millionths (scale 10^-6), so every value of an
/// xBase numeric field with up to six decimals is held exactly. Policy:
/// - Addition, subtraction and comparison are exact.
/// - Multiplication and division work in 128 bits and round the result to the scale, halves away
///   from zero. Nothing else rounds: `round(places)` is the one rounding that code writes out.
/// - A result outside the 64-bit range throws `Error` ("dépassement de capacité"); division by zero
///   throws too. No `double` ever holds an amount; `toDouble` exists for index keys and charts only.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drf {

class Decimal
{
public:
    static constexpr int scaleDigits = 6;
    static constexpr std::int64_t scale = 1'000'000;

    constexpr Decimal() = default;
    /// Implicit, so that whole numbers read naturally where an amount is taken.
    constexpr Decimal(int whole)
        : units_(std::int64_t{whole} * scale)
    {}
    static constexpr Decimal fromUnits(std::int64_t units)
    {
        Decimal d;
        d.units_ = units;
        return d;
    }
    static Decimal fromInteger(std::int64_t whole);
    /// Nearest value of a double, for the binary field types (B) and nothing else.
    static Decimal fromDouble(double value);

    /// Reads "12", "-3.5", "+0.125", " 7 " and "1e3": blanks around, at most one sign, a '.' point.
    /// More than six decimals are rounded half away from zero. Returns nothing for any other text.
    static std::optional<Decimal> parse(std::string_view text);
    /// Like parse, with a decimal comma allowed too, as typed on screen.
    static std::optional<Decimal> parseLocal(std::string_view text);

    constexpr std::int64_t units() const { return units_; }
    std::int64_t truncated() const { return units_ / scale; } ///< towards zero, as INT()
    double toDouble() const;

    /// Rounded to `places` decimals (0 to 6), halves away from zero; places < 0 rounds to tens, etc.
    Decimal round(int places) const;
    /// Text with exactly `places` decimals, '.' as the point, no grouping: "1234.50", "-0.25".
    std::string toString(int places) const;
    /// The text of `toString(places)` for `places` from 0 to 6, written into the end of `buffer`
    /// without allocating, for the hot paths that store numbers in records and index keys.
    std::string_view toString(int places, std::array<char, 32>& buffer) const;
    /// Shortest exact text: "12", "12.5", "-0.000001".
    std::string toString() const;
    /// French screen text: decimal comma, blanks between thousands when `grouped`: "1 234,50".
    std::string toLocalString(int places, bool grouped = true) const;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    Decimal abs() const;

    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    Decimal& operator*=(Decimal other);
    Decimal& operator/=(Decimal other);
    /// Remainder with the sign of the dividend, as the command language's %.
    Decimal& operator%=(Decimal other);

    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend Decimal operator%(Decimal a, Decimal b) { return a %= b; }
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the defaulted comparison
    friend constexpr auto operator<=>(Decimal, Decimal) = default;
    friend constexpr bool operator==(Decimal, Decimal) = default;

    /// a * b / c with one rounding at the end, for shares and pro-rata amounts.
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c);
    /// a * b / c rounded once, straight to `places` decimals (0 to 6), halves away from zero: a
    /// share in cents, which rounding the share to the millionth first could push over a half cent.
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c, int places);

private:
    std::int64_t units_ = 0;
};

namespace literals {
/// 12.50_eur, 0.3_dec: a decimal literal, exact (no double on the way).
Decimal operator""_dec(const char* text);
inline Decimal operator""_eur(const char* text)
{
    return operator""_dec(text);
}
} // namespace literals

} // namespace drf
