/// Writes the starting corpus of every fuzz target: `fuzz_seeds <folder>` fills <folder>/<target>/
/// with small files that the project's own writers make, or short texts of each language.

#include "index_table.h"
#include "memo_table.h"

#include "platform/temporary_folder.h"
#include "platform/version_resource.h"
#include "xbase/compound_index.h"
#include "xbase/index_storage.h"
#include "xbase/table.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace drf;
using namespace drf::xbase;
using namespace drf::literals;

using Seeds = std::vector<std::string>;

Seeds tableSeeds(const fs::path& scratch)
{
    const std::vector<std::vector<FieldInfo>> layouts = {
        {FieldInfo::character("NOM", 12), FieldInfo::numeric("MONTANT", 10, 2), FieldInfo::date("DATE"),
         FieldInfo::logical("PAYE")},
        {FieldInfo::autoIncrementKey("ID"), FieldInfo::integer("LOT"), FieldInfo::numeric("TAUX", 5, 3),
         FieldInfo{.name = "REMARQUE", .type = FieldType::Character, .width = 20, .nullable = true}},
    };
    Seeds seeds;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const auto path = scratch / fmt::format("table{}.dbf", i);
        {
            // The block ends the table's life before fileBytes reads its file back.
            auto table = Table::create(path, layouts[i]);
            for (int n = 1; n <= 3; ++n) {
                auto row = table.blank();
                if (i == 0) {
                    row.setText(0, fmt::format("Propriétaire {}", n));
                    row.setNumber(1, Decimal(n * 1250) / Decimal(100));
                    row.setDate(2, Date::fromYmd(2010, n, 28));
                    row.setLogical(3, n % 2 == 0);
                } else {
                    // Field 0 is the auto-increment key and stays as blank() gives it, so the
                    // setters start at field 1.
                    row.setInteger(1, n * 7);
                    row.setNumber(2, 0.125_dec);
                    if (n == 2)
                        row.setNull(3);
                    else
                        row.setText(3, "Bail commercial");
                }
                row.setDeleted(n == 3);
                table.append(row);
            }
        }
        seeds.push_back(fuzz::fileBytes(path));
    }
    seeds.push_back(fuzz::makeMemoTable(scratch).table);
    return seeds;
}

// Builds inputs in the form the memo target takes apart: eight bytes holding two stored block
// numbers, then the whole memo file.
Seeds memoSeeds(const fs::path& scratch)
{
    const auto made = fuzz::makeMemoTable(scratch);
    // Record k keeps its four pointer bytes at pointers + k * stride, so record 2 is read two
    // record lengths after the first pointer.
    const auto storedPointers = [&](std::size_t first, std::size_t second) {
        return made.table.substr(made.pointers + first * made.stride, 4) +
               made.table.substr(made.pointers + second * made.stride, 4);
    };
    // The target patches these numbers into its records 0 and 1. The first seed gives them back
    // their own memos, a short and an empty one; the second sends them to the memos of records 2
    // and 3, one of which is 300 characters long.
    return {storedPointers(0, 1) + made.memos, storedPointers(2, 3) + made.memos};
}

std::string indexBytes(const std::vector<std::pair<NewTag, std::vector<IndexEntry>>>& tags)
{
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    auto index = CompoundIndex::create(std::make_unique<MemoryStorage>(bytes));
    for (const auto& [tag, entries] : tags)
        index.addTag(tag, entries);
    // The storage shares the vector with this function, so the flush has to come before the copy
    // below: changes still held by the index would be missing from the seed.
    index.flush();
    return {bytes->begin(), bytes->end()};
}

Seeds indexSeeds()
{
    std::vector<IndexEntry> names;
    // 37 and 1000 share no factor, so the 300 keys all differ, and they come out of order: record
    // 1 gets N37, and record 28, with 1036 % 1000, gets N36.
    for (std::uint32_t recno = 1; recno <= 300; ++recno)
        names.push_back({characterKey(fmt::format("N{}", recno * 37 % 1000), 10), recno});
    const NewTag byName{.name = "NOM", .keyExpression = "nom", .keyLength = 10};
    const NewTag byAmount{.name = "MONTANT",
                          .keyExpression = "montant",
                          .forExpression = "montant > 0",
                          .keyLength = numberKeyLength,
                          .fill = KeyFill::Zero,
                          .descending = true};
    // The entries given for this unique tag below hold the key 4 twice, for records 1 and 2.
    const NewTag byLot{
        .name = "LOT", .keyExpression = "lot", .keyLength = 4, .fill = KeyFill::Zero, .unique = true};
    return {
        indexBytes({}),
        indexBytes({{byName, names}}),
        indexBytes({{byAmount, {{numberKey(1.5), 1}, {numberKey(-2.0), 2}, {numberKey(0.0), 3}}},
                    {byLot, {{integerKey(4), 1}, {integerKey(4), 2}, {integerKey(-9), 3}}}}),
    };
}

