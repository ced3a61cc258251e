/*
 * Tests the automatic calculation dialog and the functions that open it, without real delays or
 * tables. FakeServices holds the on/off switch and records the runs, while a WaitStarter stands in
 * for the timer. The dialog hands its callback to that starter, and when the callback fires a
 * stored switch value of 1 lets the run begin. HeldWait leaves the moment of firing to the test;
 * endsAtOnce serves the functions that run the dialog's event loop themselves and return only once
 * it has closed.
 */
#include "computation/ui/calculation_dialog.h"

#include "fake_services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace drf {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::FakeServices;
using ::testing::IsEmpty;
using testing::ProgressShown;
using ::testing::SizeIs;

/// The dialog's wait, which the test ends when it chooses.
struct HeldWait
{
    // Empty until a dialog has started its wait, so a test constructs and shows the dialog before
    // calling it.
    std::function<void()> fire;
    std::chrono::milliseconds asked{};

    // The returned function keeps a pointer to this object, which must therefore outlive its use.
    // A later wait overwrites the callback of an earlier one.
    WaitStarter starter()
    {
        return [this](QObject*, std::chrono::milliseconds wait, std::function<void()> f) {
            asked = wait;
            fire = std::move(f);
        };
    }
};

/// A wait that ends as soon as the dialog's event loop runs, after `meanwhile`.
WaitStarter endsAtOnce(const std::function<void(QWidget&)>& meanwhile = {})
{
    // Copies meanwhile, because the reference may be bound to a temporary that is gone when the
    // timer fires.
    return [meanwhile](QObject* owner, std::chrono::milliseconds, std::function<void()> fire) {
        // Even a zero timer fires only from the event loop, so the dialog is fully open by then.
        // With owner as its context, the timer is dropped if the dialog is destroyed first. The
        // cast below is unchecked and needs owner to be a widget.
        QTimer::singleShot(0, owner, [owner, meanwhile, fire = std::move(fire)] {
            if (meanwhile)
                meanwhile(*static_cast<QWidget*>(owner));
            fire();
        });
    };
}

void pressEscape(QWidget& widget)
{
    QTest::keyClick(&widget, Qt::Key_Escape);
}

class AutomaticDialog : public ::testing::Test
{
protected:
    FakeServices services;
    RecordingFeedback messages;
    tables::Installation installation;
    CalculationSettings settings{.annee = 2011,
                                 .fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)}};
    HeldWait wait;

    CalculationContext context() { return {services, messages, installation, settings}; }
};

TEST_F(AutomaticDialog, WaitsFourSecondsWithTheEscapePromptThenComputesEveryOwnerAndCloses)
{
    // Owner 0 stands for all owners; any other number in these tests computes that owner alone.
    AutomaticCalculationDialog dialog(context(), 0, nullptr, wait.starter());
    dialog.show();
    EXPECT_EQ(wait.asked, 4000ms);
    EXPECT_EQ(dialog.windowTitle(), "TALMERIC - Velmora Module DRF");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.buttons()->isVisible());
    EXPECT_FALSE(dialog.progressBar()->isVisible());
    EXPECT_EQ(dialog.messageLabel()->text(),
              "Chargement de toutes les déclarations en cours... Patienter...");
    EXPECT_EQ(testing::progressOf(dialog),
              (ProgressShown{"         1", "Appuyer sur Echap pour annuler...", 0, 1}));
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());

    wait.fire();

    EXPECT_THAT(services.progress, SizeIs(5));
    EXPECT_EQ(services.progress.back(), (ProgressShown{"         3", "Propriétaires traités", 3, 3}));
    // The dialog has closed by now, which makes isVisible false for all its children; isHidden
    // still tells whether the bar itself was shown.
    EXPECT_FALSE(dialog.progressBar()->isHidden());
    EXPECT_EQ(dialog.messageLabel()->text(), "Chargement Terminé.");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_THAT(messages.messages, IsEmpty()) << "no completion message";
    EXPECT_EQ(services.vali, Decimal(1));
}

