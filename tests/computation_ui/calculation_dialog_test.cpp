/*
 * Drives CalculationDialog with simulated clicks and keys against services that record their calls
 * instead of computing, then checks the recorded runs, the messages and the widgets. The tests
 * adjust the fixture's members first and then pass context() to a dialog, so the dialog starts
 * from the adjusted state. Most tests build the dialog directly; the failure test goes through
 * frmcalcul, whose modal loop has to be fed by a timer. The last test also needs a picture folder
 * on disk, which lives as long as the dialog does.
 */
#include "computation/ui/calculation_dialog.h"

#include "fake_services.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace drf {
namespace {

using ::testing::ElementsAre;
using testing::FakeServices;
using ::testing::IsEmpty;
using testing::ProgressShown;
namespace fs = std::filesystem;

class ManualDialog : public ::testing::Test
{
protected:
    FakeServices services;
    RecordingFeedback messages;
    tables::Installation installation;
    // The two periods lie in different years, so a dialog that mixed them up would fail the date
    // checks. Both fee options start true, so a cleared box can be told from the initial state.
    CalculationSettings settings{.annee = 2011,
                                 .honor = true,
                                 .honorttc = true,
                                 .conversion = {Date::fromYmd(2010, 1, 1), Date::fromYmd(2010, 12, 31)},
                                 .fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)},
                                 .vmeuble = 3};

    CalculationContext context() { return {services, messages, installation, settings}; }
};

TEST_F(ManualDialog, ShowsTheSettingsAndComputesEveryOwnerOnValiderThenSaysItIsDone)
{
    // Owner 0 stands for all owners. The fake has no name for 0 and would return an empty one, so
    // the title "Tous les propriétaires" has to come from the dialog itself.
    CalculationDialog dialog(context(), 0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Calcul des déclarations");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.ownerCode()->text(), "000");
    EXPECT_EQ(dialog.ownerName()->text(), "Tous les propriétaires");
    EXPECT_EQ(dialog.taxYear()->text(), "2011");
    EXPECT_EQ(dialog.conversionStart()->text(), "01/01/2010");
    EXPECT_EQ(dialog.conversionEnd()->text(), "31/12/2010");
    EXPECT_EQ(dialog.fiscalStart()->text(), "01/01/2011");
    EXPECT_EQ(dialog.fiscalEnd()->text(), "31/12/2011");
    EXPECT_EQ(dialog.furnishedCode()->text(), "3");
    EXPECT_TRUE(dialog.honor()->isChecked());
    EXPECT_TRUE(dialog.honorttc()->isChecked());
    EXPECT_FALSE(dialog.progressBar()->isEnabled()) << "disabled until a run starts";

    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);

    // Fatal on purpose: the next line indexes the first run.
    ASSERT_EQ(services.allOwnerRuns.size(), 1u);
    const auto& run = services.allOwnerRuns[0];
    EXPECT_EQ(run.annee, 2011);
    EXPECT_EQ(run.conversion, settings.conversion);
    EXPECT_EQ(run.fiscal, settings.fiscal);
    EXPECT_EQ(run.vmeuble, 3);
    EXPECT_TRUE(run.honor && run.honorttc);
    EXPECT_THAT(services.ownerRuns, IsEmpty());
    // The fake samples the pointer when a run starts, so the wait cursor must be set before the
    // service is called; the next check then needs it removed again.
    EXPECT_TRUE(services.busyPointer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
    EXPECT_THAT(messages.messages, ElementsAre(std::string(calculationDone)));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ManualDialog, ThePanelsNameEachOwnerBeforeItIsComputed)
{
    CalculationDialog dialog(context(), 0);
    dialog.show();
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);

    // The fake takes a snapshot after progressStart, after each progressStep and after
    // progressEnd, which gives five for three owners. The first panel shows the total, then the
    // rank of the current owner, then the total again, right-aligned in a fixed width. The bar
    // follows the rank: "Bernard" is shown at 2 of 3.
    EXPECT_THAT(services.progress, ElementsAre(ProgressShown{"         3", "Propriétaires", 0, 3},
                                               ProgressShown{"         1", "Martin", 1, 3},
                                               ProgressShown{"         2", "Bernard", 2, 3},
                                               ProgressShown{"         3", "Petit", 3, 3},
                                               ProgressShown{"         3", "Propriétaires traités", 3, 3}));
    EXPECT_TRUE(dialog.progressBar()->isEnabled());
}

TEST_F(ManualDialog, WithNoOwnerTheBarStaysEmptyAndTheRunEndsAsUsual)
{
    // progressStart then receives 0 and no step follows, so the start and end reports are the two
    // snapshots. The maximum becomes 1 while the value stays at 0.
    services.owners.clear();
    CalculationDialog dialog(context(), 0);
    dialog.show();
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);

    // A range of 0 to 0 would turn the bar into a busy indicator.
    EXPECT_THAT(services.progress, ElementsAre(ProgressShown{"         0", "Propriétaires", 0, 1},
                                               ProgressShown{"         0", "Propriétaires traités", 0, 1}));
    EXPECT_THAT(messages.messages, ElementsAre(std::string(calculationDone)));
}

