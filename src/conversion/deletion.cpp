/*
 * Turns the rules of `suppr` into deletions in the tables of the copy. A deletion by owner, party
 * or period first gathers its keys, either owner numbers or pairs (owner, code), and wraps them in
 * a selection; `applyAll` then hands that selection to `apply` for the active rules of one type.
 * `apply` scans the rule's table and marks the matching rows in one transaction. Ledger entries
 * come last: their keys are read from `mvtecr` once the party rules have run, and feed the
 * entry-linked rules. Marked rows stay in place until `packer`.
 */
#include "conversion/deletion.h"

#include "base/error.h"
#include "base/text.h"
#include "conversion/field_copy.h"
#include "conversion/table_files.h"
#include "expression/expression.h"
#include "tables/layouts.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace drf::conversion {

namespace {

using tables::Suppr;

/// A bare table name: letters, digits and underscores, nothing that could leave the folder.
bool isBareName(std::string_view name)
{
    // The empty name is tested apart because `all_of` is true on an empty range. A path such as
    // `../client`, or a name with its extension, fails on the dot.
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string ruleName(const Suppr& rule)
{
    return "Règle de suppression " + std::to_string(rule.type) + " « " + rule.table + "." + rule.champ + " »";
}

// Looks at the rule alone and opens no table, so that the constructor can run it on inactive rules
// as well.
void check(const Suppr& rule)
{
    if (!isBareName(trim(rule.table)))
        throw Error(ruleName(rule) + " : la table doit être un nom de table du dossier des données.");
    if (!isBareName(trim(rule.champ)))
        throw Error(ruleName(rule) + " : le champ doit être un nom de champ.");
    // The bounds are the first and last values of `RuleType`, with which `applyAll` compares this
    // raw number; a new kind of rule must widen them.
    if (rule.type < 1 || rule.type > 5)
        throw Error(ruleName(rule) + " : type inconnu.");
    // A blank condition means that the rule has none, and it is never parsed.
    if (!trim(rule.conditions).empty() && !Expression::parse(rule.conditions).isPure())
        throw Error(ruleName(rule) + " : la condition ne peut appeler que les fonctions intégrées.");
}

/// The rule's table as the condition names it: by the rule's alias, the table's own, or no alias.
class RuleSchema : public Schema
{
public:
    // Keeps a reference to the table, which must therefore outlive the schema. The rule's alias is
    // trimmed and put in lower case once, here.
    RuleSchema(const xbase::Table& table, std::string_view alias)
        : table_(table)
        , alias_(toLower(trim(alias)))
    {}
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override
    {
        // With the rule alias `c`, both `c.code` and a plain `code` are looked up in the table; a
        // prefix that is neither `c` nor the table's own alias finds no field.
        if (!alias.empty() && alias != alias_ && alias != table_.alias())
            return std::nullopt;
        return table_.fieldIndex(field);
    }

private:
    const xbase::Table& table_;
    std::string alias_;
};

/// A rule whose table, field or condition the copy cannot answer is refused before any rule runs.
void checkAgainstTable(const tables::Installation& installation, const Suppr& rule)
{
    // Tested before the opening so that the message can name both the rule and the folder.
    if (!tableExists(installation.velmdata, trim(rule.table)))
        throw Error(ruleName(rule) + " : la table est introuvable dans " + installation.velmdata.string() +
                    ".");
    auto table = openTable(installation.velmdata, trim(rule.table), xbase::OpenMode::ReadOnly);
    if (!table.fieldIndex(trim(rule.champ)))
        throw Error(ruleName(rule) + " : la table n'a pas ce champ.");
    if (!trim(rule.conditions).empty()) {
        // The binding is tried only for its errors, which are thrown again with the rule's name in
        // front. The bound expression is dropped: `apply` parses and binds the condition anew on
        // the table it opens.
        RuleSchema schema(table, rule.alias);
        try {
            Expression::parse(rule.conditions).bind(&schema, nullptr);
        } catch (const Error& e) {
            throw Error(ruleName(rule) + " : " + e.what());
        }
    }
}

// Reads a link field that may be stored as a number or as text: the number 12.7 and the text "12"
// both give 12. Text that is no number, or a value of another type, gives nothing rather than 0,
// so that it cannot match a party or owner numbered 0.
std::optional<std::int64_t> whole(const xbase::RecordView& record, int field)
{
    auto value = record.value(field);
    if (value.type() == Value::Type::Number)
        return value.number().truncated();
    if (value.type() == Value::Type::Text)
        if (auto number = Decimal::parse(value.text()))
            return number->truncated();
    return std::nullopt;
}

/// Which rows of a rule's table a deletion selects: by the owner and the rule's field.
using Selection = std::function<bool(std::optional<std::int64_t> propr, std::optional<std::int64_t> champ)>;

void apply(const tables::Installation& installation, const Suppr& rule, const Selection& selects)
{
    auto table = openTable(installation.velmdata, trim(rule.table));
    int champ = table.requireField(trim(rule.champ));
    // Not every table needs this field. Without it the owner is passed as absent: an owner rule
    // still works, as it looks only at `champ`, whereas a selection by pairs matches no row.
    auto propr = table.fieldIndex("propr");
    std::optional<Expression> condition;
    RuleSchema schema(table, rule.alias);
    if (!trim(rule.conditions).empty()) {
        condition = Expression::parse(rule.conditions);
        condition->bind(&schema, nullptr);
    }
    // The row numbers are collected during the scan and marked afterwards, so the table does not
    // change under the reader and all the marks of a rule go into one transaction.
    std::vector<std::uint32_t> marked;
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        auto owner = propr ? whole(*record, *propr) : std::nullopt;
        // The selection by key comes first, so the condition is evaluated only on rows that are
        // linked to the party.
        if (selects(owner, whole(*record, champ)) && (!condition || condition->test(*record)))
            marked.push_back(record->recno());
    }
    if (marked.empty())
        return;
    xbase::Transaction transaction({&table});
    table.setDeleted(marked, true);
    transaction.commit();
}

// Rules run in the order of `suppr`, each in a transaction of its own. Inactive rules are passed
// over here.
void applyAll(const tables::Installation& installation, const DeletionRules& rules, RuleType type,
              const Selection& selects)
{
    for (const auto& rule : rules.rules())
        if (rule.active && rule.type == static_cast<int>(type))
            apply(installation, rule, selects);
}

/// Pairs (owner, code): of a party, or of an entry (`GUIDEECR`).
using Keys = std::set<std::pair<int, int>>;

// Holds the keys by reference: the set must live for as long as the selection is used. A row
// lacking either number is never selected. With the key (3, 12), a row of owner 3 whose field is
// 12 matches, and one of owner 4 with the same 12 does not.
Selection ofKeys(const Keys& keys)
{
    return [&keys](auto owner, auto champ) {
        return owner && champ && keys.contains({static_cast<int>(*owner), static_cast<int>(*champ)});
    };
}

/// The distinct codes of the owners' rows of a party table.
Keys partyCodes(const tables::Installation& installation, std::string_view table, const std::set<int>& owners)
{
    Keys codes;
    // A party table that the copy lacks counts as one without parties.
    if (!tableExists(installation.velmdata, table))
        return codes;
    auto open = openTable(installation.velmdata, table, xbase::OpenMode::ReadOnly);
    int owner = open.requireField("propr");
    int code = open.requireField("code");
    xbase::RecordReader reader(open);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        // Rows without a readable owner or code are left out; the set merges duplicates.
        auto p = whole(*record, owner);
        if (p && owners.contains(static_cast<int>(*p)))
            if (auto c = whole(*record, code))
                codes.emplace(static_cast<int>(*p), static_cast<int>(*c));
    }
    return codes;
}

