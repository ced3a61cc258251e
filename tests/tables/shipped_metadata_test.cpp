// The explorer's metadata as the build ships it, read back from the module folder that the build
// lays out: the list bar in its places, and every name that a command, a tab bar, a list, a help
// tip or a picture number gives leading to a record, a table field, a page or a picture.

#include "base/text.h"
#include "expression/expression.h"
#include "tables/catalogue.h"
#include "tables/installation.h"
#include "tables/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

using namespace drf;
using namespace drf::tables;
using ::testing::ElementsAre;

namespace {

// Built at the first call and then shared by the tests, which only read it.
const Installation& shipped()
{
    static const Installation installation = Installation::forModuleFolder(DRF_MODULE_TREE);
    return installation;
}

// Read from disk once. The rows never change afterwards, so the pointers that `record` gives into
// them stay valid for the whole run.
const std::vector<Ztab>& ztab()
{
    static const std::vector<Ztab> rows = readFile<Ztab>(shipped().velmdrfs / "ztab.dbf");
    return rows;
}

// Returns copies in table order, so a caller may sort or erase them without touching the shared
// rows.
std::vector<Ztab> records(std::string_view type)
{
    std::vector<Ztab> found;
    std::copy_if(ztab().begin(), ztab().end(), std::back_inserter(found),
                 [&](const Ztab& row) { return row.type == type; });
    return found;
}

// Gives the first match, or null. Both values are needed, as one name can stand under several
// types: "Immeubles" is looked up both as a list tab bar and as a list. Case and accents must
// match exactly.
const Ztab* record(std::string_view type, std::string_view bname)
{
    auto found = std::find_if(ztab().begin(), ztab().end(),
                              [&](const Ztab& row) { return row.type == type && row.bname == bname; });
    return found == ztab().end() ? nullptr : &*found;
}

/// The items of a comma-separated field, trimmed.
std::vector<std::string> itemsOf(std::string_view list)
{
    std::vector<std::string> items;
    // A blank field counts as no items, whatever `split` makes of an empty text. The tests compare
    // these counts with the number of tabs or columns.
    if (trim(list).empty())
        return items;
    for (auto item : split(list, ','))
        items.emplace_back(trim(item));
    return items;
}

/// The tab captions of a bar: the text before the first "$", split at ";".
std::vector<std::string> captionsOf(std::string_view lfiltre)
{
    // "Un;Deux$reste" gives "Un" and "Deux". Without a "$" there are no captions at all, so a bar
    // that declares tabs then fails its count.
    auto end = lfiltre.find('$');
    if (end == std::string_view::npos)
        return {};
    std::vector<std::string> captions;
    for (auto caption : split(lfiltre.substr(0, end), ';'))
        captions.emplace_back(caption);
    return captions;
}

std::vector<std::string> linesOf(std::string_view memo)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(memo)};
    // Accepts both kinds of line end: `getline` cuts at the line feed and the carriage return left
    // before it is dropped, so "a\r\nb" gives "a" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

/// The lines that follow the line holding `marker`, up to the first that `ends` stops at.
template <class Ends>
std::vector<std::string> sectionOf(std::string_view memo, std::string_view marker, Ends ends)
{
    // Only the line is put in upper case for the search, so `marker` must be given in upper case.
    // It may stand anywhere in its line.
    auto lines = linesOf(memo);
    auto start = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return toUpper(line).find(marker) != std::string::npos;
    });
    if (start == lines.end())
        return {};
    // The marker's line and the line that ends the section are both left out. When no line ends
    // it, the section runs to the end of the memo.
    return {std::next(start), std::find_if(std::next(start), lines.end(), ends)};
}

// An empty line does not begin with a dot either, so it ends the section too.
bool notAStatementOnTheControl(const std::string& line)
{
    return !line.starts_with('.');
}

// After "[LV]", the lines ".a = 1", ".b = 2", "" and ".c = 3" give the first two: the empty line
// stops the section before the last.
std::vector<std::string> lvLines(const Ztab& list)
{
    return sectionOf(list.memo, "[LV]", notAStatementOnTheControl);
}

// Here empty lines belong to the section, which runs up to a line that begins with "$$".
std::vector<std::string> sqlLines(const Ztab& list)
{
    return sectionOf(list.memo, "[SQL]", [](const std::string& line) { return line.starts_with("$$"); });
}

