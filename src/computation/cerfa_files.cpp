/// The mapping tables of a Datadrf folder: reading them, and expanding a form into its term
/// tables in one transaction.

#include "computation/cerfa_expansion.h"

#include "computation/host_books.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <string>
#include <vector>

namespace drf {

namespace {

/// The three term tables of Datadrf, held exclusively while they are replaced.
struct TermFiles
{
    xbase::Table cerfar, cerfap, cerfac;
};

TermFiles openTermFiles(const std::filesystem::path& datadrf)
{
    auto open = [&](std::string_view name) {
        return xbase::Table::open(tableFile(datadrf, name), xbase::OpenMode::Exclusive);
    };
    // The braces open the tables from left to right, in the order of the struct's members, so the
    // names must stay in that order.
    return {open("cerfar"), open("cerfap"), open("cerfac")};
}

/// Marks deleted the live rows of form `formCode`.
void deleteFormRows(xbase::Table& table, std::string_view formCode)
{
    const int cerfa = table.requireField("cerfa");
    // The record numbers are collected first and marked after the scan, so the table does not
    // change under the reader.
    std::vector<std::uint32_t> doomed;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted() && sameKey(record->text(cerfa), formCode))
            doomed.push_back(record->recno());
    for (const std::uint32_t recno : doomed)
        table.setDeleted(recno, true);
}

template <typename Row>
void replaceFormRows(xbase::Table& table, std::string_view formCode, const std::vector<Row>& rows)
{
    // Marking must come before appending: the new rows carry the same form code and would
    // otherwise be marked deleted with the old ones.
    deleteFormRows(table, formCode);
    tables::appendAll<Row>(table, rows);
}

} // namespace

CerfaTables readCerfaTables(const std::filesystem::path& datadrf)
{
    return {.cerfa = tables::readFile<tables::Cerfa>(tableFile(datadrf, "cerfa")),
            .terms = {.cerfar = tables::readFile<tables::Cerfar>(tableFile(datadrf, "cerfar")),
                      .cerfap = tables::readFile<tables::CerfaTerm>(tableFile(datadrf, "cerfap")),
                      .cerfac = tables::readFile<tables::CerfaTerm>(tableFile(datadrf, "cerfac"))}};
}

void prepacerfa(const std::filesystem::path& datadrf, std::string_view formCode, Feedback& feedback)
{
    // Reading and expanding come before the term tables are opened, so a faulty formula throws
    // before anything is held or changed.
    const auto lines = tables::readFile<tables::Cerfa>(tableFile(datadrf, "cerfa"));
    const CerfaTerms expanded = expandFormulas(formCode, lines);

    TermFiles files = openTermFiles(datadrf);
    // Declared after `files`, the transaction is destroyed first and never outlives the tables it
    // points to.
    xbase::Transaction change({&files.cerfar, &files.cerfap, &files.cerfac});
    replaceFormRows(files.cerfar, formCode, expanded.cerfar);
    replaceFormRows(files.cerfap, formCode, expanded.cerfap);
    replaceFormRows(files.cerfac, formCode, expanded.cerfac);
    change.commit();

    // Packing waits for the commit because it removes marked rows for good, and until then the old
    // rows may have to come back. It also takes rows of other forms that were already marked.
    files.cerfar.pack();
    files.cerfap.pack();
    files.cerfac.pack();
    feedback.notice("CERFAR terminé");
    feedback.notice("CERFAP terminé");
    feedback.notice("CERFAC terminé");
}

} // namespace drf
