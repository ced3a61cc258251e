/*
 * Checks how payments are shared over the called amounts they settle, on small books held in
 * memory. A test writes calls, invoices and payments through `Books`, which numbers entries and
 * lines, then `allocate` turns them into paid rows. A payment finds its call by an equal
 * `lettrage`, and a detail line of that call receives its amount × payment / group total, rounded
 * to cents. Loan repayments carry no such key and are taken whole from their own entry. Many tests
 * read rows by position, so the order of the result is checked along with the amounts.
 */
#include "computation/allocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace drf {

// GoogleTest finds this by argument-dependent lookup when it prints a `Decimal` in a failure
// message. It therefore has to stand in `drf` itself, as a lookup through the argument's type
// would not see it inside the unnamed namespace below.
static void PrintTo(Decimal value, std::ostream* out)
{
    *out << value.toString();
}

namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr int rent = 1;       // revenue nature, grouping code 101
constexpr int provisions = 2; // revenue nature, grouping code 210
constexpr int unmapped = 9;   // revenue nature missing from `revenus`
constexpr int repairs = 10;   // charge nature, grouping code 320
constexpr int interest = 11;  // charge nature, grouping code 340
constexpr int insurance = 12; // charge nature, grouping code 350

// The text must be a date that `parseFrench` can read, because the optional is dereferenced
// without a check.
Date day(const char* french)
{
    return *Date::parseFrench(french);
}

// One detail line to be written by `rentCall` or `invoice`. `amount` is before VAT, and `invoice`
// writes a non-zero `vat` as a separate line that points back to the charge line.
struct Amount
{
    std::int16_t nature;
    Decimal amount;
    Decimal vat = {};
};

/// One owner's books, written entry by entry in the shapes the host gives them.
class Books
{
public:
    OwnerBooks books;
    SharedTables shared;
    // Payments are selected by this period, so tests place theirs in 2011 to be counted and
    // outside it to be ignored.
    AllocationSettings settings{.fiscal = {day("01/01/2011"), day("31/12/2011")}};

    // Tests reach lots by index: `lots[2]` is lot (1, 1) and `lots[3]` is lot (1, 2), so a further
    // lot has to go after these. Only grouping 101 is in `crlGroups`, which lets rent rows carry a
    // `crl` value while rows of grouping 320 stay at 0.
    Books()
    {
        books.propr = 7;
        shared.revenus = {{.code = rent, .regroup = 101}, {.code = provisions, .regroup = 210}};
        shared.charg = {{.code = repairs, .regroup = 320},
                        {.code = interest, .regroup = 340},
                        {.code = insurance, .regroup = 350}};
        shared.reduc = {{.code = 1, .taux = 30.00_dec}, {.code = 2, .taux = 10.00_dec}};
        shared.crlGroups = {101};
        lot(0, 1);
        lot(1, 0);
        lot(1, 1);
        lot(1, 2);
    }

    // Code 0 is the general lot of its building. `reduc` is the code of a rate in `shared.reduc`,
    // where 1 stands for 30.00 and 2 for 10.00.
    void lot(int imm, int code, int reduc = 0)
    {
        books.lots.push_back(
            {.propr = books.propr, .imm = imm, .code = code, .general = code == 0 ? 1 : 0, .reduc = reduc});
    }

    // The reference points into a vector, so set further fields on it before the next call of
    // `tenant`, which may move the elements. Dates left out make a tenant who counts as in place
    // on whatever day is asked.
    tables::Client& tenant(int code, int imm, int lot, const char* entree = "", const char* sortie = "")
    {
        books.tenants.push_back({.propr = books.propr,
                                 .imm = imm,
                                 .lot = lot,
                                 .code = code,
                                 .entree = day(entree),
                                 .sortie = day(sortie)});
        return books.tenants.back();
    }