std::string readText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text,
    // not an error, so callers that care test for existence first.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The node cargo (the list tab bar) that the tree builder gives the trees of a tree tab bar it
/// knows by name; nothing for another bar, which gives it itself.
std::optional<std::string> builtInCargo(std::string_view bar, std::string_view tree)
{
    // For these bars the list tab bar has the same name as the tree tab bar. The transparent
    // comparison lets a `string_view` be looked up without making a string.
    static const std::set<std::string, std::less<>> ownName = {
        "Immeubles",     "Lots",           "Fournisseurs",   "Banques",        "P.C",
        "Associés",      "Saisie",         "Journal",        "Exercices",      "Compteurs",
        "Fiscalité",     "Garantie",       "Encaissements",  "Quittances",     "Solde Comptes",
        "Révisions",     "Régularisation", "Alertes",        "Compte Locatif", "Histo DOC1",
        "Factures CHG",  "Rglmnts CHG",    "Compte Fournis", "Histo DOC2",     "Remise Banque",
        "Compte Banque", "Prêts",          "Prêts1",         "Banque40",       "Histo DOC3",
        "Grand Livre",   "Balance",
    };
    if (ownName.contains(bar))
        return std::string(bar);
    // The bars from here on are known as well, but lead to a list tab bar of another name.
    if (bar == "Locataires")
        return "Clients";
    if (bar == "Loyers")
        return "Appel Loyers";
    // The one bar whose answer depends on the tree: "Prop-Fournisseurs" leads to "Détail CHG", any
    // other tree to "Répart CHG".
    if (bar == "Répart CHG")
        return tree == "Prop-Fournisseurs" ? "Détail CHG" : "Répart CHG";
    return std::nullopt;
}

/// The trees that the tree builder fills from the host's tables.
const std::set<std::string, std::less<>> hostTrees = {
    "Propriétaires",
    "Propriétaires-SCI",
    "Propriétaires-Autres",
    "Prop-Immeubles",
    "PIL",
    "PIL-SCI",
    "PIL-Autres",
    "Prop-Immeubles-Locataires",
    "Propr-Locataires",
    "Tous-Locataires",
    "Prop-Fournisseurs",
    "Prop-Banques",
    "Prop-P.C",
    "Prop-Journaux",
    "Prop-Associés",
    "Prop-Associés-SCI",
    "Prop-Associés-Autres",
};

/// The fixed trees, with the list tab bars that their nodes (for "Vide", the tree itself) show.
const std::map<std::string, std::vector<std::string>, std::less<>> fixedTreeBars = {
    {"Vide", {"Propriétaires"}},
    {"Annexes", {"Codes Charges", "Codes Groupes", "Codes Revenus", "Taux Fiscaux"}},
};

/// The tree level codes that the tree builder fills.
const std::set<std::string, std::less<>> levelCodes = {"100", "101", "102", "120", "123", "124",
                                                       "125", "126", "140", "141", "150", "160",
                                                       "170", "180", "190", "191", "192"};

/// The toolbar classes that a list definition may name.
const std::set<std::string, std::less<>> toolbarClasses = {
    "clsvide",         "clsbarnavbrowser", "clsbarnavexplorer", "clsbarnavztab",   "clstbannexes",
    "frmtantieme",     "clstbdrf",         "clstbdrf2072",      "clstbdrfm",       "clstbdrfdetail",
    "cls2044",         "cls2044d",         "cls2072san1",       "clstbdrfrepart",  "clstbdrfrepartm",
    "clstbdrfrevenus", "clstbdrfcharges",  "clstbdrfpret",      "clstbdrftravaux",
};

/// The explorer control's appearance properties that the colour lines may set.
const std::set<std::string, std::less<>> colourProperties = {
    "lbbackcolor",  "lbforecolor", "lbgroupbackcolor", "lbgroupforecolor", "trbackcolor",
    "trforecolor",  "lvbackcolor", "lvforecolor",      "lvalternatecolor", "lvheaderbackcolor",
    "tabbackcolor", "txbackcolor", "txforecolor",
};

const TableSpec* tableOf(const Ztab& list)
{
    // An empty directory means a table of the host; otherwise the table is one of the module's
    // own. A name that is not described gives null, which the caller must test.
    const auto& descriptions = list.directory.empty() ? hostTables() : installedTables();
    return findTable(descriptions, list.table);
}

bool hasField(const TableSpec& description, std::string_view name)
{
    return std::any_of(description.fields.begin(), description.fields.end(),
                       [&](const xbase::FieldInfo& field) { return equalsNoCase(field.name, name); });
}

