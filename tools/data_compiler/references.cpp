/*
 * Checks that names given in table rows refer to something, in two stages that both throw at the
 * first failure. `checkReferences` works on the text rows of the catalog and is driven by a
 * constant table of rules, so a new relation between tables needs only a new line there.
 * `checkFormTerms` works on the terms expanded from the form formulas and goes back to the catalog
 * to find the source line to report. Both compare codes through `normalised`, while form lines are
 * matched with `sameKey`.
 */
#include "data_compiler/references.h"

#include "base/decimal.h"
#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <set>

namespace drf::datac {

namespace {

/// A field that names a row of another table (or of its own).
struct Reference
{
    std::string_view table;     ///< table of the referring rows
    std::string_view field;     ///< the field that names
    std::string_view kindField; ///< with `kind`, only rows whose field has that value refer
    std::string_view kind;
    // When false, the whole value is one name, even if it contains a comma.
    bool list;               ///< the field holds a comma-separated list of names
    std::string_view target; ///< table referred to
    std::string_view targetField;
    std::string_view targetKindField; ///< with `targetKind`, only such rows are referred to
    std::string_view targetKind;
};

// The first rule reads: in `ztab` rows of type LVB, each comma-separated name in `fieldsname` must
// be the `bname` of a `ztab` row of type LVL. Empty braces for a kind mean that no filter applies,
// so each `ztips` row is checked. Table and field names must exist, or the check itself fails.
constexpr Reference references[] = {
    {"ztab", "fieldsname", "type", "LVB", true, "ztab", "bname", "type", "LVL"},
    {"ztab", "filtre", "type", "TRB", true, "ztab", "bname", "type", "LVB"},
    {"tmenu", "nomform", "type", "b01", false, "ztab", "bname", "type", "LVL"},
    {"tmenu", "nomform", "type", "Imp", false, "ztab", "bname", "type", "LVL"},
    {"ztips", "liste", {}, {}, false, "ztab", "bname", "type", "LVL"},
    {"codeliste", "vali", "table", "DRF03", false, "regroup", "code", {}, {}},
    {"codeliste", "vali", "table", "ETDR1", false, "regroup", "code", {}, {}},
    {"codeliste", "vali", "table", "ETDR2", false, "regroup", "code", {}, {}},
    {"codeliste", "vali", "table", "ETDR3", false, "regroup", "code", {}, {}},
};

/// A name as compared: a number by its value ("101" and "101.00" are one), a text as written.
std::string normalised(std::string_view text)
{
    // Both sides of a comparison must pass through here; normalising only one would make "101.00"
    // miss "101".
    if (auto number = Decimal::parse(text))
        return number->toString();
    return std::string(text);
}

std::set<std::string> namesOf(const CompiledTable& table, std::string_view field, std::string_view kindField,
                              std::string_view kind)
{
    std::set<std::string> names;
    // An empty `kindField` takes the rows of the whole table. Otherwise the kind must match
    // exactly, case included, after the trimming done by `value`.
    for (const auto& entry : table.entries)
        if (kindField.empty() || table.value(entry, kindField) == kind)
            names.insert(normalised(table.value(entry, field)));
    return names;
}

std::vector<std::string> namesIn(const std::string& value, bool list)
{
    std::vector<std::string> names;
    if (!list) {
        names.push_back(value);
        return names;
    }
    // Blank items are dropped, so "a, ,b," gives "a" and "b" and a trailing comma is harmless.
    for (auto item : split(value, ','))
        if (!trim(item).empty())
            names.emplace_back(trim(item));
    return names;
}

void check(const Catalog& catalog, const Reference& ref)
{
    const auto& from = catalog.at(std::string(ref.table));
    const auto& to = catalog.at(std::string(ref.target));
    // The known names are collected once per rule, before the referring rows are walked, so each
    // name then costs one set lookup.
    auto known = namesOf(to, ref.targetField, ref.targetKindField, ref.targetKind);
    for (const auto& entry : from.entries) {
        if (!ref.kindField.empty() && from.value(entry, ref.kindField) != ref.kind)
            continue;
        // A field left blank refers to nothing and passes. For a list "a, b" where only "a" is
        // known, the error names "b" and not the whole list.
        for (const auto& name : namesIn(from.value(entry, ref.field), ref.list))
            if (!name.empty() && !known.contains(normalised(name)))
                throw Error(entry.place + " : « " + name + " » (champ " + std::string(ref.field) +
                            ") ne désigne aucun enregistrement de " + std::string(ref.target) +
                            (ref.targetKind.empty() ? "" : " de type " + std::string(ref.targetKind)));
    }
}

/// The place of the text row of line (form, ordre).
std::string placeOfLine(const Catalog& catalog, std::string_view form, std::string_view ordre)
{
    const auto& cerfa = catalog.at("cerfa");
    // The expanded terms carry no source position, so the line is found again by its key in the
    // text rows. If none matches, the table name alone stands in for the place.
    for (const auto& entry : cerfa.entries)
        if (sameKey(cerfa.value(entry, "cerfa"), form) && sameKey(cerfa.value(entry, "ordre"), ordre))
            return entry.place;
    return "cerfa";
}

bool hasLine(const std::vector<tables::Cerfa>& lines, std::string_view form, std::string_view ordre)
{
    return std::any_of(lines.begin(), lines.end(), [&](const tables::Cerfa& line) {
        return sameKey(line.cerfa, form) && sameKey(line.ordre, ordre);
    });
}

void checkLinesTaken(const Catalog& catalog, const std::vector<tables::Cerfa>& lines,
                     const std::vector<tables::CerfaTerm>& terms)
{
    // A term holds two keys: `ccerfa` and `cordre` give the line that the formula takes, which
    // must exist, while `cerfa` and `ordre` give the line that owns the formula, which is where
    // the error points.
    for (const auto& term : terms)
        if (!hasLine(lines, term.ccerfa, term.cordre))
            throw Error(placeOfLine(catalog, term.cerfa, term.ordre) + " : la formule de la ligne " +
                        term.ordre + " nomme la ligne « " + term.cordre + " », absente du formulaire " +
                        term.ccerfa);
}

} // namespace

// A field not given and one given empty both come back as an empty string; code that must tell
// them apart has to read `entry.values`. The field name is matched without regard to case, and an
// unknown one throws instead of passing as empty.
std::string CompiledTable::value(const Entry& entry, std::string_view field) const
{
    for (std::size_t i = 0; i < description->fields.size(); ++i)
        if (equalsNoCase(description->fields[i].name, field))
            return entry.values[i] ? std::string(trim(*entry.values[i])) : std::string();
    throw Error("Champ inconnu de " + description->name + " : " + std::string(field));
}

void checkReferences(const Catalog& catalog)
{
    for (const auto& ref : references)
        check(catalog, ref);
}

void checkFormTerms(const Catalog& catalog, const std::vector<tables::Cerfa>& lines, const CerfaTerms& terms)
{
    checkLinesTaken(catalog, lines, terms.cerfap);
    checkLinesTaken(catalog, lines, terms.cerfac);
    auto codes = namesOf(catalog.at("regroup"), "code", {}, {});
    // `groupe` is turned into text and normalised like the codes of `regroup`, so a group 101
    // matches a code written "101.00".
    for (const auto& term : terms.cerfar)
        if (!codes.contains(normalised(std::to_string(term.groupe))))
            throw Error(placeOfLine(catalog, term.cerfa, term.ordre) + " : la formule de la ligne " +
                        term.ordre + " nomme le code de regroupement " + std::to_string(term.groupe) +
                        ", absent de la table regroup");
}

} // namespace drf::datac
