#include "computation/ledger_reader.h"

#include "base/error.h"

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

/// The fields of a ledger line that the reader fills, to compare as a whole (codes as plain numbers:
/// the reader's line holds them narrower than the table layer's row, and its texts apart).
auto filledFields(const auto& l, std::string_view libel, std::string_view piece)
{
    return std::tuple<int, int, int, int, std::string, std::string, int, int, int, int, int, std::string,
                      std::string, std::string, std::string, std::string, int, std::string, int, int,
                      std::string, std::string, std::string, std::string>(
        l.propr, l.typtiers, l.typnature, l.complt, l.date.dtos(), l.lettrage.str(), l.imm, l.lot, l.ecriture,
        l.ligne, l.code, l.compte.str(), std::string(libel), l.mtdebt.toString(), l.mtcrdt.toString(),
        std::string(piece), l.nnature, l.repbase.toString(), l.refligne, l.reptyp, l.repdeb.dtos(),
        l.repfin.dtos(), l.reguldeb.dtos(), l.regulfin.dtos());
}

/// The fields of `line`, which `ledger` read from `record`, its texts read into books of its own.
auto readFields(const LedgerReader& ledger, const xbase::RecordView& record, LedgerLine& line)
{
    OwnerBooks books;
    ledger.readTexts(record, line, books);
    return filledFields(line, books.text(line.libel), books.text(line.piece));
}

/// Appends the payment line with `fields` stored over its own.
void appendPayment(xbase::Table& table, const std::vector<StoredField>& fields)
{
    auto record = table.blank();
    auto all = payment;
    all.insert(all.end(), fields.begin(), fields.end());
    for (const auto& [name, bytes] : all) {
        const auto& info = table.fields()[table.requireField(name)];
        auto stored = bytes.substr(0, info.width);
        bool number = info.type == xbase::FieldType::Numeric;
        auto padding = std::string(info.width - stored.size(), ' ');
        record.setRaw(table.requireField(name), number ? padding + stored : stored + padding);
    }
    table.append(record);
}

const AllocationSettings year2011{.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)}};