bool hasTag(const TableSpec& description, std::string_view name)
{
    return std::any_of(description.tags.begin(), description.tags.end(),
                       [&](const xbase::TagDefinition& tag) { return equalsNoCase(tag.name, name); });
}

/// True when the list shows the rows of its own table, filtered by the list builder or selected
/// whole from it by the list's lines, rather than rows that a procedure makes.
bool showsItsOwnTable(const Ztab& list)
{
    // Without an [SQL] section there is no statement that could bring in other rows.
    auto lines = sqlLines(list);
    if (lines.empty())
        return true;
    // The blank at the end keeps the alias whole: for the alias "lot", a line that begins "SELECT
    // * FROM LOTS " does not match. A statement that ends right after the alias does not match
    // either.
    auto from = "SELECT * FROM " + toUpper(list.alias) + " ";
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return toUpper(line).starts_with(from); });
}

} // namespace

TEST(ShippedMetadata, ListBarHasItsGroupsAndItemsInTheirPlaces)
{
    auto groups = records("LBB");
    // The order on the bar comes from `workarea`, not from the order of the records.
    std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.workarea < b.workarea; });
    std::vector<std::string> captions;
    std::map<int, std::vector<std::string>> items;
    for (const auto& group : groups) {
        captions.push_back(group.alias);
        // Only the group of the metadata tables waits for system mode.
        EXPECT_EQ(group.filtredef == "SYSTEM", group.alias == "Système") << group.alias;
        // A fresh copy for each group, cut down to the items that share its `workarea`; `rang`
        // then gives their order within the group.
        auto members = records("LBL");
        std::erase_if(members, [&](const Ztab& item) { return item.workarea != group.workarea; });
        std::sort(members.begin(), members.end(), [](auto& a, auto& b) { return a.rang < b.rang; });
        for (const auto& item : members)
            items[group.workarea].push_back(item.alias);
    }

    EXPECT_THAT(captions, ElementsAre("Foncier HDRF", "Détails", "Outils", "Consultation", "Système"));
    // `at` throws when there are fewer groups than expected, where an index would read past the
    // end after the failed check above. "Associés" appears in two groups, so a caption alone does
    // not identify an item.
    EXPECT_THAT(items[groups.at(0).workarea],
                ElementsAre("Déclarations", "Imprimé 2044", "Imprimé 2072", "Associés", "Meublés"));
    EXPECT_THAT(items[groups.at(1).workarea], ElementsAre("Revenus", "Charges", "Emprunts", "Travaux"));
    EXPECT_THAT(items[groups.at(2).workarea],
                ElementsAre("Aide", "Tables Annexes", "Paramétrage", "Mode système"));
    EXPECT_THAT(items[groups.at(3).workarea],
                ElementsAre("Propriétaires", "Immeubles", "Lots", "Locataires", "Fournisseurs", "Banques",
                            "Associés", "Comptes", "Journaux", "Tantièmes"));
    EXPECT_THAT(items[groups.at(4).workarea],
                ElementsAre("Ztab", "Tmenu", "Ztips", "Codeliste", "Cerfa", "Cerfar", "Cerfap", "Cerfac"));
}