    /// A rent call of tenant `code` on lot (1, 1): the tenant's total on the debit, one revenue
    /// line per amount; with housing benefit, the benefit credited to the tenant, the benefit
    /// payer's call on account "CAF" and the benefit part in the first revenue line.
    int rentCall(const char* date, int code, const char* key, const std::vector<Amount>& amounts,
                 Decimal benefit = {}, const char* benefitKey = "")
    {
        int entry = ++entries_;
        Decimal total;
        for (const auto& a : amounts)
            total += a.amount + a.vat;
        // The tenant's line is written first and so has number 1. Detail lines follow, from number
        // 2 without a benefit and from number 4 with one.
        add(entry, {.mtdebt = total,
                    .date = day(date),
                    .code = code,
                    .nnature = 10,
                    .typtiers = 1,
                    .typnature = 0,
                    .complt = 1,
                    .compte = "411T",
                    .lettrage = key});
        if (benefit > 0) {
            add(entry, {.mtcrdt = benefit,
                        .date = day(date),
                        .code = code,
                        .nnature = 11,
                        .typtiers = 1,
                        .typnature = 0,
                        .complt = 1,
                        .compte = "411T",
                        .lettrage = key});
            // The payer's call has its own account and key, which makes it a second group inside
            // the same entry. A payment by the payer is then measured against the benefit alone
            // and not against the tenant's total.
            add(entry, {.mtdebt = benefit,
                        .date = day(date),
                        .code = code,
                        .nnature = 21,
                        .typtiers = 1,
                        .typnature = 0,
                        .complt = 1,
                        .compte = "CAF",
                        .lettrage = benefitKey});
        }
        bool first = true;
        for (const auto& a : amounts) {
            // The whole benefit goes in `repbase` of the first line and the others keep zero. With
            // 800 of rent and a benefit of 300, the tenant's group sees 500 on this line and the
            // payer's group sees 300.
            add(entry,
                {.mtcrdt = a.amount,
                 .repbase = first ? benefit : Decimal{},
                 .date = day(date),
                 .imm = 1,
                 .lot = 1,
                 .nnature = a.nature,
                 .typtiers = 0,
                 .typnature = 1,
                 .complt = 1},
                "Loyer");
            first = false;
        }
        return entry;
    }

    /// A supplier invoice on lot `lot` of building 1: per amount a charge line and its VAT line.
    int invoice(const char* date, int supplier, const char* key, const std::vector<Amount>& amounts,
                std::int16_t lot = 1)
    {
        int entry = ++entries_;
        Decimal total;
        for (const auto& a : amounts)
            total += a.amount + a.vat;
        add(entry, {.mtcrdt = total,
                    .date = day(date),
                    .code = supplier,
                    .typtiers = 2,
                    .typnature = 0,
                    .compte = "401S",
                    .lettrage = key});
        for (const auto& a : amounts) {
            // The line number returned by `add` is what ties the VAT line to its charge line
            // through `refligne`. The VAT line names no building or lot itself, so without that
            // link its amount could not be placed.
            auto ligne = add(entry,
                             {.mtdebt = a.amount,
                              .date = day(date),
                              .imm = 1,
                              .lot = lot,
                              .nnature = a.nature,
                              .typtiers = 0,
                              .typnature = 2},
                             "Travaux");
            if (a.vat != 0)
                add(entry, {.mtdebt = a.vat,
                            .date = day(date),
                            .nnature = a.nature,
                            .refligne = ligne,
                            .typtiers = 9,
                            .typnature = 2});
        }
        return entry;
    }

    /// A payment entry: the third party's line (a tenant's on the credit, a supplier's on the
    /// debit; a negative amount is a refund) and the bank line.
    int pay(const char* date, std::int8_t kind, const char* compte, const char* key, Decimal amount)
    {
        int entry = ++entries_;
        // The two tests are equal when the money goes on the credit. A tenant paying 100 gives
        // false == false, hence credit; a supplier paid 100 gives true == false, hence debit; a
        // tenant's refund of -100 gives false == true, hence a debit of 100.
        bool credit = (kind == 2) == (amount < 0);
        Decimal value = amount.abs();
        add(entry,
            {.mtdebt = credit ? Decimal{} : value,
             .mtcrdt = credit ? value : Decimal{},
             .date = day(date),
             .typtiers = kind,
             .typnature = 3,
             .complt = 3,
             .compte = compte,
             .lettrage = key},
            "Règlement", "CHQ1");
        // The bank line carries no amount, so the paid amount expected in the rows can only come
        // from the third party's line, number 1 of the entry.
        add(entry, {.date = day(date), .typtiers = 3, .typnature = 3, .complt = 3, .compte = "512"});
        return entry;
    }

