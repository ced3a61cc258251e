/*
 * Checks how the conversion numbers accounts, invents a provisional bank, builds the chart of
 * accounts and copies owner 1's parties to the other owners. The first tests call the numbering
 * functions directly with small inputs. The others write a sample host into an InstalledHost,
 * convert it and read the resulting tables back, sometimes converting twice to see what a second
 * run changes.
 */
#include "installed_host.h"

#include "conversion/accounts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::Contains;
using testing::Pair;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

TEST(AccountNumbers, PrefixAndCodePaddedToTheWidth)
{
    struct Case
    {
        std::string_view prefix;
        int code;
        int width;
        std::string_view account;
    };
    // The code fills the width left by the prefix: "412" and 3 in width 8 leave five places,
    // giving 41200003. A code of -1 gives zeros. A code that is too long keeps its last digits, so
    // 1234567 after "411" becomes 34567, and a prefix that already fills the width leaves no room
    // for the code.
    constexpr Case cases[] = {
        {"412", 3, 8, "41200003"},      {"4456", -1, 8, "44560000"},     {"411", 12, 8, "41100012"},
        {"512", 100, 8, "51200100"},    {"4111", 12, 8, "41110012"},     {"41100000", 12, 8, "41100000"},
        {"411", 123456, 8, "41123456"}, {"411", 1234567, 8, "41134567"}, {"401", 7, 10, "4010000007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountNumber(c.prefix, c.code, c.width), c.account) << c.prefix << " " << c.code;
}

TEST(ProvisionalBank, TheNextHundredThen999ThenTheLowestFreeCode)
{
    // The next hundred is counted from the highest code in use: 450 leads to 500. After 950 it
    // would be 1000, so 999 is taken instead; once 999 is used too, the search starts from the
    // bottom, and with 1 and 2 taken it gives 3.
    EXPECT_EQ(provisionalBankCode({}), 100);
    EXPECT_EQ(provisionalBankCode({100}), 200);
    EXPECT_EQ(provisionalBankCode({1, 450}), 500);
    EXPECT_EQ(provisionalBankCode({950}), 999);
    EXPECT_EQ(provisionalBankCode({1, 2, 999}), 3);
}

/// An owner whose tenant paid a rent without saying through which bank, on `paid`.
samplehost::Release35Host unbankedPayment(samplehost::When paid)
{
    samplehost::Release35Host host;
    // The final 0 is the bank of the payment and means that none was given.
    host.owner("Durand").lot().tenant("Moreau").rent({.loyer = 400.00_eur}).pay(400.00_eur, paid, 0);
    return host;
}

TEST(ProvisionalBank, OnlyPaymentsOfThePeriodWithoutABankCreateIt)
{
    InstalledHost installed;
    installed.write(unbankedPayment("05/01/2011"));
    installed.convert(1);
    auto banks = installed.rows<tables::Banque>("banque", {"code", "nom", "compta"});
    // Fatal, because the checks below read the last row.
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks.back().code, 100) << "the host's one bank has code 1";
    EXPECT_EQ(banks.back().nom, "BANQUE PROVISOIRE");
    // Prefix 512 followed by code 100 in the five remaining places.
    EXPECT_EQ(banks.back().compta, "51200100");
    auto ledger = installed.rows<tables::Mvtecr>("mvtecr", {"typtiers", "code", "compte"});
    // A line with party type 3 is a bank line, so this shows that the payment is posted to the new
    // bank and not just that the bank exists.
    EXPECT_TRUE(std::ranges::any_of(ledger, [](auto& l) { return l.typtiers == 3 && l.code == 100; }));

    InstalledHost outside;
    outside.write(unbankedPayment("05/01/2012"));
    outside.convert(1);
    EXPECT_EQ(outside.rows<tables::Banque>("banque", {"code"}).size(), 1u);
    // The same installation is converted again with an empty period, so the 2012 payment that was
    // left out before now counts.
    outside.convert(1, {});
    EXPECT_EQ(outside.rows<tables::Banque>("banque", {"code"}).size(), 2u)
        << "without a period every slot counts";
}

TEST(Chart, TheOwnersAccountsWithTheirLabelsOnceEach)
{
    samplehost::Release35Host host;
    int plumber = host.supplier("Plomberie Martin");
    auto lot = host.owner("Durand").lot();
    lot.tenant("Moreau");
    // The invoice makes the supplier and the charge nature appear in the chart; the tenant on the
    // same lot brings the tenant accounts.
    lot.invoice(plumber, natures::repairs, 10.00_eur);
    InstalledHost installed;
    installed.write(host);
    installed.convert(1);
    // The second conversion is deliberate: it would expose accounts added twice.
    installed.convert(1);

    std::vector<std::pair<std::string, std::string>> chart;
    for (const auto& p : installed.rows<tables::Plan>("plan"))
        chart.emplace_back(p.code, p.nom);
    EXPECT_THAT(chart, Contains(Pair("41200001", "Propriétaire Durand")));
    EXPECT_THAT(chart, Contains(Pair("44560000", "TVA Déductible")));
    EXPECT_THAT(chart, Contains(Pair("44580000", "CRL")));
    // One tenant yields three accounts with the same ending: the tenant's own under 411, the CAF
    // one under 467 and the guarantee under 165.
    EXPECT_THAT(chart, Contains(Pair("41100001", "Locataire Moreau")));
    EXPECT_THAT(chart, Contains(Pair("46700001", "CAF Locataire Moreau")));
    EXPECT_THAT(chart, Contains(Pair("16500001", "GARANTIE Locataire Moreau")));
    EXPECT_THAT(chart, Contains(Pair("40100001", "Fournisseur Plomberie Martin")));
    EXPECT_THAT(chart, Contains(Pair("51200001", "Banque Banque principale")));
    EXPECT_THAT(chart, Contains(Pair("61100001", "Travaux d'entretien")));
    EXPECT_THAT(chart, Contains(Pair("70600001", "Loyer")));
    // The pairs compare by account number first, then by label.
    EXPECT_TRUE(std::ranges::is_sorted(chart));
    auto unique = chart;
    // std::unique drops adjacent duplicates only, so this count relies on the sorted order checked
    // above.
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), chart.size()) << "converting again rebuilds the chart";
}

TEST(FirstOwnersParties, EveryOtherOwnerGetsOwnerOnesSuppliersAndBanksButTheProvisionalOne)
{
    InstalledHost installed;
    installed.write(unbankedPayment("05/01/2011"));
    installed.convert(1);
    // The second owner is a copy of owner 1's row under code 2. It must be stored before the copy
    // functions run, since they need another owner to copy to.
    for (auto row : installed.rows<tables::Propr>("propr")) {
        row.code = 2;
        auto table = xbase::Table::open(installed.data("propr"), xbase::OpenMode::Shared);
        tables::appendAll<tables::Propr>(table, std::span(&row, 1));
    }

    copie_banque(installed.installation);
    copie_fournisseur(installed.installation);

    std::vector<std::pair<int, std::string>> banks;
    for (const auto& b : installed.rows<tables::Banque>("banque", {"propr", "nom", "notes"}))
        banks.emplace_back(b.propr, b.nom);
    // Owner 1 keeps both banks, while owner 2 receives the main one alone, which leaves three
    // rows.
    EXPECT_THAT(banks, testing::ElementsAre(Pair(1, "Banque principale"), Pair(1, "BANQUE PROVISOIRE"),
                                            Pair(2, "Banque principale")));
    EXPECT_TRUE(installed.rows<tables::Fourniss>("fourniss", {"propr"}).empty())
        << "the host has no supplier";
}

} // namespace
} // namespace drf::conversion
