/*
 * Checks that row structs are matched to table fields by name, so that a table with other widths,
 * order or extra fields can still be read and updated. A test builds its table in a scratch
 * folder, by hand or with createTable from the installed catalogue, sends rows through readers and
 * writers such as readAll, updateRow and writeAll, and compares what comes back. A missing field
 * or an oversized key must raise an error, while descriptive text is cut to fit, and record keys
 * come from the table itself.
 */
#include "scratch.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace drf;
using namespace drf::literals;
using namespace drf::tables;
using drf::tables::testing::Scratch;
using ::testing::HasSubstr;
using xbase::FieldInfo;
using xbase::Table;

namespace {

/// A host's `lot` table as another release might lay it out: other widths, another order, an
/// integer key of another type and fields that we do not know.
Table hostLotTable(const std::filesystem::path& path)
{
    auto table = Table::create(path, {
                                         FieldInfo::character("NOM", 60),
                                         FieldInfo::character("XTRA", 10),
                                         FieldInfo::integer("CODE"),
                                         FieldInfo::numeric("NBMILL1", 14, 4),
                                         FieldInfo::numeric("PROPR", 5),
                                         FieldInfo::numeric("IMM", 5),
                                         FieldInfo::date("ACHATD"),
                                     });
    auto record = table.blank();
    // Field positions are looked up in lower case although the fields were created in upper case,
    // so the lookup must ignore case. The result is dereferenced unchecked, so a name missing from
    // the layout above would be undefined behaviour.
    record.setText(*table.fieldIndex("nom"), "Résidence des Lilas, appartement du troisième étage");
    record.setText(*table.fieldIndex("xtra"), "gardé");
    record.setInteger(*table.fieldIndex("code"), 12);
    // The value uses all four decimals of NBMILL1, so a reader that rounded to two would return
    // 123.46 and be noticed.
    record.setNumber(*table.fieldIndex("nbmill1"), 123.4567_dec);
    record.setInteger(*table.fieldIndex("propr"), 7);
    record.setInteger(*table.fieldIndex("imm"), 2);
    record.setDate(*table.fieldIndex("achatd"), Date::fromYmd(2009, 6, 30));
    table.append(record);
    return table;
}

} // namespace

TEST(TableLayout, BindsByNameWhateverTheHostsWidthsOrderAndExtraFields)
{
    Scratch folder;
    auto table = hostLotTable(folder / "lot.dbf");

    auto lots = readAll<Lot>(table, {"propr", "imm", "code", "nom", "nbmill1", "achatd"});

    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0].propr, 7);
    EXPECT_EQ(lots[0].imm, 2);
    EXPECT_EQ(lots[0].code, 12);
    EXPECT_EQ(lots[0].nom, "Résidence des Lilas, appartement du troisième étage");
    EXPECT_EQ(lots[0].nbmill1, 123.4567_dec);
    EXPECT_EQ(lots[0].achatd, Date::fromYmd(2009, 6, 30));
}

TEST(TableLayout, AFieldTheOperationNeedsAndTheTableLacksIsAnErrorNamingFileAndField)
{
    Scratch folder;
    auto table = hostLotTable(folder / "lot.dbf");

    try {
        // "propr" exists and "general" does not, so one absent field has to stop the whole read.
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        readAll<Lot>(table, {"propr", "general"});
        FAIL() << "a missing field was not reported";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("lot.dbf"));
        EXPECT_THAT(toUpper(e.what()), HasSubstr("GENERAL"));
    }
    EXPECT_THROW(readAll<Lot>(table), Error) << "every field asked for when none is named";
}

