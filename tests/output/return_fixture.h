/*
 * Builds the input of the form writers in memory, so that a test can add rows one at a time and
 * know each amount in the result. The code lists come from the installed text tables, while the
 * mapping is a short one expanded from formulas written here. Everything gathers in the sources
 * member, where rows belong to owner code 5. Lots have to be complete before ready() builds the
 * engine; payments, choices and associates may be added or removed afterwards, up to the call that
 * writes a form.
 */
#pragma once
/// A small return to write forms from: the XFDF frames as the installation ships them, a short
/// mapping of forms 2044 and 2072 expanded from its formulas, and an owner built row by row.

#include "computation/cerfa_expansion.h"
#include "output/xfdf/return_forms.h"
#include "output/xfdf_check.h"

#include "base/text.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace drf::testing {

using namespace drf::literals;

// These are the regroup codes that the formulas of smallMapping name, so a code changed here has
// to change there too.
constexpr int rents = 101;
constexpr int fees = 310;
constexpr int works = 320;
constexpr int taxes = 330;
constexpr int interest = 340;

/// The rows of an installation text table (see data/README.md), as field name to value.
inline std::vector<std::map<std::string, std::string>> textTable(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> names;
    std::vector<std::map<std::string, std::string>> rows;
    // Cuts a line at each bar, except one that follows a backslash, which stays in the cell as a
    // plain bar. The list starts with one empty cell, so a line without bars still gives one.
    auto cells = [](const std::string& text) {
        std::vector<std::string> out(1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '|')
                out.back() += text[++i];
            else if (text[i] == '|')
                out.emplace_back();
            else
                out.back() += text[i];
        }
        for (auto& cell : out)
            cell = std::string(trim(cell));
        return out;
    };
    while (std::getline(in, line)) {
        // The empty test comes first because front() on an empty string is undefined.
        if (trim(line).empty() || line.front() == '#')
            continue;
        if (names.empty()) {
            // The first line left holds the names, after a label that ends in a colon. Without a
            // colon find gives npos, npos + 1 wraps to 0 and the whole line is kept.
            names = cells(line.substr(line.find(':') + 1));
            continue;
        }
        auto values = cells(line);
        std::map<std::string, std::string> row;
        // A short row leaves its last names out of the map, and cells beyond the names are
        // dropped.
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
            row[names[i]] = values[i];
        rows.push_back(row);
    }
    return rows;
}

// Climbs from tests/output/return_fixture.h to the root of the tree, so the sources must still be
// where they were compiled.
inline std::filesystem::path installedData()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

/// The code lists of the XFDF frames as installed.
inline std::vector<tables::Codeliste> shippedFrames()
{
    std::vector<tables::Codeliste> rows;
    for (auto& cells : textTable(installedData() / "Systemdrf" / "codeliste.xfdf.txt")) {
        tables::Codeliste row;
        row.table = cells["table"];
        // A missing or non-numeric code makes stoi throw, whereas an unreadable vali becomes zero.
        row.code = std::stoi(cells["code"]);
        row.vali = Decimal::parse(cells["vali"]).value_or(Decimal());
        row.charac = cells["charac"];
        rows.push_back(row);
    }
    return rows;
}

