#pragma once
/// The table that the table-index target reads: a few records and two tags (one with a FOR
/// expression). The input is its structural index file.

#include "memo_table.h"

#include "xbase/table.h"

#include <filesystem>
#include <string>

namespace drf::fuzz {

struct IndexedTable
{
    std::string table; ///< the .dbf bytes
    std::string index; ///< the .cdx bytes it was written with
};

inline IndexedTable makeIndexedTable(const std::filesystem::path& folder)
{
    const auto path = folder / "indexed.dbf";
    std::filesystem::remove(path);
    std::filesystem::remove(folder / "indexed.cdx");
    {
        auto table = xbase::Table::create(
            path, {xbase::FieldInfo::character("NOM", 10), xbase::FieldInfo::numeric("MONTANT", 8, 2)},
            {{.name = "NOM", .expression = "upper(nom)"},
             {.name = "MONTANT", .expression = "montant", .filter = "montant > 0", .descending = true}});
        for (int n = 1; n <= 40; ++n) {
            auto row = table.blank();
            row.setText(0, "Nom" + std::to_string(n * 7 % 40));
            row.setNumber(1, Decimal(n % 9 - 3));
            table.append(row);
        }
    }
    return {fileBytes(path), fileBytes(folder / "indexed.cdx")};
}

} // namespace drf::fuzz
