/*
 * Checks that damaged tables, unreadable values and failed writes end in an Error naming the file,
 * never in wrong data. A good table is built, some of its bytes are replaced, and readAll() goes
 * through every field, so the error may come from opening or from reading. Another test fixes what
 * fits into a field's width. The last one makes one disk operation after another fail and compares
 * the table with its index each time.
 */
#include "xbase/table.h"

#include "xbase/scratch_folder.h"

#include "base/error.h"
#include "platform/fault_injector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace drf;
using namespace drf::literals;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void overwrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A table of three records with a memo, as the fixture every damaged copy starts from.
void makeTable(const std::filesystem::path& path)
{
    // A record takes 1 + 10 + 6 + 8 + 4 = 29 bytes: deletion mark, NOM, MONTANT, DATE and the
    // memo's block number. The offsets of the damage below depend on this layout. DATE is left
    // blank in every record.
    auto table = Table::create(path, {FieldInfo::character("NOM", 10), FieldInfo::numeric("MONTANT", 6, 2),
                                      FieldInfo::date("DATE"), FieldInfo::memo("NOTES")});
    for (int i = 1; i <= 3; ++i) {
        auto row = table.blank();
        row.setText(0, "ligne " + std::to_string(i));
        row.setNumber(1, Decimal(i));
        row.setMemo(3, "mémo " + std::to_string(i));
        table.append(row);
    }
}

// Success gives a text of its own, so a missing error shows up as a failed match. Exceptions other
// than Error pass through and fail the test.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

/// Reads every field of every record, as a typed row reader would.
void readAll(const std::filesystem::path& path)
{
    auto table = Table::open(path, OpenMode::ReadOnly);
    RecordReader reader(table);
    while (auto record = reader.next()) {
        record->text(0);
        record->number(1);
        record->date(2);
        record->memo(3);
    }
}

} // namespace

TEST(TableBadInput, ADamagedFileIsAFrenchErrorNamingItAndNeverAShorterTable)
{
    struct Case
    {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    // Cutting 20 bytes stops within the last 29-byte record. Bytes 8-9 hold the header length, low
    // byte first, so FF 7F claims 32767 bytes; byte 10 starts the record length. Field descriptors
    // take 32 bytes each after the 32-byte file header, so 32 + 32 * 2 + 16 is the width of the
    // third field, DATE.
    const Case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, "Table vide"},
        {"cut inside the header", [](const std::string& b) { return b.substr(0, 20); }, "en-tête tronqué"},
        {"cut inside the records", [](const std::string& b) { return b.substr(0, b.size() - 20); },
         "plus court que ne l'indique son en-tête"},
        {"not a table", [](std::string b) { return b.replace(0, 1, "\x7F"); }, "format de table inconnu"},
        {"record length garbled", [](std::string b) { return b.replace(10, 1, "\x05"); },
         "longueur d'enregistrement"},
        {"field width garbled", [](std::string b) { return b.replace(32 + 32 * 2 + 16, 1, "\x03"); },
         "largeur invalide pour le champ DATE"},
        {"header length beyond the file", [](std::string b) { return b.replace(8, 2, "\xFF\x7F"); },
         "en-tête tronqué"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        auto path = folder / "mvtecr.dbf";
        makeTable(path);
        auto damaged = c.damage(contents(path));
        overwrite(path, damaged);
        EXPECT_THAT(errorOf([&] { readAll(path); }), AllOf(HasSubstr(c.message), HasSubstr("mvtecr.dbf")));
        EXPECT_EQ(contents(path), damaged) << "the file was changed";
    }
}

