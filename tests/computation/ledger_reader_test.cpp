#include "computation/ledger_reader.h"

#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace drf {
namespace {

namespace fs = std::filesystem;

/// One field of a stored ledger line, in the bytes the file holds (right-aligned for numbers).
struct StoredField
{
    const char* field;
    std::string bytes;
};

/// A line of a tenant's payment, matched and in the period, so that the reader keeps it whole.
const std::vector<StoredField> payment = {
    {"propr", "7"},     {"typtiers", "1"},  {"typnature", "3"}, {"complt", "3"},        {"date", "20110305"},
    {"lettrage", "AB"}, {"ecriture", "41"}, {"ligne", "1"},     {"compte", "41100001"}, {"mtcrdt", "500.00"},
};

/// The fields of a ledger line that the reader fills, to compare as a whole.
auto filledFields(const tables::Mvtecr& l)
{
    return std::tuple(l.propr, l.typtiers, l.typnature, l.complt, l.date.dtos(), l.lettrage.str(), l.imm,
                      l.lot, l.ecriture, l.ligne, l.code, l.compte.str(), l.libel.str(), l.mtdebt.toString(),
                      l.mtcrdt.toString(), l.piece.str(), l.nnature, l.repbase.toString(), l.refligne,
                      l.reptyp, l.repdeb.dtos(), l.repfin.dtos(), l.reguldeb.dtos(), l.regulfin.dtos());
}

TEST(LedgerReader, ReadsEveryStoredFormAsTheTableLayerDoes)
{
    struct Case
    {
        const char* what;
        std::vector<StoredField> fields;
    };
    const std::vector<Case> cases = {
        {"a plain line", {}},
        {"amounts with their blanks on the left, negative, whole or short of decimals",
         {{"mtdebt", "-0.50"}, {"mtcrdt", "12"}, {"repbase", "1234567.5"}}},
        {"a blank amount, one of eight blanks and four characters, and a blank code",
         {{"mtcrdt", ""}, {"mtdebt", "1.50"}, {"code", ""}}},
        {"whole numbers written with a sign or decimals",
         {{"ecriture", "+41"}, {"ligne", "2.00"}, {"nnature", "-3"}}},
        {"a label of accented letters", {{"libel", "R\xE8glement du loyer \xE9t\xE9"}}},
        {"a label padded with zero bytes", {{"libel", std::string("Loyer", 5) + std::string(20, '\0')}}},
        {"labels whose blanks on the right are a multiple of eight long or just short of it",
         {{"libel", std::string(42, 'x')}, {"piece", "CHQ1234"}, {"compte", "4110000"}}},
        {"blanks inside a label that fills its field",
         {{"libel", std::string(41, 'x') + std::string(8, ' ') + "Z"}}},
        {"a label of blanks and a field full to its end",
         {{"libel", std::string(50, ' ')}, {"piece", std::string(15, '9')}}},
        {"texts with blanks on their left, kept", {{"compte", "         411"}, {"libel", "  Loyer"}}},
        {"blank dates, a date of zeros and dates of a period",
         {{"repdeb", "20110101"}, {"repfin", "00000000"}, {"reguldeb", ""}, {"regulfin", "20111231"}}},
    };

    std::random_device seed;
    auto folder = fs::temp_directory_path() / ("drf-ledger-" + std::to_string(seed()));
    fs::create_directories(folder);
    {
        auto table = tables::createTable(folder, *tables::findTable(tables::hostTables(), "mvtecr"), false);
        for (const auto& c : cases) {
            auto record = table.blank();
            auto fields = payment;
            fields.insert(fields.end(), c.fields.begin(), c.fields.end());
            for (const auto& [name, bytes] : fields) {
                const auto& info = table.fields()[table.requireField(name)];
                auto stored = bytes.substr(0, info.width);
                bool number = info.type == xbase::FieldType::Numeric;
                auto padding = std::string(info.width - stored.size(), ' ');
                record.setRaw(table.requireField(name), number ? padding + stored : stored + padding);
            }
            table.append(record);
        }
    }

    {
        // The table is closed before its folder goes: an open file cannot be removed on Windows.
        auto table = xbase::Table::open(folder / "mvtecr.dbf", xbase::OpenMode::ReadOnly);
        auto decoded = tables::readAll<tables::Mvtecr>(table);
        LedgerReader ledger(table);
        AllocationSettings settings{.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)}};
        xbase::RecordReader reader(table);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            auto record = reader.next();
            ASSERT_TRUE(record);
            tables::Mvtecr line;
            ASSERT_TRUE(ledger.read(*record, std::nullopt, settings, line));
            // The reader's fast paths must give exactly what the table layer decodes from the record.
            EXPECT_EQ(filledFields(line), filledFields(decoded[record->recno() - 1]));
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace drf
