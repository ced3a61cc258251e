// The module's own tables of its Datadrf folder, which we create and install ourselves.

#include "tables/layouts.h"

namespace drf::tables {

namespace {

// Marks text columns that hold codes, identifiers or formulas. Labels such as `libel` and `texte`
// leave it out, and so do `special` and `cordre`.
constexpr auto key = TextUse::Key;

// Each entry binds a member to its field name, so a renamed member leaves the stored table alone
// while a changed string does not. Unlike the form tables, this one has no `code_fic` column.
constexpr Column<Foncier> foncierColumns[] = {
    column<&Foncier::propr>("propr", numeric(3)),
    column<&Foncier::imm>("imm", numeric(3)),
    column<&Foncier::lot>("lot", numeric(3)),
    column<&Foncier::ecriture>("ecriture", numeric(8)),
    column<&Foncier::ligne>("ligne", numeric(4)),
    column<&Foncier::regltecr>("regltecr", numeric(8)),
    column<&Foncier::regltligne>("regltligne", numeric(4)),
    column<&Foncier::regltdate>("regltdate", dateField()),
    column<&Foncier::regltlibel>("regltlibel", character(50)),
    column<&Foncier::regltmt>("regltmt", numeric(14, 2)),
    column<&Foncier::total>("total", numeric(14, 2)),
    column<&Foncier::code>("code", numeric(5)),
    column<&Foncier::date>("date", dateField()),
    column<&Foncier::libel>("libel", character(50)),
    column<&Foncier::appht>("appht", numeric(14, 2)),
    column<&Foncier::apptva>("apptva", numeric(14, 2)),
    column<&Foncier::appttc>("appttc", numeric(14, 2)),
    column<&Foncier::ht>("ht", numeric(14, 2)),
    column<&Foncier::tva>("tva", numeric(14, 2)),
    column<&Foncier::ttc>("ttc", numeric(14, 2)),
    column<&Foncier::typnature>("typnature", numeric(1)),
    column<&Foncier::nnature>("nnature", numeric(4)),
    column<&Foncier::regroup>("regroup", numeric(3)),
    column<&Foncier::crl>("crl", numeric(1)),
    column<&Foncier::taux>("taux", numeric(6, 2)),
    column<&Foncier::piece>("piece", character(15)),
    column<&Foncier::lettrage>("lettrage", character(4), key),
    column<&Foncier::meuble>("meuble", numeric(3)),
};
// STR right-aligns the number in three characters: owner 7 gives "  7" and owner 12 gives " 12",
// so text order is numeric order. The 3 matches the width of `propr`; change both together. An
// owner's rows share one key, so the tag sets no order among them.
constexpr TagLayout foncierTags[] = {
    {"propr", "STR(propr,3)"},
};

constexpr Column<Cmodeselect> cmodeselectColumns[] = {
    column<&Cmodeselect::propr>("propr", numeric(3)),
    column<&Cmodeselect::imm>("imm", numeric(3)),
    column<&Cmodeselect::lot>("lot", numeric(3)),
    column<&Cmodeselect::col>("col", numeric(1)),
};

// `cerfa` and `ordre` have the same width here and in the line and term tables below, because all
// of them are indexed by one shared tag expression.
constexpr Column<Cerfa> cerfaColumns[] = {
    column<&Cerfa::code_fic>("code_fic", recordKey()), column<&Cerfa::cerfa>("cerfa", character(5), key),
    column<&Cerfa::ordre>("ordre", character(5), key), column<&Cerfa::groupe>("groupe", character(1), key),
    column<&Cerfa::type>("type", character(1), key),   column<&Cerfa::rub>("rub", character(3), key),
    column<&Cerfa::srub>("srub", character(1), key),   column<&Cerfa::texte>("texte", character(120)),
    column<&Cerfa::ncol>("ncol", numeric(1)),          column<&Cerfa::t>("t", character(1), key),
    column<&Cerfa::bold>("bold", character(1), key),   column<&Cerfa::calcul>("calcul", character(254), key),
    column<&Cerfa::coeff>("coeff", numeric(10, 4)),
};
// Shared by the layouts of `Cerfa`, `Cerfar` and `CerfaTerm`, so each must keep both fields. The
// fields join at full width: "2044" fills five characters as "2044 ", and the line identifier then
// starts at the sixth. In the term tables `ordre` is the receiving line, so the tag groups terms
// by the line they build, not by `cordre`.
constexpr TagLayout cerfaTags[] = {
    {"ordre", "cerfa+ordre"},
};

// The line identifiers and tags of the term tables come out of formulas and are cut to fit,
// as the expansion reads them.
constexpr Column<Cerfar> cerfarColumns[] = {
    column<&Cerfar::code_fic>("code_fic", recordKey()),
    column<&Cerfar::cerfa>("cerfa", character(5), key),
    column<&Cerfar::ordre>("ordre", character(5), key),
    column<&Cerfar::groupe>("groupe", numeric(4)),
    column<&Cerfar::crl>("crl", numeric(1)),
    column<&Cerfar::special>("special", character(3)),
};

constexpr Column<CerfaTerm> cerfaTermColumns[] = {
    column<&CerfaTerm::code_fic>("code_fic", recordKey()),
    column<&CerfaTerm::cerfa>("cerfa", character(5), key),
    column<&CerfaTerm::ordre>("ordre", character(5), key),
    column<&CerfaTerm::ccerfa>("ccerfa", character(5), key),
    column<&CerfaTerm::cordre>("cordre", character(5)),
    column<&CerfaTerm::sens>("sens", numeric(1)),
    column<&CerfaTerm::crl>("crl", numeric(1)),
    column<&CerfaTerm::special>("special", character(3)),
};

} // namespace

// The unnamed parameter carries no data; its type alone selects the overload for a row type.
const TableLayout<Foncier>& layout(std::type_identity<Foncier>)
{
    // Static storage keeps the returned reference valid after the call, and every call yields the
    // same object.
    static constexpr TableLayout<Foncier> layout{foncierColumns, foncierTags};
    return layout;
}

const TableLayout<Cmodeselect>& layout(std::type_identity<Cmodeselect>)
{
    // Columns only: this table gets no index tag.
    static constexpr TableLayout<Cmodeselect> layout{cmodeselectColumns};
    return layout;
}

const TableLayout<Cerfa>& layout(std::type_identity<Cerfa>)
{
    static constexpr TableLayout<Cerfa> layout{cerfaColumns, cerfaTags};
    return layout;
}

const TableLayout<Cerfar>& layout(std::type_identity<Cerfar>)
{
    // Takes the tags of `cerfa`, so the codes of a line are found under the same key as the line
    // itself.
    static constexpr TableLayout<Cerfar> layout{cerfarColumns, cerfaTags};
    return layout;
}

const TableLayout<CerfaTerm>& layout(std::type_identity<CerfaTerm>)
{
    static constexpr TableLayout<CerfaTerm> layout{cerfaTermColumns, cerfaTags};
    return layout;
}

} // namespace drf::tables