TEST(TableBadInput, MissingFilesAndGarbledValuesNameTheFileAndField)
{
    ScratchFolder folder;
    auto path = folder / "lot.dbf";
    EXPECT_EQ(errorOf([&] { Table::open(path, OpenMode::ReadOnly); }),
              "(MSG801) - Fichier non trouvé : " + path.string());

    makeTable(path);
    auto good = contents(path);
    // The memo file is moved aside rather than deleted because the cases below need it again.
    std::filesystem::rename(folder / "lot.fpt", folder / "lot.old");
    EXPECT_THAT(errorOf([&] { readAll(path); }), AllOf(HasSubstr("mémo"), HasSubstr("lot.fpt")));
    std::filesystem::rename(folder / "lot.old", folder / "lot.fpt");

    // The header length is also the offset of the first record. Going through unsigned char
    // matters, since a byte from 0x80 up would otherwise turn negative and spoil the sum.
    auto header = static_cast<std::size_t>(static_cast<unsigned char>(good[8]) |
                                           static_cast<unsigned char>(good[9]) << 8);
    auto record = 1 + 10;
    struct Case
    {
        const char* what;
        std::size_t offset;
        std::string bytes;
        const char* message;
    };
    // Offsets count from MONTANT in the first record: 6 bytes on is DATE, and 8 more is the memo's
    // block number. That number becomes 0x70 = 112, far past the few blocks the three short memos
    // take.
    const Case cases[] = {
        {"overflowed number", header + record, "******", "débordement (champ MONTANT)"},
        {"garbled number", header + record, "12x.00", "illisible (champ MONTANT)"},
        {"impossible date", header + record + 6, "20110231", "Date illisible (champ DATE)"},
        {"memo beyond the file", header + record + 14, std::string("\x70\0\0\0", 4), "(champ NOTES)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = good;
        damaged.replace(c.offset, c.bytes.size(), c.bytes);
        overwrite(path, damaged);
        // The match stops at "lot." because the error may name either the table or its memo file.
        EXPECT_THAT(errorOf([&] { readAll(path); }), AllOf(HasSubstr(c.message), HasSubstr("lot.")));
    }
}

TEST(TableBadInput, WidthsAreKeptNumbersAndCodesRefusedLabelsCut)
{
    ScratchFolder folder;
    auto table =
        Table::create(folder / "plan.dbf", {FieldInfo::character("CODE", 4), FieldInfo::numeric("MT", 6, 2),
                                            FieldInfo::character("NOM", 8)});
    auto row = table.blank();
    // Six characters with two decimals hold 999.99 or -99.99; 1000.00 would need seven. An amount
    // is refused rather than cut, as losing a digit would change its value.
    EXPECT_THAT(errorOf([&] { row.setNumber(1, 1000.00_eur); }),
                AllOf(HasSubstr("trop grand"), HasSubstr("MT"), HasSubstr("plan.dbf")));
    row.setNumber(1, 999.99_eur);
    row.setNumber(1, -99.99_eur);
    EXPECT_THAT(errorOf([&] { row.setText(0, "41100", RecordBuffer::TooLong::Refuse); }),
                AllOf(HasSubstr("CODE"), HasSubstr("plan.dbf")));
    // Without TooLong::Refuse the text is cut to the width. The accented capital counts as one of
    // the eight characters, so "Électric" remains.
    row.setText(2, "Électricité générale");
    // The extra decimal is rounded, with the half going up to 12.35, and the stored text is
    // right-aligned in its six characters.
    row.setNumber(1, 12.345_dec);
    EXPECT_EQ(row.view().text(2), "Électric");
    EXPECT_EQ(row.view().number(1), 12.35_eur);
    EXPECT_EQ(row.view().raw(1), " 12.35");
}

TEST(TableBadInput, AFullDiskAtAnyStepOfAWriteLeavesTheTableAndItsIndexAgreeing)
{
    for (bool append : {true, false}) {
        // Each pass lets operation n fail on a fresh table and the next pass moves on by one. The
        // loop ends with the first write that finishes before its fault is reached, so every
        // operation of the write has failed once by then.
        for (int n = 1;; ++n) {
            SCOPED_TRACE((append ? "append, failure at operation " : "update, failure at operation ") +
                         std::to_string(n));
            ScratchFolder folder;
            auto path = folder / "lot.dbf";
            {
                auto table = Table::create(path, {FieldInfo::numeric("CODE", 3), FieldInfo::memo("NOTES")},
                                           {{.name = "CODE", .expression = "code"}});
                for (int code = 1; code <= 3; ++code) {
                    auto row = table.blank();
                    row.setInteger(0, code);
                    table.append(row);
                }
            }
            bool fired = false;
            {
                auto table = Table::open(path, OpenMode::Shared);
                auto row = append ? table.blank() : table.read(2);
                row.setInteger(0, 9);
                row.setMemo(1, "neuf");
                // Declared after the table, the fault is lifted before the table closes, so
                // closing and the checks below run without it. For the same reason fired() has to
                // be asked inside this block.
                platform::ScopedFault fault(n);
                auto message = errorOf([&] { append ? (void)table.append(row) : table.update(2, row); });
                fired = platform::FaultInjector::fired();
                if (fired) {
                    EXPECT_THAT(message, HasSubstr("lot."));
                }
            }
            auto table = Table::open(path, OpenMode::ReadOnly);
            auto nine = table.seek("code", Value(9));
            // After a fault the change may be either wholly there or wholly absent. The table
            // decides which, and the index must then agree: an update that went through finds 9
            // once and 2 no longer, while an append leaves 2 in place.
            bool changed = append ? table.recordCount() == 4 : table.read(2).view().integer(0) == 9;
            EXPECT_EQ(nine.size(), changed ? 1u : 0u);
            EXPECT_EQ(table.seek("code", Value(2)).size(), append || !changed ? 1u : 0u);
            if (changed && !nine.empty()) {
                EXPECT_EQ(table.read(nine.front()).view().memo(1), "neuf");
            }
            if (!fired) {
                EXPECT_TRUE(changed);
                break;
            }
        }
    }
}