/// `GUIDEECR`: the owners' entries that hold a line for which `holds` is true.
Keys entryList(const tables::Installation& installation, const std::set<int>& owners,
               const std::function<bool(const tables::Mvtecr&)>& holds)
{
    // Only the six fields listed are requested from the ledger, so `holds` may rely on no others.
    // Several lines of one entry give a single key.
    Keys entries;
    auto ledger = openTable(installation.velmdata, "mvtecr", xbase::OpenMode::ReadOnly);
    for (const auto& line : tables::readWhere<tables::Mvtecr>(
             ledger, {"propr", "ecriture", "ligne", "date", "typtiers", "code"},
             [&](const tables::Mvtecr& l) { return owners.contains(l.propr) && holds(l); }))
        entries.emplace(line.propr, line.ecriture);
    return entries;
}

// The keys are complete before the first rule runs, so a rule that marks ledger rows does not
// shorten the list for the next one.
void deleteEntryLinked(const tables::Installation& installation, const DeletionRules& rules,
                       const Keys& entries)
{
    if (!entries.empty())
        applyAll(installation, rules, RuleType::EntryLinked, ofKeys(entries));
}

/// How a party deletion checks and finds its party.
struct PartyKind
{
    RuleType rules;
    std::string_view table;
    tables::LineKind lines;
    std::string_view entriesReason;
};

