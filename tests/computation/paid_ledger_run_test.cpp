/*
 * Runs owner computations against real table files in a temporary folder and checks what they
 * leave in the foncier and cmodeselect tables. A test fills the sample host and writes its books
 * to disk, computes one owner, the whole list or the owner of a tree node, then reads the module's
 * tables back. The books must be written before a computation, which works from the files.
 * Installation and settings are shared fixture state: tests change the fiscal period to make rows
 * disappear and the host release to bring the converter into play.
 */
#include "computation/paid_ledger.h"

#include "base/error.h"
#include "computation/declaration_views.h"
#include "computation/host_books.h"
#include "platform/fault_injector.h"
#include "samplehost/sample_host.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace drf {
namespace {

using namespace drf::literals;
using namespace drf::samplehost;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace fs = std::filesystem;

/// A module folder beside a host Data folder, in a fresh temporary folder.
class CalculationRun : public ::testing::Test
{
protected:
    // The destructor removes this folder with all its contents, so the module folder and the
    // host's Data folder both have to stay below it.
    fs::path root;
    tables::Installation installation;
    SampleHost host;
    CalculationSettings settings;

    // Creates the module's folders and empty tables. The host's Data folder is only named here;
    // its tables come from host.write in each test.
    CalculationRun()
    {
        std::random_device seed;
        root = fs::temp_directory_path() / ("drf-run-" + std::to_string(seed()));
        installation = tables::Installation::forModuleFolder(root / "drf");
        // Set after forModuleFolder, whose result replaces the whole installation and would
        // discard an earlier value.
        installation.velmdata = root / "Data";
        settings.annee = 2011;
        // The period decides which payments count: the rents paid on 05/03/2011 fall inside it,
        // and a test that moves it to 2012 gets no rows.
        settings.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
        for (const auto& folder : {installation.velmdrfd, installation.velmdrfs})
            fs::create_directories(folder);
        // The catalogue entry decides which of the two folders receives a table. The result of
        // findTable is dereferenced unchecked, so a name added here must exist in the catalogue.
        for (const char* name : {"foncier", "cmodeselect", "codeliste"}) {
            const auto* description = tables::findTable(tables::installedTables(), name);
            auto folder = description->folder == tables::TableFolder::System ? installation.velmdrfs
                                                                             : installation.velmdrfd;
            tables::createTable(folder, *description);
        }
    }
    ~CalculationRun() override { fs::remove_all(root); }

    /// Two private owners, each with one tenant's rent paid in March.
    void twoOwners()
    {
        // Owners are numbered in the order they are added, so Martin is 1 and Bernard is 2 in the
        // tests below.
        for (const char* name : {"Martin", "Bernard"}) {
            auto owner = host.owner(name);
            auto tenant = owner.lot("Studio").tenant("Locataire");
            tenant.callRent({{rent, 500.00_eur}}, {.date = "01/03/2011"}).pay(500.00_eur, "05/03/2011");
        }
        host.write(installation.velmdata);
    }

