#pragma once
/// Calendar dates with an empty value, and periods between two dates.
///
/// A `Date` is a Julian day number; the empty date is 0 and sorts before every real date, as
/// the host's tables and indexes treat a blank date field. Only the proleptic Gregorian calendar
/// from year 1 to 9999 is accepted.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drf {

class Date
{
public:
    constexpr Date() = default; ///< the empty date
    /// A real date; throws `Error` for an impossible one (31/02/2011).
    static Date fromYmd(int year, int month, int day);
    /// Nothing for an impossible date.
    static std::optional<Date> tryYmd(int year, int month, int day);
    static constexpr Date fromJulian(std::int32_t julianDay)
    {
        Date d;
        d.julian_ = julianDay;
        return d;
    }
    static Date today();

    /// "YYYYMMDD" as in a D field; blanks give the empty date; nothing for other text.
    static std::optional<Date> fromDtos(std::string_view text);
    /// "dd/mm/yyyy" (also "d/m/yy", '-' or '.' as separators, blanks skipped); blanks or
    /// "  /  /    " give the empty date; nothing for anything else.
    static std::optional<Date> parseFrench(std::string_view text);

    constexpr bool isEmpty() const { return julian_ == 0; }
    constexpr std::int32_t julian() const { return julian_; }
    int year() const;  ///< 0 for the empty date
    int month() const; ///< 0 for the empty date
    int day() const;   ///< 0 for the empty date

    std::string dtos() const; ///< "20110315", or eight blanks when empty
    /// The eight characters of `dtos()` written at `out`, as a D field stores them.
    void writeDtos(std::span<char, 8> out) const;
    std::string french() const; ///< "15/03/2011", or "  /  /    " when empty

    Date addDays(int days) const;
    /// The same day `years` later; 29 February becomes 28 February in a common year.
    Date addYears(int years) const;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the defaulted comparison
    friend constexpr auto operator<=>(Date, Date) = default;
    friend constexpr bool operator==(Date, Date) = default;

private:
    std::int32_t julian_ = 0;
};

/// A closed interval of dates, both ends included, as the fiscal and conversion periods.
struct Period
{
    Date from;
    Date to;

    bool contains(Date d) const { return !d.isEmpty() && from <= d && d <= to; }
    friend bool operator==(const Period&, const Period&) = default;
};

} // namespace drf