TEST_F(ManualDialog, UncheckingTheFeesOptionCountsForThisRunOnly)
{
    {
        // The inner scope destroys this dialog before the next one is built from the same
        // settings.
        CalculationDialog dialog(context(), 0);
        dialog.show();
        // The details are hidden when the dialog opens, so they are uncovered before the fee box
        // is clicked.
        QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.honor(), Qt::LeftButton);
        EXPECT_FALSE(dialog.honor()->isChecked());
        // On Return, Qt presses the dialog's default button, and a focused auto-default button
        // takes that role. The focus therefore goes to the validate button before the key is sent.
        dialog.validateButton()->setFocus();
        QTest::keyClick(&dialog, Qt::Key_Return);
    }
    ASSERT_EQ(services.allOwnerRuns.size(), 1u);
    EXPECT_FALSE(services.allOwnerRuns[0].honor);
    EXPECT_TRUE(services.allOwnerRuns[0].honorttc);

    CalculationDialog next(context(), 0);
    EXPECT_TRUE(next.honor()->isChecked()) << "the main window's settings are unchanged";
}

TEST_F(ManualDialog, AGivenOwnerIsComputedAloneWithoutProgressEvenWhenTheHostDoesNotHoldIt)
{
    struct Case
    {
        int propr;
        const char* code;
        const char* name;
    };
    // Owner 12 is among the fake's names and 99 is not, so the second case shows an empty name and
    // still has to run. Codes are padded to three digits: 12 gives "012". The fixture is shared by
    // both passes, which is why the recorders are cleared at the start of each.
    for (auto c : {Case{12, "012", "Bernard"}, Case{99, "099", ""}}) {
        services.ownerRuns.clear();
        messages.messages.clear();
        CalculationDialog dialog(context(), c.propr);
        dialog.show();
        EXPECT_EQ(dialog.ownerCode()->text(), c.code);
        EXPECT_EQ(dialog.ownerName()->text(), c.name);

        QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);

        EXPECT_THAT(services.ownerRuns, ElementsAre(c.propr));
        // The fake fills this list only in a run over all owners, so the empty panel on the next
        // line is the check on the dialog itself.
        EXPECT_THAT(services.progress, IsEmpty());
        EXPECT_EQ(dialog.panel1()->text(), "");
        EXPECT_THAT(messages.messages, ElementsAre(std::string(calculationDone)));
    }
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
}

TEST_F(ManualDialog, AnnulerAndEscapeCloseWithoutComputing)
{
    const std::function<void(CalculationDialog&)> ways[] = {
        [](CalculationDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); },
        [](CalculationDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto& way : ways) {
        CalculationDialog dialog(context(), 0);
        dialog.show();
        way(dialog);
        // QDialog also reports Rejected before it has been closed, so the visibility check is what
        // shows that the click or key took effect.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
    EXPECT_THAT(messages.messages, IsEmpty());
}

TEST_F(ManualDialog, AFailedRunClosesTheDialogAndItsErrorReachesTheCallerUnchanged)
{
    // The fake throws this at the start of a run, before it records anything.
    services.failure = "Propriétaire inconnu : 099";
    // frmcalcul blocks in its modal loop, so the click is queued beforehand and fires once that
    // loop runs. By then the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CalculationDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    try {
        // The error is raised inside the click, within the nested event loop, and still has to
        // come out of this call with its type and text intact.
        frmcalcul(nullptr, context());
        FAIL() << "the error was swallowed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Propriétaire inconnu : 099");
    }
    EXPECT_THAT(messages.messages, IsEmpty()) << "nothing says it is done after a failure";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

/// A module folder whose Graphics folder holds only the picture of a shown details panel.
struct GraphicsFolder
{
    // The random suffix keeps the folders of test programs running at the same time apart.
    fs::path root = fs::temp_directory_path() / ("drf-graphics-" + std::to_string(std::random_device()()));
    GraphicsFolder()
    {
        fs::create_directories(root / "Graphics");
        // The temporary stream is closed at the end of this statement, so the picture is complete
        // on disk before a dialog looks for it.
        std::ofstream(root / "Graphics" / "premier16.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)";
    }
    ~GraphicsFolder() { fs::remove_all(root); }
};

TEST_F(ManualDialog, VoirDetailsUncoversTheParametersAndSansDetailCoversThemAgain)
{
    // Declared before the dialog, so the folder is removed after the dialog is gone.
    GraphicsFolder graphics;
    installation.velmdrf = graphics.root;
    CalculationDialog dialog(context(), 0);
    dialog.show();
    const int shortHeight = dialog.height();
    EXPECT_FALSE(dialog.details()->isVisible());
    EXPECT_TRUE(dialog.detailsButton()->icon().isNull()) << "no picture dernier16 in the folder";

    QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.details()->isVisible());
    EXPECT_EQ(dialog.detailsButton()->text(), "Sans Détail");
    EXPECT_FALSE(dialog.detailsButton()->icon().isNull()) << "premier16.bmp served by premier16.svg";
    EXPECT_GT(dialog.height(), shortHeight);
    EXPECT_LE(dialog.width(), 685);
    EXPECT_LE(dialog.height(), 480);
    // The search includes nested children. A visible label or button narrower than its minimum
    // size hint would have its text cut off.
    for (auto* widget : dialog.findChildren<QWidget*>()) {
        if (widget->isVisible() &&
            (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))) {
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                << widget->metaObject()->className();
        }
    }

    QTest::mouseClick(dialog.detailsButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.details()->isVisible());
    EXPECT_EQ(dialog.detailsButton()->text(), "Voir Détails");
    // Covering the details must give back exactly the height measured before they were opened.
    EXPECT_EQ(dialog.height(), shortHeight);
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
}

} // namespace
} // namespace drf
