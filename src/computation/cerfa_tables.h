#pragma once
/// The four CERFA mapping tables held in memory, as the form-line engine and the expansion take
/// them.
///
/// `cerfa` holds one row per line of a form; the term tables say what each line is made of:
/// `cerfar` the grouping codes summed into a line of kind "R", `cerfap` the lines taken into a
/// percentage line "P", `cerfac` the lines added or subtracted into a total "C". Texts are kept as
/// stored, trailing blanks included: every comparison of a form code or a line identifier ignores
/// trailing blanks and keeps leading ones and case (`sameKey`).

#include "base/text.h"
#include "tables/module_rows.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace drf {

/// The three term tables, or the rows of one form in them.
struct CerfaTerms
{
    std::vector<tables::Cerfar> cerfar;
    std::vector<tables::CerfaTerm> cerfap;
    std::vector<tables::CerfaTerm> cerfac;
};

/// The four mapping tables.
struct CerfaTables
{
    std::vector<tables::Cerfa> cerfa;
    CerfaTerms terms;
};

/// The live rows of `cerfa`, `cerfar`, `cerfap` and `cerfac` of the folder `datadrf`.
CerfaTables readCerfaTables(const std::filesystem::path& datadrf);

/// Equality of two stored codes or identifiers: trailing blanks do not count, leading ones do.
inline bool sameKey(std::string_view a, std::string_view b)
{
    return trimRight(a) == trimRight(b);
}

} // namespace drf
