#pragma once
/// The text form of an installation table: what a person edits and diffs in data/.
///
///     # comment
///     fields: table | code | libelle | vali | charac
///     MONET | 1 | Libellé monétaire | 0 | €
///     LVL | Déclaration | <<
///     [GLOBAL]
///     a memo line
///     >>
///
/// - The first line that is not blank or a comment names the fields, separated by "|".
/// - Each later line is one row: as many values as fields, separated by "|", each trimmed.
///   "\|" is a "|" inside a value. An empty value leaves the field blank (0 for a number).
/// - A value written "<<" is a block: its text is the following lines, kept as they stand, up to
///   a line ">>". Several blocks of one row follow each other in field order.
/// - Blank lines and lines starting with "#" between rows are skipped.

#include <filesystem>
#include <string>
#include <vector>

namespace drf::datac {

struct TextRow
{
    int line = 0;                    ///< line of the row in its file, from 1
    std::vector<std::string> values; ///< one per field, in the order of `TextTable::fields`
};

struct TextTable
{
    std::filesystem::path file;
    std::vector<std::string> fields; ///< as written
    std::vector<TextRow> rows;
};

/// Reads a text table; a faulty line is an `Error` "<file>, ligne <n> : <what>".
TextTable readTextTable(const std::filesystem::path& file);
/// The same from text already in memory, `file` naming it in errors.
TextTable parseTextTable(const std::string& text, const std::filesystem::path& file);

/// "<file>, ligne <n>", the place of a row in messages.
std::string placeOf(const std::filesystem::path& file, int line);

} // namespace drf::datac