    // Reads the file anew on each call, so a vector taken before a run serves as a snapshot. Rows
    // marked deleted are left out, which is why its size can be below the table's record count.
    std::vector<tables::Foncier> foncier() const
    {
        return tables::readFile<tables::Foncier>(tableFile(installation.velmdrfd, "foncier"));
    }
    std::vector<tables::Cmodeselect> addressChoice() const
    {
        return tables::readFile<tables::Cmodeselect>(tableFile(installation.velmdrfd, "cmodeselect"));
    }
    // Appends to whatever is there and replaces nothing. The table object ends with this method,
    // before the caller starts its next computation.
    void chooseAddresses(std::vector<tables::Cmodeselect> rows)
    {
        auto table =
            xbase::Table::open(tableFile(installation.velmdrfd, "cmodeselect"), xbase::OpenMode::Shared);
        tables::appendAll<tables::Cmodeselect>(table, rows);
    }
    // Keeps table order and duplicates, so one comparison checks the order of the rows and how
    // many each owner has.
    std::vector<int> ownersOf(const std::vector<tables::Foncier>& rows) const
    {
        std::vector<int> owners;
        owners.reserve(rows.size());
        for (const auto& r : rows)
            owners.push_back(r.propr);
        return owners;
    }
};

TEST_F(CalculationRun, ComputingAnOwnerReplacesOnlyItsRowsAndItsAddressChoice)
{
    twoOwners();
    calculdrf(installation, 1, settings);
    calculdrf(installation, 2, settings);
    // Added after the first computations, because computing an owner removes its address rows.
    chooseAddresses({{.propr = 1, .imm = 0, .lot = 1, .col = 1}, {.propr = 2, .imm = 0, .lot = 1, .col = 1}});
    auto before = foncier();

    // Owner 2 has no payment in 2012, so its second run removes its old row and adds none, while
    // owner 1 shows what must stay untouched.
    settings.fiscal = {Date::fromYmd(2012, 1, 1), Date::fromYmd(2012, 12, 31)};
    auto result = calculdrf(installation, 2, settings);

    EXPECT_EQ(result.rows, 0u);
    EXPECT_EQ(result.nometat, "2044");
    auto after = foncier();
    EXPECT_THAT(ownersOf(after), ElementsAre(1));
    EXPECT_EQ(after[0].ht, before[0].ht);
    EXPECT_EQ(after[0].regltecr, before[0].regltecr);
    ASSERT_THAT(addressChoice(), SizeIs(1));
    EXPECT_EQ(addressChoice()[0].propr, 1);
}

TEST_F(CalculationRun, ComputingAgainWritesTheNewRowsOverTheOldOnesWithoutGrowingTheTable)
{
    twoOwners();
    RecordingFeedback feedback;
    calculdrftspropr(installation, settings, feedback);
    auto first = foncier();
    auto recordCount = [&] {
        return xbase::Table::open(tableFile(installation.velmdrfd, "foncier"), xbase::OpenMode::ReadOnly)
            .recordCount();
    };
    // With no deleted records at the start, an unchanged count later proves that old records were
    // reused and not followed by new ones.
    ASSERT_EQ(recordCount(), first.size());

    calculdrftspropr(installation, settings, feedback);
    // The single-owner path must reuse records as well. Owner 1 is rewritten in its own place, so
    // the order stays 1, 2.
    calculdrf(installation, 1, settings);
    auto again = foncier();
    ASSERT_THAT(again, SizeIs(first.size()));
    EXPECT_EQ(ownersOf(again), ownersOf(first));
    EXPECT_EQ(again[0].ht, 500.00_eur);
    EXPECT_EQ(again[0].regltlibel.view(), "Règlement");
    EXPECT_EQ(again[0].code, first[0].code);
    EXPECT_EQ(recordCount(), first.size());

    settings.fiscal = {Date::fromYmd(2012, 1, 1), Date::fromYmd(2012, 12, 31)};
    calculdrf(installation, 1, settings);
    EXPECT_THAT(ownersOf(foncier()), ElementsAre(2));
    EXPECT_EQ(recordCount(), first.size()) << "the rows left over are marked deleted";
}

TEST_F(CalculationRun, AComputationThatFailsLeavesTheOldRowsAndTheAddressChoice)
{
    twoOwners();
    calculdrf(installation, 1, settings);
    chooseAddresses({{.propr = 1, .imm = 0, .lot = 1, .col = 1}});
    auto before = foncier();
    // The computation needs this host table, so the next run fails at a point where owner 1
    // already has a row and an address choice to lose.
    fs::remove(tableFile(installation.velmdata, "repartition"));

    EXPECT_THROW(calculdrf(installation, 1, settings), Error);

    EXPECT_THAT(foncier(), SizeIs(before.size()));
    EXPECT_THAT(addressChoice(), SizeIs(1));
}

TEST_F(CalculationRun, AWriteThatFailsAtAnyStepLeavesEitherTheOldRowsOrTheNew)
{
    auto owner = host.owner("Martin");
    auto tenant = owner.lot("Studio").tenant("Locataire");
    // Payments fall on the 5th of March, April and May: the March settings give 1 row and the full
    // year gives 3, so the row count alone tells which run is stored.
    for (int month : {3, 4, 5})
        tenant.callRent({{rent, 500.00_eur}}, {.date = Date::fromYmd(2011, month, 1)})
            .pay(500.00_eur, Date::fromYmd(2011, month, 5));
    host.write(installation.velmdata);
    CalculationSettings march = settings;
    march.fiscal = {Date::fromYmd(2011, 3, 1), Date::fromYmd(2011, 3, 31)};

    // Moves the failure one file operation further on each pass. The loop has no fixed bound; it
    // ends when a run finishes before reaching operation n.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failure at file operation " + std::to_string(n));
        // Restores the old state outside the fault, whatever the last pass left. This run also
        // clears an address row that survived, so exactly one exists after the next line.
        calculdrf(installation, 1, march);
        chooseAddresses({{.propr = 1, .imm = 0, .lot = 1, .col = 1}});
        bool failed = false;
        {
            // The fault lasts only for this block, so reading the tables back below is not
            // disturbed.
            platform::ScopedFault fault(n);
            try {
                calculdrf(installation, 1, settings);
            } catch (const std::exception&) {
                failed = true;
            }
            if (!platform::FaultInjector::fired()) {
                EXPECT_FALSE(failed);
                break;
            }
        }
        auto rows = foncier();
        auto choice = addressChoice();
        bool old = rows.size() == 1 && choice.size() == 1;
        bool replaced = rows.size() == 3 && choice.empty();
        EXPECT_TRUE(old || replaced) << rows.size() << " rows, " << choice.size() << " address rows";
        // A run that throws may have stored the old or the new state, but one that returns
        // normally despite the fault must have stored the new one.
        EXPECT_TRUE(failed || replaced);
    }
    // The final pass breaks out before the checks in the loop, so its result is checked here.
    EXPECT_THAT(foncier(), SizeIs(3));
}