TEST_F(AutomaticDialog, EscapeWhileWaitingSwitchesOffAndTheDialogClosesWithoutComputingWhenTheWaitEnds)
{
    AutomaticCalculationDialog dialog(context(), 0, nullptr, wait.starter());
    dialog.show();
    // Escape acts in two stages: it writes 0 to the switch now, and the dialog closes as rejected
    // only when the wait ends.
    pressEscape(dialog);
    EXPECT_TRUE(dialog.escaped());
    EXPECT_EQ(services.vali, Decimal(0));
    EXPECT_TRUE(dialog.isVisible()) << "Escape itself closes nothing";

    wait.fire();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
}

TEST_F(AutomaticDialog, EscapeDuringARunSwitchesOffButTheRunGoesOnAndNoOtherInputGetsThrough)
{
    struct Case
    {
        int propr;
        std::size_t progressReports; ///< after the reports of the opening state
        std::size_t ownerRuns;
    };
    for (auto c : {Case{0, 5, 0}, Case{7, 0, 1}}) {
        // Escape in the previous pass left the switch at 0, which would keep this pass from
        // starting its run.
        services.vali = Decimal(1);
        services.progress.clear();
        services.ownerRuns.clear();
        AutomaticCalculationDialog dialog(context(), c.propr, nullptr, wait.starter());
        dialog.show();
        QPushButton elsewhere("Ailleurs");
        elsewhere.show();
        int clicks = 0;
        QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++clicks; });
        // Called in the middle of the run. It refers to this pass's dialog and button, so it is
        // set anew in each pass.
        services.afterOwner = [&](int rank) {
            // Acts after the first owner only, so each event is posted once and, in the run over
            // all owners, others are still to come.
            if (rank != 1)
                return;
            const QPointF centre = QRectF(elsewhere.rect()).center();
            // Events are posted and not sent, so they wait in the queue like real input until the
            // run processes events. The queue takes ownership of them.
            for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(&elsewhere,
                                            new QMouseEvent(type, centre, elsewhere.mapToGlobal(centre),
                                                            Qt::LeftButton, Qt::LeftButton, {}));
            QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
            // A close request during the run must not end it either: the dialog still finishes as
            // accepted.
            QCoreApplication::postEvent(&dialog, new QCloseEvent);
        };

        wait.fire();

        EXPECT_TRUE(dialog.escaped()) << c.propr;
        EXPECT_EQ(services.vali, Decimal(0));
        EXPECT_THAT(services.progress, SizeIs(c.progressReports)) << "the run went on to its last owner";
        EXPECT_THAT(services.ownerRuns, SizeIs(c.ownerRuns));
        EXPECT_EQ(dialog.messageLabel()->text(), "Chargement Terminé.");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Delivers whatever is still queued, so a click that was merely held back until the end of
        // the run would be counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(AutomaticDialog, TheCloseBoxWhileWaitingComputesNothingAndKeepsTheSwitch)
{
    AutomaticCalculationDialog dialog(context(), 0, nullptr, wait.starter());
    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());

    // The wait can still end after the dialog was closed, and its callback must then start
    // nothing.
    wait.fire();
    QWidget elsewhere;
    elsewhere.show();
    // The key goes to another window while the closed dialog object still exists, which shows that
    // the dialog no longer reacts to Escape elsewhere in the application.
    pressEscape(elsewhere);

    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
    EXPECT_EQ(services.switchedOff, 0) << "Escape after the dialog closed changes nothing";
    EXPECT_EQ(services.vali, Decimal(1));
}

TEST_F(AutomaticDialog, WhenTheSwitchIsOffAtTheEndOfTheWaitItStaysOpenUntilItsCloseBox)
{
    // Off, an unexpected number and no stored value all count as off. Unlike after Escape, the
    // dialog then stays open and keeps its loading message.
    for (std::optional<Decimal> vali :
         {std::optional(Decimal(0)), std::optional(Decimal(2)), std::optional<Decimal>()}) {
        services.vali = vali;
        AutomaticCalculationDialog dialog(context(), 0, nullptr, wait.starter());
        dialog.show();
        wait.fire();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.messageLabel()->text(),
                  "Chargement de toutes les déclarations en cours... Patienter...");
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
}