/// A short mapping: form 2044 with receipts 215 (rents), charges 240 (fees, 20 a dwelling, taxes)
/// and result 263; form 2072 with receipts 28, charges 29, interest 17 and 30, result 31, works 32.
inline CerfaTables smallMapping()
{
    struct Line
    {
        const char *cerfa, *ordre, *type, *rub, *srub, *calcul;
    };
    // In the C lines a term ending in -1 is subtracted: 263 is 215 less 240. With rents of 1000
    // and one dwelling, 222 gives 20, 240 gives 20 and 263 gives 980.
    const Line lines[] = {
        {"2044", "211", "R", "211", "", "101-0,101-6"}, {"2044", "215", "C", "215", "", "211"},
        {"2044", "221", "R", "221", "", "310-0,310-6"}, {"2044", "222", "F", "222", "", "20"},
        {"2044", "227", "R", "227", "", "330-0,330-6"}, {"2044", "240", "C", "240", "", "221,222,227"},
        {"2044", "263", "C", "263", "", "215,240-1"},   {"2072", "017", "R", "17", "", "340-0,340-6"},
        {"2072", "028", "R", "28", "", "101-0,101-6"},  {"2072", "029", "R", "29", "", "310-0,330-0"},
        {"2072", "030", "C", "30", "", "017"},          {"2072", "031", "C", "31", "", "028,029-1,017-1"},
        {"2072", "032", "R", "32", "a", "320-0"},
    };
    CerfaTables mapping;
    for (const auto& line : lines) {
        tables::Cerfa row;
        row.cerfa = line.cerfa;
        row.ordre = line.ordre;
        row.groupe = "A";
        row.type = line.type;
        row.rub = line.rub;
        row.srub = line.srub;
        row.texte = std::string("ligne ") + line.rub;
        row.calcul = line.calcul;
        mapping.cerfa.push_back(row);
    }
    for (auto form : {"2044", "2072"}) {
        auto terms = expandFormulas(form, mapping.cerfa);
        mapping.terms = replaceFormTerms(mapping.terms, form, terms);
    }
    return mapping;
}

/// An owner's books, built row by row, and the forms written from them into a scratch folder.
struct ReturnFixture
{
    ScratchFolder folder;
    xfdf::FormSources sources;

    explicit ReturnFixture(int sci = 0)
    {
        auto& owner = sources.owner.owner;
        owner.code = 5;
        owner.sci = sci;
        owner.nom = "MARTIN & Fils";
        owner.pnom = "Jean";
        owner.adr1 = "12 rue de l'Église";
        owner.codp = 6000;
        owner.ville = "Nice";
        owner.matric = "SIRET 123";
        owner.nbparts = 100;
        owner.valnomp = 15.245_dec;
        sources.codeliste = shippedFrames();
        sources.folder = folder.path();
        sources.reduc = {reduc(1, 0), reduc(2, 40), reduc(3, 60)};
    }

    static tables::Reduc reduc(int code, int percent)
    {
        tables::Reduc row;
        row.code = code;
        row.taux = percent;
        return row;
    }

    // The reference holds until the next call, as push_back may move the rows, so extra fields are
    // set at once. A row with general = 1 is a building, and its code names it in choose().
    tables::Lot& lot(int imm, int code, int general, std::string nom, std::string adr1 = "", int codp = 75011)
    {
        tables::Lot row;
        row.propr = 5;
        row.imm = imm;
        row.code = code;
        row.general = general;
        row.nom = std::move(nom);
        row.adr1 = std::move(adr1);
        row.codp = codp;
        row.ville = "Paris";
        sources.owner.lots.push_back(row);
        return sources.owner.lots.back();
    }

    // Lot 0 books the amount on the building as a whole.
    void paid(int imm, int lot, int regroup, Decimal ht, int meuble = 0,
              Date when = Date::fromYmd(2011, 6, 30))
    {
        tables::Foncier row;
        row.propr = 5;
        row.imm = imm;
        row.lot = lot;
        row.regltdate = when;
        row.ht = ht;
        row.regroup = regroup;
        row.meuble = meuble;
        sources.owner.foncier.push_back(row);
    }

    // Addresses given the same col share one column of the form.
    void choose(int imm, int lot, int col)
    {
        sources.owner.choice.push_back({.propr = 5, .imm = imm, .lot = lot, .col = col});
    }

    // quotepart is a number of shares out of the owner's nbparts, not a percentage. The reference
    // lasts until the next call.
    tables::Associndiv& associate(int code, Decimal quotepart, std::string nom)
    {
        tables::Associndiv row;
        row.code = code;
        row.propr = 5;
        row.nom = std::move(nom);
        row.quotepart = quotepart;
        sources.owner.associates.push_back(row);
        return sources.owner.associates.back();
    }

    /// Call after the last lot: the engine counts dwellings from the lots given.
    void ready() { sources.engine = formEngine(smallMapping(), sources.owner.lots); }
};

} // namespace drf::testing