    /// Adds `line` to the books as line of `entry` following the last, with its label and voucher.
    std::int16_t add(int entry, LedgerLine line, std::string_view libel = {}, std::string_view piece = {})
    {
        // Owner, entry, line number, label and voucher are overwritten here whatever the caller
        // set in `line`. Label and voucher must therefore be passed as arguments.
        line.libel = books.keep<tables::LedgerLabel>(libel);
        line.piece = books.keep<tables::VoucherText>(piece);
        line.propr = books.propr;
        line.ecriture = entry;
        // A new entry starts from the map's default of 0, so its first line is number 1. Tests
        // count on this numbering when they expect an `rligne` or attach shares to a line.
        line.ligne = ++lines_[entry];
        books.ledger.push_back(line);
        return line.ligne;
    }

    // Works on the books and settings as they stand at the call, so a test can change something
    // and allocate again to compare.
    std::vector<PaidRow> allocate() const { return ventilreglt(books, shared, settings); }

    // Reserves the number of an entry that the test then writes line by line with `add`.
    int newEntry() { return ++entries_; }

private:
    int entries_ = 0;
    // Last line number given out, by entry.
    std::map<int, int> lines_;
};

// Keeps the paid amounts before VAT, in the order of the rows.
std::vector<Decimal> paid(const std::vector<PaidRow>& rows)
{
    std::vector<Decimal> ht;
    ht.reserve(rows.size());
    for (const auto& r : rows)
        ht.push_back(r.ht);
    return ht;
}

TEST(Allocation, APartPaymentIsSharedInProportion)
{
    Books b;
    b.tenant(42, 1, 1, "01/01/2010");
    int call = b.rentCall("01/03/2011", 42, "AA", {{rent, 800.00_eur}, {provisions, 200.00_eur}});
    int payment = b.pay("15/03/2011", 1, "411T", "AA", 300.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(2));
    // 800 × 300 / 1000 = 240 and 200 × 300 / 1000 = 60.
    EXPECT_THAT(paid(rows), ElementsAre(240.00_eur, 60.00_eur));
    for (const auto& r : rows) {
        EXPECT_EQ(r.total, 1000.00_eur);
        EXPECT_EQ(r.regltmt, 300.00_eur);
        EXPECT_EQ(r.ecriture, call);
        EXPECT_EQ(r.recriture, payment);
        EXPECT_EQ(r.rligne, 1);
        EXPECT_EQ(r.regltdate, day("15/03/2011"));
        EXPECT_EQ(r.date, day("01/03/2011"));
        EXPECT_EQ(r.code, 42);
        EXPECT_EQ(r.lettrage.view(), "AA");
        EXPECT_EQ(r.piece.view(), "CHQ1");
        EXPECT_EQ(r.compte.view(), "411T");
        EXPECT_EQ(r.typnature, 1);
    }
    EXPECT_EQ(rows[0].appht, 800.00_eur);
    EXPECT_EQ(rows[0].regroup, 101);
    EXPECT_EQ(rows[1].regroup, 210);
}

TEST(Allocation, OnlyPaymentsOfThePeriodCountWhateverTheDateOfTheirCall)
{
    Books b;
    b.rentCall("01/12/2010", 42, "AA", {{rent, 600.00_eur}});
    b.pay("20/12/2010", 1, "411T", "AA", 100.00_eur); // before the period
    b.pay("10/01/2011", 1, "411T", "AA", 200.00_eur);
    b.pay("10/02/2011", 1, "411T", "AA", 300.00_eur);
    b.rentCall("01/12/2011", 42, "BB", {{rent, 600.00_eur}});
    b.pay("02/01/2012", 1, "411T", "BB", 600.00_eur); // after it
    b.rentCall("01/12/2011", 42, "", {{rent, 50.00_eur}});
    b.pay("02/12/2011", 1, "411T", "", 50.00_eur); // never matched

    // The payment of 2010 gives no row, and it does not lower the total either: the shares are 600
    // × 200 / 600 = 200 and 600 × 300 / 600 = 300. The call itself dates from 2010, which does not
    // matter.
    EXPECT_THAT(paid(b.allocate()), ElementsAre(200.00_eur, 300.00_eur));
}

