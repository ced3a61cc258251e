#include "tables/catalogue.h"

#include "base/text.h"
#include "tables/layouts.h"

namespace drf::tables {

namespace {

template <class Row> TableSpec spec(std::string name, TableFolder folder)
{
    const auto& layout = layoutOf<Row>();
    return {std::move(name), folder, fieldInfos(layout), tagDefinitions(layout.tags)};
}

} // namespace

const std::vector<TableSpec>& installedTables()
{
    static const std::vector<TableSpec> specs = {
        spec<Foncier>("foncier", TableFolder::ModuleData),
        spec<Cmodeselect>("cmodeselect", TableFolder::ModuleData),
        spec<Cerfa>("cerfa", TableFolder::ModuleData),
        spec<Cerfar>("cerfar", TableFolder::ModuleData),
        spec<CerfaTerm>("cerfap", TableFolder::ModuleData),
        spec<CerfaTerm>("cerfac", TableFolder::ModuleData),
        spec<Regroup>("regroup", TableFolder::ModuleData),
        spec<Ztab>("ztab", TableFolder::System),
        spec<Tmenu>("tmenu", TableFolder::System),
        spec<Ztips>("ztips", TableFolder::System),
        spec<Codeliste>("codeliste", TableFolder::System),
    };
    return specs;
}

const std::vector<TableSpec>& hostTables()
{
    static const std::vector<TableSpec> specs = {
        spec<Propr>("propr", TableFolder::HostData),
        spec<Lot>("lot", TableFolder::HostData),
        spec<Client>("client", TableFolder::HostData),
        spec<Fourniss>("fourniss", TableFolder::HostData),
        spec<Banque>("banque", TableFolder::HostData),
        spec<Plan>("plan", TableFolder::HostData),
        spec<Journaux>("journaux", TableFolder::HostData),
        spec<Associndiv>("associndiv", TableFolder::HostData),
        spec<Nature>("charg", TableFolder::HostData),
        spec<Nature>("revenus", TableFolder::HostData),
        spec<Regroup>("regroup", TableFolder::HostData),
        spec<Reduc>("reduc", TableFolder::HostData),
        spec<Civilite>("civilite", TableFolder::HostData),
        spec<Mvtecr>("mvtecr", TableFolder::HostData),
        spec<Repartition>("repartition", TableFolder::HostData),
        spec<Echeancier>("echeancier", TableFolder::HostData),
        spec<Annuite>("annuite", TableFolder::HostData),
    };
    return specs;
}

const TableSpec* findTable(const std::vector<TableSpec>& specs, std::string_view name)
{
    for (const auto& s : specs)
        if (equalsNoCase(s.name, name))
            return &s;
    return nullptr;
}

std::string_view folderName(TableFolder folder)
{
    switch (folder) {
    case TableFolder::ModuleData:
        return "Datadrf";
    case TableFolder::System:
        return "Systemdrf";
    case TableFolder::HostData:
        return "Data";
    }
    return {};
}

xbase::Table createTable(const std::filesystem::path& folder, const TableSpec& spec, bool withTags)
{
    return xbase::Table::create(folder / (spec.name + ".dbf"), spec.fields,
                                withTags ? spec.tags : std::vector<xbase::TagDefinition>{});
}

void addTags(xbase::Table& table, const TableSpec& spec)
{
    for (const auto& tag : spec.tags)
        table.addTag(tag);
}

} // namespace drf::tables
