/*
 * Builds the explorer's tree in two stages: rows of the host tables are read and grouped in
 * memory, then laid out as a flat list of TreeNode values whose order gives the node numbers.
 * trmeplist drives a refill: it clears the list side, takes the level code from the tree's tab
 * bar, appends the nodes to the control and selects one. A node's parent follows from its level
 * alone, so a parent must be added before its children. The window's TreeState carries the tree's
 * name and the selected position from one fill to the next.
 */
#include "explorer/tree_builder.h"

#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/tree_names.h"
#include "platform/path.h"
#include "tables/layouts.h"

#include <algorithm>
#include <unordered_map>

namespace drf::explorer {

namespace {

using tables::Associndiv;
using tables::Banque;
using tables::Client;
using tables::Fourniss;
using tables::Journaux;
using tables::Lot;
using tables::Plan;
using tables::Propr;

// Finds the file whatever the case of its name on disk. With no match the plain path is opened all
// the same, so that the failure comes from the open and concerns the expected file.
xbase::Table openHostTable(const std::filesystem::path& velmdata, std::string_view name)
{
    std::string file = std::string(name) + ".dbf";
    auto path = platform::findNoCase(velmdata, file).value_or(velmdata / file);
    return xbase::Table::open(path, xbase::OpenMode::ReadOnly);
}

/// The rows of a table in the order of one of its tags.
template <class Row>
std::vector<Row> readInTagOrder(const xbase::Table& table, std::string_view tag, tables::FieldNames names)
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), names);
    std::vector<Row> rows;
    for (auto recno : table.seek(tag, Value(std::string()))) {
        auto record = table.read(recno);
        // A deleted record stays in a dbf file until the file is packed, so a tag can still lead
        // to it.
        if (!record.view().deleted())
            binding.read(record.view(), rows.emplace_back());
    }
    return rows;
}

/// Rows grouped by owner, each group in the order read.
template <class Row> using ByOwner = std::unordered_map<int, std::vector<Row>>;

// The order within a group becomes the order of siblings in the tree. The groups themselves have
// no order, so a caller walks the sorted owners and looks each one up instead of looping over the
// map.
template <class Row> ByOwner<Row> byOwner(std::vector<Row> rows)
{
    ByOwner<Row> grouped;
    for (auto& row : rows)
        grouped[row.propr].push_back(std::move(row));
    return grouped;
}

// An owner without rows gets a shared empty vector, so callers can loop without a test. It is
// static because a reference is returned, which must outlive the call; a reference to a found
// group is good only as long as the map.
template <class Row> const std::vector<Row>& rowsOf(const ByOwner<Row>& grouped, int owner)
{
    static const std::vector<Row> none;
    auto found = grouped.find(owner);
    return found == grouped.end() ? none : found->second;
}

// Keeps the last three digits: 7 gives "007" and 1234 gives "234". The min matters for a negative
// code, whose text can have four characters: the unsigned subtraction would otherwise wrap to a
// huge count.
std::string threeDigits(int code)
{
    std::string text = std::to_string(code % 1000);
    return std::string(3 - std::min<std::size_t>(3, text.size()), '0') + text;
}

// Pads with blanks on the left, so 42 becomes three blanks and "42". A code of more than five
// characters is kept whole, not cut.
std::string rightInFive(int code)
{
    std::string text = std::to_string(code);
    return text.size() < 5 ? std::string(5 - text.size(), ' ') + text : text;
}

// The control splits a node's text at ";", so a semicolon left in the name would spill into the
// "Type" cell; hence the pass through remplacepvirgule.
std::string cells(std::string_view code, std::string_view name)
{
    return std::string(code) + ";" + remplacepvirgule(trim(name));
}

constexpr int ownerImage = 51;
constexpr int buildingImage = 52;
constexpr int lotImage = 53;
constexpr int tenantImage = 54;
constexpr int supplierImage = 55;
constexpr int bankImage = 56;
constexpr int supplierPictureOffset = -10;