TEST(Allocation, HousingBenefitIsPaidThroughItsOwnGroup)
{
    Books b;
    int call =
        b.rentCall("01/03/2011", 42, "AA", {{rent, 800.00_eur}, {provisions, 200.00_eur}}, 300.00_eur, "CF");
    b.pay("05/03/2011", 1, "411T", "AA", 700.00_eur);
    b.pay("20/03/2011", 1, "CAF", "CF", 150.00_eur); // half of the benefit

    auto rows = b.allocate();

    // The tenant's total (10) and the benefit credited to the tenant (11) are both matched in
    // the tenant's group: each detail row still counts once.
    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_EQ(rows[0].ecriture, call);
    std::vector<std::tuple<std::string, Decimal, Decimal, Decimal, int>> seen;
    seen.reserve(rows.size());
    for (const auto& r : rows)
        seen.emplace_back(std::string(r.compte.view()), r.appht, r.ht, r.total, r.code);
    // The tenant's group totals 1000 - 300 = 700 and is paid in full, so rent gives 800 - 300 =
    // 500 and provisions 200. The payer's group totals 300 and receives 150, so the benefit part
    // gives 300 × 150 / 300 = 150. Provisions have no benefit part and give no row there. The rows
    // are compared without regard to order.
    EXPECT_THAT(seen,
                ::testing::UnorderedElementsAre(std::tuple{"411T", 500.00_eur, 500.00_eur, 700.00_eur, 42},
                                                std::tuple{"411T", 200.00_eur, 200.00_eur, 700.00_eur, 42},
                                                std::tuple{"CAF", 300.00_eur, 150.00_eur, 300.00_eur, 42}));
}

TEST(Allocation, VatIsPaidInProportionAndEachShareIsRoundedOnItsOwn)
{
    Books b;
    b.invoice("10/02/2011", 3, "F1", {{repairs, 100.00_eur, 20.00_eur}});
    b.invoice("10/02/2011", 3, "F2", {{repairs, 33.33_eur}, {repairs, 33.33_eur}, {insurance, 33.34_eur}});
    b.pay("01/03/2011", 2, "401S", "F1", 60.00_eur);
    b.pay("01/03/2011", 2, "401S", "F2", 50.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(4));
    EXPECT_EQ(rows[0].appht, 100.00_eur);
    EXPECT_EQ(rows[0].apptva, 20.00_eur);
    EXPECT_EQ(rows[0].appttc, 120.00_eur);
    // The payment is measured against the total with VAT: 100 × 60 / 120 = 50 and 20 × 60 / 120 =
    // 10.
    EXPECT_EQ(rows[0].ht, 50.00_eur);
    EXPECT_EQ(rows[0].tva, 10.00_eur);
    EXPECT_EQ(rows[0].ttc, 60.00_eur);
    // These books hold no tenant, so a charge on the lot names none.
    EXPECT_EQ(rows[0].code, 0);
    // 33.33 × 50 / 100 = 16.665 and 33.34 × 50 / 100 = 16.67: the three shares make 50.01.
    auto ht = paid(rows);
    // The cent above the payment of 50.00 is expected, since no share is adjusted to make the sum
    // come out.
    EXPECT_THAT(std::vector(ht.begin() + 1, ht.end()), ElementsAre(16.67_eur, 16.67_eur, 16.67_eur));
}

TEST(Allocation, ARefundGivesNegativePaidAmounts)
{
    Books b;
    b.rentCall("01/03/2011", 42, "AA", {{rent, 500.00_eur}});
    b.pay("05/03/2011", 1, "411T", "AA", 500.00_eur);
    b.pay("06/03/2011", 1, "411T", "AA", -100.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(2));
    // The refund is shared like a payment, with its sign: 500 × -100 / 500 = -100.
    EXPECT_THAT(paid(rows), ElementsAre(500.00_eur, -100.00_eur));
    EXPECT_EQ(rows[1].regltmt, -100.00_eur);
    EXPECT_EQ(rows[1].total, 500.00_eur) << "the group's total is what was called, whatever was paid";
}