/// A folder of the test's own, removed with everything in it.
struct TempFolder
{
    fs::path path = fs::temp_directory_path() / ("drf-ledger-" + std::to_string(std::random_device()()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

/// Reads back the ledger table at `path` with its own reader: `check` gets each record in turn
/// with the case that was stored in it.
template <class Cases, class Check> void readEach(const fs::path& path, const Cases& cases, Check check)
{
    // The table is closed before its folder goes: an open file cannot be removed on Windows.
    auto table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
    LedgerReader ledger(table);
    xbase::RecordReader reader(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = reader.next();
        ASSERT_TRUE(record);
        check(table, ledger, *record, c);
    }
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
        {"a label and a voucher of accented letters, longer in UTF-8 than their texts hold",
         {{"libel", std::string(50, '\xE9')}, {"piece", std::string(15, '\xE8')}}},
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

    TempFolder folder;
    {
        auto table =
            tables::createTable(folder.path, *tables::findTable(tables::hostTables(), "mvtecr"), false);
        for (const auto& c : cases)
            appendPayment(table, c.fields);
    }
    readEach(folder.path / "mvtecr.dbf", cases,
             [](const xbase::Table& table, const LedgerReader& ledger, const xbase::RecordView& record,
                const Case&) {
                 LedgerLine line;
                 ASSERT_TRUE(ledger.read(record, std::nullopt, year2011, line));
                 // The reader's fast paths must give exactly what the table layer decodes from the record.
                 auto decoded = tables::readAll<tables::Mvtecr>(table)[record.recno() - 1];
                 EXPECT_EQ(readFields(ledger, record, line),
                           filledFields(decoded, decoded.libel, decoded.piece));
             });
}

TEST(LedgerReader, ReadsRandomNumbersAndDatesAsTheTableLayerDoes)
{
    // Texts near the stored forms: blanks, a sign, digits on either side of a point, each now and
    // then with a stray character, so that the fast reading meets each way of not applying.
    std::mt19937 random(20111231);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto digits = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('0' + pick(10));
        return text;
    };
    auto number = [&](int width, int decimals) {
        std::string text = pick(4) == 0 ? "-" : "";
        text += digits(pick(width + 1));
        if (decimals > 0 && pick(5) != 0)
            text += "." + digits(pick(5) == 0 ? pick(decimals + 2) : decimals);
        if (pick(12) == 0 && !text.empty())
            text[static_cast<std::size_t>(pick(static_cast<int>(text.size())))] = " -.+x"[pick(5)];
        if (pick(20) == 0)
            text += ' ';
        return text.substr(0, static_cast<std::size_t>(width));
    };
    auto date = [&] {
        std::string text = "20" + digits(2) + "0" + digits(1) + std::to_string(10 + pick(19));
        if (pick(8) == 0)
            text[static_cast<std::size_t>(pick(8))] = " x"[pick(2)];
        return pick(10) == 0 ? std::string() : text;
    };
    struct Case
    {
        std::string what;
        std::vector<StoredField> fields;
    };
    std::vector<Case> cases;
    for (int n = 0; n < 3000; ++n) {
        Case c{.fields = {{"ecriture", number(8, 0)},
                          {"ligne", number(4, 0)},
                          {"mtdebt", number(12, 2)},
                          {"mtcrdt", number(12, 2)},
                          {"repbase", number(12, 3)},
                          {"repdeb", date()},
                          {"regulfin", date()}}};
        for (const auto& [field, bytes] : c.fields)
            c.what += std::string(field) + "=\"" + bytes + "\" ";
        cases.push_back(std::move(c));
    }
    TempFolder folder;
    {
        auto table =
            tables::createTable(folder.path, *tables::findTable(tables::hostTables(), "mvtecr"), false);
        for (const auto& c : cases)
            appendPayment(table, c.fields);
    }
    int read = 0;
    readEach(folder.path / "mvtecr.dbf", cases,
             [&](const xbase::Table& table, const LedgerReader& ledger, const xbase::RecordView& record,
                 const Case&) {
                 static const tables::Binding<tables::Mvtecr> binding(table,
                                                                      tables::layoutOf<tables::Mvtecr>());
                 std::optional<tables::Mvtecr> decoded;
                 try {
                     decoded = binding.read(record);
                 } catch (const Error&) {
                 }
                 LedgerLine line;
                 if (!decoded) {
                     EXPECT_THROW(ledger.read(record, std::nullopt, year2011, line), Error);
                     return;
                 }
                 ASSERT_TRUE(ledger.read(record, std::nullopt, year2011, line));
                 EXPECT_EQ(readFields(ledger, record, line),
                           filledFields(*decoded, decoded->libel, decoded->piece));
                 ++read;
             });
    EXPECT_GT(read, 1000) << "many lines are readable";
}

TEST(LedgerReader, ACodeTooLargeForItsPlaceInTheLineIsAnErrorNamingItsField)
{
    // A host whose codes are stored wider than usual: the reader keeps them narrow.
    TempFolder folder;
    std::vector<xbase::FieldInfo> fields;
    {
        auto usual =
            tables::createTable(folder.path, *tables::findTable(tables::hostTables(), "mvtecr"), false);
        for (const auto& info : usual.fields())
            fields.push_back(info.name == "LIGNE"      ? xbase::FieldInfo::numeric("LIGNE", 12)
                             : info.name == "CODE"     ? xbase::FieldInfo::numeric("CODE", 12)
                             : info.name == "TYPTIERS" ? xbase::FieldInfo::numeric("TYPTIERS", 3)
                                                       : info);
    }
    struct Case
    {
        const char* what;
        std::vector<StoredField> fields;
        const char* error; // the field named, nullptr when the line reads
    };
    const Case cases[] = {
        {"the largest line number that fits", {{"ligne", "32767"}}, nullptr},
        {"a line number one past it", {{"ligne", "32768"}}, "champ LIGNE"},
        {"a negative line number too large", {{"ligne", "-40000"}}, "champ LIGNE"},
        {"a kind of line of three digits", {{"typtiers", "200"}}, "champ TYPTIERS"},
        {"a line number past the whole numbers, 2^32 + 1", {{"ligne", "4294967297"}}, "champ LIGNE"},
        {"a tenant code past the whole numbers, 2^32", {{"code", "4294967296"}}, "champ CODE"},
    };
    {
        auto table = xbase::Table::create(folder.path / "wide.dbf", fields);
        for (const auto& c : cases)
            appendPayment(table, c.fields);
    }
    readEach(
        folder.path / "wide.dbf", cases,
        [](const xbase::Table&, const LedgerReader& ledger, const xbase::RecordView& record, const Case& c) {
            LedgerLine line;
            if (c.error == nullptr) {
                ASSERT_TRUE(ledger.read(record, std::nullopt, year2011, line));
                EXPECT_EQ(line.ligne, 32767);
                return;
            }
            try {
                ledger.read(record, std::nullopt, year2011, line);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("wide.dbf"), std::string::npos) << e.what();
            }
        });
}

} // namespace
} // namespace drf
