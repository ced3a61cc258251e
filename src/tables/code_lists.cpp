/*
 * Looks up parameters stored as rows of one table, addressed by list name and code. The readers
 * load a whole list with `codeList` and pick the first match with `findCode`, so each call opens
 * the table anew and nothing is cached. The one writer scans for a record number instead, because
 * it updates a record in place.
 */
#include "tables/code_lists.h"

#include "base/text.h"
#include "tables/layouts.h"

namespace drf::tables {

namespace {

constexpr std::string_view autoCalculationList = "AUTOC";
constexpr int autoCalculationCode = 1;

bool inList(const Codeliste& row, std::string_view list)
{
    return trim(row.table) == trim(list);
}

std::optional<Codeliste> readCode(const Installation& installation, std::string_view list, int code)
{
    return findCode(codeList(installation, list), list, code);
}

/// The record number of the first live record of (list, code); 0 when there is none.
std::uint32_t firstRecordOf(const xbase::Table& table, std::string_view list, int code)
{
    // Only the two columns that are compared are bound, so the other members of `row` must not be
    // relied on here.
    Binding<Codeliste> binding(table, layoutOf<Codeliste>(), {"table", "code"});
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        auto row = binding.read(*record);
        if (inList(row, list) && row.code == code)
            return record->recno();
    }
    // Record numbers in a DBF table start at 1, so 0 is free to mean no match.
    return 0;
}

} // namespace

std::filesystem::path codelistePath(const Installation& installation)
{
    return installation.velmdrfs / "codeliste.dbf";
}

std::vector<Codeliste> codeList(const Installation& installation, std::string_view list)
{
    auto table = xbase::Table::open(codelistePath(installation), xbase::OpenMode::ReadOnly);
    return readWhere<Codeliste>(table, {}, [&](const Codeliste& row) { return inList(row, list); });
}

std::optional<Codeliste> findCode(const std::vector<Codeliste>& rows, std::string_view list, int code)
{
    for (const auto& row : rows)
        if (inList(row, list) && row.code == code)
            return row;
    return std::nullopt;
}

std::string parammonetaire(const Installation& installation)
{
    auto row = readCode(installation, "MONET", 1);
    return row ? std::string(trim(row->charac)) : std::string();
}

Decimal ModeleDRF(const Installation& installation, std::string_view formCode)
{
    // A form code of " 2044 " gives the list "D2044".
    auto row = readCode(installation, "D" + std::string(trim(formCode)), 100);
    return row ? row->vali : Decimal();
}

bool autoCalculation(const Installation& installation)
{
    auto row = readCode(installation, autoCalculationList, autoCalculationCode);
    return row && row->vali == Decimal(1);
}

void setAutoCalculation(const Installation& installation, bool on)
{
    auto table = xbase::Table::open(codelistePath(installation), xbase::OpenMode::Shared);
    auto recno = firstRecordOf(table, autoCalculationList, autoCalculationCode);
    if (recno == 0)
        return;
    Codeliste row;
    // `row` holds defaults apart from `vali`; naming that column alone in the update keeps them
    // away from the record's `table` and `code`.
    row.vali = on ? 1 : 0;
    updateRow(table, recno, row, {"vali"});
}

} // namespace drf::tables
