// The host's tables as the module sees them. The widths here are those of the tables that we
// create (sample hosts, the demonstration); a real host's own widths are read from its files.

#include "tables/layouts.h"

namespace drf::tables {

namespace {

// Marks the text columns that identify something, such as `compte` or `journal`, apart from labels
// such as `nom`. A label that is cut short still reads well, but a cut key would match the wrong
// record, so a new code or account column needs this mark.
constexpr auto key = TextUse::Key;

// Each entry ties a member of the row to a column and gives the field type to create. The member
// is a template argument, so the compiler checks it, but the column name is plain text that must
// equal the host's. As in the other layouts here, `code_fic` comes first and is declared with
// `recordKey()`. `valnomp` is the one column declared optional, so code that uses it can't assume
// that the host has it. A width counts the decimal point and a minus sign: numeric(10, 3) holds up
// to 999999.999, or down to -99999.999.
constexpr Column<Propr> proprColumns[] = {
    column<&Propr::code_fic>("code_fic", recordKey()),
    column<&Propr::code>("code", numeric(3)),
    column<&Propr::nom>("nom", character(40)),
    column<&Propr::pnom>("pnom", character(30)),
    column<&Propr::tit>("tit", numeric(2)),
    column<&Propr::adr1>("adr1", character(40)),
    column<&Propr::adr2>("adr2", character(40)),
    column<&Propr::adr3>("adr3", character(40)),
    column<&Propr::codp>("codp", numeric(5)),
    column<&Propr::ville>("ville", character(30)),
    column<&Propr::sci>("sci", numeric(1)),
    column<&Propr::tva>("tva", numeric(1)),
    column<&Propr::matric>("matric", character(20), key),
    column<&Propr::nbparts>("nbparts", numeric(12, 3)),
    optionalColumn<&Propr::valnomp>("valnomp", numeric(10, 3)),
    column<&Propr::respons>("respons", character(40)),
    column<&Propr::sadr1>("sadr1", character(40)),
    column<&Propr::sadr2>("sadr2", character(40)),
    column<&Propr::sadr3>("sadr3", character(40)),
    column<&Propr::scodp>("scodp", numeric(5)),
    column<&Propr::sville>("sville", character(30)),
    column<&Propr::mandat>("mandat", numeric(3)),
    column<&Propr::compt1>("compt1", character(15), key),
    column<&Propr::tva1>("tva1", character(15), key),
    column<&Propr::tva2>("tva2", character(15), key),
    column<&Propr::tva3>("tva3", character(15), key),
    column<&Propr::crl>("crl", character(15), key),
};
// STR pads on the left to a fixed width, so text order is number order: 7 gives "  7", which sorts
// before " 12". The width has to stay that of the column, 3 here. The filters of `sci` and `nosci`
// are exact opposites, so a record is in one of the two tags and never in both: `sci` at 2 puts it
// in the first, 0 or 3 in the second. Change them together.
constexpr TagLayout proprTags[] = {
    {"code", "STR(code,3)"},
    {"nom", "UPPER(nom)"},
    {"compt1", "compt1"},
    {"sci", "STR(code,3)", "sci=1 .OR. sci=2"},
    {"nosci", "STR(code,3)", ".NOT. (sci=1 .OR. sci=2)"},
};

// `nbmill1` to `nbmill5` and `base1` to `base5` are also read by number, through `Lot::nbmill` and
// `Lot::base`. A sixth column would need its own case there, or its number would give a default
// value. The first group holds up to 9999999.99, the second up to 999999999.99.
constexpr Column<Lot> lotColumns[] = {
    column<&Lot::code_fic>("code_fic", recordKey()),
    column<&Lot::propr>("propr", numeric(3)),
    column<&Lot::imm>("imm", numeric(3)),
    column<&Lot::code>("code", numeric(3)),
    column<&Lot::general>("general", numeric(1)),
    column<&Lot::nom>("nom", character(40)),
    column<&Lot::adr1>("adr1", character(40)),
    column<&Lot::adr2>("adr2", character(40)),
    column<&Lot::adr3>("adr3", character(40)),
    column<&Lot::codp>("codp", numeric(5)),
    column<&Lot::ville>("ville", character(30)),
    column<&Lot::reduc>("reduc", numeric(2)),
    column<&Lot::achatd>("achatd", dateField()),
    column<&Lot::achevd>("achevd", dateField()),
    column<&Lot::typ>("typ", numeric(2)),
    column<&Lot::nbmill1>("nbmill1", numeric(10, 2)),
    column<&Lot::nbmill2>("nbmill2", numeric(10, 2)),
    column<&Lot::nbmill3>("nbmill3", numeric(10, 2)),
    column<&Lot::nbmill4>("nbmill4", numeric(10, 2)),
    column<&Lot::nbmill5>("nbmill5", numeric(10, 2)),
    column<&Lot::base1>("base1", numeric(12, 2)),
    column<&Lot::base2>("base2", numeric(12, 2)),
    column<&Lot::base3>("base3", numeric(12, 2)),
    column<&Lot::base4>("base4", numeric(12, 2)),
    column<&Lot::base5>("base5", numeric(12, 2)),
};
// The key runs from `propr` through `imm` to `code`, so the lots of one (`propr`, `imm`) pair are
// neighbours and share their first six characters. For 12, 3 and 1 the key is " 12  3  1".
constexpr TagLayout lotTags[] = {
    {"code", "STR(propr,3)+STR(imm,3)+STR(code,3)"},
};

// `propr`, `imm` and `lot` have the widths of `propr`, `imm` and `code` in `lotColumns`, so a lot
// that can be stored there can be named here. Widen them together. The client's own `code` is
// wider and goes up to 99999.
constexpr Column<Client> clientColumns[] = {
    column<&Client::code_fic>("code_fic", recordKey()),
    column<&Client::propr>("propr", numeric(3)),
    column<&Client::imm>("imm", numeric(3)),
    column<&Client::lot>("lot", numeric(3)),
    column<&Client::code>("code", numeric(5)),
    column<&Client::nom>("nom", character(40)),
    column<&Client::entree>("entree", dateField()),
    column<&Client::sortie>("sortie", dateField()),
    column<&Client::tvaon>("tvaon", numeric(1)),
    column<&Client::ch1>("ch1", numeric(2)),
    column<&Client::common>("common", numeric(2)),
    column<&Client::compt1>("compt1", character(15), key),
    column<&Client::caf>("caf", character(15), key),
    column<&Client::titre>("titre", character(20)),
    column<&Client::adr1>("adr1", character(40)),
    column<&Client::adr2>("adr2", character(40)),
    column<&Client::adr3>("adr3", character(40)),
    column<&Client::codp>("codp", numeric(5)),
    column<&Client::ville>("ville", character(30)),
    column<&Client::adress2>("adress2", numeric(1)),
    column<&Client::dateb>("dateb", dateField()),
    column<&Client::frequ>("frequ", numeric(2)),
    column<&Client::revision>("revision", dateField()),
    column<&Client::ch4>("ch4", numeric(1)),
    column<&Client::autre2>("autre2", numeric(12, 2)),
    column<&Client::mtcrl>("mtcrl", numeric(12, 2)),
    column<&Client::codelo>("codelo", numeric(4)),
    column<&Client::codepr>("codepr", numeric(4)),
    column<&Client::code1>("code1", numeric(4)),
    column<&Client::code2>("code2", numeric(4)),
    column<&Client::code3>("code3", numeric(4)),
    column<&Client::code4>("code4", numeric(4)),
    column<&Client::libello>("libello", character(40)),
    column<&Client::libelpr>("libelpr", character(40)),
};
// `UPPER` brings the names to one case, so a text sought in `nom` must be in upper case too. The
// `code` key leaves out `imm` and `lot`: a client is sought by `propr` and `code` alone, and 4
// with 15 gives "  4   15".
constexpr TagLayout clientTags[] = {
    {"nom", "UPPER(nom)"},
    {"code", "STR(propr,3)+STR(code,5)"},
};

// The texts are narrower than in `clientColumns`: 25 characters against 40 for `nom`, 27 against
// 40 for the address lines. A text that fits there may be too long here.
constexpr Column<Fourniss> fournissColumns[] = {
    column<&Fourniss::code_fic>("code_fic", recordKey()),
    column<&Fourniss::propr>("propr", numeric(3)),
    column<&Fourniss::code>("code", numeric(5)),
    column<&Fourniss::nom>("nom", character(25)),
    column<&Fourniss::adr1>("adr1", character(27)),
    column<&Fourniss::adr2>("adr2", character(27)),
    column<&Fourniss::adr3>("adr3", character(27)),
    column<&Fourniss::codp>("codp", numeric(5)),
    column<&Fourniss::ville>("ville", character(26)),
    column<&Fourniss::compta>("compta", character(15), key),
};
// Eight characters, built like the `code` key of `clientTags`. Because `propr` leads, the same
// `code` under two values of `propr` gives two different keys.
constexpr TagLayout fournissTags[] = {
    {"code", "STR(propr,3)+STR(code,5)"},
};

// `notes` is a memo: the record holds only a reference, and the text itself goes to a separate
// memo file that has to be moved or copied along with the table.
constexpr Column<Banque> banqueColumns[] = {
    column<&Banque::code_fic>("code_fic", recordKey()),
    column<&Banque::propr>("propr", numeric(3)),
    column<&Banque::code>("code", numeric(3)),
    column<&Banque::intit>("intit", character(30)),
    column<&Banque::nom>("nom", character(30)),
    column<&Banque::notes>("notes", memoField()),
    column<&Banque::compta>("compta", character(15), key),
};
// The fixed widths also keep keys apart. Without padding, 1 with 23 and 12 with 3 would both read
// "123"; padded, they are "  1 23" and " 12  3".
constexpr TagLayout banqueTags[] = {
    {"code", "STR(propr,3)+STR(code,3)"},
};

// `code` is text here, so leading zeros are kept and the order goes by character: "401" comes
// before "41". Its 15 characters are also the width of `compta` in the supplier, bank and nature
// layouts and of `compte` in `mvtecrColumns`; widen them together, or a long code could not be
// stored there.
constexpr Column<Plan> planColumns[] = {
    column<&Plan::code_fic>("code_fic", recordKey()),
    column<&Plan::propr>("propr", numeric(3)),
    column<&Plan::code>("code", character(15), key),
    column<&Plan::nom>("nom", character(40)),
};
// `code` goes in without STR because it is already text of a fixed width. The key has 18
// characters, and an exact search has to allow for the blanks that follow a shorter code.
constexpr TagLayout planTags[] = {
    {"code", "STR(propr,3)+code"},
};

// The rows carry no `propr`, so a journal code isn't tied to one of them. Its five characters
// match `journal` in `mvtecrColumns` and `journ` in `natureColumns`.
constexpr Column<Journaux> journauxColumns[] = {
    column<&Journaux::code_fic>("code_fic", recordKey()),
    column<&Journaux::code>("code", character(5), key),
    column<&Journaux::nom>("nom", character(30)),
};

// `naissdep` is text although it is short, which keeps values such as "01" or "2A" that a numeric
// column would alter or refuse. `quotepart` has the three decimals of `nbparts` in `proprColumns`,
// so the two can be compared without rounding. The memo `notes` gives this table a memo file as
// well.
constexpr Column<Associndiv> associndivColumns[] = {
    column<&Associndiv::code_fic>("code_fic", recordKey()),
    column<&Associndiv::code>("code", numeric(3)),
    column<&Associndiv::propr>("propr", numeric(3)),
    column<&Associndiv::nom>("nom", character(40)),
    column<&Associndiv::pnom>("pnom", character(30)),
    column<&Associndiv::tit>("tit", numeric(2)),
    column<&Associndiv::respons>("respons", character(40)),
    column<&Associndiv::tel>("tel", character(20)),
    column<&Associndiv::fax>("fax", character(20)),
    column<&Associndiv::email>("email", character(60)),
    column<&Associndiv::adr1>("adr1", character(40)),
    column<&Associndiv::adr2>("adr2", character(40)),
    column<&Associndiv::adr3>("adr3", character(40)),
    column<&Associndiv::codp>("codp", numeric(5)),
    column<&Associndiv::ville>("ville", character(30)),
    column<&Associndiv::naissdep>("naissdep", character(3)),
    column<&Associndiv::naissville>("naissville", character(30)),
    column<&Associndiv::naissdate>("naissdate", dateField()),
    column<&Associndiv::quotepart>("quotepart", numeric(12, 3)),
    column<&Associndiv::notes>("notes", memoField()),
};
// `propr` leads the key although `code` comes first among the columns, so that the rows of one
// `propr` stand together in `code` order. For `propr` 5 and `code` 10 the key is "  5 10".
constexpr TagLayout associndivTags[] = {
    {"code", "STR(propr,3)+STR(code,3)"},
};

// `code` has four digits, like `nnature` in `mvtecrColumns` and the three `nnature` columns of
// `echeancierColumns`. `regroup` has three, like `code` in `regroupColumns`. A width changed on
// one side only would let in numbers that the other side can't hold.
constexpr Column<Nature> natureColumns[] = {
    column<&Nature::code_fic>("code_fic", recordKey()),
    column<&Nature::code>("code", numeric(4)),
    column<&Nature::nom>("nom", character(40)),
    column<&Nature::regroup>("regroup", numeric(3)),
    column<&Nature::compta>("compta", character(15), key),
    column<&Nature::journ>("journ", character(5), key),
};
// The key is the bare column, hence a number and not a text: a search passes the number 15, not a
// padded "  15".
constexpr TagLayout natureTags[] = {
    {"code", "code"},
};

constexpr Column<Regroup> regroupColumns[] = {
    column<&Regroup::code_fic>("code_fic", recordKey()),
    column<&Regroup::code>("code", numeric(3)),
    column<&Regroup::nom>("nom", character(50)),
};
// A numeric key again. Writing it as STR(code,3) would make it a text key, and searches by number
// would no longer match.
constexpr TagLayout regroupTags[] = {
    {"code", "code"},
};

// `code` has two digits, as `reduc` has in `lotColumns`, and `taux` goes up to 999.99. There is no
// tag, so finding a code means going through the records.
constexpr Column<Reduc> reducColumns[] = {
    column<&Reduc::code_fic>("code_fic", recordKey()),
    column<&Reduc::code>("code", numeric(2)),
    column<&Reduc::taux>("taux", numeric(6, 2)),
};

// `code` has the two digits of `tit` in `proprColumns` and `associndivColumns`.
constexpr Column<Civilite> civiliteColumns[] = {
    column<&Civilite::code_fic>("code_fic", recordKey()),
    column<&Civilite::code>("code", numeric(2)),
    column<&Civilite::nom>("nom", character(20)),
};

// Debit and credit are separate columns with two decimals, while `repbase` keeps three and `taux`
// four. numeric(8, 4) holds up to 999.9999, so a rate of 33.33333 is stored as 33.3333 and an
// amount worked out again from it may differ slightly. `libel` and `piece` are not marked as keys,
// unlike `compte`, `journal` or `lettrage`, so they should not be used to match records.
constexpr Column<Mvtecr> mvtecrColumns[] = {
    column<&Mvtecr::code_fic>("code_fic", recordKey()),
    column<&Mvtecr::propr>("propr", numeric(3)),
    column<&Mvtecr::imm>("imm", numeric(3)),
    column<&Mvtecr::lot>("lot", numeric(3)),
    column<&Mvtecr::journal>("journal", character(5), key),
    column<&Mvtecr::ecriture>("ecriture", numeric(8)),
    column<&Mvtecr::ligne>("ligne", numeric(4)),
    column<&Mvtecr::date>("date", dateField()),
    column<&Mvtecr::typtiers>("typtiers", numeric(1)),
    column<&Mvtecr::code>("code", numeric(5)),
    column<&Mvtecr::compte>("compte", character(15), key),
    column<&Mvtecr::libel>("libel", character(50)),
    column<&Mvtecr::mtdebt>("mtdebt", numeric(12, 2)),
    column<&Mvtecr::mtcrdt>("mtcrdt", numeric(12, 2)),
    column<&Mvtecr::lettrage>("lettrage", character(4), key),
    column<&Mvtecr::pointage>("pointage", numeric(3)),
    column<&Mvtecr::rapproch>("rapproch", character(10), key),
    column<&Mvtecr::piece>("piece", character(15)),
    column<&Mvtecr::typnature>("typnature", numeric(1)),
    column<&Mvtecr::nnature>("nnature", numeric(4)),
    column<&Mvtecr::complt>("complt", numeric(1)),
    column<&Mvtecr::repbase>("repbase", numeric(12, 3)),
    column<&Mvtecr::taux>("taux", numeric(8, 4)),
    column<&Mvtecr::refligne>("refligne", numeric(4)),
    column<&Mvtecr::groupe>("groupe", numeric(4)),
    column<&Mvtecr::piecev35>("piecev35", numeric(8)),
    column<&Mvtecr::reptyp>("reptyp", numeric(1)),
    column<&Mvtecr::repdeb>("repdeb", dateField()),
    column<&Mvtecr::repfin>("repfin", dateField()),
    column<&Mvtecr::tcompteur>("tcompteur", character(10), key),
    column<&Mvtecr::reguldeb>("reguldeb", dateField()),
    column<&Mvtecr::regulfin>("regulfin", dateField()),
};
constexpr TagLayout mvtecrTags[] = {
    {"ecriture", "STR(propr,3)+STR(ecriture,8)+STR(ligne,4)"},
};

// `propr`, `ecriture` and `ligne` have the widths they have in `mvtecrColumns`, so a row here can
// name any line there. The amounts come in two debit and credit pairs, one ending in `ht` and one
// in `tva`; a total over both has to add the four columns with their proper signs.
constexpr Column<Repartition> repartitionColumns[] = {
    column<&Repartition::code_fic>("code_fic", recordKey()),
    column<&Repartition::propr>("propr", numeric(3)),
    column<&Repartition::imm>("imm", numeric(3)),
    column<&Repartition::lot>("lot", numeric(3)),
    column<&Repartition::code>("code", numeric(5)),
    column<&Repartition::repdeb>("repdeb", dateField()),
    column<&Repartition::repfin>("repfin", dateField()),
    column<&Repartition::c1date>("c1date", dateField()),
    column<&Repartition::c1releve>("c1releve", numeric(12, 3)),
    column<&Repartition::c2date>("c2date", dateField()),
    column<&Repartition::c2releve>("c2releve", numeric(12, 3)),
    column<&Repartition::quotepart>("quotepart", numeric(12, 3)),
    column<&Repartition::mtdebtht>("mtdebtht", numeric(12, 2)),
    column<&Repartition::mtcrdtht>("mtcrdtht", numeric(12, 2)),
    column<&Repartition::ecriture>("ecriture", numeric(8)),
    column<&Repartition::ligne>("ligne", numeric(4)),
    column<&Repartition::mtdebtva>("mtdebtva", numeric(12, 2)),
    column<&Repartition::mtcrdtva>("mtcrdtva", numeric(12, 2)),
};
// This is letter for letter the expression in `mvtecrTags`, so a key text built from a ledger line
// also finds the rows with the same three numbers here. Changing one expression alone would break
// that.
constexpr TagLayout repartitionTags[] = {
    {"ecriture", "STR(propr,3)+STR(ecriture,8)+STR(ligne,4)"},
};

// The column `echeancier`, together with `propr`, `imm` and `lot`, also appears in
// `annuiteColumns` with the same widths. The rates keep four decimals and the amounts two, so
// 3.875 is written as 3.8750.
constexpr Column<Echeancier> echeancierColumns[] = {
    column<&Echeancier::code_fic>("code_fic", recordKey()),
    column<&Echeancier::propr>("propr", numeric(3)),
    column<&Echeancier::imm>("imm", numeric(3)),
    column<&Echeancier::lot>("lot", numeric(3)),
    column<&Echeancier::tiers>("tiers", numeric(5)),
    column<&Echeancier::code>("code", numeric(3)),
    column<&Echeancier::typannuite>("typannuite", numeric(2)),
    column<&Echeancier::banqmvt>("banqmvt", numeric(3)),
    column<&Echeancier::debut>("debut", dateField()),
    column<&Echeancier::fin>("fin", dateField()),
    column<&Echeancier::nbannuite>("nbannuite", numeric(4)),
    column<&Echeancier::echeancier>("echeancier", numeric(4)),
    column<&Echeancier::tauxint>("tauxint", numeric(8, 4)),
    column<&Echeancier::tauxassur>("tauxassur", numeric(8, 4)),
    column<&Echeancier::totalttc>("totalttc", numeric(12, 2)),
    column<&Echeancier::totaltva>("totaltva", numeric(12, 2)),
    column<&Echeancier::mtannuite>("mtannuite", numeric(12, 2)),
    column<&Echeancier::libelgen>("libelgen", character(40)),
    column<&Echeancier::libelregl>("libelregl", character(40)),
    column<&Echeancier::nnaturecap>("nnaturecap", numeric(4)),
    column<&Echeancier::nnatureint>("nnatureint", numeric(4)),
    column<&Echeancier::nnatureass>("nnatureass", numeric(4)),
    column<&Echeancier::libelcap>("libelcap", character(40)),
    column<&Echeancier::libelint>("libelint", character(40)),
    column<&Echeancier::libelassur>("libelassur", character(40)),
};

// The rates and amounts have the same decimals as in `echeancierColumns`, so copying a value
// between the two tables loses no digits. `annuite` has the width of `nbannuite` there: a count
// that fits in one, up to 9999, fits in the other.
constexpr Column<Annuite> annuiteColumns[] = {
    column<&Annuite::code_fic>("code_fic", recordKey()),
    column<&Annuite::propr>("propr", numeric(3)),
    column<&Annuite::imm>("imm", numeric(3)),
    column<&Annuite::lot>("lot", numeric(3)),
    column<&Annuite::echeancier>("echeancier", numeric(4)),
    column<&Annuite::annuite>("annuite", numeric(4)),
    column<&Annuite::date>("date", dateField()),
    column<&Annuite::dateregl>("dateregl", dateField()),
    column<&Annuite::ecriture>("ecriture", numeric(8)),
    column<&Annuite::tauxint>("tauxint", numeric(8, 4)),
    column<&Annuite::tauxassur>("tauxassur", numeric(8, 4)),
    column<&Annuite::mtcapdebut>("mtcapdebut", numeric(12, 2)),
    column<&Annuite::mtamortis>("mtamortis", numeric(12, 2)),
    column<&Annuite::mtinteret>("mtinteret", numeric(12, 2)),
    column<&Annuite::mtassur>("mtassur", numeric(12, 2)),
    column<&Annuite::mtcapfin>("mtcapfin", numeric(12, 2)),
    column<&Annuite::tvaamortis>("tvaamortis", numeric(12, 2)),
    column<&Annuite::tvainteret>("tvainteret", numeric(12, 2)),
    column<&Annuite::tvaassur>("tvaassur", numeric(12, 2)),
    column<&Annuite::code>("code", numeric(3)),
};

} // namespace

// The argument carries no data: its type alone picks the overload, which a return type could not
// do. A row type without an overload is therefore caught when the program is built, not when it
// runs.
const TableLayout<Propr>& layout(std::type_identity<Propr>)
{
    // Static, because a reference to it outlives the call; constexpr, so it is ready before any
    // code runs and depends on no start-up order. Inside the body this name hides the function
    // `layout`.
    static constexpr TableLayout<Propr> layout{proprColumns, proprTags};
    return layout;
}

const TableLayout<Lot>& layout(std::type_identity<Lot>)
{
    // The columns are tied to `Lot` by their type, but `TagLayout` names no row type, so the tags
    // of another table would compile here unnoticed.
    static constexpr TableLayout<Lot> layout{lotColumns, lotTags};
    return layout;
}

const TableLayout<Client>& layout(std::type_identity<Client>)
{
    static constexpr TableLayout<Client> layout{clientColumns, clientTags};
    return layout;
}

const TableLayout<Fourniss>& layout(std::type_identity<Fourniss>)
{
    static constexpr TableLayout<Fourniss> layout{fournissColumns, fournissTags};
    return layout;
}

const TableLayout<Banque>& layout(std::type_identity<Banque>)
{
    static constexpr TableLayout<Banque> layout{banqueColumns, banqueTags};
    return layout;
}

const TableLayout<Plan>& layout(std::type_identity<Plan>)
{
    static constexpr TableLayout<Plan> layout{planColumns, planTags};
    return layout;
}

const TableLayout<Journaux>& layout(std::type_identity<Journaux>)
{
    // No tag list is passed because `journaux` defines none. Tags added to it later have to be
    // passed here too, or the layout will not carry them.
    static constexpr TableLayout<Journaux> layout{journauxColumns};
    return layout;
}

const TableLayout<Associndiv>& layout(std::type_identity<Associndiv>)
{
    static constexpr TableLayout<Associndiv> layout{associndivColumns, associndivTags};
    return layout;
}

const TableLayout<Nature>& layout(std::type_identity<Nature>)
{
    static constexpr TableLayout<Nature> layout{natureColumns, natureTags};
    return layout;
}

const TableLayout<Regroup>& layout(std::type_identity<Regroup>)
{
    static constexpr TableLayout<Regroup> layout{regroupColumns, regroupTags};
    return layout;
}

const TableLayout<Reduc>& layout(std::type_identity<Reduc>)
{
    static constexpr TableLayout<Reduc> layout{reducColumns};
    return layout;
}

const TableLayout<Civilite>& layout(std::type_identity<Civilite>)
{
    static constexpr TableLayout<Civilite> layout{civiliteColumns};
    return layout;
}

const TableLayout<Mvtecr>& layout(std::type_identity<Mvtecr>)
{
    static constexpr TableLayout<Mvtecr> layout{mvtecrColumns, mvtecrTags};
    return layout;
}

const TableLayout<Repartition>& layout(std::type_identity<Repartition>)
{
    static constexpr TableLayout<Repartition> layout{repartitionColumns, repartitionTags};
    return layout;
}

const TableLayout<Echeancier>& layout(std::type_identity<Echeancier>)
{
    static constexpr TableLayout<Echeancier> layout{echeancierColumns};
    return layout;
}

const TableLayout<Annuite>& layout(std::type_identity<Annuite>)
{
    // Without tags, a reader that wants the rows of one `echeancier` has to compare the columns
    // record by record.
    static constexpr TableLayout<Annuite> layout{annuiteColumns};
    return layout;
}

} // namespace drf::tables
