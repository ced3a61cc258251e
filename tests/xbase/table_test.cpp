/*
 * Checks what a table stores for each kind of field and what it reads back. Values go in through
 * the setters of a blank record buffer, append writes the buffer, and the checks use the typed
 * getters, the raw characters of the field or an outside reader. Several tests never append at
 * all, since a setter already spells the value into the buffer and an unsuitable value is refused
 * there. The last test builds a file of an older version byte by byte and appends to it.
 */
#include "xbase/table.h"

#include "xbase/outside_readers.h"
#include "xbase/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>

using namespace drf;
using namespace drf::literals;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;

namespace {

// NOTE is the one field here marked nullable, so the test can tell a null from a blank. The
// positions follow this list, but the test looks fields up by name.
std::vector<FieldInfo> everyType()
{
    FieldInfo nullableText = FieldInfo::character("NOTE", 12);
    nullableText.nullable = true;
    FieldInfo varchar{.name = "VCODE", .type = FieldType::Varchar, .width = 10};
    FieldInfo amount{.name = "MONTANT", .type = FieldType::Currency, .width = 8, .binary = true};
    FieldInfo real{.name = "REEL", .type = FieldType::Double, .width = 8, .decimals = 2, .binary = true};
    FieldInfo stamp{.name = "HORODATE", .type = FieldType::DateTime, .width = 8, .binary = true};
    return {FieldInfo::autoIncrementKey("CODE_FIC"),
            FieldInfo::character("NOM", 20),
            FieldInfo::numeric("MTDEBT", 12, 2),
            FieldInfo::numeric("PROPR", 4),
            FieldInfo::date("DATE"),
            FieldInfo::logical("ACTIF"),
            FieldInfo::integer("LIGNE"),
            FieldInfo::memo("NOTES"),
            nullableText,
            varchar,
            amount,
            real,
            stamp};
}

} // namespace

TEST(Table, EveryFieldTypeReadsBackAsWritten)
{
    ScratchFolder folder;
    {
        auto table = Table::create(folder / "every.dbf", everyType());
        auto row = table.blank();
        row.setText(table.requireField("nom"), "Élise Dupré");
        row.setNumber(table.requireField("mtdebt"), -1234.56_eur);
        row.setInteger(table.requireField("propr"), 7);
        row.setDate(table.requireField("date"), Date::fromYmd(2011, 3, 15));
        row.setLogical(table.requireField("actif"), true);
        row.setInteger(table.requireField("ligne"), -42);
        row.setMemo(table.requireField("notes"), "Première ligne\r\nseconde");
        // Null is a state of its own: the second record leaves the same field blank, and there
        // isNull must be false.
        row.setNull(table.requireField("note"));
        row.setText(table.requireField("vcode"), "AB");
        // Uses all four decimals that a currency field can hold.
        row.setNumber(table.requireField("montant"), 12.3456_dec);
        row.setNumber(table.requireField("reel"), 2.5_dec);
        row.setDate(table.requireField("horodate"), Date::fromYmd(2020, 1, 2));
        EXPECT_EQ(table.append(row), 1u);
        // Appended as it comes, to show what blank fields read as. Only the automatic key gets a
        // value, 2.
        auto second = table.blank();
        EXPECT_EQ(table.append(second), 2u);
    }
    // The file was created as every.dbf. Asking for it in capitals must find it even where the
    // file system distinguishes case.
    auto table = Table::open(folder / "EVERY.DBF", OpenMode::ReadOnly);
    ASSERT_EQ(table.recordCount(), 2u);
    auto row = table.read(1);
    auto r = row.view();
    EXPECT_EQ(r.integer(table.requireField("code_fic")), 1);
    EXPECT_EQ(r.text(table.requireField("nom")), "Élise Dupré");
    EXPECT_EQ(r.number(table.requireField("mtdebt")), -1234.56_eur);
    EXPECT_EQ(r.integer(table.requireField("propr")), 7);
    EXPECT_EQ(r.date(table.requireField("date")), Date::fromYmd(2011, 3, 15));
    EXPECT_TRUE(r.logical(table.requireField("actif")));
    EXPECT_EQ(r.integer(table.requireField("ligne")), -42);
    EXPECT_EQ(r.memo(table.requireField("notes")), "Première ligne\r\nseconde");
    EXPECT_TRUE(r.isNull(table.requireField("note")));
    EXPECT_EQ(r.text(table.requireField("vcode")), "AB");
    EXPECT_EQ(r.number(table.requireField("montant")), 12.3456_dec);
    EXPECT_EQ(r.number(table.requireField("reel")), 2.5_dec);
    EXPECT_EQ(r.date(table.requireField("horodate")), Date::fromYmd(2020, 1, 2));

    auto second = table.read(2);
    auto blank = second.view();
    EXPECT_EQ(blank.integer(table.requireField("code_fic")), 2);
    EXPECT_EQ(blank.text(table.requireField("nom")), "");
    EXPECT_EQ(blank.number(table.requireField("mtdebt")), 0_dec);
    EXPECT_TRUE(blank.date(table.requireField("date")).isEmpty());
    EXPECT_FALSE(blank.logical(table.requireField("actif")));
    EXPECT_EQ(blank.memo(table.requireField("notes")), "");
    EXPECT_FALSE(blank.isNull(table.requireField("note")));
}

