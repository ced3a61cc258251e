// The tables of a V35 host that have a layout of their own, and the tables of the module's copy of
// such a host that only its conversion fills. The widths are those of the tables that we create.

#include "tables/layouts.h"

namespace drf::tables {

namespace {

// Used here by the tables of the module's copy only; no column of a `v35` type passes it.
constexpr auto key = TextUse::Key;

// The last 21 columns are three payment slots of seven fields each, in the same order and with the
// same widths. Keep them alike: `Compta::slot` and `setSlot` present them as one kind of slot, and
// a value that fits one slot should fit the others.
constexpr Column<v35::Compta> comptaColumns[] = {
    column<&v35::Compta::code_fic>("code_fic", recordKey()),
    column<&v35::Compta::propr>("propr", numeric(3)),
    column<&v35::Compta::imm>("imm", numeric(3)),
    column<&v35::Compta::lot>("lot", numeric(3)),
    column<&v35::Compta::piece>("piece", numeric(8)),
    column<&v35::Compta::cf>("cf", numeric(1)),
    column<&v35::Compta::reglt>("reglt", numeric(1)),
    column<&v35::Compta::codcf>("codcf", numeric(5)),
    column<&v35::Compta::codcharg>("codcharg", numeric(4)),
    column<&v35::Compta::libelle>("libelle", character(40)),
    column<&v35::Compta::dat3>("dat3", dateField()),
    column<&v35::Compta::dc>("dc", numeric(1)),
    column<&v35::Compta::montant_ht>("montant_ht", numeric(12, 2)),
    column<&v35::Compta::tva>("tva", numeric(12, 2)),
    column<&v35::Compta::ttc>("ttc", numeric(12, 2)),
    column<&v35::Compta::charges>("charges", numeric(12, 2)),
    column<&v35::Compta::tvacharg>("tvacharg", numeric(12, 2)),
    column<&v35::Compta::repart>("repart", numeric(1)),
    column<&v35::Compta::qte>("qte", numeric(12, 3)),
    column<&v35::Compta::loyer>("loyer", numeric(12, 2)),
    column<&v35::Compta::charg>("charg", numeric(12, 2)),
    column<&v35::Compta::autre1>("autre1", numeric(12, 2)),
    column<&v35::Compta::autre2>("autre2", numeric(12, 2)),
    column<&v35::Compta::autre3>("autre3", numeric(12, 2)),
    column<&v35::Compta::autre4>("autre4", numeric(12, 2)),
    column<&v35::Compta::libautr1>("libautr1", character(30)),
    column<&v35::Compta::libautr2>("libautr2", character(30)),
    column<&v35::Compta::libautr3>("libautr3", character(30)),
    column<&v35::Compta::libautr4>("libautr4", character(30)),
    column<&v35::Compta::ch1>("ch1", numeric(1)),
    column<&v35::Compta::ch4>("ch4", numeric(1)),
    column<&v35::Compta::dtbail>("dtbail", numeric(12, 2)),
    column<&v35::Compta::apl>("apl", numeric(2)),
    column<&v35::Compta::dat2>("dat2", dateField()),
    column<&v35::Compta::mreglt>("mreglt", numeric(12, 2)),
    column<&v35::Compta::mvt>("mvt", numeric(3)),
    column<&v35::Compta::banq>("banq", numeric(3)),
    column<&v35::Compta::banqn>("banqn", numeric(8)),
    column<&v35::Compta::pointage>("pointage", numeric(3)),
    column<&v35::Compta::numchq>("numchq", character(15)),
    column<&v35::Compta::dat22>("dat22", dateField()),
    column<&v35::Compta::mreglt2>("mreglt2", numeric(12, 2)),
    column<&v35::Compta::mvt2>("mvt2", numeric(3)),
    column<&v35::Compta::banq2>("banq2", numeric(3)),
    column<&v35::Compta::banqn2>("banqn2", numeric(8)),
    column<&v35::Compta::pointag2>("pointag2", numeric(3)),
    column<&v35::Compta::numchq2>("numchq2", character(15)),
    column<&v35::Compta::dat23>("dat23", dateField()),
    column<&v35::Compta::mreglt3>("mreglt3", numeric(12, 2)),
    column<&v35::Compta::mvt3>("mvt3", numeric(3)),
    column<&v35::Compta::banq3>("banq3", numeric(3)),
    column<&v35::Compta::banqn3>("banqn3", numeric(8)),
    column<&v35::Compta::pointag3>("pointag3", numeric(3)),
    column<&v35::Compta::numchq3>("numchq3", character(15)),
};

// The first instalment is held as three plain numbers, `jourda`, `mois` and `annee`, not as a date
// field. The rate keeps four decimals, the amounts two.
constexpr Column<v35::Remind1> remind1Columns[] = {
    column<&v35::Remind1::code_fic>("code_fic", recordKey()),
    column<&v35::Remind1::codpropr>("codpropr", numeric(3)),
    column<&v35::Remind1::imm>("imm", numeric(3)),
    column<&v35::Remind1::lot>("lot", numeric(3)),
    column<&v35::Remind1::codfourn>("codfourn", numeric(5)),
    column<&v35::Remind1::banq>("banq", numeric(3)),
    column<&v35::Remind1::type>("type", numeric(2)),
    column<&v35::Remind1::reglt>("reglt", numeric(3)),
    column<&v35::Remind1::jourda>("jourda", numeric(2)),
    column<&v35::Remind1::mois>("mois", numeric(2)),
    column<&v35::Remind1::annee>("annee", numeric(4)),
    column<&v35::Remind1::periode>("periode", numeric(4)),
    column<&v35::Remind1::taux>("taux", numeric(8, 4)),
    column<&v35::Remind1::montant>("montant", numeric(12, 2)),
    column<&v35::Remind1::tva>("tva", numeric(12, 2)),
    column<&v35::Remind1::mensualite>("mensualite", numeric(12, 2)),
    column<&v35::Remind1::libelle>("libelle", character(40)),
};

// Readings of the V35 `compteur` table, not to be confused with `meterColumns`, which describes
// the table of the same name in the module's copy. One row holds two dated readings, whereas
// `histocompteur` has one row for each reading; both store the value with three decimals.
constexpr Column<v35::Compteur> readingColumns[] = {
    column<&v35::Compteur::code_fic>("code_fic", recordKey()),
    column<&v35::Compteur::propr>("propr", numeric(3)),
    column<&v35::Compteur::imm>("imm", numeric(3)),
    column<&v35::Compteur::lot>("lot", numeric(3)),
    column<&v35::Compteur::general>("general", numeric(1)),
    column<&v35::Compteur::piece>("piece", numeric(8)),
    column<&v35::Compteur::crdat1>("crdat1", dateField()),
    column<&v35::Compteur::consom1>("consom1", numeric(12, 3)),
    column<&v35::Compteur::crdat2>("crdat2", dateField()),
    column<&v35::Compteur::consom2>("consom2", numeric(12, 3)),
    column<&v35::Compteur::dc>("dc", numeric(1)),
    column<&v35::Compteur::montht>("montht", numeric(12, 2)),
    column<&v35::Compteur::tva>("tva", numeric(12, 2)),
};

// Three decimals leave room for fractions of a share, as in `coeffn` of the associates.
constexpr Column<v35::Sci> sciColumns[] = {
    column<&v35::Sci::code_fic>("code_fic", recordKey()),
    column<&v35::Sci::propr>("propr", numeric(3)),
    column<&v35::Sci::parts>("parts", numeric(12, 3)),
};

// Serves both `assoc` and `indiv`, so a change of width here touches the two tables. `codp` is a
// number and loses leading zeros: postcode 01000 is held as 1000, and code that prints it has to
// pad to five digits.
constexpr Column<v35::Assoc> assocColumns[] = {
    column<&v35::Assoc::code_fic>("code_fic", recordKey()),
    column<&v35::Assoc::code>("code", numeric(3)),
    column<&v35::Assoc::mandat>("mandat", numeric(3)),
    column<&v35::Assoc::nom>("nom", character(40)),
    column<&v35::Assoc::pnom>("pnom", character(30)),
    column<&v35::Assoc::tit>("tit", numeric(2)),
    column<&v35::Assoc::respons>("respons", character(40)),
    column<&v35::Assoc::tel>("tel", character(20)),
    column<&v35::Assoc::fax>("fax", character(20)),
    column<&v35::Assoc::email>("email", character(60)),
    column<&v35::Assoc::adr1>("adr1", character(40)),
    column<&v35::Assoc::adr2>("adr2", character(40)),
    column<&v35::Assoc::adr3>("adr3", character(40)),
    column<&v35::Assoc::codp>("codp", numeric(5)),
    column<&v35::Assoc::ville>("ville", character(30)),
    column<&v35::Assoc::sadr1>("sadr1", character(3)),
    column<&v35::Assoc::sville>("sville", character(30)),
    column<&v35::Assoc::date>("date", dateField()),
    column<&v35::Assoc::coeffn>("coeffn", numeric(12, 3)),
    column<&v35::Assoc::notes>("notes", memoField()),
};

// `code` has the ten characters of `type` in the meter and reading tables, which refer to it;
// widen the three together. The label, "Compteur " plus a type of up to ten characters, takes at
// most 19 of its 40.
constexpr Column<Tcompteur> tcompteurColumns[] = {
    column<&Tcompteur::code_fic>("code_fic", recordKey()),
    column<&Tcompteur::code>("code", character(10), key),
    column<&Tcompteur::libelle>("libelle", character(40)),
};
constexpr TagLayout tcompteurTags[] = {
    {"code", "code"},
};

// Describes the meter itself, without any reading; the readings are rows of `histocompteur` with
// the same owner, building, lot and reference.
constexpr Column<Compteur41> meterColumns[] = {
    column<&Compteur41::code_fic>("code_fic", recordKey()),
    column<&Compteur41::propr>("propr", numeric(3)),
    column<&Compteur41::imm>("imm", numeric(3)),
    column<&Compteur41::lot>("lot", numeric(3)),
    column<&Compteur41::reference>("reference", character(30), key),
    column<&Compteur41::type>("type", character(10), key),
};
// Fixed widths keep the parts apart: owner 1, building 0, lot 12 gives "  1  0 12" before the
// reference. Without the padding, building 1 with lot 12 and building 11 with lot 2 would both
// read "112". `type` is not part of the key, so two meters of one lot that differ only by type
// share it.
constexpr TagLayout meterTags[] = {
    {"code", "STR(propr,3)+STR(imm,3)+STR(lot,3)+reference"},
};

// Repeats the meter's identifying columns at the same widths, because the tag below has to build
// the same leading text as the tag of the meter table.
constexpr Column<Histocompteur> historyColumns[] = {
    column<&Histocompteur::code_fic>("code_fic", recordKey()),
    column<&Histocompteur::propr>("propr", numeric(3)),
    column<&Histocompteur::imm>("imm", numeric(3)),
    column<&Histocompteur::lot>("lot", numeric(3)),
    column<&Histocompteur::reference>("reference", character(30), key),
    column<&Histocompteur::type>("type", character(10), key),
    column<&Histocompteur::date>("date", dateField()),
    column<&Histocompteur::compteur>("compteur", numeric(12, 3)),
};
// The meter's key followed by the date. DTOS writes year, month and day, so 5 March 2024 becomes
// "20240305" and the readings of one meter sort from oldest to newest. The first 39 characters
// equal the meter's own key, 9 for the three numbers and 30 for the reference, so that key is a
// prefix of all its readings.
constexpr TagLayout historyTags[] = {
    {"code", "STR(propr,3)+STR(imm,3)+STR(lot,3)+reference+DTOS(date)"},
};

constexpr Column<Mandat> mandatColumns[] = {
    column<&Mandat::code_fic>("code_fic", recordKey()),
    column<&Mandat::code>("code", numeric(3)),
    column<&Mandat::nom>("nom", character(40)),
};

// Two decimals hold rates such as 5.50 or 20.00; a third decimal has no place in the field.
constexpr Column<Tva> tvaColumns[] = {
    column<&Tva::code_fic>("code_fic", recordKey()),
    column<&Tva::code>("code", numeric(2)),
    column<&Tva::taux>("taux", numeric(6, 2)),
    column<&Tva::nom>("nom", character(30)),
};

// An index has one row for each dated value, so `code` alone does not identify a row; the date is
// needed as well.
constexpr Column<Indic> indicColumns[] = {
    column<&Indic::code_fic>("code_fic", recordKey()),
    column<&Indic::code>("code", numeric(3)),
    column<&Indic::date>("date", dateField()),
    column<&Indic::valeur>("valeur", numeric(10, 2)),
};

constexpr Column<Mvt> mvtColumns[] = {
    column<&Mvt::code_fic>("code_fic", recordKey()),
    column<&Mvt::code>("code", numeric(3)),
    column<&Mvt::nom>("nom", character(30)),
};

// The text columns hold names and a condition to be interpreted, not labels, and all four are
// marked as key text. A condition has to fit in 200 characters.
constexpr Column<Suppr> supprColumns[] = {
    column<&Suppr::code_fic>("code_fic", recordKey()),
    column<&Suppr::type>("type", numeric(1)),
    column<&Suppr::active>("active", logicalField()),
    column<&Suppr::table>("table", character(20), key),
    column<&Suppr::champ>("champ", character(20), key),
    column<&Suppr::alias>("alias", character(20), key),
    column<&Suppr::conditions>("conditions", character(200), key),
};

} // namespace

// Declared in `drf::tables` although the row type lives in `v35`. Argument-dependent lookup on
// `std::type_identity<v35::Compta>` searches `std` and `v35` only, so a caller needs this
// declaration visible through ordinary lookup. The same holds for the other `v35` rows.
const TableLayout<v35::Compta>& layout(std::type_identity<v35::Compta>)
{
    static constexpr TableLayout<v35::Compta> layout{comptaColumns};
    return layout;
}

const TableLayout<v35::Remind1>& layout(std::type_identity<v35::Remind1>)
{
    static constexpr TableLayout<v35::Remind1> layout{remind1Columns};
    return layout;
}

// The namespace matters here: `v35::Compteur` selects the readings of the host, `Compteur41` the
// meters of the copy.
const TableLayout<v35::Compteur>& layout(std::type_identity<v35::Compteur>)
{
    static constexpr TableLayout<v35::Compteur> layout{readingColumns};
    return layout;
}

const TableLayout<v35::Sci>& layout(std::type_identity<v35::Sci>)
{
    static constexpr TableLayout<v35::Sci> layout{sciColumns};
    return layout;
}

const TableLayout<v35::Assoc>& layout(std::type_identity<v35::Assoc>)
{
    static constexpr TableLayout<v35::Assoc> layout{assocColumns};
    return layout;
}

const TableLayout<Tcompteur>& layout(std::type_identity<Tcompteur>)
{
    static constexpr TableLayout<Tcompteur> layout{tcompteurColumns, tcompteurTags};
    return layout;
}

const TableLayout<Compteur41>& layout(std::type_identity<Compteur41>)
{
    static constexpr TableLayout<Compteur41> layout{meterColumns, meterTags};
    return layout;
}

const TableLayout<Histocompteur>& layout(std::type_identity<Histocompteur>)
{
    static constexpr TableLayout<Histocompteur> layout{historyColumns, historyTags};
    return layout;
}

const TableLayout<Mandat>& layout(std::type_identity<Mandat>)
{
    static constexpr TableLayout<Mandat> layout{mandatColumns};
    return layout;
}

const TableLayout<Tva>& layout(std::type_identity<Tva>)
{
    static constexpr TableLayout<Tva> layout{tvaColumns};
    return layout;
}

const TableLayout<Indic>& layout(std::type_identity<Indic>)
{
    static constexpr TableLayout<Indic> layout{indicColumns};
    return layout;
}

const TableLayout<Mvt>& layout(std::type_identity<Mvt>)
{
    static constexpr TableLayout<Mvt> layout{mvtColumns};
    return layout;
}

const TableLayout<Suppr>& layout(std::type_identity<Suppr>)
{
    static constexpr TableLayout<Suppr> layout{supprColumns};
    return layout;
}

namespace v35 {

// Returns a copy, so a change to the result reaches the row only through `setSlot`. Any number
// other than 2 or 3 gives slot 1, and the result then carries the number 1, whatever was asked
// for.
PaymentSlot Compta::slot(int number) const
{
    switch (number) {
    case 2:
        // The values follow the member order of `PaymentSlot`. Movement type and bank are both
        // `int`, so swapping them would still compile and silently exchange the two.
        return {2, dat22, mreglt2, mvt2, banq2, banqn2, pointag2, numchq2};
    case 3:
        return {3, dat23, mreglt3, mvt3, banq3, banqn3, pointag3, numchq3};
    default:
        return {1, dat2, mreglt, mvt, banq, banqn, pointage, numchq};
    }
}

// Counterpart of `slot`: it replaces all seven fields of the slot named by `slot.number`, so start
// from a slot that was read unless the whole slot is to be overwritten. For example, `slot(2)`
// with its amount set to 150 and passed back changes `mreglt2` alone, the other six fields getting
// their own values again.
void Compta::setSlot(const PaymentSlot& slot)
{
    // Takes the target fields by reference, so the list of what is copied stands once for the
    // three slots. The arguments below must keep this order, the one used in `slot`.
    auto assign = [&](Date& date, Decimal& amount, int& kind, int& bank, Decimal& statement, int& mark,
                      std::string& cheque) {
        date = slot.date;
        amount = slot.amount;
        kind = slot.mvt;
        bank = slot.bank;
        statement = slot.statement;
        mark = slot.pointage;
        cheque = slot.cheque;
    };
    // The number only selects the fields; the row does not store it.
    switch (slot.number) {
    case 2:
        assign(dat22, mreglt2, mvt2, banq2, banqn2, pointag2, numchq2);
        break;
    case 3:
        assign(dat23, mreglt3, mvt3, banq3, banqn3, pointag3, numchq3);
        break;
    // Same fallback as in `slot`: a number other than 2 or 3 writes slot 1, which is also the
    // default number of a new `PaymentSlot`.
    default:
        assign(dat2, mreglt, mvt, banq, banqn, pointage, numchq);
        break;
    }
}

} // namespace v35

} // namespace drf::tables