constexpr PartyKind tenantKind{RuleType::Tenant, "client", tables::LineKind::Tenant,
                               "Des écritures existent dans l'exercice en cours pour ce locataire."};
constexpr PartyKind supplierKind{RuleType::Supplier, "fourniss", tables::LineKind::Supplier,
                                 "Des écritures existent dans l'exercice en cours."};
constexpr PartyKind bankKind{RuleType::Bank, "banque", tables::LineKind::Bank,
                             "Des écritures existent dans l'exercice en cours."};

// A null `year` takes the party's entries of every date. One line on the party is enough to list
// the whole entry, whose other lines may concern other parties.
Keys partyEntries(const tables::Installation& installation, int propr, const PartyKind& kind, int code,
                  const Period* year)
{
    return entryList(installation, {propr}, [&](const tables::Mvtecr& l) {
        return l.typtiers == static_cast<int>(kind.lines) && l.code == code &&
               (!year || year->contains(l.date));
    });
}

// Gathers all the reasons for refusal before deciding, and marks rows only when there are none; an
// empty string thus means that the deletion was done.
std::string deleteParty(const tables::Installation& installation, const DeletionRules& rules, int propr,
                        const PartyKind& kind, int code, const Period& year)
{
    std::string reasons;
    // Only tenants must exist and have left; for a supplier or a bank the entries of the year are
    // the only obstacle.
    if (kind.rules == RuleType::Tenant) {
        auto table = openTable(installation.velmdata, kind.table, xbase::OpenMode::ReadOnly);
        auto tenants = tables::readWhere<tables::Client>(
            table, {"propr", "code", "sortie"},
            [&](const tables::Client& c) { return c.propr == propr && c.code == code; });
        if (tenants.empty())
            reasons += "\rLe locataire N°" + std::to_string(code) + " est introuvable.";
        else if (tenants.front().sortie.isEmpty())
            reasons += "\rCe locataire est en cours.";
    }
    // An entry dated in the year blocks the deletion, whereas older or later ones do not and are
    // deleted with the party below.
    if (!partyEntries(installation, propr, kind, code, &year).empty())
        reasons += "\r" + std::string(kind.entriesReason);
    if (!reasons.empty())
        return reasons;

    // A named set, because the selection made from it refers to it.
    Keys party{{propr, code}};
    applyAll(installation, rules, kind.rules, ofKeys(party));
    deleteEntryLinked(installation, rules, partyEntries(installation, propr, kind, code, nullptr));
    return {};
}

} // namespace

DeletionRules::DeletionRules(std::vector<tables::Suppr> rules)
    : rules_(std::move(rules))
{
    for (const auto& rule : rules_)
        check(rule);
}

DeletionRules DeletionRules::read(const tables::Installation& installation)
{
    auto table = openTable(installation.velmsys, "suppr", xbase::OpenMode::ReadOnly);
    DeletionRules rules(tables::readAll<Suppr>(table));
    // Inactive rules are not held against their tables, so one may name a table or field that the
    // copy lacks.
    for (const auto& rule : rules.rules_)
        if (rule.active)
            checkAgainstTable(installation, rule);
    return rules;
}