TEST(Table, AWholeNumberIsStoredAsTheSameDecimalWouldBe)
{
    ScratchFolder folder;
    auto table = Table::create(folder / "whole.dbf",
                               {FieldInfo::numeric("PROPR", 4), FieldInfo::numeric("MTDEBT", 12, 2),
                                FieldInfo::numeric("TAUX", 10, 8)});
    // The values lie on both sides of the limits. 9999 and -999 just fill the four characters of
    // PROPR, 123456789.00 just fills the twelve of MTDEBT, and TAUX has room for one digit before
    // its eight decimals, so it takes 7 and refuses -42.
    for (std::int64_t value : {0, 7, -42, 9999, -999, 123456789}) {
        for (int field = 0; field < 3; ++field) {
            auto whole = table.blank();
            auto exact = table.blank();
            std::optional<std::string> wholeError;
            std::optional<std::string> exactError;
            try {
                whole.setInteger(field, value);
            } catch (const Error& error) {
                wholeError = error.what();
            }
            try {
                exact.setNumber(field, Decimal::fromInteger(value));
            } catch (const Error& error) {
                exactError = error.what();
            }
            // This is compared after a refusal as well, when both buffers must still be blank.
            EXPECT_EQ(whole.bytes(), exact.bytes()) << value << " in field " << field;
            // Two empty optionals are equal, so this also demands that both setters accept or both
            // refuse, and with the same message.
            EXPECT_EQ(wholeError, exactError) << value << " in field " << field;
        }
    }
    auto row = table.blank();
    row.setInteger(1, -42);
    // The six characters of "-42.00" are set to the right of a field of twelve.
    EXPECT_EQ(row.view().raw(1), "      -42.00");
    EXPECT_THROW(row.setInteger(0, 12345), Error);
}

TEST(Table, ANumberIsSpelledRoundedToItsFieldOrRefusedLeavingTheFieldAsItWas)
{
    ScratchFolder folder;
    auto table = Table::create(folder / "amounts.dbf",
                               {FieldInfo::numeric("MT", 6, 2), FieldInfo::numeric("NB", 4),
                                FieldInfo::numeric("TAUX", 10, 8), FieldInfo::numeric("TOTAL", 16, 2)});
    struct Case
    {
        int field;
        Decimal value;
        const char* stored; ///< nothing when the number is refused
    };
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The sign is dropped when
    // nothing is left of the number: -0.004 is "0.00" while -0.005 is "-0.01". Whether a number
    // fits is decided after rounding: 999.995 becomes 1000.00, seven characters for a field of
    // six, and is refused.
    for (auto c : {Case{0, 12.345_dec, " 12.35"},
                   Case{0, -12.345_dec, "-12.35"},
                   Case{0, 0.5_dec, "  0.50"},
                   Case{0, -0.004_dec, "  0.00"},
                   Case{0, -0.005_dec, " -0.01"},
                   Case{0, -99.99_dec, "-99.99"},
                   Case{0, 999.995_dec, nullptr},
                   Case{0, -100_dec, nullptr},
                   Case{1, 2.5_dec, "   3"},
                   Case{1, -2.5_dec, "  -3"},
                   Case{1, 9999_dec, "9999"},
                   Case{1, -999.5_dec, nullptr},
                   Case{2, 1.5_dec, "1.50000000"},
                   Case{2, 0.000001_dec, "0.00000100"},
                   Case{2, -1.5_dec, nullptr},
                   Case{3, 9000000000000_dec, "9000000000000.00"},
                   Case{3, 0_dec, "            0.00"},
                   Case{3, -42_dec, "          -42.00"},
                   Case{1, 0_dec, "   0"},
                   Case{2, 7_dec, "7.00000000"},
                   Case{2, -1_dec, nullptr},
                   Case{2, 10_dec, nullptr},
                   Case{0, 0.05_dec, "  0.05"},
                   Case{3, -1234567.891_dec, "     -1234567.89"}}) {
        auto row = table.blank();
        // The field first receives 7, which fits all four fields. A refusal then has something to
        // preserve, and a shorter spelling has something to overwrite.
        row.setNumber(c.field, 7_dec);
        // A copy, so that it still holds the spelling of 7 after the next setNumber.
        const std::string before(row.view().raw(c.field));
        if (!c.stored) {
            EXPECT_THROW(row.setNumber(c.field, c.value), Error) << c.value.toString();
            EXPECT_EQ(row.view().raw(c.field), before) << c.value.toString();
            continue;
        }
        row.setNumber(c.field, c.value);
        EXPECT_EQ(row.view().raw(c.field), c.stored) << c.value.toString();
    }
}