/// What the fill of one level code reads beyond the owners.
struct HostRows
{
    ByOwner<Lot> isolatedLots;                                    ///< `imm` 0, record order
    std::vector<Lot> buildings;                                   ///< building records, by owner and building
    std::unordered_map<long long, std::vector<Lot>> buildingLots; ///< (owner, building), record order
    // A group that the level does not need stays empty, and rowsOf then answers no rows for it.
    ByOwner<Client> tenants;
    ByOwner<Fourniss> suppliers;
    ByOwner<Banque> banks;
    ByOwner<Plan> accounts;
    std::vector<Journaux> journals;
    ByOwner<Associndiv> associates;
};

// Packs the pair into one map key: owner 3 and building 42 give 300042. Keys are distinct as long
// as building numbers stay between 0 and 99999. The cast comes before the product because owner
// 30000 would already give 3,000,000,000, too much for a 32-bit int.
long long buildingKey(int owner, int imm)
{
    return static_cast<long long>(owner) * 100000 + imm;
}

bool isOneOf(int code, std::initializer_list<TreeLevel> levels)
{
    return std::any_of(levels.begin(), levels.end(),
                       [&](TreeLevel l) { return static_cast<int>(l) == code; });
}

/// Codes over a part of the owners work as the code over all of them.
int baseLevel(int code)
{
    // The choice of owners is lost here, so readOwners must be given the original code. Company
    // lots (125) and other lots (126) both continue as 123.
    if (isOneOf(code, {TreeLevel::CompanyLots, TreeLevel::OtherLots}))
        return static_cast<int>(TreeLevel::Lots);
    if (isOneOf(code, {TreeLevel::CompanyAssociates, TreeLevel::OtherAssociates}))
        return static_cast<int>(TreeLevel::Associates);
    // The owner codes 101 and 102 pass through as they are: they have no children to lay out, so
    // they need no common code.
    return code;
}

// A tag that exists but is not maintainable counts as absent, which sends readOwnersOfKind to its
// own filter and sort.
bool hasReadableTag(const xbase::Table& table, std::string_view name)
{
    const auto tags = table.tags();
    return std::any_of(tags.begin(), tags.end(), [&](const xbase::TagInfo& tag) {
        return tag.maintainable && equalsNoCase(tag.name, name);
    });
}

/// The company owners (tag "sci") or the others (tag "nosci"), in the order of the owner code. An
/// owner table that the host keeps from being upgraded lacks the tags: the owners are then chosen
/// and sorted here, as the tag would have them (equal codes in record order).
std::vector<Propr> readOwnersOfKind(const xbase::Table& table, bool companies)
{
    const char* tag = companies ? "sci" : "nosci";
    // The tag has already chosen the owners, so "sci" is not among the fields read on this path.
    if (hasReadableTag(table, tag))
        return readInTagOrder<Propr>(table, tag, {"code", "nom", "code_fic"});
    auto owners =
        tables::readWhere<Propr>(table, {"code", "nom", "code_fic", "sci"}, [&](const Propr& owner) {
            // Values 1 and 2 mean a company and any other value does not, so each owner passes for
            // exactly one of the two settings of companies. An owner with sci 0 gives false ==
            // companies and is kept only in the list of the others.
            return (owner.sci == 1 || owner.sci == 2) == companies;
        });
    std::stable_sort(owners.begin(), owners.end(),
                     [](const Propr& a, const Propr& b) { return a.code < b.code; });
    return owners;
}

// Expects the level code before baseLevel has folded it. A code that names neither kind of owner,
// known or not, reads all of them.
std::vector<Propr> readOwners(const std::filesystem::path& velmdata, int code)
{
    auto table = openHostTable(velmdata, "propr");
    if (isOneOf(code, {TreeLevel::CompanyOwners, TreeLevel::CompanyLots, TreeLevel::CompanyAssociates}))
        return readOwnersOfKind(table, true);
    if (isOneOf(code, {TreeLevel::OtherOwners, TreeLevel::OtherLots, TreeLevel::OtherAssociates}))
        return readOwnersOfKind(table, false);
    return tables::readAll<Propr>(table, {"code", "nom", "code_fic"});
}

