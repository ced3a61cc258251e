// The forms and lists of the demonstration host's private owner and company, from the installed
// tables, held to the figures of docs/worked-example.md: every kind of XFDF file is read back by
// independent tools.

#include "base/error.h"
#include "computation/declaration_sources.h"
#include "computation/host_books.h"
#include "computation/paid_ledger.h"
#include "output/lists/annex_lists.h"
#include "output/xfdf/return_forms.h"
#include "output/xfdf_check.h"
#include "samplehost/hosts.h"
#include "support/demonstration.h"
#include "tables/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

using demonstration::horizon;
using demonstration::martin;
// Code of the associate whose half of the company's result is checked below: 8980 of 17960.
constexpr int bernard = 1;

// The tests share one installation on disk and nothing restores its tables between them, so rows
// stored by one test are there for the next.
class Demonstration : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = demonstration::newTemporaryFolder("drf-forms-");
        installation = demonstration::layOutDemonstration(root);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    static std::map<std::string, std::string> readBack(const fs::path& file)
    {
        EXPECT_TRUE(testing::wellFormed(file)) << testing::readFile(file);
        auto values = testing::filledValues(file);
        EXPECT_FALSE(values.empty()) << file;
        return values;
    }

    // Takes the first line whose trimmed rub matches. An unknown rub gives -1, which no expected
    // total equals, so a missing line fails the comparison.
    static Decimal lineTotal(const DeclarationView& view, std::string_view rub)
    {
        for (const auto& line : view.resultatadr)
            if (trim(line.line.rub) == rub)
                return line.total;
        return -1;
    }

    static inline fs::path root;
    static inline tables::Installation installation;
};

TEST_F(Demonstration, ThePrivateOwnersViewStoresItsAddressesAndAddsUpToTheReturn)
{
    // The first view stores a choice of addresses and says so in newChoice; the same call at the
    // end of the test finds it stored. No other test may build this view earlier on the shared
    // installation.
    auto view = drf(installation, TreeNode::ownerNode(martin), 0);

    ASSERT_TRUE(view.newChoice);
    // The whole table is read, not just this owner's rows, so rows stored earlier for another
    // owner would break the match.
    auto stored = tables::readFile<tables::Cmodeselect>(tableFile(installation.velmdrfd, "cmodeselect"));
    EXPECT_THAT(stored,
                ElementsAre(Field(&tables::Cmodeselect::col, 1), Field(&tables::Cmodeselect::col, 2)));
    EXPECT_EQ(view.title, "CERFA - 2044  Modèle 1   Revenus de 2011");
    EXPECT_EQ(lineTotal(view, "215"), 21086.25_eur);
    EXPECT_EQ(lineTotal(view, "240"), 3424.00_eur);
    EXPECT_EQ(lineTotal(view, "263"), 16600.25_eur);
    EXPECT_EQ(view.resultatadr.back().montant[1], 3394.00_eur);
    EXPECT_FALSE(drf(installation, TreeNode::ownerNode(martin), 0).newChoice);
}

TEST_F(Demonstration, ANodeOfNoOwnerBuildsNoView)
{
    // A lot of the company is no associate, so drfassoc treats it like the empty node: the view
    // comes back without a title and nothing is thrown.
    for (const auto& view : {drf(installation, TreeNode{}, 0), drfassoc(installation, TreeNode{}, 0),
                             drfassoc(installation, TreeNode::lotNode(horizon, 0, 1), 0)}) {
        EXPECT_FALSE(view.title);
        EXPECT_FALSE(view.newChoice);
        EXPECT_FALSE(view.node.hasOwnerRows);
    }
}

TEST_F(Demonstration, ThePrivateOwnersForm2044HasAColumnPerAddress)
{
    auto sources = xfdf::readFormSources(installation, martin);
    // With false as the last argument each address with rows gets a column of its own; the digit
    // that ends a field name is that column.
    auto file = xfdf::PDF(sources, "2044", 0, false);

    ASSERT_TRUE(file);
    auto values = readBack(*file);
    EXPECT_THAT(values["d10010"], HasSubstr("Jeanne"));
    EXPECT_EQ(values["r2151"], "5400");
    EXPECT_EQ(values["r2152"], "15686");
    EXPECT_EQ(values["r2501"], "1062");
    EXPECT_EQ(values["r2221"], "20");
    EXPECT_EQ(values["r2222"], "40");
    EXPECT_EQ(values["r2631"], "3394");
    EXPECT_EQ(values["r2632"], "13206");
    EXPECT_EQ(xfdf::nblotdrf(sources.owner, 0), 2);
}

