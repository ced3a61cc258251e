#pragma once
/// The expansion of a form's formulas into its term tables (`prepacerfa`).
///
/// The form-line engine never reads a formula: it reads one term row per grouping code or line
/// taken in. The expansion writes those rows from the `calcul` texts of `cerfa`, one form at a
/// time, and replaces the form's earlier rows, hand-made ones included.
///
/// Formula syntax: items separated by ",", each a list of sub-fields separated by "-".
/// - An "R" item: grouping code [- contribution flag [- tag]].
/// - A "P" or "C" item: line identifier [- sign (0 adds, 1 subtracts) [- contribution flag [- tag]]].
/// - Numbers are read as the number that the sub-field begins with, after leading blanks (0 when
///   there is none); identifiers and tags are kept as written, blanks included, cut to their width.
/// - An item whose first sub-field is blank is skipped (two commas in a row, a final comma).
///
/// Totals are flattened: an item of a "C" line that names a "C" line already expanded in this
/// pass (one that comes earlier in `ordre`) takes that line's terms, signs composed, instead of a
/// reference. A total that names a later one keeps the plain reference, which counts nothing.
///
/// Replacing the rows on disk is all or nothing: the formulas are expanded first, then the three
/// term tables change in one transaction, and the notices "CERFAR terminé", "CERFAP terminé",
/// "CERFAC terminé" come only after.

#include "base/decimal.h"
#include "base/feedback.h"
#include "computation/cerfa_tables.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace drf {

/// The number that a formula's sub-field begins with: leading blanks skipped, then a sign, digits
/// and a decimal point as far as they make a number; 0 when the text begins with none.
Decimal leadingNumber(std::string_view text);

/// The term rows of form `formCode` expanded from the formulas of its lines in `lines` (which may
/// hold other forms' lines too). Pure: the build runs it to fill the installed term tables.
/// Throws `Error` naming the line when a number of a formula is too large for its field.
CerfaTerms expandFormulas(std::string_view formCode, std::span<const tables::Cerfa> lines);

/// The term tables with the rows of form `formCode` replaced by `expanded`; other forms' rows keep
/// their order.
CerfaTerms replaceFormTerms(const CerfaTerms& tables, std::string_view formCode, const CerfaTerms& expanded);

/// `prepacerfa`: expands form `formCode` from `cerfa` of the folder `datadrf` into its `cerfar`,
/// `cerfap` and `cerfac`, removes the rows marked deleted from those three tables for good, then
/// shows the three notices. A failure (a term table in use or missing, a faulty formula, a write
/// error) leaves the rows of the three tables as they were and shows no notice. The removal of
/// marked rows comes after the change and alters no live row.
void prepacerfa(const std::filesystem::path& datadrf, std::string_view formCode, Feedback& feedback);

} // namespace drf