// Expects a code already folded by baseLevel: 125 would match no branch and read no lots. Each
// table is opened only for the levels that show it, so a missing supplier table, for instance,
// does not stop the tree of banks.
HostRows readHostRows(const std::filesystem::path& velmdata, int level)
{
    HostRows rows;
    const bool withLots = isOneOf(level, {TreeLevel::Buildings, TreeLevel::Lots, TreeLevel::BuildingTenants});
    if (withLots) {
        auto lots =
            tables::readAll<Lot>(openHostTable(velmdata, "lot"), {"propr", "imm", "code", "nom", "general"});
        for (auto& lot : lots) {
            // The test for building 0 comes first, so such a record is an isolated lot even when
            // general is 1. With imm 12, a record with general 1 describes building 12 itself, and
            // one with general 0 is a lot inside it.
            if (lot.imm == 0)
                rows.isolatedLots[lot.propr].push_back(lot);
            else if (lot.general == 1)
                rows.buildings.push_back(lot);
            else
                rows.buildingLots[buildingKey(lot.propr, lot.imm)].push_back(lot);
        }
        // addPatrimony finds an owner's buildings by binary search and stops at the next owner, so
        // both the lookup and the loop depend on this order.
        std::stable_sort(rows.buildings.begin(), rows.buildings.end(), [](const Lot& a, const Lot& b) {
            return std::pair(a.propr, a.imm) < std::pair(b.propr, b.imm);
        });
    }
    // Both tenant trees use the same groups by owner; the split by building is made later, in
    // addTenants.
    if (isOneOf(level, {TreeLevel::BuildingTenants, TreeLevel::OwnerTenants}))
        rows.tenants = byOwner(tables::readAll<Client>(openHostTable(velmdata, "client"),
                                                       {"propr", "imm", "code", "nom", "sortie"}));
    if (level == static_cast<int>(TreeLevel::Suppliers))
        rows.suppliers =
            byOwner(tables::readAll<Fourniss>(openHostTable(velmdata, "fourniss"), {"propr", "code", "nom"}));
    if (level == static_cast<int>(TreeLevel::Banks))
        rows.banks =
            byOwner(tables::readAll<Banque>(openHostTable(velmdata, "banque"), {"propr", "code", "nom"}));
    // Read through the tag so that each owner's accounts come in the tag's order, which byOwner
    // keeps.
    if (level == static_cast<int>(TreeLevel::Accounts))
        rows.accounts =
            byOwner(readInTagOrder<Plan>(openHostTable(velmdata, "plan"), "CODE", {"propr", "code", "nom"}));
    // Journals are read without an owner and are not grouped: the whole list is repeated under
    // every owner.
    if (level == static_cast<int>(TreeLevel::Journals))
        rows.journals = tables::readAll<Journaux>(openHostTable(velmdata, "journaux"), {"code", "nom"});
    if (level == static_cast<int>(TreeLevel::Associates))
        rows.associates = byOwner(
            tables::readAll<Associndiv>(openHostTable(velmdata, "associndiv"), {"propr", "code", "nom"}));
    return rows;
}

/// Lays out the nodes of one fill and remembers the node of the current selection.
class TreeWriter
{
public:
    // Both values are fixed for the fill and stamped on every node that add creates; a caller
    // changes the exceptions afterwards on the node itself.
    TreeWriter(std::string_view cargo, bool expanded)
        : cargo_(cargo)
        , expanded_(expanded)
    {}

