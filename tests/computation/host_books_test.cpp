#include "computation/host_books.h"

#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace drf {
namespace {

namespace fs = std::filesystem;
using tables::LineKind;
using tables::NatureKind;

const Period year2011{Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};

/// A ledger line of `propr`, numbered (ecriture, ligne) to be told apart.
tables::Mvtecr ledgerLine(int propr, int ecriture, LineKind line, NatureKind nature, Date date,
                          std::string_view lettrage)
{
    tables::Mvtecr row;
    row.propr = propr;
    row.ecriture = ecriture;
    row.ligne = 1;
    row.typtiers = static_cast<int>(line);
    row.typnature = static_cast<int>(nature);
    row.complt = static_cast<int>(tables::EntryKind::Payment);
    row.date = date;
    row.lettrage = lettrage;
    row.mtcrdt = Decimal::fromUnits(ecriture * 1'000'000);
    return row;
}

/// A host folder holding the tables that the books are read from.
class HostBooks : public ::testing::Test
{
protected:
    HostBooks()
    {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("drf-books-" + std::to_string(seed()));
        installation_.velmdata = root_ / "Data";
        fs::create_directories(installation_.velmdata);
    }
    ~HostBooks() override { fs::remove_all(root_); }

    /// Writes the host's tables: `ledger` with the records numbered in `deleted` marked deleted,
    /// and one lot of each owner of `lots`.
    void writeHost(std::span<const tables::Mvtecr> ledger, std::span<const std::uint32_t> deleted,
                   std::span<const int> lots)
    {
        auto hostTable = [](std::string_view name) { return *tables::findTable(tables::hostTables(), name); };
        tables::createTable(installation_.velmdata, hostTable("client"));
        tables::createTable(installation_.velmdata, hostTable("repartition"));
        {
            auto table = tables::createTable(installation_.velmdata, hostTable("lot"));
            std::vector<tables::Lot> rows;
            for (int propr : lots)
                rows.push_back(tables::Lot{.propr = propr, .code = 1});
            tables::appendAll<tables::Lot>(table, rows);
        }
        auto table = tables::createTable(installation_.velmdata, hostTable("mvtecr"));
        tables::appendAll<tables::Mvtecr>(table, ledger);
        table.setDeleted(deleted, true);
    }

    std::map<int, OwnerBooks> books(std::optional<int> propr = std::nullopt) const
    {
        return readBooks(installation_, AllocationSettings{.fiscal = year2011}, propr);
    }

private:
    fs::path root_;
    tables::Installation installation_;
};

/// The (ecriture) of each ledger line of an owner's books, in their order.
std::vector<int> entries(const OwnerBooks& owner)
{
    std::vector<int> numbers;
    for (const auto& line : owner.ledger)
        numbers.push_back(line.ecriture);
    return numbers;
}

TEST_F(HostBooks, EachOwnerKeepsItsOwnLinesThatTakePartInFileOrder)
{
    auto paid = Date::fromYmd(2011, 3, 5);
    auto lastYear = Date::fromYmd(2010, 3, 5);
    const std::vector<tables::Mvtecr> ledger = {
        ledgerLine(7, 1, LineKind::Tenant, NatureKind::Payment, paid, "AB"),
        ledgerLine(3, 2, LineKind::Tenant, NatureKind::Payment, paid, "AC"),
        ledgerLine(7, 3, LineKind::Tenant, NatureKind::Call, lastYear, "AB"),
        ledgerLine(7, 4, LineKind::Bank, NatureKind::Payment, paid, ""), // an ordinary payment's bank line
        ledgerLine(9, 5, LineKind::Bank, NatureKind::Payment, paid, ""), // the only line of owner 9
        ledgerLine(3, 6, LineKind::Tenant, NatureKind::Payment, lastYear, "AD"), // before the period
        ledgerLine(7, 7, LineKind::Tenant, NatureKind::Payment, paid, "AE"),     // deleted
        ledgerLine(3, 8, LineKind::Vat, NatureKind::Revenue, paid, ""),
        ledgerLine(7, 9, LineKind::Supplier, NatureKind::Payment, paid, ""), // not matched
        ledgerLine(7, 10, LineKind::Nature, NatureKind::Charge, lastYear, ""),
    };
    const std::vector<std::uint32_t> deleted = {7};
    const std::vector<int> lots = {5, 7};
    writeHost(ledger, deleted, lots);

    auto all = books();
    // Owner 9, with no line taking part and no lot, has no books; owner 5 has its lot alone.
    std::vector<int> owners;
    for (const auto& [code, owner] : all) {
        owners.push_back(code);
        EXPECT_EQ(owner.propr, code);
    }
    EXPECT_EQ(owners, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(entries(all[3]), (std::vector<int>{2, 8}));
    EXPECT_EQ(entries(all[5]), std::vector<int>{});
    EXPECT_EQ(all[5].lots.size(), 1U);
    EXPECT_EQ(entries(all[7]), (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(all[7].ledger.back().mtcrdt, Decimal::fromUnits(10'000'000));

    auto one = books(7);
    ASSERT_EQ(one.size(), 1U);
    EXPECT_EQ(entries(one[7]), (std::vector<int>{1, 3, 10}));
    // An owner without any line still has its (empty) books.
    auto none = books(9);
    ASSERT_EQ(none.size(), 1U);
    EXPECT_TRUE(none[9].ledger.empty());
}

} // namespace
} // namespace drf
