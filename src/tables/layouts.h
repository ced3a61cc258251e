#pragma once
/// The layouts of every table that the module reads or writes: one per row struct, and so one for
/// `charg` and `revenus` (`Nature`) and one for `cerfap` and `cerfac` (`CerfaTerm`).
///
/// `layoutOf<Row>()` gives a row's layout; `readAll`, `readWhere`, `appendAll` and `updateRow`
/// work with it directly:
///
///     auto lots = readAll<Lot>(table, {"propr", "imm", "code", "general"});

#include "tables/host_rows.h"
#include "tables/metadata_rows.h"
#include "tables/module_rows.h"
#include "tables/release35_rows.h"
#include "tables/table_layout.h"

#include <type_traits>

namespace drf::tables {

const TableLayout<Propr>& layout(std::type_identity<Propr>);
const TableLayout<Lot>& layout(std::type_identity<Lot>);
const TableLayout<Client>& layout(std::type_identity<Client>);
const TableLayout<Fourniss>& layout(std::type_identity<Fourniss>);
const TableLayout<Banque>& layout(std::type_identity<Banque>);
const TableLayout<Plan>& layout(std::type_identity<Plan>);
const TableLayout<Journaux>& layout(std::type_identity<Journaux>);
const TableLayout<Associndiv>& layout(std::type_identity<Associndiv>);
const TableLayout<Nature>& layout(std::type_identity<Nature>);
const TableLayout<Regroup>& layout(std::type_identity<Regroup>);
const TableLayout<Reduc>& layout(std::type_identity<Reduc>);
const TableLayout<Civilite>& layout(std::type_identity<Civilite>);
const TableLayout<Mvtecr>& layout(std::type_identity<Mvtecr>);
const TableLayout<Repartition>& layout(std::type_identity<Repartition>);
const TableLayout<Echeancier>& layout(std::type_identity<Echeancier>);
const TableLayout<Annuite>& layout(std::type_identity<Annuite>);

const TableLayout<Foncier>& layout(std::type_identity<Foncier>);
const TableLayout<Cmodeselect>& layout(std::type_identity<Cmodeselect>);
const TableLayout<Cerfa>& layout(std::type_identity<Cerfa>);
const TableLayout<Cerfar>& layout(std::type_identity<Cerfar>);
const TableLayout<CerfaTerm>& layout(std::type_identity<CerfaTerm>);

const TableLayout<v35::Compta>& layout(std::type_identity<v35::Compta>);
const TableLayout<v35::Remind1>& layout(std::type_identity<v35::Remind1>);
const TableLayout<v35::Compteur>& layout(std::type_identity<v35::Compteur>);
const TableLayout<v35::Sci>& layout(std::type_identity<v35::Sci>);
const TableLayout<v35::Assoc>& layout(std::type_identity<v35::Assoc>);
const TableLayout<Tcompteur>& layout(std::type_identity<Tcompteur>);
const TableLayout<Compteur41>& layout(std::type_identity<Compteur41>);
const TableLayout<Histocompteur>& layout(std::type_identity<Histocompteur>);
const TableLayout<Mandat>& layout(std::type_identity<Mandat>);
const TableLayout<Tva>& layout(std::type_identity<Tva>);
const TableLayout<Indic>& layout(std::type_identity<Indic>);
const TableLayout<Mvt>& layout(std::type_identity<Mvt>);
const TableLayout<Suppr>& layout(std::type_identity<Suppr>);

const TableLayout<Ztab>& layout(std::type_identity<Ztab>);
const TableLayout<Tmenu>& layout(std::type_identity<Tmenu>);
const TableLayout<Ztips>& layout(std::type_identity<Ztips>);
const TableLayout<Codeliste>& layout(std::type_identity<Codeliste>);

template <class Row> const TableLayout<Row>& layoutOf()
{
    return layout(std::type_identity<Row>{});
}

/// Every live row of an open table, with the named fields (all when none are named).
template <class Row> std::vector<Row> readAll(const xbase::Table& table, FieldNames names = {})
{
    return readRows(table, layoutOf<Row>(), names);
}

/// The live rows for which `keep(row)` is true.
template <class Row, class Keep>
std::vector<Row> readWhere(const xbase::Table& table, FieldNames names, Keep keep)
{
    return readRowsWhere(table, layoutOf<Row>(), names, keep);
}

/// Every live row of the table at `path`, opened for reading.
template <class Row> std::vector<Row> readFile(const std::filesystem::path& path, FieldNames names = {})
{
    auto table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
    return readAll<Row>(table, names);
}

template <class Row>
std::vector<std::uint32_t> appendAll(xbase::Table& table, std::span<const Row> rows, FieldNames names = {})
{
    return appendRows(table, layoutOf<Row>(), rows, names);
}

template <class Row>
std::vector<std::uint32_t> writeAll(xbase::Table& table, std::span<const Row> rows,
                                    std::span<const std::uint32_t> places, FieldNames names = {})
{
    return writeRows(table, layoutOf<Row>(), rows, places, names);
}

template <class Row>
void updateRow(xbase::Table& table, std::uint32_t recno, const Row& row, FieldNames names)
{
    updateRow(table, layoutOf<Row>(), recno, row, names);
}

} // namespace drf::tables
