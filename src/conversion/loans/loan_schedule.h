#pragma once
/// The instalments of a converted loan.
///
/// A V35 loan gives its amount, its annual rate, its number of instalments and the amount of one
/// instalment; the schedule splits each instalment into capital and interest. The capital parts
/// grow geometrically at the period rate, a proportional rate (an annual 6 % gives 0.5 % a month
/// and 1.5 % a quarter), and add up to the amount borrowed; the interest and insurance parts share
/// what the instalment leaves after its capital part, in proportion to their rates. A loan at 0 %
/// repays equal parts of capital, with neither interest nor insurance.
///
/// Rounding: the growth of the capital parts is worked out in extended precision and each part is
/// then held to the millionth, as is the running capital; nothing is rounded to the cent here, the
/// table's fields do that when the rows are written.

#include "base/date.h"
#include "tables/host_rows.h"

#include <vector>

namespace drf::conversion {

/// `date` advanced by `months` months, on the same day, or on the last day of the target month
/// when that day does not exist there (31 January plus one month is the last day of February).
Date addMonths(Date date, int months);

/// `annuite`: the instalments of `schedule`, one every `monthsPerPeriod` months from its first
/// due date. None when the schedule cannot be worked out: no first date, no amount, no instalment
/// or a period of 0 months.
std::vector<tables::Annuite> annuities(const tables::Echeancier& schedule, int monthsPerPeriod);

} // namespace drf::conversion
