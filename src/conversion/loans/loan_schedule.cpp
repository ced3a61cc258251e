/*
 * Builds the repayment rows of one loan from its schedule record. `annuities` checks the record,
 * merges the interest and insurance rates into one period rate and gets every capital part from
 * `capitalParts` before it builds a row. Its loop then carries the remaining capital from row to
 * row, and splits the rest of each instalment, and the VAT, by proportion.
 */
#include "conversion/loans/loan_schedule.h"

#include <algorithm>
#include <cmath>

namespace drf::conversion {

Date addMonths(Date date, int months)
{
    if (date.isEmpty())
        return date;
    // Months are counted from year 0 with January as 0, so the year carries over by itself:
    // November 2023 plus 3 is 24276 + 10 + 3 = 24289, giving year 2024, month 2.
    int index = date.year() * 12 + (date.month() - 1) + months;
    int year = index / 12;
    int month = index % 12 + 1;
    return Date::fromYmd(year, month, std::min(date.day(), Date::daysInMonth(year, month)));
}

namespace {

long double toLong(Decimal value)
{
    return static_cast<long double>(value.units()) / Decimal::scale;
}

/// The capital part of each of `count` instalments of `amount` at `periodRate`.
std::vector<Decimal> capitalParts(Decimal amount, long double periodRate, int count)
{
    std::vector<Decimal> parts;
    parts.reserve(static_cast<std::size_t>(count));
    // At this rate the formula below would divide 0 by 0.
    if (periodRate == 0.0L) {
        Decimal equal = amount / count;
        parts.assign(static_cast<std::size_t>(count), equal);
        return parts;
    }
    const long double growth = 1.0L + periodRate;
    // Shares that grow from this one by `growth` add up to 1: for 2 periods at 1 %, 0.01 / 0.0201
    // = 0.4975, then 0.5025.
    const long double first = periodRate / (std::pow(growth, static_cast<long double>(count)) - 1.0L);
    long double share = first;
    for (int k = 0; k < count; ++k) {
        parts.push_back(Decimal::fromUnits(std::llround(static_cast<long double>(amount.units()) * share)));
        share *= growth;
    }
    return parts;
}

/// `part` × `numerator` / `denominator`; 0 over a denominator of 0.
Decimal shareOf(Decimal part, Decimal numerator, Decimal denominator)
{
    return denominator.isZero() ? Decimal{} : Decimal::mulDiv(part, numerator, denominator);
}

} // namespace

std::vector<tables::Annuite> annuities(const tables::Echeancier& schedule, int monthsPerPeriod)
{
    const int count = schedule.nbannuite;
    if (schedule.debut.isEmpty() || schedule.totalttc.isZero() || count <= 0 || monthsPerPeriod <= 0)
        return {};
    const Decimal rates = schedule.tauxint + schedule.tauxassur;
    const long double periodRate = toLong(rates) * monthsPerPeriod / 1200.0L;
    const auto parts = capitalParts(schedule.totalttc, periodRate, count);

    std::vector<tables::Annuite> rows;
    rows.reserve(parts.size());
    Decimal capital = schedule.totalttc;
    for (int k = 1; k <= count; ++k) {
        const Decimal part = parts[static_cast<std::size_t>(k - 1)];
        // With 50 left and rates of 4 and 1, interest gets 40 and insurance 10; when the rates
        // total 0, both get 0 whatever is left.
        const Decimal rest = schedule.mtannuite - part;
        tables::Annuite row;
        row.propr = schedule.propr;
        row.imm = schedule.imm;
        row.lot = schedule.lot;
        row.echeancier = schedule.echeancier;
        row.annuite = k;
        // Counted from the first date, not the previous row, so a loan starting on the 31st
        // returns to the 31st after a shorter month.
        row.date = addMonths(schedule.debut, monthsPerPeriod * (k - 1));
        row.tauxint = schedule.tauxint;
        row.tauxassur = schedule.tauxassur;
        row.mtcapdebut = capital;
        row.mtamortis = part;
        row.mtinteret = shareOf(rest, schedule.tauxint, rates);
        row.mtassur = shareOf(rest, schedule.tauxassur, rates);
        // Stays between the two capital fields, so that each row opens with the capital the
        // previous one closed with.
        capital -= part;
        row.mtcapfin = capital;
        row.tvaamortis = shareOf(row.mtamortis, schedule.totaltva, schedule.totalttc);
        row.tvainteret = shareOf(row.mtinteret, schedule.totaltva, schedule.totalttc);
        row.tvaassur = shareOf(row.mtassur, schedule.totaltva, schedule.totalttc);
        row.code = schedule.code;
        rows.push_back(row);
    }
    return rows;
}

} // namespace drf::conversion
