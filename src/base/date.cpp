/*
 * Turns days, months and years into Julian day numbers and back, and reads and writes the two text
 * forms of a date. Whatever builds a date from its parts ends in tryYmd, which checks the ranges
 * before toJulian computes the number; the accessors and the writers go the other way, through
 * ymdOf. Day number 0 stands for the empty date, so these functions test for it before they
 * convert. The readers of text return nothing for a bad date, while fromYmd throws.
 */
#include "base/date.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace drf {

namespace {

struct Ymd
{
    int year;
    int month;
    int day;
};

// Fliegel and Van Flandern's conversions between the Gregorian calendar and Julian day numbers.
std::int32_t toJulian(int y, int m, int d)
{
    // The year is counted from March, so that 29 February falls on its last day and one formula
    // gives the days before each month. a is 1 for January and February, which belong to the year
    // before; mm runs from 0 for March to 11 for February. 15/03/2011 gives a = 0, yy = 6811, mm =
    // 0 and the day number 2455636.
    int a = (14 - m) / 12;
    int yy = y + 4800 - a;
    int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Undoes toJulian: b counts centuries, d the years in the century, e the days since 1 March and m
// the months since March. For 2455636 they are 68, 11, 14 and 0, hence 15/03/2011. m / 10 is 1 for
// January and February only, which moves them into the next calendar year.
Ymd ymdOf(std::int32_t jd)
{
    int a = jd + 32044;
    int b = (4 * a + 3) / 146097;
    int c = a - 146097 * b / 4;
    int d = (4 * c + 3) / 1461;
    int e = c - 1461 * d / 4;
    int m = (5 * e + 2) / 153;
    return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

/// Writes `value` as exactly `width` digits at `out`, with leading zeros.
void putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

bool allBlank(std::string_view text)
{
    for (char c : text)
        if (c != ' ')
            return false;
    return true;
}

} // namespace

bool Date::isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::optional<Date> Date::tryYmd(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return fromJulian(toJulian(year, month, day));
}

Date Date::fromYmd(int year, int month, int day)
{
    auto date = tryYmd(year, month, day);
    if (!date) {
        char text[40];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
        throw Error(std::string("Date impossible : ") + text);
    }
    return *date;
}

Date Date::today()
{
    auto now = std::chrono::system_clock::now();
    std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return fromYmd(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

std::optional<Date> Date::fromDtos(std::string_view text)
{
    // Blanks of any number pass here, the empty text included, so this comes before the length
    // test.
    if (allBlank(text))
        return Date();
    if (text.size() != 8)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < widths[p]; ++i, ++pos) {
            char c = text[pos];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    return tryYmd(parts[0], parts[1], parts[2]);
}

std::optional<Date> Date::parseFrench(std::string_view text)
{
    int parts[3] = {0, 0, 0};
    int digitsIn[3] = {0, 0, 0};
    int part = 0;
    bool anyDigit = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            if (digitsIn[part] == 4)
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
            ++digitsIn[part];
            anyDigit = true;
        } else if (c == '/' || c == '-' || c == '.') {
            if (++part > 2)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return Date();
    if (part != 2 || digitsIn[0] == 0 || digitsIn[1] == 0 || digitsIn[2] == 0)
        return std::nullopt;
    int year = parts[2];
    // A year of one or two digits lands between 1950 and 2049: 49 gives 2049 and 50 gives 1950.
    // Three or four digits are kept as typed.
    if (digitsIn[2] <= 2)
        year += year < 50 ? 2000 : 1900;
    return tryYmd(year, parts[1], parts[0]);
}

int Date::year() const
{
    return isEmpty() ? 0 : ymdOf(julian_).year;
}

int Date::month() const
{
    return isEmpty() ? 0 : ymdOf(julian_).month;
}

int Date::day() const
{
    return isEmpty() ? 0 : ymdOf(julian_).day;
}

std::string Date::dtos() const
{
    std::string text(8, ' ');
    writeDtos(std::span<char, 8>(text.data(), 8));
    return text;
}

void Date::writeDtos(std::span<char, 8> out) const
{
    if (isEmpty()) {
        std::fill(out.begin(), out.end(), ' ');
        return;
    }
    Ymd ymd = ymdOf(julian_);
    // Two digits at a time: records are dated by the hundred thousand.
    if (ymd.year >= 0 && ymd.year <= 9999) {
        putTwoDigits(out.data(), static_cast<std::size_t>(ymd.year / 100));
        putTwoDigits(out.data() + 2, static_cast<std::size_t>(ymd.year % 100));
    } else {
        putDigits(out.data(), ymd.year, 4);
    }
    putTwoDigits(out.data() + 4, static_cast<std::size_t>(ymd.month));
    putTwoDigits(out.data() + 6, static_cast<std::size_t>(ymd.day));
}

std::string Date::french() const
{
    if (isEmpty())
        return "  /  /    ";
    Ymd ymd = ymdOf(julian_);
    std::string text = "00/00/0000";
    putDigits(text.data(), ymd.day, 2);
    putDigits(text.data() + 3, ymd.month, 2);
    putDigits(text.data() + 6, ymd.year, 4);
    return text;
}

Date Date::addDays(int days) const
{
    if (isEmpty())
        return *this;
    return fromJulian(julian_ + days);
}

Date Date::addYears(int years) const
{
    if (isEmpty())
        return *this;
    Ymd ymd = ymdOf(julian_);
    int year = ymd.year + years;
    int day = ymd.day;
    // 29/02/2012 plus one year gives 28/02/2013, where fromYmd would otherwise throw; plus four
    // years it stays 29/02/2016.
    if (ymd.month == 2 && day == 29 && !isLeapYear(year))
        day = 28;
    return fromYmd(year, ymd.month, day);
}

} // namespace drf
