/*
 * Builds fictitious host data through SampleHost, writes it as dBASE tables and checks that the
 * bookings have the expected shape. A test chains calls for owners, lots, tenants, invoices and
 * payments, and nothing is read until host.write has put the tables in a temporary folder. The
 * ledger lines are then picked by owner and entry number and compared by position, so the order of
 * lines within an entry matters. One test also has a separate Python reader confirm row counts and
 * sums.
 */
#include "samplehost/hosts.h"

#include "tables/layouts.h"

#include <array>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace drf;
using namespace drf::literals;
using namespace drf::samplehost;
using namespace drf::tables;
using ::testing::UnorderedElementsAre;

namespace fs = std::filesystem;

namespace {

class HostFolder
{
public:
    // Only picks a unique name and creates nothing; the folder appears when host.write is given
    // the path. Removing a path that does not exist is no error, so the destructor also copes with
    // a test that stops before writing.
    HostFolder()
        : path_(fs::temp_directory_path() / ("drf-host-" + std::to_string(std::random_device{}())))
    {}
    ~HostFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

/// What another program's reader sees of a table: its row count and the sum of one column.
std::string outsideReading(const fs::path& table, const char* column)
{
    // The command is in double quotes for the shell and its Python strings are in single quotes,
    // so neither the path nor the column may contain a quote. It needs Python with the dbfread
    // package at this path. If it fails, the sum is not printed and the comparison in the caller
    // fails.
    std::string script = "/usr/bin/python3 -c \"import dbfread; rows = list(dbfread.DBF('" + table.string() +
                         "', encoding='cp1252')); print(len(rows), '%.2f' % sum(r['" + column +
                         "'] for r in rows))\"";
    std::string out;
    if (FILE* pipe = popen(script.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe))
            out += buffer.data();
        pclose(pipe);
    }
    return out;
}

// Entry numbers are looked up together with the owner. The lines keep their ledger order, which
// lets the tests address them by index.
std::vector<Mvtecr> entry(const std::vector<Mvtecr>& ledger, int owner, int ecriture)
{
    std::vector<Mvtecr> lines;
    for (const auto& l : ledger)
        if (l.propr == owner && l.ecriture == ecriture)
            lines.push_back(l);
    return lines;
}

} // namespace

TEST(SampleHost, ARentCallWithHousingBenefitAndItsPaymentsTakeTheHostsShapes)
{
    SampleHost host;
    // The provisions come before the rent on purpose: the benefit must follow the nature of the
    // charge and not simply land on the first line.
    auto call = host.tenant().callRent({{provisions, 200.00_eur}, {rent, 800.00_eur}},
                                       {.date = "01/03/2011", .housingBenefit = 150.00_eur});
    // Each payment is booked as an entry of its own, numbered after the call: the tenant's is
    // entry() + 1 and the benefit's entry() + 2.
    call.pay(300.00_eur, "15/03/2011").payBenefit("20/03/2011");
    HostFolder folder;
    host.write(folder.path());

    auto ledger = readFile<Mvtecr>(folder / "mvtecr.dbf");
    auto rentCall = entry(ledger, 1, call.entry());
    // The lines are the tenant's total, the two charges, the benefit credited to the tenant and
    // the benefit owed by its payer. They balance: debits of 1000 and 150 against credits of 200,
    // 800 and 150.
    ASSERT_EQ(rentCall.size(), 5u);
    const auto& total = rentCall[0];
    EXPECT_EQ(total.lineKind(), LineKind::Tenant);
    EXPECT_EQ(total.nnature, rent_line::tenantTotal);
    EXPECT_EQ(total.mtdebt, 1000.00_eur);
    EXPECT_EQ(rentCall[1].natureKind(), NatureKind::Revenue);
    EXPECT_EQ(rentCall[1].repbase, 0) << "the provisions, listed first, carry no benefit part";
    EXPECT_EQ(rentCall[2].mtcrdt, 800.00_eur);
    EXPECT_EQ(rentCall[2].repbase, 150.00_eur) << "the benefit part on the rent line";
    EXPECT_EQ(rentCall[3].nnature, rent_line::benefitCredited);
    EXPECT_EQ(rentCall[3].mtcrdt, 150.00_eur);
    EXPECT_EQ(rentCall[4].nnature, rent_line::benefitPayer);
    EXPECT_EQ(rentCall[4].mtdebt, 150.00_eur);
    for (const auto& l : rentCall)
        EXPECT_EQ(l.entryKind(), EntryKind::RentInvoice);

    auto payment = entry(ledger, 1, call.entry() + 1);
    ASSERT_EQ(payment.size(), 2u);
    EXPECT_EQ(payment[0].natureKind(), NatureKind::Payment);
    EXPECT_EQ(payment[0].mtcrdt, 300.00_eur);
    // A payment is tied to what it settles by the same account and the same lettrage as the line
    // it pays.
    EXPECT_EQ(payment[0].compte, total.compte);
    EXPECT_EQ(payment[0].lettrage, total.lettrage);
    EXPECT_EQ(payment[1].lineKind(), LineKind::Bank);
    EXPECT_EQ(payment[1].mtdebt, 300.00_eur);
    EXPECT_EQ(payment[1].date, Date::fromYmd(2011, 3, 15));

    auto benefit = entry(ledger, 1, call.entry() + 2);
    ASSERT_EQ(benefit.size(), 2u);
    EXPECT_EQ(benefit[0].code, 0) << "the benefit payer has no tenant code";
    EXPECT_EQ(benefit[0].compte, rentCall[4].compte);
    EXPECT_EQ(benefit[0].lettrage, rentCall[4].lettrage);
    // The benefit settles the payer's line and not the tenant's total, so the two must not share a
    // lettrage.
    EXPECT_NE(benefit[0].lettrage, total.lettrage);
}