// Both executables go to the same path, so the first must be read before the second replaces it.
Seeds versionSeeds(const fs::path& scratch)
{
    const auto path = scratch / "host.exe";
    platform::writeVersionOnlyExecutable(path, platform::VersionNumber{{4, 2, 0, 1021}});
    Seeds seeds{fuzz::fileBytes(path)};
    platform::writeVersionOnlyExecutable(
        path, platform::VersionResource{{{5, 0, 3, 7}}, {{5, 0, 0, 0}}, "5.0.3 (édition réseau)"});
    seeds.push_back(fuzz::fileBytes(path));
    return seeds;
}

// The second text holds the odd cases: a line before any section, a key without an equals sign, a
// value without a key, and a section that comes twice.
const Seeds iniSeeds = {
    "[Drf]\r\nChemin=C:\\Gestion\\Donnees\r\nAnnee = \"2011\"\r\n; "
    "remarque\r\n\r\n[Fichiers]\r\nclients='cli'\r\n",
    "avant la première section\n[drf]\nchemin\n=vide\n[drf]\nchemin=second\n",
};

// The expression target types a variable by its first letter, and these names use that: nmontant
// is -1234.5 there, ddebut a date and lclos true, so the iif of the first seed takes its last
// argument.
const Seeds expressionSeeds = {
    "iif(nmontant > 0, round(nmontant * 0.3, 2), 0)",
    "upper(alltrim(nom)) + \" \" + substr(pnom, 1, 1) + \".\"",
    "dtos(ddebut) >= \"20100101\" .and. !lclos .or. empty(ddebut)",
    "str(year(date()), 4) + padl(transform(nmontant, \"999 999.99\"), 12)",
    "&zfiltre .and. between(nlot, 1, 10)",
    "val(\"12,50\") + len(space(3)) - at(\"e\", nom) % 7",
    "ctod(\"31/12/2010\") - 30 + int(-7.5) + mod(-7, 3)",
};

// Each text becomes a run of its own with a new workspace, so nothing that one seed sets or
// selects carries over to the next. The names clients, nom and montant match the cursor that the
// command target offers.
const Seeds commandSeeds = {
    "zcompte = 1\nzcompte = zcompte + 1 ; zlib = \"Total \" + str(zcompte)\n* remarque\n",
    ".lvtitletext = \"Clients\"\nthisform.caption = \"Module\"\n",
    "SELECT nom, montant AS total FROM clients WHERE montant > 0 ORDER BY nom DESC INTO CURSOR zsql\n",
    "SELECT zsql\nSET FILTER TO montant > 100\nSET FILTER TO\n",
    "DO calcul WITH zannee, \"X\"\nDO FORM saisie\nthis.lvaddcolumn(\"Nom\", 120)\n",
};

const Seeds layoutSeeds = {
    "\xEF\xBB\xBF# Revenus\r\ncursor: ZSQL\r\norientation: landscape\r\n\r\nheading: zlibfiltre\r\n"
    "heading: \"Année \" + zannee\r\nfooter: zcopyright\r\ngroup: imm | \"Immeuble \" + nom\r\n"
    "column: Libellé | libelle | 40\r\ncolumn: Montant | iif(ht > 0, ht, 0) | 15 | total places=0\r\n",
    "cursor: Z\ncolumn: Nom | nom | 1\n",
};

void writeSeeds(const fs::path& folder, const std::string& target, const Seeds& seeds)
{
    const auto place = folder / target;
    fs::create_directories(place);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Binary mode keeps the bytes exact: in text mode Windows would turn the \r\n of a seed
        // into \r\r\n.
        std::ofstream out(place / fmt::format("seed-{}", i), std::ios::binary | std::ios::trunc);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds <folder>\n", stderr);
        return 2;
    }
    const fs::path folder = argv[1];
    // Holds the tables and executables while their bytes are collected; the corpus itself goes to
    // the folder given as argument.
    const platform::TemporaryFolder scratch;
    writeSeeds(folder, "table_fuzz", tableSeeds(scratch.path()));
    writeSeeds(folder, "memo_fuzz", memoSeeds(scratch.path()));
    writeSeeds(folder, "index_fuzz", indexSeeds());
    // The index bytes alone are the seed, because the target builds the matching table itself with
    // the same function.
    writeSeeds(folder, "table_index_fuzz", {fuzz::makeIndexedTable(scratch.path()).index});
    writeSeeds(folder, "ini_fuzz", iniSeeds);
    writeSeeds(folder, "version_resource_fuzz", versionSeeds(scratch.path()));
    writeSeeds(folder, "expression_fuzz", expressionSeeds);
    writeSeeds(folder, "command_fuzz", commandSeeds);
    writeSeeds(folder, "layout_fuzz", layoutSeeds);
    return 0;
}