TEST_F(CalculationRun, AnUnknownOwnerIsAnErrorAndChangesNothing)
{
    twoOwners();
    calculdrf(installation, 1, settings);
    chooseAddresses({{.propr = 9, .imm = 0, .lot = 1, .col = 1}});
    bool converted = false;
    // This release calls for a conversion, so the flag staying false shows that the owner is
    // looked up first.
    installation.versionvelm = tables::HostRelease::V35;

    try {
        calculdrf(installation, 9, settings, [&](int, const CalculationSettings&) { converted = true; });
        FAIL() << "owner 9 does not exist";
    } catch (const Error& e) {
        // The message gives the owner code padded to three digits, 9 as 009.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("009"));
    }
    EXPECT_FALSE(converted);
    EXPECT_THAT(foncier(), SizeIs(1));
    EXPECT_THAT(addressChoice(), SizeIs(1));
}

TEST_F(CalculationRun, AllOwnersAreComputedInCodeOrderWithProgress)
{
    twoOwners();
    // A company without entries: it yields no rows but still counts as a progress step and has its
    // own result, with form 2072.
    host.owner("Sans écritures").company(100.000_dec);
    // twoOwners has already written the books, so they are written again to include the third
    // owner.
    host.write(installation.velmdata);
    RecordingFeedback feedback;

    auto results = calculdrftspropr(installation, settings, feedback);

    EXPECT_THAT(feedback.progress,
                ElementsAre("start 3", "step Martin", "step Bernard", "step Sans écritures", "end"));
    ASSERT_THAT(results, SizeIs(3));
    EXPECT_EQ(results[2].nometat, "2072");
    EXPECT_EQ(results[2].rows, 0u);
    EXPECT_THAT(ownersOf(foncier()), ElementsAre(1, 2));
}