TEST(SampleHost, ADistributedInvoiceSharesEachChargeAmongTheBuildingsLots)
{
    SampleHost host;
    auto owner = host.owner("SCI des Tilleuls").company(100);
    auto building = owner.building("Les Tilleuls");
    // The lots hold 600 and 400 in key 1, so the building's total is 1000 and the shares are 60
    // and 40 percent.
    auto first = building.lot("A", {600});
    building.lot("B", {400});
    // Only lot A is let, and from before the invoice date, so its share carries a tenant code
    // while that of lot B has 0.
    first.tenant("Durand", "01/01/2010");
    auto invoice = building.invoice(owner.supplier("Plombier"), {{repairs, 1000.00_eur, 196.00_eur}},
                                    {.date = "10/04/2011", .distributionKey = 1});
    invoice.pay(1196.00_eur, "30/04/2011");
    HostFolder folder;
    host.write(folder.path());

    auto ledger = readFile<Mvtecr>(folder / "mvtecr.dbf");
    auto lines = entry(ledger, 1, invoice.entry());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].lineKind(), LineKind::Supplier);
    EXPECT_EQ(lines[0].mtcrdt, 1196.00_eur);
    EXPECT_EQ(lines[1].reptyp, 1);
    EXPECT_EQ(lines[1].repbase, 1000_dec) << "the building's total of key 1";
    EXPECT_EQ(lines[1].refligne, 3);
    EXPECT_EQ(lines[2].lineKind(), LineKind::Vat);
    EXPECT_EQ(lines[2].refligne, 2);

    auto shares = readFile<Repartition>(folder / "repartition.dbf");
    ASSERT_EQ(shares.size(), 2u);
    // 1000.00 × 600 / 1000 gives 600.00, and the VAT is split in the same way: 196.00 × 0.6 is
    // 117.60.
    EXPECT_EQ(shares[0].mtdebtht, 600.00_eur);
    EXPECT_EQ(shares[0].mtdebtva, 117.60_eur);
    EXPECT_EQ(shares[0].code, 1) << "the tenant of the lot on the invoice date";
    EXPECT_EQ(shares[1].mtdebtht, 400.00_eur);
    EXPECT_EQ(shares[1].code, 0);
    EXPECT_EQ(shares[1].ligne, 2);

    auto lots = readFile<Lot>(folder / "lot.dbf");
    // The building has a record of its own ahead of its two lots, and its base1 is the sum of
    // theirs.
    ASSERT_EQ(lots.size(), 3u);
    EXPECT_TRUE(lots[0].isBuildingRecord());
    EXPECT_EQ(lots[0].base1, 1000_dec);
    EXPECT_EQ(readFile<Propr>(folder / "propr.dbf")[0].kind(), OwnerKind::Company);
}

TEST(SampleHost, ALoanRepaymentIsTakenWholeFromTheBank)
{
    SampleHost host;
    auto lot = host.defaultLot();
    auto lender = host.defaultSupplier();
    // Capital and interest get a ledger line each, but the bank is credited once with 400 + 150 =
    // 550.
    lot.repayLoan(lender, {{loanCapital, 400.00_eur}, {loanInterest, 150.00_eur}}, "05/02/2011");
    HostFolder folder;
    host.write(folder.path());

    auto ledger = readFile<Mvtecr>(folder / "mvtecr.dbf");
    ASSERT_EQ(ledger.size(), 3u);
    EXPECT_EQ(ledger[1].code, loanInterest.code) << "the charge nature in the code";
    EXPECT_EQ(ledger[2].lineKind(), LineKind::Bank);
    EXPECT_EQ(ledger[2].mtcrdt, 550.00_eur);
    for (const auto& l : ledger)
        EXPECT_EQ(l.entryKind(), EntryKind::LoanRepayment);
    auto instalments = readFile<Annuite>(folder / "annuite.dbf");
    ASSERT_EQ(instalments.size(), 1u);
    EXPECT_EQ(instalments[0].mtinteret, 150.00_eur);
    // The instalment refers to its ledger entry by number, here 1 because the repayment is the
    // only booking.
    EXPECT_EQ(instalments[0].ecriture, 1);
    auto schedules = readFile<Echeancier>(folder / "echeancier.dbf");
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0].tiers, lender.code()) << "the schedule names its lender";
}

