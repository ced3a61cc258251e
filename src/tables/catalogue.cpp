/*
 * Describes the tables that the program works with, as lists of name, folder, fields and tags, and
 * creates or indexes table files from those descriptions. The fields and tags come from the layout
 * of a row type, so a layout change reaches each list that uses the type. The lists are built at
 * first use and then shared by reference. A caller picks the list for its situation, finds a
 * description by name and passes it to createTable or addTags.
 */
#include "tables/catalogue.h"

#include "base/text.h"
#include "tables/layouts.h"

namespace drf::tables {

namespace {

// The row type gives the structure and the name gives the file, so one type can serve several
// tables: CerfaTerm describes both "cerfap" and "cerfac".
template <class Row> TableSpec describe(std::string name, TableFolder folder)
{
    const auto& layout = layoutOf<Row>();
    return {std::move(name), folder, fieldInfos(layout), tagDefinitions(layout.tags)};
}

} // namespace

// The name "regroup" stands here for the module's own table and in hostTables for the host's, with
// the same structure but another folder. Code that handles both must therefore look at the folder
// as well as the name.
const std::vector<TableSpec>& installedTables()
{
    static const std::vector<TableSpec> descriptions = {
        describe<Foncier>("foncier", TableFolder::ModuleData),
        describe<Cmodeselect>("cmodeselect", TableFolder::ModuleData),
        describe<Cerfa>("cerfa", TableFolder::ModuleData),
        describe<Cerfar>("cerfar", TableFolder::ModuleData),
        describe<CerfaTerm>("cerfap", TableFolder::ModuleData),
        describe<CerfaTerm>("cerfac", TableFolder::ModuleData),
        describe<Regroup>("regroup", TableFolder::ModuleData),
        describe<Ztab>("ztab", TableFolder::System),
        describe<Tmenu>("tmenu", TableFolder::System),
        describe<Ztips>("ztips", TableFolder::System),
        describe<Codeliste>("codeliste", TableFolder::System),
    };
    return descriptions;
}

// convertedCopyTables starts from this list, so a table added here is added there too.
const std::vector<TableSpec>& hostTables()
{
    static const std::vector<TableSpec> descriptions = {
        describe<Propr>("propr", TableFolder::HostData),
        describe<Lot>("lot", TableFolder::HostData),
        describe<Client>("client", TableFolder::HostData),
        describe<Fourniss>("fourniss", TableFolder::HostData),
        describe<Banque>("banque", TableFolder::HostData),
        describe<Plan>("plan", TableFolder::HostData),
        describe<Journaux>("journaux", TableFolder::HostData),
        describe<Associndiv>("associndiv", TableFolder::HostData),
        describe<Nature>("charg", TableFolder::HostData),
        describe<Nature>("revenus", TableFolder::HostData),
        describe<Regroup>("regroup", TableFolder::HostData),
        describe<Reduc>("reduc", TableFolder::HostData),
        describe<Civilite>("civilite", TableFolder::HostData),
        describe<Mvtecr>("mvtecr", TableFolder::HostData),
        describe<Repartition>("repartition", TableFolder::HostData),
        describe<Echeancier>("echeancier", TableFolder::HostData),
        describe<Annuite>("annuite", TableFolder::HostData),
    };
    return descriptions;
}

// Mixes row types of the v35 namespace with types that the other lists use as well, such as Propr
// and Lot. A change to one of those shared layouts thus alters what is expected of a V35 host too.
const std::vector<TableSpec>& release35Tables()
{
    static const std::vector<TableSpec> descriptions = {
        describe<v35::Compta>("compta", TableFolder::HostData),
        describe<v35::Remind1>("remind1", TableFolder::HostData),
        describe<v35::Compteur>("compteur", TableFolder::HostData),
        describe<v35::Sci>("sci", TableFolder::HostData),
        describe<v35::Assoc>("assoc", TableFolder::HostData),
        describe<v35::Assoc>("indiv", TableFolder::HostData),
        describe<Propr>("propr", TableFolder::HostData),
        describe<Client>("client", TableFolder::HostData),
        describe<Lot>("lot", TableFolder::HostData),
        describe<Banque>("banque", TableFolder::HostData),
        describe<Fourniss>("fourniss", TableFolder::HostData),
        describe<Mandat>("mandat", TableFolder::HostData),
        describe<Nature>("charg", TableFolder::HostData),
        describe<Civilite>("civilite", TableFolder::HostData),
        describe<Reduc>("reduc", TableFolder::HostData),
        describe<Regroup>("regroup", TableFolder::HostData),
        describe<Nature>("revenus", TableFolder::HostData),
        describe<Tva>("tva", TableFolder::HostData),
        describe<Indic>("indic", TableFolder::HostData),
        describe<Mvt>("mvt", TableFolder::HostData),
    };
    return descriptions;
}

const std::vector<TableSpec>& convertedCopyTables()
{
    static const std::vector<TableSpec> descriptions = [] {
        // A copy, so the additions below do not reach hostTables: its 17 tables plus 8 make 25
        // here.
        auto all = hostTables();
        all.push_back(describe<Mandat>("mandat", TableFolder::HostData));
        all.push_back(describe<Tva>("tva", TableFolder::HostData));
        all.push_back(describe<Indic>("indic", TableFolder::HostData));
        all.push_back(describe<Mvt>("mvt", TableFolder::HostData));
        all.push_back(describe<Tcompteur>("tcompteur", TableFolder::HostData));
        // "compteur" has another row type here than in release35Tables. The name alone does not
        // settle the structure, so a search must be made in the list that fits the data.
        all.push_back(describe<Compteur41>("compteur", TableFolder::HostData));
        all.push_back(describe<Histocompteur>("histocompteur", TableFolder::HostData));
        // The one table of this list that lies in the host's system folder and not in its data
        // folder.
        all.push_back(describe<Suppr>("suppr", TableFolder::HostSystem));
        return all;
    }();
    return descriptions;
}

// Compares names without regard to case, so "PROPR" finds "propr", and returns the first match or
// null. The pointer leads into the list passed in and is good as long as that list lives
// unchanged; the shared lists above last until the program ends.
const TableSpec* findTable(const std::vector<TableSpec>& descriptions, std::string_view name)
{
    for (const auto& s : descriptions)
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
    case TableFolder::HostSystem:
        return "System";
    }
    // Reached just by a value outside the enumeration, which gives an empty name. The names above
    // are literals, so the returned views never expire.
    return {};
}

// The file name is the description's name with ".dbf", so "propr" becomes "propr.dbf" in the given
// folder. Without tags the table gets an empty tag list, and addTags can supply them later from
// the same description.
xbase::Table createTable(const std::filesystem::path& folder, const TableSpec& description, bool withTags)
{
    return xbase::Table::create(folder / (description.name + ".dbf"), description.fields,
                                withTags ? description.tags : std::vector<xbase::TagDefinition>{});
}

// Meant for a table created without its tags; after a creation with tags it would pass the same
// definitions a second time.
void addTags(xbase::Table& table, const TableSpec& description)
{
    for (const auto& tag : description.tags)
        table.addTag(tag);
}

} // namespace drf::tables