    // The reference points into a growing vector and is good only until the next add, so further
    // fields must be set on it at once.
    TreeNode& add(int level, std::string text, int image)
    {
        auto& node = fill_.nodes.emplace_back();
        node.level = level;
        node.text = std::move(text);
        node.image = image;
        node.expanded = expanded_;
        node.cargo = cargo_;
        return node;
    }
    /// Proposes the last node for selection; `expand` opens it.
    void propose(bool expand)
    {
        // Node numbers start at 1, so the size of the list is the number of the last node. A later
        // proposal replaces an earlier one, and the most precise match wins: if the current owner
        // is node 5, its building node 8 and its lot node 10, the fill ends up proposing 10. At
        // least one node must have been added.
        fill_.proposed = static_cast<int>(fill_.nodes.size());
        if (expand)
            fill_.nodes.back().expanded = true;
    }
    TreeFill& fill() { return fill_; }

private:
    std::string cargo_;
    bool expanded_;
    TreeFill fill_;
};

// Without a value in imm all the given tenants are added; with one, only those of that building.
void addTenants(TreeWriter& tree, const std::vector<Client>& tenants, int level, std::optional<int> imm)
{
    for (const auto& tenant : tenants) {
        // Tests whether imm holds a value, not whether it is nonzero: 0 is a real filter, for the
        // tenants of no building.
        if (imm && tenant.imm != *imm)
            continue;
        auto& node = tree.add(level, cells(rightInFive(tenant.code), tenant.nom), tenantImage);
        // Any filled sortie counts as departure; the date is not compared with today's.
        node.red = !tenant.sortie.isEmpty();
    }
}

/// Whether the tree keeps the selection of owners and buildings across refills.
bool keepsSelection(std::string_view treeName)
{
    return treeName == trees::buildings || treeName == trees::lots;
}

// Adds the level 2 nodes of one owner, the heading for isolated lots first and then the buildings,
// each followed directly by its lots or tenants at level 3. That order is what attaches the level
// 3 nodes to the right parent.
void addPatrimony(TreeWriter& tree, const HostRows& rows, const Propr& owner, int level, bool keeps,
                  const CurrentSelection& selection)
{
    const bool withLots = level == static_cast<int>(TreeLevel::Lots);
    const bool withTenants = level == static_cast<int>(TreeLevel::BuildingTenants);
    const bool current = owner.code == selection.ecpropr;
    const auto& isolated = rowsOf(rows.isolatedLots, owner.code);
    if (!isolated.empty()) {
        tree.add(2, cells("", "--- Lots isolés ---"), lotImage);
        // Building 0 with lot 0 means that only an owner is selected; the proposal made for the
        // owner node must then stand.
        if (keeps && current && selection.ecimm == 0 && selection.eclot != 0)
            tree.propose(true);
        if (withTenants)
            addTenants(tree, rowsOf(rows.tenants, owner.code), 3, 0);
        for (const auto& lot : isolated)
            if (withLots) {
                tree.add(3, cells(threeDigits(lot.code), lot.nom), lotImage);
                // Does not depend on keeps: at the lots level the current lot is proposed whatever
                // the tree is called.
                if (current && selection.ecimm == 0 && lot.code == selection.eclot)
                    tree.propose(false);
            }
    }
    // Finds the owner's first building, or the place where it would be. With buildings of owners
    // 1, 1 and 3, owner 2 lands on the one of owner 3 and the loop below ends before its first
    // pass.
    auto first = std::lower_bound(rows.buildings.begin(), rows.buildings.end(), owner.code,
                                  [](const Lot& lot, int code) { return lot.propr < code; });
    for (auto building = first; building != rows.buildings.end() && building->propr == owner.code;
         ++building) {
        tree.add(2, cells(threeDigits(building->imm), building->nom), buildingImage);
        const bool currentBuilding = current && building->imm == selection.ecimm;
        // Opens the building as well, and serves as the fallback when none of its lots matches
        // below.
        if (keeps && currentBuilding)
            tree.propose(true);
        if (withLots) {
            // The rows are const and a building without lots has no entry, so this is a find and
            // not a subscript.
            auto lots = rows.buildingLots.find(buildingKey(owner.code, building->imm));
            if (lots != rows.buildingLots.end())
                for (const auto& lot : lots->second) {
                    tree.add(3, cells(threeDigits(lot.code), lot.nom), lotImage);
                    if (currentBuilding && lot.code == selection.eclot)
                        tree.propose(false);
                }
        }
        // The owner's tenants are scanned again for each building, and the filter on imm keeps
        // those that belong to it.
        if (withTenants)
            addTenants(tree, rowsOf(rows.tenants, owner.code), 3, building->imm);
    }
}