TEST(Allocation, DistributionSharesTakeThePlaceOfTheirLine)
{
    Books b;
    b.tenant(51, 1, 1, "01/01/2009", "30/06/2011");
    b.tenant(52, 1, 1, "01/07/2011");
    b.tenant(53, 1, 2, "", "");
    int entry = b.invoice("10/02/2011", 3, "F1", {{repairs, 100.00_eur, 20.00_eur}});
    // `ledger[1]` is the charge line, number 2 of the entry after the supplier's line, and the
    // shares below name it by that number.
    b.books.ledger[1].reptyp = 1;
    auto share = [&](int lot, Decimal ht, Decimal vat, bool credit = false) {
        tables::Repartition s{
            .propr = 7, .imm = 1, .lot = lot, .quotepart = 500.000_dec, .ecriture = entry, .ligne = 2};
        (credit ? s.mtcrdtht : s.mtdebtht) = ht;
        (credit ? s.mtcrdtva : s.mtdebtva) = vat;
        b.books.shares.push_back(s);
    };
    share(1, 60.00_eur, 12.00_eur);
    share(1, 60.00_eur, 12.00_eur); // the same share twice counts once
    share(2, 40.00_eur, 8.00_eur);
    share(2, 10.00_eur, 2.00_eur, true); // a share on the credit is a negative called amount
    // The invoice of 120.00 is paid in full, so each share is taken at 120 / 120. The shares make
    // 60 - 10 + 40 = 90 before VAT and need not add up to the 100 of the line they replace.
    b.pay("15/09/2011", 2, "401S", "F1", 120.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_EQ(rows[0].lot, 1);
    EXPECT_EQ(rows[0].appht, 60.00_eur);
    EXPECT_EQ(rows[0].apptva, 12.00_eur);
    EXPECT_EQ(rows[0].ttc, 72.00_eur);
    EXPECT_EQ(rows[0].quotepart, 500.000_dec);
    // Tenant 51 was in place at the invoice date but left on 30/06/2011, before the payment.
    EXPECT_EQ(rows[0].code, 52) << "the tenant in place on the payment date";
    // The credit share of lot 2 comes ahead of its debit share although it was added after it.
    EXPECT_EQ(rows[1].appht, -10.00_eur);
    EXPECT_EQ(rows[1].tva, -2.00_eur);
    EXPECT_EQ(rows[2].lot, 2);
    EXPECT_EQ(rows[2].code, 53) << "a tenant without dates is always in place";
}

TEST(Allocation, OfTwoTenantsInPlaceTheOneWhoCameLastIsTaken)
{
    Books b;
    // The latest arrival is written between the other two, so taking simply the first or the last
    // tenant of the table would give the wrong code.
    b.tenant(61, 1, 1, "01/01/2010");
    b.tenant(62, 1, 1, "01/05/2011");
    b.tenant(63, 1, 1, "01/02/2011");
    b.invoice("10/02/2011", 3, "F1", {{repairs, 100.00_eur}});
    b.pay("15/09/2011", 2, "401S", "F1", 100.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0].code, 62);
}

TEST(Allocation, RowsThatCannotBePlacedAreLeftOut)
{
    Books b;
    // The line with the unmapped nature gives no row but still counts in the total of 150. Rent
    // therefore receives 100 × 150 / 150 = 100, and the 50 paid for the other line is not moved
    // onto it.
    b.rentCall("01/03/2011", 42, "AA", {{rent, 100.00_eur}, {unmapped, 50.00_eur}});
    b.pay("05/03/2011", 1, "411T", "AA", 150.00_eur);
    b.invoice("10/02/2011", 3, "F1", {{repairs, 100.00_eur}}, 9); // lot 9 is not in `lot`
    b.pay("15/02/2011", 2, "401S", "F1", 100.00_eur);
    b.rentCall("01/04/2011", 42, "ZZ", {{rent, 100.00_eur}});
    int cancel = b.newEntry(); // the call cancelled: the group's total is 0
    b.add(cancel, {.mtcrdt = 100.00_eur,
                   .date = day("02/04/2011"),
                   .code = 42,
                   .nnature = 10,
                   .typtiers = 1,
                   .typnature = 0,
                   .compte = "411T",
                   .lettrage = "ZZ"});
    b.add(cancel, {.mtdebt = 100.00_eur,
                   .date = day("02/04/2011"),
                   .imm = 1,
                   .lot = 1,
                   .nnature = rent,
                   .typtiers = 0,
                   .typnature = 1});
    // Call and cancellation leave 100 - 100 = 0 to share by. `Decimal::mulDiv` throws on a zero
    // divisor, so such a group has to be passed over before the division.
    b.pay("05/04/2011", 1, "411T", "ZZ", 10.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0].nnature, rent);
    EXPECT_EQ(rows[0].ht, 100.00_eur);
}

