#pragma once
/// Writes a table of rows as a whole new file, for the sample hosts: the rows first, in one
/// transaction that writes them in large blocks, then the index tags over them.

#include "tables/catalogue.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <filesystem>
#include <vector>

namespace drf::samplehost {

/// Replaces the table `description` in `folder` by one holding `rows`, each field that the row's
/// layout shares with the description filled from it.
template <class Row>
void writeTable(const std::filesystem::path& folder, const tables::TableSpec& description,
                const std::vector<Row>& rows)
{
    for (auto extension : {".dbf", ".fpt", ".cdx"})
        std::filesystem::remove(folder / (description.name + extension));
    auto table = tables::createTable(folder, description, false);
    auto binding = tables::Binding<Row>::available(table, tables::layoutOf<Row>());
    xbase::Transaction transaction({&table});
    for (const auto& row : rows) {
        auto record = table.blank();
        binding.write(row, record);
        table.append(record);
    }
    transaction.commit();
    tables::addTags(table, description);
}

} // namespace drf::samplehost