TEST_F(CalculationRun, WithoutOwnersTheRunStartsAndEnds)
{
    host.write(installation.velmdata);
    RecordingFeedback feedback;

    EXPECT_THAT(calculdrftspropr(installation, settings, feedback), IsEmpty());
    EXPECT_THAT(feedback.progress, ElementsAre("start 0", "end"));
}

TEST_F(CalculationRun, AnOlderHostIsConvertedBeforeEachOwner)
{
    twoOwners();
    std::vector<int> converted;
    auto convert = [&](int propr, const CalculationSettings&) { converted.push_back(propr); };
    RecordingFeedback feedback;

    calculdrftspropr(installation, settings, feedback, convert);
    EXPECT_THAT(converted, IsEmpty()) << "a V40 host is read as it is";

    installation.versionvelm = tables::HostRelease::V35;
    calculdrftspropr(installation, settings, feedback, convert);
    calculdrf(installation, 2, settings, convert);
    // The first two calls come from the run over all owners, the last from the single run of owner
    // 2.
    EXPECT_THAT(converted, ElementsAre(1, 2, 2));
    EXPECT_THAT(ownersOf(foncier()), ElementsAre(1, 2));
}

TEST_F(CalculationRun, AllOwnersOfAnOlderHostReadTheNaturesThatItsFirstConversionCopies)
{
    twoOwners();
    calculdrf(installation, 1, settings);
    calculdrf(installation, 2, settings);
    auto alone = foncier();
    // Only the converter brings these two files back, so a run that read them before converting
    // its first owner would not match the rows computed earlier.
    for (const char* nature : {"charg.dbf", "revenus.dbf"})
        fs::remove(installation.velmdata / nature);
    installation.versionvelm = tables::HostRelease::V35;
    auto convert = [&](int, const CalculationSettings&) { host.write(installation.velmdata); };
    RecordingFeedback feedback;

    calculdrftspropr(installation, settings, feedback, convert);

    auto together = foncier();
    ASSERT_EQ(together.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(together[i].propr, alone[i].propr);
        EXPECT_EQ(together[i].ht, alone[i].ht);
        EXPECT_EQ(together[i].regltecr, alone[i].regltecr);
    }
}

TEST_F(CalculationRun, TheSelectedNodeNamesTheOwnerAndTheFeesAreAlwaysTaken)
{
    twoOwners();
    installation.versionvelm = tables::HostRelease::V35;
    std::vector<std::tuple<int, bool, bool>> converted;
    auto convert = [&](int propr, const CalculationSettings& used) {
        // The converter receives the settings the run really uses, which lets the test see both
        // fee options switched on.
        converted.emplace_back(propr, used.honor, used.honorttc);
    };

    // Neither node leads to an owner, so the result is empty and nothing is converted or stored.
    EXPECT_FALSE(calculautodrf(installation, TreeNode{}, settings, convert));
    EXPECT_FALSE(calculautodrf(installation, TreeNode{4, 2, 1, 1}, settings, convert));
    EXPECT_THAT(converted, IsEmpty());
    EXPECT_THAT(foncier(), IsEmpty());

    auto lotOfSecond = calculautodrf(installation, TreeNode::lotNode(2, 0, 1), settings, convert);
    ASSERT_TRUE(lotOfSecond);
    EXPECT_EQ(lotOfSecond->propr, 2);
    EXPECT_EQ(calculautodrf(installation, TreeNode::childNode(1, 0), settings, convert)->propr, 1);
    EXPECT_THAT(converted, ElementsAre(std::tuple{2, true, true}, std::tuple{1, true, true}));
    // Owner 2 was computed first and its row comes first: new rows go after those of other owners
    // and are not sorted by owner.
    EXPECT_THAT(ownersOf(foncier()), ElementsAre(2, 1));
}

} // namespace
} // namespace drf
