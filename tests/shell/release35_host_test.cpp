/*
 * Checks the two steps that bring data of a release 3.5 host into the module: the copy of its
 * owners at start-up, and the conversion of one owner's calculations. The conversion test runs the
 * copy first and goes on only if it reports no failure. Results are read back from the installed
 * tables, because an empty return from the copy can mean either that it worked or that there was
 * nothing to do.
 */
#include "shell/release35_host.h"

#ifndef DRF_MODULE_TREE
// Defined ahead of the include below so that the header can use it; a value given by the build is
// kept.
#define DRF_MODULE_TREE DRF_MODULE_FOLDER
#endif
#include "conversion/installed_host.h"

#include <gtest/gtest.h>

namespace drf::shell {
namespace {

using namespace drf::literals;

TEST(Release35Host, OnlyABuildThatAcceptsTheReleaseCopiesItsOwnersAtStartUp)
{
    samplehost::Release35Host host;
    host.owner("Durand").lot().tenant("Moreau");
    conversion::testing_host::InstalledHost installed;
    installed.write(host);

    installed.installation.hvvelm = "V40;V50";
    // No failure is reported, but the empty table in the next check shows that nothing was copied:
    // V35 is not in the list.
    EXPECT_FALSE(copyRelease35Owners(installed.installation));
    EXPECT_TRUE(installed.rows<tables::Propr>("propr", {"code"}).empty());

    installed.installation.hvvelm = "V35;V40;V50";
    EXPECT_FALSE(copyRelease35Owners(installed.installation));
    EXPECT_EQ(installed.rows<tables::Propr>("propr", {"code"}).size(), 1u);
    EXPECT_EQ(installed.rows<tables::Client>("client", {"code"}).size(), 1u);

    installed.installation.versionvelm = tables::HostRelease::V40;
    // With its table gone a copy would fail, so the lack of a failure shows that none is tried for
    // a V40 host.
    std::filesystem::remove(installed.data("propr"));
    EXPECT_FALSE(copyRelease35Owners(installed.installation)) << "a newer host is read in place";

    // The same missing table with the older release does lead to a copy, and the failure comes
    // back as text that names the table.
    installed.installation.versionvelm = tables::HostRelease::V35;
    auto failure = copyRelease35Owners(installed.installation);
    ASSERT_TRUE(failure) << "a copy that fails is told, and the start goes on";
    EXPECT_NE(failure->find("propr"), std::string::npos);
}

TEST(Release35Host, TheCalculationsConversionTakesItsPeriodAndFeeOptions)
{
    samplehost::Release35Host host;
    int agent = host.supplier("Cabinet Lenoir");
    auto lot = host.owner("Durand").lot();
    // The rent is paid on 5 January 2012, five days after the period set below ends. The invoice
    // carries the agent's fees.
    lot.tenant("Moreau").rent({.loyer = 400.00_eur}).pay(400.00_eur, "05/01/2012", 1);
    lot.invoice(agent, samplehost::release35::agentFees, 50.00_eur, 10.00_eur);
    conversion::testing_host::InstalledHost installed;
    installed.installation.hvvelm = "V35;V40;V50";
    installed.write(host);
    ASSERT_FALSE(copyRelease35Owners(installed.installation));

    CalculationSettings settings;
    settings.conversion = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    // Set without honor at first, to show what this option does by itself.
    settings.honorttc = true;
    convertRelease35Owner(installed.installation, installed.feedback, 1, settings);
    auto ledger = installed.rows<tables::Mvtecr>("mvtecr", {"typtiers", "mtcrdt"});
    EXPECT_TRUE(std::ranges::none_of(ledger, [](auto& l) { return l.typtiers == 3; }))
        << "the payment of 2012 lies outside the period, and the fees are unpaid without the fee option";
    EXPECT_TRUE(std::ranges::any_of(ledger, [](auto& l) { return l.typtiers == 9; }))
        << "tax included only goes with the fee option";

    // The same owner is converted again. Rows of type 9 from the first run must be gone, so a new
    // conversion replaces the ledger entries of the one before.
    settings.honor = true;
    convertRelease35Owner(installed.installation, installed.feedback, 1, settings);
    ledger = installed.rows<tables::Mvtecr>("mvtecr", {"typtiers", "mtcrdt"});
    EXPECT_TRUE(std::ranges::any_of(ledger, [](auto& l) { return l.typtiers == 3; }));
    EXPECT_TRUE(std::ranges::none_of(ledger, [](auto& l) { return l.typtiers == 9; }));
}

} // namespace
} // namespace drf::shell