void addOwnerChildren(TreeWriter& tree, const HostRows& rows, const Propr& owner, int level, bool keeps,
                      const CurrentSelection& selection)
{
    // TreeLevel has int as its fixed underlying type, so casting a code that no enumerator names
    // is well defined and ends in the default case.
    switch (static_cast<TreeLevel>(level)) {
    case TreeLevel::Buildings:
    case TreeLevel::Lots:
    case TreeLevel::BuildingTenants:
        addPatrimony(tree, rows, owner, level, keeps, selection);
        break;
    case TreeLevel::OwnerTenants:
        addTenants(tree, rowsOf(rows.tenants, owner.code), 2, std::nullopt);
        break;
    case TreeLevel::Suppliers:
        for (const auto& supplier : rowsOf(rows.suppliers, owner.code))
            tree.add(2, cells(rightInFive(supplier.code), supplier.nom), supplierImage).pictureOffset =
                supplierPictureOffset;
        break;
    case TreeLevel::Banks:
        for (const auto& bank : rowsOf(rows.banks, owner.code))
            tree.add(2, cells(threeDigits(bank.code), bank.nom), bankImage);
        break;
    case TreeLevel::Accounts:
        // The "Code" cell takes at most the first ten characters of the trimmed account code.
        for (const auto& account : rowsOf(rows.accounts, owner.code))
            tree.add(2, cells(std::string(trim(account.code)).substr(0, 10), account.nom), 0);
        break;
    case TreeLevel::Journals:
        for (const auto& journal : rows.journals)
            tree.add(2, cells(trim(journal.code), journal.nom), bankImage);
        break;
    case TreeLevel::Associates:
        for (const auto& associate : rowsOf(rows.associates, owner.code))
            tree.add(2, cells(threeDigits(associate.code), associate.nom), bankImage);
        break;
    // Reached by the owner codes 100 to 102 and by unknown codes, which therefore show owners
    // without children.
    default:
        break;
    }
}

} // namespace

// The original code picks the owners and the folded one picks what hangs under them. Code 125
// reads the company owners, becomes 123, and so shows the lots of companies only.
TreeFill fillByLevel(const std::filesystem::path& velmdata, int levelCode, std::string_view treeName,
                     std::string_view cargo, bool expanded, const CurrentSelection& selection)
{
    auto owners = readOwners(velmdata, levelCode);
    const int level = baseLevel(levelCode);
    const HostRows rows = readHostRows(velmdata, level);
    const bool keeps = keepsSelection(treeName);
    TreeWriter tree(cargo, expanded);
    for (const auto& owner : owners) {
        ++tree.fill().ownerCount;
        auto& node = tree.add(1, cells(threeDigits(owner.code), owner.nom), ownerImage);
        node.bold = true;
        // All changes to node must be made before addOwnerChildren, whose additions can move the
        // vector and leave the reference dangling.
        node.data = owner.code_fic;
        // The least precise proposal: a matching building or lot found among the children replaces
        // it.
        if (keeps && owner.code == selection.ecpropr)
            tree.propose(false);
        addOwnerChildren(tree, rows, owner, level, keeps, selection);
    }
    // The placeholder is not counted in ownerCount, which stays 0; fillHostTree relies on that to
    // call showNoOwner. Its cargo is cleared so that the node names no list tab bar.
    if (owners.empty()) {
        auto& none = tree.add(1, "000;Non concerné", ownerImage);
        none.bold = true;
        none.cargo.clear();
    }
    // fill() returns a reference, so without the move all the nodes would be copied.
    return std::move(tree.fill());
}

