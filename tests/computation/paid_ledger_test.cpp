/*
 * Checks in memory how foncierRows turns paid rows into stored rows: their order, the rate they
 * carry and the folding of VAT into the net amount. The second argument tells whether the owner is
 * subject to VAT. Tests start from the complete row that paidRow builds and change only the fields
 * they examine.
 */
#include "computation/paid_ledger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace drf {

// Lets GoogleTest print amounts as text in failure messages. It is found through the namespace of
// Decimal, so it must stay outside the unnamed namespace.
static void PrintTo(Decimal value, std::ostream* out)
{
    *out << value.toString();
}

namespace {

using namespace drf::literals;
using ::testing::ElementsAre;

// The parse result is dereferenced unchecked, so the text must be a valid day/month/year date.
Date day(const char* french)
{
    return *Date::parseFrench(french);
}

// The amounts describe a half payment: 50.00 + 9.80 = 59.80 out of 119.60. The payment's entry
// number is 40 plus the entry's own, so entry 3 is settled by 43 and a mix-up of the two shows.
PaidRow paidRow(int ecriture, int code, const char* regltdate, int typnature, int regroup)
{
    PaidRow r;
    r.propr = 3;
    r.ecriture = ecriture;
    r.ligne = 2;
    r.recriture = 40 + ecriture;
    r.rligne = 1;
    r.code = code;
    r.regltdate = day(regltdate);
    r.rlibel = "Règlement";
    r.libel = "Honoraires";
    r.typnature = typnature;
    r.regroup = regroup;
    r.appht = 100.00_eur;
    r.apptva = 19.60_eur;
    r.appttc = 119.60_eur;
    r.ht = 50.00_eur;
    r.tva = 9.80_eur;
    r.ttc = 59.80_eur;
    r.regltmt = 59.80_eur;
    r.total = 119.60_eur;
    r.piece = "CHQ7";
    r.lettrage = "AB";
    return r;
}

TEST(PaidLedger, RowsAreStoredByTenantAndPaymentDateWithTheTenantRateFirst)
{
    auto a = paidRow(1, 20, "10/03/2011", 1, 101);
    a.taux = 30.00_dec;
    auto b = paidRow(2, 10, "15/04/2011", 2, 320);
    b.taux = 30.00_dec;
    b.tauxl = 10.00_dec;
    auto c = paidRow(3, 10, "01/02/2011", 1, 101);
    c.crl = crlDue;
    c.meuble = 2;

    auto rows = foncierRows({a, b, c}, true);

    std::vector<std::tuple<int, int, Decimal>> order;
    order.reserve(rows.size());
    for (const auto& r : rows)
        order.emplace_back(r.code, r.ecriture, r.taux);
    // Code sorts before date, so the two rows of code 10 precede code 20 although one was paid
    // later. Entry 2 has both rates and stores tauxl, 10; entry 1 has only taux and stores 30.
    EXPECT_THAT(order, ElementsAre(std::tuple{10, 3, 0.00_dec}, std::tuple{10, 2, 10.00_dec},
                                   std::tuple{20, 1, 30.00_dec}));
    const auto& stored = rows[0];
    EXPECT_EQ(stored.regltecr, 43);
    EXPECT_EQ(stored.regltligne, 1);
    EXPECT_EQ(stored.regltdate, day("01/02/2011"));
    EXPECT_EQ(stored.regltlibel.view(), "Règlement");
    EXPECT_EQ(stored.libel.view(), "Honoraires");
    EXPECT_EQ(stored.crl, crlDue);
    EXPECT_EQ(stored.meuble, 2);
    EXPECT_EQ(stored.lettrage.view(), "AB");
    EXPECT_EQ(stored.piece.view(), "CHQ7");
}

TEST(PaidLedger, AnOwnerNotSubjectToVatDeclaresFeeEntriesTaxIncluded)
{
    std::vector<PaidRow> paid = {
        paidRow(1, 20, "10/03/2011", 1, vatFoldGroup), // fees billed to the tenant: the entry is folded
        paidRow(1, 20, "10/03/2011", 2, 320),          // its other rows with it
        paidRow(2, 20, "10/03/2011", 2, vatFoldGroup), // a charge of that code alone folds nothing
    };

    auto folded = foncierRows(paid, false);
    auto kept = foncierRows(paid, true);

    // Both rows of entry 1 fold, although only the first meets the condition: ht becomes 50.00 +
    // 9.80 = 59.80, tva becomes 0, ttc is unchanged and the code is cleared to 0.
    for (int i : {0, 1}) {
        EXPECT_EQ(folded[i].code, 0);
        EXPECT_EQ(folded[i].appht, 119.60_eur);
        EXPECT_EQ(folded[i].apptva, 0.00_eur);
        EXPECT_EQ(folded[i].ht, 59.80_eur);
        EXPECT_EQ(folded[i].tva, 0.00_eur);
        EXPECT_EQ(folded[i].ttc, 59.80_eur);
    }
    EXPECT_EQ(folded[2].ht, 50.00_eur);
    EXPECT_EQ(folded[2].code, 20);
    for (const auto& r : kept) {
        EXPECT_EQ(r.ht, 50.00_eur);
        EXPECT_EQ(r.tva, 9.80_eur);
        EXPECT_EQ(r.code, 20);
    }
}

} // namespace
} // namespace drf