TEST(Allocation, CallsOfKindFiveAreReadOnlyFromNewerHosts)
{
    Books b;
    int entry = b.newEntry();
    b.add(entry, {.mtdebt = 80.00_eur,
                  .date = day("01/03/2011"),
                  .code = 8,
                  .typtiers = 5,
                  .typnature = 0,
                  .compte = "467",
                  .lettrage = "K5"});
    b.add(entry, {.mtcrdt = 80.00_eur,
                  .date = day("01/03/2011"),
                  .imm = 1,
                  .lot = 1,
                  .nnature = rent,
                  .typtiers = 0,
                  .typnature = 1});
    b.pay("05/03/2011", 5, "467", "K5", 80.00_eur);

    // The setting has not been touched yet, so this also shows that calls of kind 5 are read by
    // default.
    EXPECT_THAT(paid(b.allocate()), ElementsAre(80.00_eur));
    b.settings.callsOfKind5 = false;
    EXPECT_THAT(b.allocate(), IsEmpty());
}

TEST(Allocation, OfCallLinesWithDifferentTenantsTheFirstNamesTheTenant)
{
    Books b;
    int entry = b.rentCall("01/03/2011", 42, "AA", {{rent, 100.00_eur}});
    b.add(entry, {.mtdebt = 0.00_eur,
                  .date = day("01/03/2011"),
                  .code = 43,
                  .nnature = 10,
                  .typtiers = 1,
                  .typnature = 0,
                  .compte = "411T",
                  .lettrage = "AA"});
    b.pay("05/03/2011", 1, "411T", "AA", 100.00_eur);

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0].code, 42);
}

TEST(Allocation, ANatureCodeOfBothTablesTakesTheGroupingOfItsOwnKind)
{
    // Code 1 is a revenue of grouping 101 and also a charge of grouping 360.
    Books b;
    b.shared.charg.push_back({.code = rent, .regroup = 360});
    b.rentCall("01/03/2011", 42, "AA", {{rent, 100.00_eur}});
    b.pay("05/03/2011", 1, "411T", "AA", 100.00_eur);
    b.invoice("01/03/2011", 3, "F1", {{rent, 40.00_eur}});
    b.pay("05/03/2011", 2, "401S", "F1", 40.00_eur);

    // Filed by `typnature`, 1 for the revenue and 2 for the charge, so the check does not depend
    // on the order of the rows.
    std::map<int, std::tuple<int, Decimal>> byKind;
    for (const auto& r : b.allocate())
        byKind[r.typnature] = {r.regroup, r.ht};

    EXPECT_THAT(byKind, ElementsAre(std::pair{1, std::tuple{101, 100.00_eur}},
                                    std::pair{2, std::tuple{360, 40.00_eur}}));
}

