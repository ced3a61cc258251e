// The metadata tables of the Systemdrf folder, which we create and install ourselves.

#include "tables/layouts.h"

namespace drf::tables {

namespace {

// Marks a text column as a key, as opposed to the texts that are cut to fit; `title`, `lfiltre`
// and both `libelle` columns go without it.
constexpr auto key = TextUse::Key;

// Each entry ties a member to its column name and width. The member pointer is a template
// argument, so a misspelt member fails to compile, while a wrong name in the string does not.
constexpr Column<Ztab> ztabColumns[] = {
    column<&Ztab::code_fic>("code_fic", recordKey()),
    column<&Ztab::bname>("bname", character(30), key),
    column<&Ztab::title>("title", character(80)),
    column<&Ztab::type>("type", character(3), key),
    column<&Ztab::table>("table", character(30), key),
    column<&Ztab::directory>("directory", character(50), key),
    column<&Ztab::alias>("alias", character(15), key),
    column<&Ztab::order>("order", character(15), key),
    column<&Ztab::modele>("modele", character(15), key),
    column<&Ztab::amount>("amount", numeric(4)),
    column<&Ztab::fieldsname>("fieldsname", character(128), key),
    column<&Ztab::columnw>("columnw", character(128), key),
    column<&Ztab::form>("form", character(15), key),
    column<&Ztab::report>("report", character(15), key),
    column<&Ztab::filtre>("filtre", character(128), key),
    column<&Ztab::lfiltre>("lfiltre", character(100)),
    column<&Ztab::classe>("classe", character(128), key),
    column<&Ztab::workarea>("workarea", numeric(4)),
    column<&Ztab::filtredef>("filtredef", character(128), key),
    column<&Ztab::rang>("rang", numeric(6)),
    column<&Ztab::memo>("memo", memoField()),
};

// `filtre` is 150 wide here but 128 in `Ztab`, so a filter that fits this table may be too long
// for the other.
constexpr Column<Tmenu> tmenuColumns[] = {
    column<&Tmenu::code_fic>("code_fic", recordKey()),
    column<&Tmenu::nomform>("nomform", character(30), key),
    column<&Tmenu::libelle>("libelle", character(60)),
    column<&Tmenu::type>("type", character(30), key),
    column<&Tmenu::nbar>("nbar", character(10), key),
    column<&Tmenu::sstype>("sstype", character(30), key),
    column<&Tmenu::filtre>("filtre", character(150), key),
    column<&Tmenu::autre>("autre", memoField()),
    column<&Tmenu::aliastable>("aliastable", character(30), key),
    column<&Tmenu::aliassourc>("aliassourc", character(30), key),
    column<&Tmenu::champsourc>("champsourc", character(30), key),
    column<&Tmenu::condsourc>("condsourc", character(30), key),
    column<&Tmenu::image>("image", numeric(4)),
    column<&Tmenu::level>("level", numeric(2)),
};

constexpr Column<Ztips> ztipsColumns[] = {
    column<&Ztips::code_fic>("code_fic", recordKey()),    column<&Ztips::liste>("liste", character(30), key),
    column<&Ztips::classe>("classe", character(50), key), column<&Ztips::texte>("texte", memoField()),
    column<&Ztips::help>("help", character(100), key),
};
constexpr TagLayout ztipsTags[] = {
    {"code", "code_fic"},
};

// The width of an xBase numeric field counts the point and the decimals, so `vali` has nine
// positions before the point, sign included.
constexpr Column<Codeliste> codelisteColumns[] = {
    column<&Codeliste::code_fic>("code_fic", recordKey()),
    column<&Codeliste::table>("table", character(5), key),
    column<&Codeliste::code>("code", numeric(6)),
    column<&Codeliste::libelle>("libelle", character(60)),
    column<&Codeliste::vali>("vali", numeric(14, 4)),
    column<&Codeliste::charac>("charac", character(254), key),
};
// STR pads the number on the left to six characters, so codes sort numerically within a list:
// "MONET" with code 7 gives "MONET", five spaces, then "7". The 6 matches the width of `code`;
// change both together, and build search keys the same way.
constexpr TagLayout codelisteTags[] = {
    {"tablecode", "table+STR(code,6)"},
};

} // namespace

const TableLayout<Ztab>& layout(std::type_identity<Ztab>)
{
    // Being static, the layout outlives the call, so the returned reference stays valid. Inside
    // the body its name hides the overloaded function.
    static constexpr TableLayout<Ztab> layout{ztabColumns};
    return layout;
}

const TableLayout<Tmenu>& layout(std::type_identity<Tmenu>)
{
    static constexpr TableLayout<Tmenu> layout{tmenuColumns};
    return layout;
}

const TableLayout<Ztips>& layout(std::type_identity<Ztips>)
{
    // The tags go in as second argument; `Ztab` and `Tmenu` pass columns alone and so declare
    // none.
    static constexpr TableLayout<Ztips> layout{ztipsColumns, ztipsTags};
    return layout;
}

const TableLayout<Codeliste>& layout(std::type_identity<Codeliste>)
{
    static constexpr TableLayout<Codeliste> layout{codelisteColumns, codelisteTags};
    return layout;
}

} // namespace drf::tables