TEST_F(AutomaticDialog, AGivenOwnerIsComputedAloneWithNoProgressBeyondTheOpeningState)
{
    AutomaticCalculationDialog dialog(context(), 7, nullptr, wait.starter());
    dialog.show();
    EXPECT_EQ(dialog.ownerName()->text(), "Martin");
    wait.fire();

    EXPECT_THAT(services.ownerRuns, ElementsAre(7));
    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
    // The run is over, yet the progress display still shows the opening state, since a single
    // owner reports no steps.
    EXPECT_EQ(testing::progressOf(dialog),
              (ProgressShown{"         1", "Appuyer sur Echap pour annuler...", 0, 1}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AutomaticDialog, AFailedRunClosesWithoutSayingItIsDoneAndItsErrorReachesTheCaller)
{
    services.failure = "Table en cours d'utilisation : foncier";
    try {
        // The call blocks until its dialog closes, so a held wait could not be fired from here.
        frmcalculauto(nullptr, context(), 0, endsAtOnce());
        FAIL() << "the error was swallowed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Table en cours d'utilisation : foncier");
    }
    // The error must leave only after the wait cursor is restored and the modal dialog is gone;
    // otherwise the main window would stay busy or blocked.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

/// The menu entry and the start-up timer of the main window, with its `majmenuautoc` recording
/// the switch as the check mark would show it.
class AutomaticCalculation : public AutomaticDialog
{
protected:
    std::vector<bool> checkMarks;
    std::function<void()> majmenuautoc()
    {
        // Reads the switch at the moment of the call, so the recorded value also shows whether the
        // update came after the switch was changed.
        return [this] { checkMarks.push_back(services.AUTOC() == Decimal(1)); };
    }
};

TEST_F(AutomaticCalculation, TheMenuEntryTurnsTheSwitchAndComputesEveryOwnerWhenItTurnsItOn)
{
    struct Case
    {
        std::optional<Decimal> before;
        std::optional<Decimal> after;
        bool computed;
    };
    // Only the change from 0 to 1 starts a run. Without a stored value nothing is written and
    // nothing runs, but the check mark is still updated once.
    const Case cases[] = {
        {Decimal(0), Decimal(1), true},
        {Decimal(1), Decimal(0), false},
        {Decimal(2), Decimal(0), false}, // reads as off, and the entry still writes 0
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        services.vali = c.before;
        services.allOwnerRuns.clear();
        checkMarks.clear();

        switchAutoCalculation(nullptr, context(), majmenuautoc(), endsAtOnce());

        EXPECT_EQ(services.vali, c.after);
        EXPECT_EQ(services.allOwnerRuns.size(), c.computed ? 1u : 0u);
        EXPECT_THAT(checkMarks, ElementsAre(c.after == Decimal(1)));
    }
}

TEST_F(AutomaticCalculation, AtStartUpEscapeDuringTheWaitPreventsTheRunAndClearsTheCheckMark)
{
    startupCalculation(nullptr, context(), majmenuautoc(), endsAtOnce(pressEscape));

    EXPECT_THAT(services.allOwnerRuns, IsEmpty());
    EXPECT_EQ(services.vali, Decimal(0));
    EXPECT_THAT(checkMarks, ElementsAre(false));

    // The switch is deliberately left at 0 from the first start-up. This call neither computes nor
    // updates the check mark, so the list keeps its single entry.
    startupCalculation(nullptr, context(), majmenuautoc(), endsAtOnce());
    EXPECT_THAT(services.allOwnerRuns, IsEmpty()) << "the next start-up computes nothing";
    EXPECT_THAT(checkMarks, ElementsAre(false));

    services.vali = Decimal(1);
    startupCalculation(nullptr, context(), majmenuautoc(), endsAtOnce());
    EXPECT_THAT(services.allOwnerRuns, SizeIs(1));
    EXPECT_THAT(checkMarks, ElementsAre(false, true));
}

TEST_F(AutomaticCalculation, TheMenuEntryUpdatesTheCheckMarkAlsoAfterAFailedRun)
{
    services.vali = Decimal(0);
    services.failure = "Table en cours d'utilisation : foncier";
    EXPECT_THROW(switchAutoCalculation(nullptr, context(), majmenuautoc(), endsAtOnce()), Error);
    // The switch went from 0 to 1 before the run failed and stays on, so the mark is set even
    // though the error reaches the caller.
    EXPECT_THAT(checkMarks, ElementsAre(true));
}

} // namespace
} // namespace drf
