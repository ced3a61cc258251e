#pragma once
/// Every table by name, with the layout that we create it with: the tables that the module
/// installs (its Datadrf and Systemdrf folders) and the host's tables (for sample hosts).

#include "xbase/table.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drf::tables {

/// The folder that a table belongs in.
enum class TableFolder
{
    ModuleData, ///< Datadrf: the module's own tables
    System,     ///< Systemdrf: the metadata tables
    HostData,   ///< the host's data folder
    HostSystem, ///< the host's System folder (the deletion rules of a converted copy)
};

struct TableSpec
{
    std::string name; ///< base name of the files, lower case
    TableFolder folder = TableFolder::HostData;
    std::vector<xbase::FieldInfo> fields;
    std::vector<xbase::TagDefinition> tags;
};

/// The tables that the module ships: `foncier`, `cmodeselect`, the four form-line tables and its
/// copy of `regroup` in Datadrf; `ztab`, `tmenu`, `ztips` and `codeliste` in Systemdrf.
const std::vector<TableSpec>& installedTables();
/// The host's tables that the module reads, as our sample hosts lay them out.
const std::vector<TableSpec>& hostTables();
/// The tables of a host of the oldest release (V35), beside its executable, as our sample hosts
/// lay them out.
const std::vector<TableSpec>& release35Tables();
/// The module's copy of a V35 host: the tables of `hostTables()` and those that only the conversion
/// fills, in its Data folder, and the deletion rules `suppr` in its System folder.
const std::vector<TableSpec>& convertedCopyTables();
/// The description of that name in `descriptions`, compared without regard to case; nullptr when none.
const TableSpec* findTable(const std::vector<TableSpec>& descriptions, std::string_view name);

/// The folder name of a table's folder: "Datadrf", "Systemdrf", "Data" or "System".
std::string_view folderName(TableFolder folder);

/// Creates the empty table `description` in `folder` ("<name>.dbf" and its memo and index files) and
/// leaves it open exclusively. With `withTags` false the tags are left for `addTags`, which is
/// faster when many rows follow.
xbase::Table createTable(const std::filesystem::path& folder, const TableSpec& description,
                         bool withTags = true);
/// Adds the description's tags to a table created without them.
void addTags(xbase::Table& table, const TableSpec& description);

} // namespace drf::tables
