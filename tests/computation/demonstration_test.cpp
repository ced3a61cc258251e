// The demonstration host's private owner and company, held to the figures worked out by hand in
// docs/worked-example.md: each figure here is a line of that document.

#include "computation/cerfa_tables.h"
#include "computation/form_lines.h"
#include "computation/host_books.h"
#include "computation/paid_ledger.h"
#include "samplehost/hosts.h"
#include "support/demonstration.h"
#include "tables/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace drf {

static void PrintTo(Decimal value, std::ostream* out)
{
    *out << value.toString();
}

namespace {

using namespace drf::literals;
namespace fs = std::filesystem;

using demonstration::horizon;
using demonstration::martin;

class Demonstration : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = demonstration::newTemporaryFolder("drf-demo-");
        installation = demonstration::layOutDemonstration(root);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    static std::vector<tables::Foncier> paidRows(int propr)
    {
        auto rows = tables::readFile<tables::Foncier>(tableFile(installation.velmdrfd, "foncier"));
        std::erase_if(rows, [&](const auto& r) { return r.propr != propr; });
        return rows;
    }

    /// Paid amounts before VAT by grouping code.
    static std::map<int, Decimal> paidByGroup(int propr)
    {
        std::map<int, Decimal> sums;
        for (const auto& r : paidRows(propr))
            sums[r.regroup] += r.ht;
        return sums;
    }

    /// The amount of each shown line of the owner's form, by line number.
    static std::map<std::string, Decimal> formLines(int propr, std::string_view form)
    {
        auto rows = paidRows(propr);
        auto lots = tables::readFile<tables::Lot>(tableFile(installation.velmdata, "lot"));
        auto lines =
            bouclelecture(propr, form, rows, readCerfaTables(installation.velmdrfd), Dwellings(lots));
        std::map<std::string, Decimal> amounts;
        for (const auto& line : lines.cerfat2)
            amounts[line.rub] = line.montant;
        return amounts;
    }

    static inline fs::path root;
    static inline tables::Installation installation;
};

TEST_F(Demonstration, ThePrivateOwnersPaidAmountsByGroupingCode)
{
    auto paid = paidByGroup(martin);
    EXPECT_EQ(paid[101], 21086.25_eur); // rents: 8,400 + 7,286.25 + 5,400
    EXPECT_EQ(paid[210], 1773.75_eur);  // provisions: 960 + 813.75
    EXPECT_EQ(paid[320], 1800.00_eur);  // the water column, before VAT
    EXPECT_EQ(paid[350], 784.00_eur);   // building insurance 640 + loan insurance 144
    EXPECT_EQ(paid[330], 780.00_eur);   // property tax of the studio
    EXPECT_EQ(paid[340], 1062.00_eur);  // loan interest, 94 down to 83
    EXPECT_EQ(paid[0], 3720.00_eur);    // loan capital, on no line of the form
}

TEST_F(Demonstration, ThePartPaymentAndTheHousingBenefitOfNovember)
{
    std::vector<std::tuple<Decimal, Decimal, Decimal>> november;
    for (const auto& r : paidRows(martin))
        if (r.regltdate.month() == 11 && r.lot == 2 && r.imm == 1 && r.typnature == 1)
            november.emplace_back(r.appht, r.total, r.ht);
    EXPECT_THAT(november, ::testing::UnorderedElementsAre(std::tuple{410.00_eur, 480.00_eur, 256.25_eur},
                                                          std::tuple{70.00_eur, 480.00_eur, 43.75_eur},
                                                          std::tuple{210.00_eur, 210.00_eur, 210.00_eur}));
}

TEST_F(Demonstration, ThePrivateOwnersForm2044)
{
    auto form = formLines(martin, "2044");
    EXPECT_EQ(form["211"], 21086.25_eur);
    EXPECT_EQ(form["215"], 21086.25_eur);
    EXPECT_EQ(form["221"], 0.00_eur);
    EXPECT_EQ(form["222"], 60.00_eur); // three dwellings
    EXPECT_EQ(form["223"], 784.00_eur);
    EXPECT_EQ(form["224"], 1800.00_eur);
    EXPECT_EQ(form["227"], 780.00_eur);
    EXPECT_EQ(form["228"], 0.00_eur); // no deduction rate
    EXPECT_EQ(form["240"], 3424.00_eur);
    EXPECT_EQ(form["250"], 1062.00_eur);
    EXPECT_EQ(form["261"], 16600.25_eur);
    EXPECT_EQ(form["263"], 16600.25_eur);
}

TEST_F(Demonstration, TheCompanysForm2072)
{
    auto paid = paidByGroup(horizon);
    EXPECT_EQ(paid[101], 19200.00_eur);
    EXPECT_EQ(paid[310], 1200.00_eur);
    auto form = formLines(horizon, "2072");
    EXPECT_EQ(form["1"], 19200.00_eur);
    EXPECT_EQ(form["5"], 19200.00_eur);
    EXPECT_EQ(form["6"], 1200.00_eur);
    EXPECT_EQ(form["7"], 40.00_eur); // two dwellings
    EXPECT_EQ(form["16"], 1240.00_eur);
    EXPECT_EQ(form["17"], 0.00_eur);
    EXPECT_EQ(form["18"], 17960.00_eur);
    EXPECT_EQ(form["21"], 17960.00_eur);
    EXPECT_EQ(form["23"], 17960.00_eur);
    EXPECT_EQ(form["28"], 19200.00_eur);
    EXPECT_EQ(form["29"], 1240.00_eur);
    EXPECT_EQ(form["31"], 17960.00_eur);
}

TEST_F(Demonstration, TheCompanyKeepsItsVatApart)
{
    std::map<int, Decimal> vat;
    for (const auto& r : paidRows(horizon))
        vat[r.typnature] += r.tva;
    EXPECT_EQ(vat[1], 3763.20_eur); // collected on the rents: 4 × (588 + 352.80)
    EXPECT_EQ(vat[2], 235.20_eur);  // paid on the management fees: 141.12 + 94.08
}

} // namespace
} // namespace drf
