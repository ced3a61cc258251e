/*
 * Runs InstallationCalculation on real table files, both directly and behind the dialogs. The
 * fixture builds a temporary folder with empty module tables and a written sample host;
 * computedOwners then reads the stored rows back from disk. The switch record does not exist until
 * storeSwitch adds it, so a test chooses whether the switch is present and with what number.
 */
#include "computation/ui/calculation_dialog.h"

#include "computation/host_books.h"
#include "samplehost/sample_host.h"
#include "tables/catalogue.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

namespace drf {
namespace {

using namespace drf::literals;
using namespace drf::samplehost;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

/// A module folder beside a host with two owners, each with a rent paid in March, and the
/// automatic-calculation switch stored as `vali`.
class CalculationOfAnInstallation : public ::testing::Test
{
protected:
    // Must stay ahead of the installation, whose initializer uses it: members are initialized in
    // the order of their declaration.
    fs::path root = fs::temp_directory_path() / ("drf-dialogs-" + std::to_string(std::random_device()()));
    tables::Installation installation = tables::Installation::forModuleFolder(root / "drf");
    RecordingFeedback messages;
    CalculationSettings settings{.annee = 2011,
                                 .fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)}};

    CalculationOfAnInstallation()
    {
        // The host's books go beside the module folder, not inside it.
        installation.velmdata = root / "Data";
        fs::create_directories(installation.velmdrfd);
        fs::create_directories(installation.velmdrfs);
        for (const char* name : {"foncier", "cmodeselect", "codeliste"}) {
            // The description of each table decides whether it belongs in the system folder or the
            // data folder. Both folders must exist by now.
            const auto* description = tables::findTable(tables::installedTables(), name);
            tables::createTable(description->folder == tables::TableFolder::System ? installation.velmdrfs
                                                                                   : installation.velmdrfd,
                                *description);
        }
        // Owners are numbered in the order they are added: Martin gets 1 and Bernard 2.
        SampleHost host;
        for (const char* name : {"Martin", "Bernard"})
            host.owner(name)
                .lot("Studio")
                .tenant("Locataire")
                .callRent({{rent, 500.00_eur}}, {.date = "01/03/2011"})
                .pay(500.00_eur, "05/03/2011");
        host.write(installation.velmdata);
    }
    ~CalculationOfAnInstallation() override { fs::remove_all(root); }

    void storeSwitch(Decimal vali)
    {
        auto table = xbase::Table::open(tables::codelistePath(installation), xbase::OpenMode::Shared);
        // The first two rows are decoys that hold 1: one shares the switch's code, the other its
        // table name. A lookup by just one of the two fields could pick a decoy instead of the
        // last row, which carries `vali`.
        const tables::Codeliste rows[] = {{.table = "MONET", .code = 1, .vali = 1},
                                          {.table = "AUTOC", .code = 2, .vali = 1},
                                          {.table = "AUTOC", .code = 1, .vali = vali}};
        tables::appendAll<tables::Codeliste>(table, rows);
    }

    std::set<int> computedOwners() const
    {
        std::set<int> owners;
        // An owner may have several rows; the set reduces them to one code each.
        for (const auto& row : tables::readFile<tables::Foncier>(tableFile(installation.velmdrfd, "foncier")))
            owners.insert(row.propr);
        return owners;
    }
};

TEST_F(CalculationOfAnInstallation, TheSwitchIsTheNumberOfItsOwnRecordAndIsOffWithoutOne)
{
    InstallationCalculation services(installation);
    EXPECT_EQ(services.AUTOC(), Decimal(0));
    services.activerautoc();
    EXPECT_EQ(services.AUTOC(), Decimal(0)) << "nothing creates the record";

    // The services object was created before the record, so the number has to be read from the
    // file at the time of the call. A 2 comes back as 2 and not as a plain "on", whereas switching
    // on later writes 1.
    storeSwitch(Decimal(2));
    EXPECT_EQ(services.AUTOC(), Decimal(2));
    services.desactiverautoc();
    EXPECT_EQ(services.AUTOC(), Decimal(0));
    services.activerautoc();
    EXPECT_EQ(services.AUTOC(), Decimal(1));
}

TEST_F(CalculationOfAnInstallation, TheManualDialogNamesTheHostsOwnersAndStoresTheirPaidRows)
{
    InstallationCalculation services(installation);
    CalculationContext context{services, messages, installation, settings};
    EXPECT_EQ(services.ownerName(2), "Bernard");
    EXPECT_EQ(services.ownerName(99), "");

    std::vector<QString> named;
    CalculationDialog dialog(context, 0);
    dialog.show();
    // The bar emits this signal only when its value changes, so the list shows which name was
    // already on the panel at each move. The values go 0, 1, 2; the closing text brings no new
    // value and is therefore absent.
    QObject::connect(dialog.progressBar(), &QProgressBar::valueChanged,
                     [&] { named.push_back(dialog.panel2()->text()); });
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);

    EXPECT_THAT(named, ElementsAre("Propriétaires", "Martin", "Bernard"));
    EXPECT_EQ(computedOwners(), (std::set<int>{1, 2}));
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(CalculationOfAnInstallation, SwitchingOnFromTheMenuComputesEveryOwnerAndTicksTheEntry)
{
    storeSwitch(Decimal(0));
    InstallationCalculation services(installation);
    CalculationContext context{services, messages, installation, settings};
    std::vector<Decimal> ticks;
    // Reads the switch at the moment of the callback, so the single expected 1 means that it is
    // called once, after the switch has been turned on.
    auto majmenuautoc = [&] { ticks.push_back(services.AUTOC()); };
    // Replaces the real delay: the requested duration is ignored and the action fires on the next
    // turn of the event loop. Passing the owner as context makes Qt drop the action if the owner
    // is destroyed first.
    auto endsAtOnce = [](QObject* owner, std::chrono::milliseconds, std::function<void()> fire) {
        QTimer::singleShot(0, owner, std::move(fire));
    };

    switchAutoCalculation(nullptr, context, majmenuautoc, endsAtOnce);

    EXPECT_EQ(computedOwners(), (std::set<int>{1, 2}));
    EXPECT_THAT(ticks, ElementsAre(Decimal(1)));
    // Unlike the manual dialog, this run ends without telling the user that it is done.
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace drf