TEST(TableLayout, AnUpdateWritesOnlyItsFieldsAndKeepsTheOthersBytes)
{
    Scratch folder;
    auto table = hostLotTable(folder / "lot.dbf");
    // Record numbers start at 1. This reading is taken before the update so that raw field bytes
    // can be compared afterwards.
    auto before = table.read(1);

    Lot changed;
    changed.nom = "Lot rebaptisé";
    changed.nbmill1 = 250;
    // Set but left out of the field list passed to updateRow, so the stored 12 must survive rather
    // than become 99.
    changed.code = 99;
    updateRow(table, 1, changed, {"nom", "nbmill1"});

    auto after = table.read(1);
    EXPECT_EQ(after.view().text(*table.fieldIndex("nom")), "Lot rebaptisé");
    EXPECT_EQ(after.view().number(*table.fieldIndex("nbmill1")), 250_dec);
    EXPECT_EQ(after.view().integer(*table.fieldIndex("code")), 12) << "a field not named stays";
    EXPECT_EQ(after.view().text(*table.fieldIndex("xtra")), "gardé") << "an unknown field keeps its bytes";
    // Raw bytes are compared rather than values, because a field that was decoded and written
    // again could keep its value and still change its padding or format.
    for (auto name : {"xtra", "code", "propr", "imm", "achatd"})
        EXPECT_EQ(after.view().raw(*table.fieldIndex(name)), before.view().raw(*table.fieldIndex(name)))
            << name;
}

TEST(TableLayout, ALedgerKeyTooLongForItsRowIsAnErrorWhileALabelIsCut)
{
    Scratch folder;
    // COMPTE and LIBEL are deliberately wider than what an Mvtecr row accepts, so the text fits
    // the table and the limit is met only on reading.
    auto table = Table::create(folder / "mvtecr.dbf",
                               {FieldInfo::numeric("PROPR", 3), FieldInfo::character("COMPTE", 30),
                                FieldInfo::character("LIBEL", 80)});
    auto record = table.blank();
    record.setInteger(0, 1);
    record.setText(1, "411000");
    // In UTF-8 the 58 letters and the first two-byte "é" fill 60 bytes exactly. The second "é" and
    // "suite" fall beyond that and must disappear.
    record.setText(2, std::string(58, 'x') + "éé" + "suite");
    table.append(record);

    auto lines = readAll<Mvtecr>(table, {"propr", "compte", "libel"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].compte, "411000");
    EXPECT_EQ(lines[0].libel, std::string(58, 'x') + "é") << "cut at 60 bytes, never inside a character";

    // 25 digits fit the 30 characters of COMPTE but not the key in the row. Cutting them would
    // yield another valid-looking account, hence an error instead of the cut that the label gets.
    record.setText(1, std::string(25, '4'));
    table.update(1, record);
    try {
        readAll<Mvtecr>(table, {"compte"});
        FAIL() << "a key that does not fit was cut";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("mvtecr.dbf"));
        EXPECT_THAT(e.what(), HasSubstr("COMPTE"));
    }
}

TEST(TableLayout, ModuleRowsRoundTripThroughTheTablesWeCreate)
{
    Scratch folder;
    auto table = createTable(folder.path(), *findTable(installedTables(), "foncier"));
    Foncier paid;
    paid.propr = 12;
    paid.ecriture = 345;
    paid.regltdate = Date::fromYmd(2011, 3, 15);
    paid.regltlibel = "Règlement loyer mars";
    paid.ht = 240.00_eur;
    paid.taux = 40;
    paid.lettrage = "AB12";
    paid.meuble = 3;
    std::vector<Foncier> rows{paid, paid};
    // The two rows differ only here, so reading back 346 in second place shows that both rows were
    // written, and in order.
    rows[1].ecriture = 346;
    appendAll<Foncier>(table, rows);

    auto back = readAll<Foncier>(table);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].regltlibel, "Règlement loyer mars");
    EXPECT_EQ(back[0].ht, 240.00_eur);
    EXPECT_EQ(back[0].lettrage, "AB12");
    EXPECT_EQ(back[1].ecriture, 346);
    EXPECT_EQ(back[1].regltdate, Date::fromYmd(2011, 3, 15));

    rows[0].lettrage = "ABCDE";
    // Only the altered row is passed, so the error can come from nothing but its five-character
    // key.
    EXPECT_THROW(appendAll<Foncier>(table, std::span(rows).first(1)), Error)
        << "a matching key too long for C(4)";
}

TEST(TableLayout, TheTableNumbersItsRowsAndCopiesNeverCarryTheRecordKey)
{
    Scratch folder;
    auto table = createTable(folder.path(), *findTable(installedTables(), "codeliste"));
    Codeliste row;
    // A key supplied by the caller must be ignored: both rows carry 500, yet the table stores 1
    // and 2.
    row.code_fic = 500;
    row.table = "MONET";
    row.charac = "€";
    std::vector<Codeliste> rows{row, row};
    appendAll<Codeliste>(table, rows);

    auto back = readAll<Codeliste>(table);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].code_fic, 1);
    EXPECT_EQ(back[1].code_fic, 2);
    EXPECT_EQ(back[1].charac, "€");
}