TreeFill fillAllTenants(const std::filesystem::path& velmdata, std::string_view cargo, bool expanded)
{
    auto table = openHostTable(velmdata, "client");
    auto tenants = readInTagOrder<Client>(table, "nom", {"propr", "code", "nom", "sortie"});
    TreeWriter tree(cargo, expanded);
    tree.add(1, "000;Liste complète", ownerImage).bold = true;
    // The heading is node 1 and is proposed in every fill, so a former position is not restored in
    // this tree.
    tree.propose(false);
    for (const auto& tenant : tenants) {
        auto& node = tree.add(2, cells(rightInFive(tenant.code), tenant.nom), tenantImage);
        node.red = !tenant.sortie.isEmpty();
        // No owner node stands above a tenant here, so the tenant carries the owner's code itself.
        node.data = tenant.propr;
    }
    return std::move(tree.fill());
}

TreeFill annexesTree(bool expanded)
{
    TreeFill fill;
    auto add = [&](int level, std::string_view name, int image, std::string_view cargo) {
        auto& node = fill.nodes.emplace_back();
        node.level = level;
        // The leading ";" leaves the "Code" cell empty and puts the name under "Nom".
        node.text = ";" + std::string(name);
        node.image = image;
        node.bold = level == 1;
        node.expanded = level == 1 && expanded;
        node.cargo = cargo;
    };
    add(1, " Codes", 8, "");
    add(2, " Charges", 0, "Codes Charges");
    add(2, " Regroupements", 0, "Codes Groupes");
    add(2, " Revenus", 0, "Codes Revenus");
    add(1, " Taux", 7, "");
    add(2, " Fiscaux", 0, "Taux Fiscaux");
    add(2, " TVA", 0, "Taux TVA");
    return fill;
}

// Names must match exactly, accents and case included. There are three outcomes: a cargo with a
// level, a cargo without one, which fillHostTree shows as plain owners, and no value, which sends
// treeBarOf to the ztab records.
std::optional<TreeBar> builtInTreeBar(std::string_view bar, std::string_view treeName)
{
    auto named = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), bar) != names.end();
    };
    std::string name(bar);
    if (bar == "Immeubles")
        return TreeBar{name, 100};
    if (bar == "Lots")
        return TreeBar{name, 120};
    if (bar == "Locataires")
        return TreeBar{"Clients", treeName == trees::lots ? 123 : 100};
    if (named({"Fournisseurs", "Banques", "P.C", "Associés", "Saisie", "Journal", "Exercices"}))
        return TreeBar{name, 100};
    if (named({"Compteurs", "Fiscalité"}))
        return TreeBar{name, 123};
    if (named({"Garantie", "Loyers", "Encaissements", "Quittances", "Solde Comptes", "Révisions",
               "Régularisation", "Alertes", "Compte Locatif", "Histo DOC1"})) {
        // The level follows the tenant tree in which the bar appears: "Loyers" in the tree of
        // tenants by owner gives "Appel Loyers" with 140. In a tree that is none of the three the
        // level stays empty.
        TreeBar result{bar == "Loyers" ? "Appel Loyers" : name, std::nullopt};
        if (treeName == trees::buildingTenants)
            result.level = 124;
        else if (treeName == trees::ownerTenants)
            result.level = 140;
        else if (treeName == trees::allTenants)
            result.level = 141;
        return result;
    }
    if (named({"Factures CHG", "Rglmnts CHG", "Compte Fournis", "Histo DOC2"}))
        return TreeBar{name, 150};
    // Here the tree changes the cargo too: the same bar leads to another list under suppliers than
    // under lots.
    if (bar == "Répart CHG") {
        if (treeName == trees::lots)
            return TreeBar{"Répart CHG", 123};
        if (treeName == trees::suppliers)
            return TreeBar{"Détail CHG", 150};
        return TreeBar{name, std::nullopt};
    }
    if (named({"Remise Banque", "Compte Banque", "Prêts", "Prêts1", "Banque40", "Histo DOC3"}))
        return TreeBar{name, 160};
    if (named({"Grand Livre", "Balance"}))
        return TreeBar{name, 170};
    return std::nullopt;
}