TEST(SampleHost, AnotherReaderAgreesWithTheTablesWritten)
{
    SampleHost host;
    for (int i = 0; i < 3; ++i) {
        auto owner = host.owner();
        auto tenant = owner.lot().tenant();
        // Each round books four lines, two for the call and two for its payment, hence 12 rows.
        // The debits are 500 + 501 + 502 for the calls and three times 500 for the payments, 3003
        // in all. The owners are numbered 1 to 3, which gives the 6 for PROPR.
        tenant.callRent({{rent, 500.00_eur + Decimal(i)}}).pay(500.00_eur, "10/01/2011");
    }
    HostFolder folder;
    host.write(folder.path());

    EXPECT_EQ(outsideReading(folder / "mvtecr.dbf", "MTDEBT"), "12 3003.00\n");
    EXPECT_EQ(outsideReading(folder / "client.dbf", "PROPR"), "3 6.00\n");
}

TEST(SampleHost, AHostNotYetUpgradedLacksTheShareValueAndTheCompanyTags)
{
    SampleHost host;
    host.owner("Martin");
    HostFolder folder;
    host.write(folder.path(), {.upgradedOwnerTable = false});

    // Opened directly because the structure itself is under test: fieldIndex gives an empty result
    // for a field that the table lacks.
    auto table = xbase::Table::open(folder / "propr.dbf", xbase::OpenMode::ReadOnly);
    EXPECT_FALSE(table.fieldIndex("valnomp"));
    std::vector<std::string> tags;
    for (const auto& tag : table.tags())
        tags.push_back(toUpper(tag.name));
    // The match is exact apart from order, so an additional tag would fail as surely as a missing
    // one.
    EXPECT_THAT(tags, UnorderedElementsAre("CODE", "NOM", "COMPT1"));
    // The fields are named because a read without a list demands every field of the struct, and
    // this table lacks one.
    EXPECT_EQ(readAll<Propr>(table, {"code", "nom"})[0].nom, "Martin");
}

TEST(SampleHost, TheDemonstrationShowsEveryKindOfOwnerAndBooking)
{
    SampleHost host;
    buildDemonstration(host);
    HostFolder folder;
    host.write(folder.path());

    // Fields left out of the list keep their defaults, so whatever the predicates below depend on
    // must be named in the reads of this test.
    auto owners = readFile<Propr>(folder / "propr.dbf", {"code", "nom", "sci"});
    auto kinds = [&](OwnerKind kind) {
        return std::count_if(owners.begin(), owners.end(), [&](const Propr& p) { return p.kind() == kind; });
    };
    EXPECT_EQ(kinds(OwnerKind::Company), 2);
    EXPECT_EQ(kinds(OwnerKind::JointOwnership), 1);
    auto associates = readFile<Associndiv>(folder / "associndiv.dbf", {"propr"});
    EXPECT_EQ(
        std::count_if(associates.begin(), associates.end(), [](const Associndiv& a) { return a.propr == 2; }),
        3);

    auto lots = readFile<Lot>(folder / "lot.dbf", {"propr", "imm"});
    // Counts isolated lots per owner: a new key starts at 0 and each true adds 1. The check needs
    // one owner with exactly nine, whichever it is.
    std::map<int, int> isolated;
    for (const auto& l : lots)
        isolated[l.propr] += l.isIsolated();
    EXPECT_TRUE(std::any_of(isolated.begin(), isolated.end(), [](auto& p) { return p.second == 9; }));

    auto tenants = readFile<Client>(folder / "client.dbf", {"common"});
    EXPECT_TRUE(std::any_of(tenants.begin(), tenants.end(),
                            [](const Client& c) { return c.common == furnishedLease; }));
    auto ledger = readFile<Mvtecr>(folder / "mvtecr.dbf", {"nnature", "typtiers", "complt", "taux"});
    // Both conditions must hold on the same line, so a tenant's line of another nature does not
    // count.
    EXPECT_TRUE(std::any_of(ledger.begin(), ledger.end(), [](const Mvtecr& l) {
        return l.typtiers == 1 && l.nnature == rent_line::benefitPayer;
    }));
    EXPECT_TRUE(std::any_of(ledger.begin(), ledger.end(),
                            [](const Mvtecr& l) { return l.lineKind() == LineKind::Vat; }));
    EXPECT_TRUE(std::any_of(ledger.begin(), ledger.end(),
                            [](const Mvtecr& l) { return l.entryKind() == EntryKind::LoanRepayment; }));
}