void supprimerpropr(const tables::Installation& installation, const DeletionRules& rules, int propr)
{
    deleteOwners(installation, rules, {propr});
}

void deleteOwners(const tables::Installation& installation, const DeletionRules& rules,
                  const std::set<int>& owners)
{
    // For an owner rule, `champ` itself holds the owner's number, so the `propr` argument is
    // ignored.
    applyAll(installation, rules, RuleType::Owner,
             [&owners](auto, auto champ) { return champ && owners.contains(static_cast<int>(*champ)); });
    // The codes are read after the owner rules, and `partyCodes` skips marked rows: a party row
    // that an owner rule has already marked brings no code here.
    for (auto kind : {bankKind, supplierKind, tenantKind}) {
        auto codes = partyCodes(installation, kind.table, owners);
        if (!codes.empty())
            applyAll(installation, rules, kind.rules, ofKeys(codes));
    }
    deleteEntryLinked(installation, rules,
                      entryList(installation, owners, [](const tables::Mvtecr&) { return true; }));
}

std::string supprimerloc(const tables::Installation& installation, const DeletionRules& rules, int propr,
                         int tenant, const Period& year)
{
    return deleteParty(installation, rules, propr, tenantKind, tenant, year);
}

std::string supprimerfourn(const tables::Installation& installation, const DeletionRules& rules, int propr,
                           int supplier, const Period& year)
{
    return deleteParty(installation, rules, propr, supplierKind, supplier, year);
}

std::string supprimerbanque(const tables::Installation& installation, const DeletionRules& rules, int propr,
                            int bank, const Period& year)
{
    return deleteParty(installation, rules, propr, bankKind, bank, year);
}

void supprimerexe(const tables::Installation& installation, const DeletionRules& rules, int propr,
                  const Period& period)
{
    // One line dated in the period is enough to take its whole entry, even if other lines bear
    // dates outside it.
    deleteEntryLinked(installation, rules, entryList(installation, {propr}, [&](const tables::Mvtecr& l) {
                          return period.contains(l.date);
                      }));
}

void packer(const tables::Installation& installation)
{
    // The list of files is finished before any table is opened, so packing cannot disturb the walk
    // through the folder. Sorting gives a fixed order, which the directory iterator does not
    // promise.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(installation.velmdata))
        if (entry.is_regular_file() && equalsNoCase(entry.path().extension().string(), ".dbf"))
            files.push_back(entry.path());
    std::ranges::sort(files);
    for (const auto& file : files) {
        auto table = xbase::Table::open(file, xbase::OpenMode::Exclusive);
        xbase::RecordReader reader(table);
        // The scan stops at the first deleted row, and a table without one is not packed.
        bool holdsDeleted = false;
        while (auto record = reader.next())
            if (record->deleted()) {
                holdsDeleted = true;
                break;
            }
        if (holdsDeleted)
            table.pack();
    }
}

void RAZALL(const tables::Installation& installation, Feedback& feedback)
{
    // Held open exclusively until the end of the function, while the tables it names are emptied.
    auto rulesTable = openTable(installation.velmsys, "suppr", xbase::OpenMode::Exclusive);
    DeletionRules rules(tables::readAll<Suppr>(rulesTable));
    // Folding case and blanks makes `Client` and `client` one name, so each table is emptied once.
    // Inactive rules count too, which is why their table names are also checked on construction.
    std::set<std::string> names;
    for (const auto& rule : rules.rules())
        names.insert(toLower(trim(rule.table)));
    for (const auto& name : names) {
        auto table = openTable(installation.velmdata, name, xbase::OpenMode::Exclusive);
        markAllDeleted(table);
        table.pack();
    }
    feedback.monmessage(
        "Toutes les tables ont été remises à blanc.\rTraitement terminé. Cliquer sur une option "
        "pour mettre à jour l'affichage");
}

} // namespace drf::conversion