// A proposal wins over any former position. With none, (0, -2, 5) gives node 1, (0, -2, 1) gives 0
// because a lone root is not selected by itself, and (0, 7, 5) goes back to node 7.
int nodeToSelect(int proposed, int trnouvelindex, int rootChildren)
{
    if (proposed > 0)
        return proposed;
    if (trnouvelindex == -2)
        return rootChildren > 1 ? 1 : 0;
    return trnouvelindex;
}

namespace {

constexpr int redText = 255; ///< RGB(255, 0, 0) as the control stores colours

/// The node cargo and level code of the tree tab bar on display, for its selected tab. A bar
/// without a record gives no cargo and no level.
TreeBar treeBarOf(const ExplorerControl& control, const TreeEnvironment& environment,
                  std::string_view treeName)
{
    const std::string& bar = environment.window.tree.trtabsbarname;
    // A built-in bar takes precedence over a record of the same name, and ztab is then not opened
    // at all.
    if (auto builtIn = builtInTreeBar(bar, treeName))
        return *builtIn;
    std::string file = "ztab.dbf";
    const auto& folder = environment.installation.velmdrfs;
    auto ztab = xbase::Table::open(platform::findNoCase(folder, file).value_or(folder / file),
                                   xbase::OpenMode::ReadOnly);
    auto records = tables::readWhere<tables::Ztab>(
        ztab, {"bname", "type", "filtre", "columnw"},
        [&](const tables::Ztab& z) { return trim(z.type) == "TRB" && trim(z.bname) == trim(bar); });
    if (records.empty())
        return {};
    // The first matching record is used. Its filtre and columnw are parallel lists with one item
    // per tab, so both are read with the same tab number; columnw supplies the level code here.
    const int tab = control.trtabsselected();
    return {std::string(trim(SuiteTexte(tab, records.front().filtre))),
            static_cast<int>(SuiteNombre(tab, records.front().columnw).truncated())};
}

} // namespace

void setUpTreeColumns(ExplorerControl& control)
{
    // Starting from no columns makes the call repeatable; a second call would otherwise leave six.
    control.trclearcolumns();
    int code = control.traddcolumn("Code", 98);
    control.setTrcolumntextalign(code, 1);
    control.setTrcolumnsortable(code, true);
    int name = control.traddcolumn("Nom", 108);
    control.setTrcolumntextalign(name, 0);
    control.setTrcolumnsortable(name, true);
    control.traddcolumn("Type", 20);
}

