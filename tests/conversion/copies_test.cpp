/*
 * Checks what reaches the copy when an owner is converted and when the copy is filled at start-up.
 * A sample host is built, written to disk through InstalledHost, and then converted or passed to
 * initpropr; the expectations read rows back from the copy's tables. Owners are numbered from 1 in
 * the order in which the sample creates them, and the conversions refer to them by those numbers.
 */
#include "installed_host.h"

#include "conversion/copies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::Pair;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

Date day(int d, int m, int y)
{
    return Date::fromYmd(y, m, d);
}

TEST(RevisionDate, TheFirstAnniversaryFromTodayOnEveryStepYears)
{
    // The expected dates come from adding whole steps to the start: 2011 with a step of 3 gives
    // 2014, 2017 and 2020, which are before 1 June 2021, so 2023 is the answer. The 29 February
    // passes over 2021, 2022 and 2023, which lack that day.
    const auto today = day(1, 6, 2021);
    EXPECT_EQ(revisionDate(day(15, 3, 2011), 3, today), day(15, 3, 2023));
    EXPECT_EQ(revisionDate(day(1, 6, 2021), 3, today), day(1, 6, 2021)) << "a lease starting today";
    EXPECT_EQ(revisionDate(day(10, 9, 2022), 1, today), day(10, 9, 2022)) << "a lease starting later";
    EXPECT_EQ(revisionDate(day(29, 2, 2020), 1, today), day(29, 2, 2024)) << "29 February only in leap years";
}

TEST(OwnerCopy, TenantsAreCompletedAndTheFirstNatureOfACodeRemains)
{
    samplehost::Release35Host host;
    auto owner = host.owner("Durand");
    auto lot = owner.lot("Studio");
    lot.tenant("Moreau").with([](tables::Client& c) {
        c.dateb = Date::fromYmd(2001, 3, 15);
        c.frequ = 3;
        c.ch1 = 1;
        c.ch4 = 1;
        c.autre2 = 12.50_eur;
    });
    // The duplicate keeps the code of the first nature and goes to the end of the list, so a copy
    // that kept the last row of a code would show « Doublon ».
    auto duplicate = host.charges.front();
    duplicate.code_fic = 99;
    duplicate.nom = "Doublon";
    host.charges.push_back(duplicate);
    InstalledHost installed;
    installed.write(host);

    installed.convert(1);

    auto tenants = installed.rows<tables::Client>("client");
    ASSERT_EQ(tenants.size(), 1u);
    const auto& t = tenants.front();
    EXPECT_EQ(t.revision, Date::fromYmd(2013, 3, 15)) << "converted on 1 June 2011";
    EXPECT_EQ(t.mtcrl, 12.50_eur);
    // The 12.50 has moved to mtcrl; left here too, the amount would be held twice.
    EXPECT_EQ(t.autre2, Decimal{});
    EXPECT_EQ(t.codelo, natures::rent);
    EXPECT_EQ(t.codepr, natures::provisions);
    EXPECT_EQ(t.code1, natures::agentFees) << "other amount 1 is an agent fee";
    EXPECT_EQ(t.libello, "Loyer");
    EXPECT_EQ(t.compt1, "41100001") << "renumbered at eight characters";
    EXPECT_EQ(t.caf, "46700001");

    auto charges = installed.rows<tables::Nature>("charg", {"code", "nom"});
    EXPECT_EQ(std::ranges::count_if(charges, [&](auto& n) { return n.code == duplicate.code; }), 1);
    EXPECT_TRUE(std::ranges::none_of(charges, [](auto& n) { return n.nom == "Doublon"; }));
}

TEST(OwnerCopy, CompaniesGetTheirSharesAndAssociatesJointOwnershipsAHundredAndTheirJointOwners)
{
    samplehost::Release35Host host;
    host.owner("SCI Horizon").company(1000).associate("Petit", 600).associate("Roux", 400);
    host.owner("Indivision Blanc").jointOwnership().jointOwner("Blanc", 50).jointOwner("Noir", 50);
    host.owner("Listed").associate("Seul", 10);
    // Owner 3 is neither a company nor a joint ownership, so its 77 shares must not reach nbparts,
    // although its associate is still copied.
    host.shareCounts.push_back({.propr = 3, .parts = 77});
    InstalledHost installed;
    installed.write(host);

    for (int owner : {1, 2, 3})
        installed.convert(owner);

    std::vector<std::pair<int, Decimal>> shares;
    for (const auto& p : installed.rows<tables::Propr>("propr", {"code", "nbparts"}))
        shares.emplace_back(p.code, p.nbparts);
    EXPECT_THAT(shares, testing::UnorderedElementsAre(Pair(1, Decimal(1000)), Pair(2, Decimal(100)),
                                                      Pair(3, Decimal{})));
    std::vector<std::pair<int, std::string>> associates;
    for (const auto& a : installed.rows<tables::Associndiv>("associndiv", {"propr", "nom"}))
        associates.emplace_back(a.propr, a.nom);
    EXPECT_THAT(associates, testing::UnorderedElementsAre(Pair(1, "Petit"), Pair(1, "Roux"), Pair(2, "Blanc"),
                                                          Pair(2, "Noir"), Pair(3, "Seul")));
}

TEST(StartupCopy, ReplacesTheOwnersTenantsLotsAndCompanyAssociatesOfEveryOwner)
{
    samplehost::Release35Host host;
    host.owner("SCI Horizon").company(1000).associate("Petit", 600);
    host.owner("Indivision Blanc").jointOwnership().jointOwner("Blanc", 50);
    host.owner("Durand").lot().tenant("Moreau");
    InstalledHost installed;
    installed.write(host);
    installed.convert(3);

    initpropr(installed.installation);
    // The second call shows that rows are replaced: if they were appended, Moreau would be found
    // twice below.
    initpropr(installed.installation);

    EXPECT_EQ(installed.rows<tables::Propr>("propr", {"code"}).size(), 3u);
    auto tenants = installed.rows<tables::Client>("client", {"nom", "compt1"});
    ASSERT_EQ(tenants.size(), 1u);
    EXPECT_EQ(tenants.front().compt1, "41100001") << "the host's own account, without completion";
    auto associates = installed.rows<tables::Associndiv>("associndiv", {"propr", "nom"});
    ASSERT_EQ(associates.size(), 1u) << "joint owners are not copied at start-up";
    EXPECT_EQ(associates.front().nom, "Petit");
}

} // namespace
} // namespace drf::conversion