TEST(Table, ANumberIsSpelledAsItsDecimalTextWhateverTheDecimalsAndTheBlanksBeforeIt)
{
    ScratchFolder folder;
    std::vector<FieldInfo> fields;
    // The position of each field equals its number of decimals, which the loop below relies on.
    for (int decimals = 0; decimals <= 8; ++decimals)
        fields.push_back(FieldInfo::numeric("N" + std::to_string(decimals), 20, decimals));
    auto table = Table::create(folder / "spelled.dbf", fields);
    for (auto value : {0_dec, 0.5_dec, -0.125_dec, 7_dec, -42.75_dec, 123.456789_dec, -98765.4321_dec,
                       12345678.9_dec, -1234567890.123_dec}) {
        for (int field = 0; field <= 8; ++field) {
            auto row = table.blank();
            row.setNumber(field, value);
            // The text is taken with at most six decimals, and zeros make up the rest. In the
            // field with eight, -0.125 is expected as "-0.125000" followed by "00".
            auto text = value.toString(std::min(field, 6)) + std::string(std::max(field - 6, 0), '0');
            // The longest case, -1234567890.12300000, takes exactly 20 characters and leaves no
            // blanks in front.
            EXPECT_EQ(row.view().raw(field), std::string(20 - text.size(), ' ') + text)
                << value.toString() << " with " << field << " decimals";
        }
    }
}

TEST(Table, ATextFillsItsFieldWithBlanksWhetherPlainOrConverted)
{
    ScratchFolder folder;
    auto table = Table::create(folder / "texts.dbf", {FieldInfo::character("LIBEL", 12)});
    // The accented texts take more bytes in UTF-8 than in the file. "Charges réel" is 13 bytes
    // here but 12 characters, so it must fit the field whole.
    for (std::string_view text : {"", "a", "Loyer", "Loyer de mai", "Été", "Charges réel"}) {
        auto row = table.blank();
        // Fills the field first, so characters left over from a longer text would show after a
        // shorter one.
        row.setText(0, "xxxxxxxxxxxx");
        row.setText(0, text);
        EXPECT_EQ(row.view().text(0), text);
        EXPECT_EQ(row.view().raw(0).size(), 12u);
    }
    // By default a text that is too long is cut to the width of the field. With TooLong::Refuse it
    // throws instead, and the field keeps what it had.
    auto row = table.blank();
    row.setText(0, "Loyer de mai 2011");
    EXPECT_EQ(row.view().raw(0), "Loyer de mai");
    EXPECT_THROW(row.setText(0, "Loyer de mai 2011", RecordBuffer::TooLong::Refuse), Error);
    EXPECT_EQ(row.view().raw(0), "Loyer de mai");
}

TEST(Table, AnOutsideReaderReadsWhatWeWrote)
{
    ScratchFolder folder;
    {
        auto table =
            Table::create(folder / "ledger.dbf",
                          {FieldInfo::autoIncrementKey("CODE_FIC"), FieldInfo::character("LIBEL", 20),
                           FieldInfo::numeric("MTDEBT", 10, 2), FieldInfo::date("DATE"),
                           FieldInfo::logical("PAYE"), FieldInfo::memo("NOTES")});
        auto row = table.blank();
        row.setText(1, "Loyer été");
        row.setNumber(2, 800.5_eur);
        row.setDate(3, Date::fromYmd(2011, 3, 15));
        row.setLogical(4, true);
        row.setMemo(5, "Réglé par chèque");
        table.append(row);
        auto other = table.blank();
        other.setText(1, "Charges");
        // A long note, expected back whole from the outside reader.
        other.setMemo(5, std::string(300, 'x'));
        table.append(other);
        table.setDeleted(2, true);
    }
    // The outside reader lists deleted records first, marked with a star, so record 2 comes ahead
    // of record 1. It shows blank number, date and logical fields as None, where our own getters
    // give zero, an empty date and false.
    EXPECT_EQ(
        xbase::testing::dbfread(folder / "ledger.dbf"),
        "*|CODE_FIC=2|LIBEL=Charges|MTDEBT=None|DATE=None|PAYE=None|NOTES=" + std::string(300, 'x') +
            "\n"
            " |CODE_FIC=1|LIBEL=Loyer été|MTDEBT=800.5|DATE=2011-03-15|PAYE=True|NOTES=Réglé par chèque\n");
}