namespace {

void appendNodes(ExplorerControl& control, const TreeFill& fill)
{
    for (const auto& node : fill.nodes) {
        // The offset is a setting of the control and not an argument of the call below, so it is
        // set before each node; otherwise one supplier's -10 would carry over to the nodes after
        // it.
        control.setTrpicxoffset(node.pictureOffset);
        // The setters below address the node by the number returned here. The fill's proposal
        // counts from 1, so it matches these numbers only if the tree was empty beforehand.
        int n = control.traddpicturenode(QString::fromStdString(node.text), 0, node.level, node.image,
                                         node.image, node.image);
        if (node.bold)
            control.setTrnodefontbold(n, 2);
        if (node.red)
            control.setTrnodeforecolor(n, redText);
        control.setTrnodedata(n, node.data);
        if (!node.cargo.empty())
            control.setTrnodecargo(n, QString::fromStdString(node.cargo));
        if (node.expanded)
            control.setTrnodeexpanded(n, true);
    }
    // Nodes added later by other code must not inherit the last offset.
    control.setTrpicxoffset(0);
}

void showNoOwner(ExplorerControl& control, const TreeEnvironment& environment)
{
    control.setTxcaption("Aucun propriétaire concerné par cette déclaration");
    control.lvclearlist();
    control.lvclearcolumns();
    control.setLvsortarrows(true);
    control.setLvdisplay(false);
    // The callbacks are optional, and calling an empty std::function throws, hence the tests.
    if (environment.dropToolbar)
        environment.dropToolbar();
    if (environment.showToolbar)
        environment.showToolbar(false);
}

/// Fills a host tree; returns the node it proposes.
int fillHostTree(ExplorerControl& control, TreeEnvironment& environment, std::string_view treeName,
                 bool expanded)
{
    // Cleared before any table is opened: if a read fails, the tree stays empty and does not keep
    // nodes of the previous fill.
    control.trclearnodes();
    control.setTrdisplay(true);
    control.setTrvisible(true);
    control.setTrpicturetype(1);
    setUpTreeColumns(control);
    const TreeBar bar = treeBarOf(control, environment, treeName);
    const int level = bar.level.value_or(static_cast<int>(TreeLevel::Owners));
    const auto& velmdata = environment.installation.velmdata;
    TreeFill fill =
        level == static_cast<int>(TreeLevel::AllTenants)
            ? fillAllTenants(velmdata, bar.cargo, expanded)
            : fillByLevel(velmdata, level, treeName, bar.cargo, expanded, environment.window.selection);
    appendNodes(control, fill);
    // The complete list of tenants has no owner nodes: it counts none.
    environment.window.tree.cptrpropr = fill.ownerCount;
    // In the complete list of tenants a count of 0 is normal and must not be taken for a lack of
    // owners, so the message and the toolbar are left alone.
    if (level != static_cast<int>(TreeLevel::AllTenants)) {
        if (fill.ownerCount == 0)
            showNoOwner(control, environment);
        else if (environment.showToolbar)
            environment.showToolbar(true);
    }
    return fill.proposed;
}

void selectAfterFill(ExplorerControl& control, TreeState& tree, int proposed)
{
    const int node = nodeToSelect(proposed, tree.trnouvelindex, control.trchildren(0));
    // Stored before trchange, so that a handler reading the position finds the new node, and so
    // that the -2 of a tree change does not last beyond this fill.
    tree.trnouvelindex = node;
    control.setTrselected(node);
    control.trchange(node);
    // A node at level 1 has no parent to open.
    if (node > 0 && control.trnodelevel(node) > 1)
        control.setTrnodeexpanded(control.trnodeparent(node), true);
}

} // namespace

void trmeplist(ExplorerControl& control, TreeEnvironment& environment, std::string_view treeName,
               bool expanded)
{
    auto& tree = environment.window.tree;
    int proposed = 0;
    // Must run before the new name is stored, or no change would be seen. A position belongs to
    // the tree it was taken in: on going from node 9 of one tree to another tree, 9 is dropped for
    // -2 and nodeToSelect starts afresh.
    if (treeName != tree.trtabname)
        tree.trnouvelindex = -2;
    tree.trtabname = treeName;
    control.lvclearlist();
    control.lvclearcolumns();
    control.setLvtitletext({});
    if (environment.dropToolbar)
        environment.dropToolbar();
    if (treeName == trees::annexes) {
        control.setTrtitletext("Liste des tables");
        // The tab bar's set-up cleared the columns; the tables' names are in "Nom".
        setUpTreeColumns(control);
        // The fixed tree proposes no node, so proposed stays 0 and the former position decides.
        appendNodes(control, annexesTree(expanded));
    } else if (treeName == trees::empty) {
        if (environment.showListTabs)
            environment.showListTabs("Propriétaires");
    } else
        proposed = fillHostTree(control, environment, treeName, expanded);
    // While the tree is not displayed nothing is selected, and a -2 set above remains for a later
    // fill.
    if (control.trdisplay())
        selectAfterFill(control, tree, proposed);
}

} // namespace drf::explorer
