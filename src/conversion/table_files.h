#pragma once
/// The table files of the conversion's folders, found by bare name whatever their case.

#include "tables/layouts.h"
#include "xbase/table.h"

#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace drf::conversion {

/// `folder`/`name`.dbf, spelt as the folder spells it when it exists.
std::filesystem::path tablePath(const std::filesystem::path& folder, std::string_view name);
bool tableExists(const std::filesystem::path& folder, std::string_view name);
/// Opens the table; a missing one is "(MSG801) - Fichier non trouvé : <path>".
xbase::Table openTable(const std::filesystem::path& folder, std::string_view name,
                       xbase::OpenMode mode = xbase::OpenMode::Shared);

/// The live rows of one owner, `ownerField` telling whose a row is; only those rows are decoded,
/// which matters on tables that hold every owner's rows.
template <class Row>
std::vector<Row> readOwnerRows(const xbase::Table& table, std::string_view ownerField, int propr,
                               tables::FieldNames names = {})
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), names);
    const int owner = table.requireField(ownerField);
    std::vector<Row> rows;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted() && record->integer(owner) == propr)
            binding.read(*record, rows.emplace_back());
    return rows;
}

/// The live rows of the `owners`, by owner, every owner of them present.
template <class Row>
std::map<int, std::vector<Row>> readOwnersRows(const xbase::Table& table, std::string_view ownerField,
                                               const std::set<int>& owners, tables::FieldNames names = {})
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), names);
    const int owner = table.requireField(ownerField);
    std::map<int, std::vector<Row>> rows;
    for (int propr : owners)
        rows[propr];
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted())
            if (auto found = rows.find(static_cast<int>(record->integer(owner))); found != rows.end())
                binding.read(*record, found->second.emplace_back());
    return rows;
}

} // namespace drf::conversion
