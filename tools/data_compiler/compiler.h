#pragma once
/// The data compiler: turns the text tables of data/ into the installed tables.
///
/// data/Datadrf/<table>.txt and data/Systemdrf/<table>.txt hold the rows of each installed table;
/// a table may be split over several files, <table>.txt then <table>.<part>.txt in name order,
/// so that each list or form keeps a file of its own. Every installed table is written, empty when
/// no file gives it rows. The form-line term tables are not written by hand: they are the
/// expansion of the formulas of `cerfa`.
///
/// The compiler refuses, with the file and line: a field that the table lacks, the record key
/// `code_fic` (the table assigns it), a value too long or too wide for its field, a number or date
/// it cannot read, and a name that refers to nothing (a list tab bar naming a list that does not
/// exist, a formula naming a line that does not exist, ...).

#include <filesystem>

namespace drf::datac {

/// Compiles `dataFolder` into `outputFolder`/Datadrf and `outputFolder`/Systemdrf, and lays out the
/// copy of a release-3.5 host: the empty tables of `outputFolder`/Data, the deletion rules of
/// `outputFolder`/System (data/System/suppr.txt) and the snapshot folder Conversion/DATA. Replaces
/// the tables that were there. Throws `Error` on the first fault.
void compileData(const std::filesystem::path& dataFolder, const std::filesystem::path& outputFolder);

} // namespace drf::datac