TEST_F(Demonstration, TheCompanysFormsCarryItsResultAndEachAssociatesPart)
{
    // The view comes before readFormSources, so the sources see whatever choice of addresses it
    // leaves in the tables; annex 2 has no pages without one.
    auto associateView = drfassoc(installation, TreeNode::childNode(horizon, bernard), 0);
    EXPECT_EQ(lineTotal(associateView, "31"), 8980.00_eur);

    auto sources = xfdf::readFormSources(installation, horizon);
    auto form = readBack(*xfdf::PDF2072S(sources, "2072", 0, false));
    EXPECT_EQ(form["SOC18a"], "1000,000");
    EXPECT_THAT(form["SOC18b"], HasSubstr("€"));
    EXPECT_EQ(form["I1adr1"].empty(), false);
    // 19200 of receipts less 1240 of charges leaves the 17960 that annex 1 repeats for the single
    // address and annex 2 shares out.
    EXPECT_EQ(form["zcp0101"], "19200");
    EXPECT_EQ(form["zcp0102"], "1240");
    EXPECT_EQ(form["zcp0104"], "17960");

    auto annexes = xfdf::PDF2072SAN1(sources, "2072", 0, xfdf::Annex1Mode::EveryAddress);
    ASSERT_EQ(annexes.size(), 1u);
    auto annex1 = readBack(annexes[0]);
    EXPECT_EQ(annex1["r02801"], "19200");
    EXPECT_EQ(annex1["r00701"], "40");
    EXPECT_EQ(annex1["r03101"], "17960");

    auto pages = xfdf::PDF2072SAN2(sources, "2072", 0, 0);
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> results;
    results.reserve(pages.size());
    for (const auto& page : pages)
        results.push_back(readBack(page)["AN203105"]);
    EXPECT_THAT(results, ElementsAre("8980", "5388", "3592"));

    auto single = xfdf::PDFassoc(sources, "2072", 2, 0);
    ASSERT_TRUE(single);
    auto moreau = readBack(*single);
    EXPECT_EQ(moreau["AN202801"], "5760");
    EXPECT_EQ(moreau["j16"], "30");
}

TEST_F(Demonstration, TheRevenueListSpreadsThePrivateOwnersReceiptsOverTheShippedModel)
{
    auto sources = lists::readListSources(installation, martin);
    auto list = lists::etatdrfRimm(sources, TreeNode::ownerNode(martin), 0, tables::HostRelease::V50);

    ASSERT_TRUE(list.resultat);
    Decimal rents, provisions;
    for (std::size_t i = 0; i < list.resultat->size(); ++i) {
        rents += list.resultat->value(i, *list.resultat->columnIndex("COL1")).number();
        provisions += list.resultat->value(i, *list.resultat->columnIndex("COL5")).number();
    }
    EXPECT_EQ(rents, 21086.25_eur);
    EXPECT_EQ(provisions, 1773.75_eur);
    EXPECT_EQ(list.columnTitles.at(6), "Loyers");
}

TEST_F(Demonstration, TheLoanListNamesTheLenderOfTheStudiosLoan)
{
    auto sources = lists::readListSources(installation, martin);
    auto loans = lists::drfint(sources, TreeNode::ownerNode(martin), 0);

    ASSERT_TRUE(loans);
    ASSERT_EQ(loans->size(), 1u);
    EXPECT_EQ(loans->value(0, *loans->columnIndex("fnom")).text(), "Banque Verdier");
    EXPECT_EQ(loans->value(0, *loans->columnIndex("total")).number(), 1062.00_eur);
}

TEST_F(Demonstration, TheWorksListNamesTheSupplierOfEachShareAndAnUnknownOwnerIsRefused)
{
    auto sources = lists::readListSources(installation, martin);
    auto works = lists::drftravaux(sources, TreeNode::ownerNode(martin), 0, "regroup = 320");

    ASSERT_TRUE(works);
    ASSERT_EQ(works->size(), 2u);
    Decimal paid;
    for (std::size_t i = 0; i < works->size(); ++i) {
        paid += works->value(i, *works->columnIndex("ht")).number();
        EXPECT_EQ(works->value(i, *works->columnIndex("nom")).text(), "Plomberie Roux");
    }
    EXPECT_EQ(paid, 1800.00_eur);

    // FAIL is reached when nothing was thrown, and it returns from the test; an exception of
    // another type escapes and gtest reports it. The message shows code 77 padded to three digits.
    try {
        xfdf::readFormSources(installation, 77);
        FAIL();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("077"));
    }
}

} // namespace
} // namespace drf
