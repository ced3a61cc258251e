#pragma once
/// The rows of the installed tables as the compiler holds them, and the checks that every name
/// a row gives refers to something.

#include "computation/cerfa_tables.h"
#include "tables/catalogue.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drf::datac {

/// One row as written in its text file.
struct Entry
{
    std::string place;                              ///< "<file>, ligne <n>"
    std::vector<std::optional<std::string>> values; ///< by field of the table; nothing when not given
};

struct CompiledTable
{
    const tables::TableSpec* description = nullptr;
    std::vector<Entry> entries;

    /// The trimmed value of a field, empty when not given.
    std::string value(const Entry& entry, std::string_view field) const;
};

/// Every installed table by name.
using Catalog = std::map<std::string, CompiledTable>;

/// Refuses the first row that names an element of the metadata that does not exist: a list of a
/// list tab bar, the list tab bar of a tree tab, the list of a filter or print menu or of a help
/// tip, the grouping code of a code list.
void checkReferences(const Catalog& catalog);

/// Refuses the first line of a form whose formula names a line that the form lacks, or a grouping
/// code that `regroup` lacks; the error gives the place of the line in its text file.
void checkFormTerms(const Catalog& catalog, const std::vector<tables::Cerfa>& lines, const CerfaTerms& terms);

} // namespace drf::datac