TEST(Allocation, ALoanRepaymentIsTakenWholeOnce)
{
    Books b;
    b.tenant(42, 1, 1);
    int entry = b.newEntry();
    // In a repayment, marked by `complt` 6, the charge nature stands in `code` and not in
    // `nnature`, and no line has a `lettrage`.
    b.add(entry,
          {.mtdebt = 120.00_eur,
           .date = day("05/05/2011"),
           .code = interest,
           .imm = 1,
           .lot = 1,
           .typtiers = 0,
           .complt = 6},
          "Intérêts");
    b.add(entry, {.mtdebt = 15.00_eur,
                  .date = day("05/05/2011"),
                  .code = insurance,
                  .imm = 1,
                  .lot = 1,
                  .typtiers = 0,
                  .complt = 6});
    // This line gives no row, yet its 500 stays in the expected total: 120 + 15 + 500 = 635, the
    // same as the two bank lines, 600 + 35.
    b.add(entry, {.mtdebt = 500.00_eur,
                  .date = day("05/05/2011"),
                  .code = 99, // no such charge
                  .imm = 1,
                  .lot = 1,
                  .typtiers = 0,
                  .complt = 6});
    b.add(entry,
          {.mtcrdt = 600.00_eur, .date = day("05/05/2011"), .typtiers = 3, .complt = 6, .compte = "512A"},
          "Prêt", "PR1");
    b.add(entry,
          {.mtcrdt = 35.00_eur, .date = day("05/05/2011"), .typtiers = 3, .complt = 6, .compte = "512B"});
    // A complete repayment dated after the period, which must give no row.
    int outside = b.newEntry();
    b.add(outside, {.mtdebt = 99.00_eur,
                    .date = day("05/05/2012"),
                    .code = interest,
                    .imm = 1,
                    .lot = 1,
                    .typtiers = 0,
                    .complt = 6});
    b.add(outside, {.mtcrdt = 99.00_eur, .date = day("05/05/2012"), .typtiers = 3, .complt = 6});

    auto rows = b.allocate();

    ASSERT_THAT(rows, SizeIs(2));
    EXPECT_THAT(paid(rows), ElementsAre(120.00_eur, 15.00_eur));
    for (const auto& r : rows) {
        EXPECT_EQ(r.compte.view(), "512A");
        EXPECT_EQ(r.rligne, 4);
        EXPECT_EQ(r.piece.view(), "PR1");
        EXPECT_EQ(r.rlibel.view(), "Prêt");
        EXPECT_EQ(r.total, 635.00_eur);
        EXPECT_EQ(r.regltmt, 635.00_eur);
        EXPECT_EQ(r.recriture, entry);
        // The tenant comes from the lot, since `code` on the ledger line holds the charge nature
        // here. Tenant 42 has no dates and so is in place on the repayment date.
        EXPECT_EQ(r.code, 42);
        EXPECT_EQ(r.typnature, 2);
        EXPECT_EQ(r.lettrage.view(), "");
        EXPECT_EQ(r.apptva, 0.00_eur);
    }
    EXPECT_EQ(rows[0].regroup, 340);
    EXPECT_EQ(rows[0].libel.view(), "Intérêts");
}

TEST(Allocation, AGroupCalledForNothingGivesNoRowWhateverItsEntryHolds)
{
    Books b;
    b.rentCall("01/03/2011", 42, "ZZ", {{rent, 0.00_eur}});
    // Its rent less its benefit part is out of range: working it out would stop the run.
    auto& rentLine = b.books.ledger.back();
    // Each amount fits alone, but the rent less its benefit part is 18'000'000'000'000, or 1.8 ×
    // 10^19 millionths, beyond the 64-bit limit of about 9.2 × 10^18. The zero total has to rule
    // the group out before its detail amounts are worked out.
    rentLine.mtcrdt = 9'000'000'000'000.00_eur;
    rentLine.repbase = -9'000'000'000'000.00_eur;
    // `rentLine` must not be used from here on, as adding lines may move the ledger's elements.
    b.pay("05/03/2011", 1, "411T", "ZZ", 100.00_eur);

    EXPECT_THAT(b.allocate(), IsEmpty());
}