TEST(Table, AFilterBindsToTheTableOnceAndTestsEachRecord)
{
    ScratchFolder folder;
    auto table =
        Table::create(folder / "lot.dbf", {FieldInfo::numeric("PROPR", 3), FieldInfo::character("NOM", 10),
                                           FieldInfo::date("ACHATD")});
    // Records 1 to 6 get owners 1, 2, 1, 2, 1, 2 and the years 2008 to 2013.
    for (int i = 0; i < 6; ++i) {
        auto row = table.blank();
        row.setInteger(0, i % 2 + 1);
        row.setText(1, "lot " + std::to_string(i));
        row.setDate(2, Date::fromYmd(2008 + i, 1, 1));
        table.append(row);
    }
    table.setDeleted(3, true);
    // Owner 1 leaves records 1, 3 and 5; the deletion removes 3, and the year removes 1, which is
    // from 2008. Record 5 is "lot 4" from 2012. One field is written with the table's name in
    // front, the others without.
    auto filter =
        Expression::parse("lot.propr = 1 .AND. !DELETED() .AND. YEAR(achatd) >= 2010 .AND. nom = 'lot 4'");
    // Binding comes before the loop, and the same bound filter then serves each record.
    filter.bind(&table, nullptr);
    std::vector<std::uint32_t> kept;
    RecordReader reader(table);
    while (auto record = reader.next())
        if (filter.test(*record))
            kept.push_back(record->recno());
    EXPECT_THAT(kept, ::testing::ElementsAre(5u));
}

TEST(Table, AnOlderTableIsReadAndAppendedToAsItStands)
{
    // Version 0x03: no backlink, 0x0A ending the descriptors, a stray byte after the end mark.
    ScratchFolder folder;
    auto path = folder / "ROOMS.DBF";
    std::string header(32, '\0');
    // Byte 0 is the version, byte 4 the low byte of the record count, byte 8 that of the header
    // length and byte 10 that of the record length. The values are small enough for the higher
    // bytes to stay zero: the header takes 97 bytes and a record 14.
    header[0] = 0x03;
    header[4] = 2;
    header[8] = 32 + 2 * 32 + 1;
    header[10] = 1 + 10 + 3;
    // Places the name at 0, the type letter at 11 and the width at 16 of a 32-byte descriptor,
    // leaving the rest zero.
    auto descriptor = [](const char* name, char type, int width) {
        std::string d(32, '\0');
        d.replace(0, std::strlen(name), name);
        d[11] = type;
        d[16] = static_cast<char>(width);
        return d;
    };
    // Each record is a deletion byte, ten characters of name and three of number: " Bay 1      12"
    // is live and "*Bay 2     140" is deleted.
    std::string bytes = header + descriptor("ROOMNAME", 'C', 10) + descriptor("SEATS", 'N', 3) + "\x0A" +
                        " Bay 1      12" + "*Bay 2     140" + "\x1A" + std::string(1, '\0');
    std::ofstream(path, std::ios::binary) << bytes;

    {
        auto table = Table::open(folder / "rooms.dbf", OpenMode::Shared);
        EXPECT_EQ(table.version(), 0x03);
        ASSERT_EQ(table.recordCount(), 2u);
        EXPECT_EQ(table.read(1).view().text(0), "Bay 1");
        EXPECT_EQ(table.read(2).view().integer(1), 140);
        auto row = table.blank();
        row.setText(0, "Bay 3");
        row.setInteger(1, 7);
        // The new record must start at 97 + 2 * 14 = 125, where the end mark stood, and not at the
        // end of the file, which the stray byte puts at 127.
        EXPECT_EQ(table.append(row), 3u);
    }
    // The outside reader has to find three records, which shows that the count in the header went
    // up and that the older layout still holds.
    EXPECT_EQ(xbase::testing::dbfread(path), "*|ROOMNAME=Bay 2|SEATS=140\n |ROOMNAME=Bay 1|SEATS=12\n"
                                             " |ROOMNAME=Bay 3|SEATS=7\n");
}