TEST(TableLayout, RowsWrittenOverRecordsKeepTheirKeysAndTheRestAreAppended)
{
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "in a transaction" : "one write at a time");
        // Each pass gets its own folder and table, so the keys start again at 1 and the same
        // expectations hold for both.
        Scratch folder;
        auto table = createTable(folder.path(), *findTable(installedTables(), "codeliste"));
        std::vector<Codeliste> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[i].charac = "ancien " + std::to_string(i + 1);
        appendAll<Codeliste>(table, rows);
        for (auto& row : rows) {
            row.code_fic = 500;
            // Replaces the six letters of "ancien" and keeps the number, so "ancien 3" becomes
            // "nouveau 3" and the text still tells which row it came from.
            row.charac.replace(0, 6, "nouveau");
        }
        // One place per row: a record number to overwrite, or 0 to append. The first row goes over
        // record 3, the second becomes the new record 4 and the third goes over record 2, which
        // leaves record 1 untouched.
        const std::vector<std::uint32_t> places{3, 0, 2};
        // Declared after the table so that it is destroyed before it. It stays empty in the first
        // pass, and in the second it spans writeAll and is committed before the rows are read
        // back.
        std::optional<xbase::Transaction> transaction;
        if (held)
            transaction.emplace(std::vector<Table*>{&table});
        EXPECT_EQ(writeAll<Codeliste>(table, rows, places), (std::vector<std::uint32_t>{3, 4, 2}));
        if (transaction)
            transaction->commit();

        auto back = readAll<Codeliste>(table);
        ASSERT_EQ(back.size(), 4u);
        std::vector<std::pair<int, std::string>> stored;
        for (const auto& row : back)
            stored.emplace_back(row.code_fic, row.charac);
        EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{
                              {1, "ancien 1"}, {2, "nouveau 3"}, {3, "nouveau 1"}, {4, "nouveau 2"}}))
            << "a rewritten record keeps its key; an appended one gets the next";
    }
}

TEST(TableLayout, DeletedRowsAreHiddenFromEveryReader)
{
    Scratch folder;
    auto table = createTable(folder.path(), *findTable(installedTables(), "cmodeselect"));
    // All three rows have propr 1, so the predicate accepts each of them and only the deletion
    // mark can keep the second one out.
    std::vector<Cmodeselect> rows{{1, 0, 1, 1}, {1, 2, 0, 2}, {1, 0, 3, 3}};
    appendAll<Cmodeselect>(table, rows);
    table.setDeleted(2, true);

    auto live =
        readWhere<Cmodeselect>(table, {"propr", "col"}, [](const Cmodeselect& r) { return r.propr == 1; });
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].col, 1);
    EXPECT_EQ(live[1].col, 3);
    EXPECT_EQ(live[1].lot, 0) << "a field not asked for keeps its default";
}

TEST(TableLayout, AFilterTooWideForItsFieldIsRefusedWhileACaptionIsCut)
{
    Scratch folder;
    auto table = createTable(folder.path(), *findTable(installedTables(), "ztab"));
    Ztab list;
    list.type = "LVL";
    list.bname = "Lots";
    // 70 letters and ten accented ones make 80 characters but 90 bytes of UTF-8. The title read
    // back keeps them all, so the cut on writing counts characters of the field, not bytes of the
    // string.
    list.title = std::string(70, 'x') + "éèêëàâäôöû et la suite";
    std::vector<Ztab> rows{list};
    appendAll<Ztab>(table, rows);
    EXPECT_EQ(readAll<Ztab>(table, {"title"})[0].title, std::string(70, 'x') + "éèêëàâäôöû");

    // The filter is 134 characters long. The title is still too long as well, but it is cut
    // silently, so the error has to name FILTRE.
    rows[0].filtre = "propr = 1 AND " + std::string(120, 'x');
    try {
        appendAll<Ztab>(table, rows);
        FAIL() << "a filter was cut";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("ztab.dbf"));
        EXPECT_THAT(e.what(), HasSubstr("FILTRE"));
    }
}