TEST(Allocation, TheOrderOfTheLedgerLinesChangesNoRow)
{
    Books b;
    b.books.lots[2].reduc = 1; // lot (1, 1)
    b.books.lots[3].reduc = 2; // lot (1, 2)
    b.tenant(42, 1, 1, "01/01/2010").ch1 = 2;
    b.rentCall("01/02/2011", 42, "AA", {{rent, 800.00_eur}, {provisions, 200.00_eur}}, 300.00_eur, "CF");
    b.rentCall("01/03/2011", 42, "AB", {{rent, 800.00_eur}});
    b.invoice("10/02/2011", 3, "F1", {{repairs, 100.00_eur, 20.00_eur}, {insurance, 40.00_eur, 8.00_eur}}, 2);
    b.pay("05/02/2011", 1, "411T", "AA", 700.00_eur);
    b.pay("20/02/2011", 1, "CAF", "CF", 300.00_eur);
    b.pay("05/03/2011", 1, "411T", "AB", 400.00_eur);
    b.pay("06/03/2011", 1, "411T", "AB", 400.00_eur);
    b.pay("01/03/2011", 2, "401S", "F1", 84.00_eur);
    auto inOrder = b.allocate();
    // The seven rows are two for the tenant's payment on AA, one for the benefit, one for each of
    // the two payments on AB and two for the half-paid invoice.
    ASSERT_THAT(inOrder, SizeIs(7));

    // Entries and lines backwards, then each entry's lines apart from the others.
    std::ranges::reverse(b.books.ledger);
    EXPECT_EQ(b.allocate(), inOrder);
    std::ranges::stable_partition(b.books.ledger, [](const LedgerLine& line) { return line.ligne % 2 == 0; });
    EXPECT_EQ(b.allocate(), inOrder);
}

TEST(Allocation, RatesContributionAndFurnishedLettingComeFromLotAndTenant)
{
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order of the columns below
    struct Case
    {
        const char* story;
        int tenantCode; // 0: no tenant in the call
        bool tenantRow; // the tenant exists in `client`
        int tvaon;
        int ch1;
        int common;
        int vmeuble;
        int crl;
        Decimal tauxl;
        int meuble;
    };
    // `crl` is 6 for a rent row unless the tenant is found in `client` with another `tvaon`: the
    // case with option 1 gives 0, while a call without a tenant, or with a code not in the table,
    // gives 6.
    const Case cases[] = {
        {"no tenant owes the contribution", 0, false, 0, 0, 0, 0, 6, 0.00_dec, 0},
        {"a tenant with option 6 owes it", 42, true, 6, 2, 0, 0, 6, 10.00_dec, 0},
        {"a tenant with another option does not", 42, true, 1, 0, 0, 0, 0, 0.00_dec, 0},
        {"an unknown tenant code owes it", 42, false, 0, 0, 0, 0, 6, 0.00_dec, 0},
        {"a furnished letting of the requested code", 42, true, 6, 0, 3, 3, 6, 0.00_dec, 3},
        {"a furnished letting of another code", 42, true, 6, 0, 4, 3, 6, 0.00_dec, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        // New books for each case, so that no tenant, line or setting carries over to the next.
        Books b;
        // Rate code 1 on lot (1, 1) gives the 30.00 expected in `taux`. The tenant's own `ch1`
        // feeds `tauxl` instead: code 2 gives 10.00, and code 0 matches no rate and gives 0.00.
        b.books.lots[2].reduc = 1;
        if (c.tenantRow) {
            auto& t = b.tenant(c.tenantCode, 1, 1);
            t.tvaon = c.tvaon;
            t.ch1 = c.ch1;
            t.common = c.common;
        }
        b.settings.vmeuble = c.vmeuble;
        b.rentCall("01/03/2011", c.tenantCode, "AA", {{rent, 100.00_eur}});
        b.invoice("01/03/2011", 3, "F1", {{repairs, 50.00_eur}});
        b.pay("05/03/2011", 1, "411T", "AA", 100.00_eur);
        b.pay("05/03/2011", 2, "401S", "F1", 50.00_eur);

        auto rows = b.allocate();

        // The rent row comes first and the repairs row second, and the checks below rely on it.
        ASSERT_THAT(rows, SizeIs(2));
        EXPECT_EQ(rows[0].crl, c.crl);
        EXPECT_EQ(rows[1].crl, 0) << "grouping code 320 is not in DRF03";
        EXPECT_EQ(rows[0].taux, 30.00_dec);
        EXPECT_EQ(rows[0].tauxl, c.tauxl);
        // The tenant's `common` is reported when it equals the requested `vmeuble`, as with 3 and
        // 3; with 4 against 3 the result is 0.
        EXPECT_EQ(rows[0].meuble, c.meuble);
    }
}

} // namespace
} // namespace drf