TEST(ShippedMetadata, EveryListBarItemRunsAKnownCommandOnARecordThatExists)
{
    // A click finds its item again by its key: two items of one key would open the same thing.
    std::set<std::string> keys;
    // The raw string needs its own delimiter because the pattern itself holds a quote followed by
    // a bracket.
    const std::regex treeBar(R"re(TRMEPGEN\(ofrmref, "([^"]+)"\))re");
    // A list without a tree names a tree of its own, so that no tree clause filters it.
    const std::regex listBar(
        R"re(ofrmref\.trtabname = "Système"; \.trdisplay = \.F\.; LVMEPGEN\(ofrmref, "([^"]+)"\))re");
    const std::set<std::string> otherCommands = {R"re(trlrtf(ofrmref, "RTF", .T.))re",
                                                 "DO FORM frmparametrage", "menusystem(ofrmref)"};
    for (const auto& item : records("LBL")) {
        EXPECT_TRUE(keys.insert(item.bname).second) << item.bname;
        std::smatch match;
        // The whole command must fit the pattern, so a further statement after it is refused.
        // `TRMEPGEN(ofrmref, "Lots")` captures "Lots", which must then be the name of a TRB
        // record.
        if (std::regex_match(item.filtre, match, treeBar)) {
            EXPECT_NE(record("TRB", match[1].str()), nullptr) << item.bname << ": " << item.filtre;
        } else if (std::regex_match(item.filtre, match, listBar)) {
            EXPECT_NE(record("LVB", match[1].str()), nullptr) << item.bname << ": " << item.filtre;
        } else {
            // Whatever fits neither pattern must equal one of the known commands to the letter,
            // blanks and case included. A new kind of command has to be added to that set.
            EXPECT_TRUE(otherCommands.contains(item.filtre)) << item.bname << ": " << item.filtre;
        }
    }
}

TEST(ShippedMetadata, TreeTabBarsNameKnownTreesAndNodesThatLeadToListTabBars)
{
    for (const auto& bar : records("TRB")) {
        SCOPED_TRACE(bar.bname);
        auto trees = itemsOf(bar.fieldsname);
        // `amount` is the number of tabs. The trees and the captions are kept in separate fields
        // and are matched by position, so both must have that length.
        EXPECT_EQ(trees.size(), static_cast<std::size_t>(bar.amount));
        EXPECT_EQ(captionsOf(bar.lfiltre).size(), static_cast<std::size_t>(bar.amount));
        // Also matched to the trees by position, but needed only for a bar that the tree builder
        // does not know by name.
        auto cargos = itemsOf(bar.filtre);
        auto levels = itemsOf(bar.columnw);
        for (std::size_t tab = 0; tab < trees.size(); ++tab) {
            const auto& tree = trees[tab];
            // Fixed trees bring their own list tab bars, so this comes first: they are not among
            // the host trees and need neither cargo nor level code.
            if (auto fixed = fixedTreeBars.find(tree); fixed != fixedTreeBars.end()) {
                for (const auto& listBar : fixed->second) {
                    EXPECT_NE(record("LVB", listBar), nullptr) << tree << " → " << listBar;
                }
                continue;
            }
            EXPECT_TRUE(hostTrees.contains(tree)) << tree;
            // For the bar "Répart CHG" and the tree "Prop-Fournisseurs", for example, the LVB
            // record "Détail CHG" must exist.
            if (auto cargo = builtInCargo(bar.bname, tree)) {
                EXPECT_TRUE(cargos.empty()) << "a known bar takes its nodes' list tab bar from its name";
                EXPECT_NE(record("LVB", *cargo), nullptr) << *cargo;
                continue;
            }
            // Both lengths are asserted because the lines below index with `tab`; a shorter field
            // would be read past its end. A failure leaves the test, so later bars are not looked
            // at.
            ASSERT_EQ(cargos.size(), trees.size()) << "one list tab bar per tab";
            ASSERT_EQ(levels.size(), trees.size()) << "one tree level code per tab";
            EXPECT_NE(record("LVB", cargos[tab]), nullptr) << cargos[tab];
            EXPECT_TRUE(levelCodes.contains(levels[tab])) << levels[tab];
        }
    }
}

TEST(ShippedMetadata, ListTabBarsNameAListPerTab)
{
    // The next link of the chain: an item of the list bar opens a tree tab bar or a list tab bar,
    // a tree's nodes lead to a list tab bar, and its tabs lead to the lists checked in the tests
    // below.
    for (const auto& bar : records("LVB")) {
        SCOPED_TRACE(bar.bname);
        auto lists = itemsOf(bar.fieldsname);
        EXPECT_EQ(lists.size(), static_cast<std::size_t>(bar.amount));
        EXPECT_EQ(captionsOf(bar.lfiltre).size(), static_cast<std::size_t>(bar.amount));
        for (const auto& list : lists) {
            EXPECT_NE(record("LVL", list), nullptr) << list;
        }
    }
}

TEST(ShippedMetadata, ListsHaveAWidthAndACaptionPerColumnAndAToolbarThatExists)
{
    for (const auto& list : records("LVL")) {
        SCOPED_TRACE(list.bname);
        // A negative count would become a huge size in this conversion and fail the comparisons
        // with the fields.
        auto columns = static_cast<std::size_t>(list.amount);
        EXPECT_GT(columns, 0u);
        EXPECT_EQ(itemsOf(list.fieldsname).size(), columns);
        EXPECT_EQ(itemsOf(list.columnw).size(), columns);
        EXPECT_FALSE(list.modele.empty()) << "a blank width group shares widths with unrelated lists";
        EXPECT_TRUE(toolbarClasses.contains(list.classe)) << list.classe;
        auto lv = lvLines(list);
        EXPECT_FALSE(lv.empty());
        for (const auto& line : lv) {
            // Takes what follows the first "=": ".x = 1, 2, 3" gives three values. In a line
            // without one, `npos + 1` wraps to 0 and the whole line is taken.
            auto values = itemsOf(line.substr(line.find('=') + 1));
            // More values than columns are allowed, fewer are not.
            ASSERT_GE(values.size(), columns) << line;
            for (const auto& value : values) {
                // The values are only parsed, not evaluated, so this proves their syntax and not
                // that the names in them exist.
                EXPECT_NO_THROW(Expression::parse(value)) << line;
            }
        }
    }
}

TEST(ShippedMetadata, ListsReadTablesFieldsAndTagsThatExist)
{
    for (const auto& list : records("LVL")) {
        SCOPED_TRACE(list.bname);
        EXPECT_TRUE(list.directory.empty() || list.directory == "VELMDRFD" || list.directory == "VELMDRFS");
        const auto* table = tableOf(list);
        // Asserted because the table is dereferenced from here on.
        ASSERT_NE(table, nullptr) << list.table;
        // An empty order means that the list asks for no tag.
        if (!list.order.empty()) {
            EXPECT_TRUE(hasTag(*table, list.order)) << list.order;
        }
        if (!list.filtredef.empty()) {
            EXPECT_NO_THROW(Expression::parse(list.filtredef));
        }
        // The columns of rows made by a procedure need not be fields of the table, so the field
        // check is left out for them. The tag and filter checks stand before this line because
        // they hold for those lists too.
        if (!showsItsOwnTable(list))
            continue;
        // A name that begins with an underscore is not looked up as a field.
        for (const auto& item : itemsOf(list.fieldsname))
            if (!item.starts_with('_')) {
                EXPECT_TRUE(hasField(*table, item)) << list.table << "." << item;
            }
    }
}

TEST(ShippedMetadata, ListsThatTheProgramKnowsByNameExist)
{
    // The list builder selects the current owner, building or lot in these lists, draws former
    // tenants in red and totals the share counts.
    for (auto name : {"Propriétaires", "Immeubles", "Lots", "Clients", "Tantiemes"})
        EXPECT_NE(record("LVL", name), nullptr) << name;

    // A click on the header of columns 3 to 10 of this list chooses the addresses of column 1 to 8.
    const auto* byAddress = record("LVL", "Déclaration2");
    ASSERT_NE(byAddress, nullptr);
    // The position matters, not just the presence: column 3 is `montant1` and column 10 is
    // `montant8`, so the address number is the column less 2. A column put in before them would
    // shift each choice.
    EXPECT_THAT(itemsOf(byAddress->fieldsname),
                ElementsAre("rub", "texte", "montant1", "montant2", "montant3", "montant4", "montant5",
                            "montant6", "montant7", "montant8", "total"));
}

TEST(ShippedMetadata, FilterMenusApplyFiltersThatParse)
{
    auto menus = readFile<Tmenu>(shipped().velmdrfs / "tmenu.dbf");
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(menus.empty());
    for (const auto& entry : menus) {
        SCOPED_TRACE(entry.nomform + " " + entry.type + " " + entry.nbar);
        ASSERT_THAT(entry.type, ::testing::AnyOf("b01", "cmd", "Imp"));
        if (entry.type == "cmd") {
            // A command menu is named by its toolbar; each entry but a separator runs a command.
            EXPECT_EQ(trim(entry.filtre).empty(), trim(entry.libelle) == "\\-") << entry.libelle;
            continue;
        }
        // Filter and print menus belong to a list.
        EXPECT_NE(record("LVL", entry.nomform), nullptr);
        // "NO FILTER" is a fixed word and not an expression, so it is not parsed. Print entries
        // are checked for their list alone.
        if (entry.type == "b01" && entry.filtre != "NO FILTER") {
            EXPECT_NO_THROW(Expression::parse(entry.filtre)) << entry.filtre;
        }
    }
}

TEST(ShippedMetadata, HelpPagesAndDocumentsAreInTheUserGuide)
{
    const auto& guide = shipped().velmdoc;
    for (const auto& tip : readFile<Ztips>(shipped().velmdrfs / "ztips.dbf")) {
        SCOPED_TRACE(tip.liste);
        const auto* list = record("LVL", tip.liste);
        ASSERT_NE(list, nullptr);
        // The list's class must match exactly, case included, so changing a list's toolbar means
        // changing its tip as well.
        EXPECT_EQ(tip.classe, list->classe) << "the tip of a list is found with its toolbar's class";
        auto anchor = tip.help.find('#');
        // "page.html#part" gives the page "page.html" and the anchor "part". Without a "#" the
        // position is `npos` and the whole text is the page.
        auto page = guide / tip.help.substr(0, anchor);
        // Asserted before the page is read, since a missing file would read as empty and be
        // reported as a missing anchor.
        ASSERT_TRUE(std::filesystem::exists(page)) << page;
        if (anchor != std::string::npos) {
            // The anchor is searched as plain text, so the page must write it as id="part", with
            // double quotes and no blanks around the equals sign.
            EXPECT_NE(readText(page).find("id=\"" + tip.help.substr(anchor + 1) + "\""), std::string::npos)
                << tip.help;
        }
    }
    auto documents = records("RTF");
    ASSERT_FALSE(documents.empty());
    for (const auto& document : documents) {
        // For these records `table` holds a file name relative to the guide, not the name of a
        // table.
        EXPECT_TRUE(std::filesystem::exists(guide / document.table)) << document.title;
    }

    // The capture stops at a "#", so "page.html#part" is checked as "page.html", and a link within
    // the same page, which begins with "#", does not match at all.
    const std::regex link(R"re(href="([^"#]+))re");
    for (const auto& entry : std::filesystem::directory_iterator(guide)) {
        auto text = readText(entry.path());
        // The iterator refers into `text`, which must therefore be a named variable that outlives
        // the loop. The default-made `end` marks the end of the matches.
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            // Each target is taken as a path under the guide, so a page that links to a web
            // address in this form fails here.
            EXPECT_TRUE(std::filesystem::exists(guide / (*it)[1].str()))
                << entry.path().filename() << " → " << (*it)[1];
        }
    }
}

TEST(ShippedMetadata, ColoursSetOnlyPropertiesOfTheExplorer)
{
    auto colours = records("CCL");
    auto found =
        std::find_if(colours.begin(), colours.end(), [](const Ztab& row) { return row.alias == "DEFAUT"; });
    ASSERT_NE(found, colours.end());
    // The condition never stops the section, so it runs to the end of the memo. Nothing but
    // property lines may follow "[GLOBAL]", and even an empty line fails the check for a leading
    // dot.
    auto lines = sectionOf(found->memo, "[GLOBAL]", [](const std::string&) { return false; });
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        ASSERT_TRUE(line.starts_with('.')) << line;
        auto equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        // In ".lvbackcolor = 255" the "=" is at position 13, so the 12 characters after the dot
        // are taken and trimmed to "lvbackcolor". The name must be in lower case to be found.
        EXPECT_TRUE(colourProperties.contains(trim(line.substr(1, equals - 1)))) << line;
        // The right-hand side is an expression and is parsed with the blanks around it.
        EXPECT_NO_THROW(Expression::parse(line.substr(equals + 1))) << line;
    }
}

#if DRF_SHIPS_PICTURES
// Compiled only when the build sets `DRF_SHIPS_PICTURES` to a value other than 0; when it is not
// defined, the preprocessor takes it as 0 and the test is absent.
TEST(ShippedMetadata, PicturesOfItemsTreesAndToolbarsAreInGraphics)
{
    auto graphics = shipped().velmdrf / "Graphics";
    // These numbers do not come from the metadata, so a picture added in the tree builder must be
    // added here by hand. The set merges the numbers that several items share.
    std::set<int> numbers = {7, 8, 51, 52, 53, 54, 55, 56}; // the tree builder's
    for (const auto& item : records("LBL"))
        numbers.insert(item.amount);
    for (int number : numbers) {
        // The number is written without padding: 7 stands for "image7.svg".
        EXPECT_TRUE(std::filesystem::exists(graphics / ("image" + std::to_string(number) + ".svg")))
            << number;
    }
    // Toolbar pictures go by name instead of number.
    for (auto name : {"creer", "ouvrir", "imprimer", "rechercher", "valider", "annuler"}) {
        EXPECT_TRUE(std::filesystem::exists(graphics / (std::string(name) + ".svg"))) << name;
    }
}
#endif
