/*
 * Exercises the password lock in two layers: first the functions that turn a time into a key and a
 * key into a password, then the dialog that combines them. The times are fixed ones in March 2011,
 * so no result hangs on the clock. Dialog cases that need an answer go through `runDialog`, which
 * queues the input before `exec()` blocks, and each needs the application object first.
 */
#include "shell/system_lock.h"

#include "qt_application.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace drf::shell {
namespace {

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2011, 3, day), QTime(hour, minute));
}

TEST(SystemLock, TheKeyHoldsForAQuarterOfAnHourAndHasThreeOrFourDigits)
{
    // 10:00 and 10:14 lie in one quarter of an hour, while 10:15 opens the next, although it is a
    // single minute later.
    EXPECT_EQ(challengeKey(at(15, 10, 0)), challengeKey(at(15, 10, 14)));
    EXPECT_NE(challengeKey(at(15, 10, 14)), challengeKey(at(15, 10, 15)));
    EXPECT_NE(challengeKey(at(15, 10, 0)), challengeKey(at(15, 11, 0)));
    EXPECT_NE(challengeKey(at(15, 10, 0)), challengeKey(at(16, 10, 0)));
    for (int day = 1; day <= 31; ++day)
        for (int hour = 0; hour < 24; ++hour)
            for (int minute : {0, 59}) {
                // Minutes 0 and 59 stand for the first and last quarter, which makes 31 × 24 × 2 =
                // 1488 keys held to the range 100 to 9999.
                const int key = challengeKey(at(day, hour, minute));
                EXPECT_GE(key, 100);
                EXPECT_LE(key, 9999);
            }
}

TEST(SystemLock, AcceptsTheDerivedOrTheMasterPasswordOnly)
{
    const int key = challengeKey(at(15, 10, 20));
    const QString derived = QString::number(derivedPassword(key));
    EXPECT_TRUE(passwordAccepted(derived, key, std::nullopt));
    EXPECT_TRUE(passwordAccepted(" " + derived + " ", key, std::nullopt));
    EXPECT_TRUE(passwordAccepted("0" + derived, key, std::nullopt)) << "compared as a number";
    EXPECT_FALSE(passwordAccepted(QString::number(derivedPassword(key) + 1), key, std::nullopt));
    EXPECT_FALSE(passwordAccepted(QString::number(derivedPassword(key + 3)), key, std::nullopt));

    // The master password does not depend on the key, so unrelated keys of three and four digits
    // must take it too.
    for (int other : {key, key + 3, 137, 1509})
        EXPECT_TRUE(passwordAccepted("480625", other, 480625));
    EXPECT_FALSE(passwordAccepted("480625", key, std::nullopt)) << "no master password without the setting";
    EXPECT_FALSE(passwordAccepted("", key, 480625));
    // A letter stands in the place of a zero: reading the leading digits as 48 must not be enough.
    EXPECT_FALSE(passwordAccepted("48o625", key, 480625));
}

/// Runs `step` once the dialog's own event loop is running, then shows the dialog.
int runDialog(SystemLockDialog& dialog, const std::function<void()>& step)
{
    // The timer can fire only once `exec()` runs the event loop. `step` must end the dialog, or
    // `exec()` never returns.
    QTimer::singleShot(0, &dialog, step);
    return dialog.exec();
}

TEST(SystemLockDialog, EnterValidatesTheHiddenPasswordOfTheKeyShownAtOpening)
{
    testing::application();
    SystemLockDialog dialog(at(15, 10, 14), std::nullopt);
    EXPECT_EQ(dialog.passwordBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.passwordBox()->text(), "0");

    const int result = runDialog(dialog, [&] {
        // Selects the initial "0" so that the typed digits replace it.
        QTest::keyClick(dialog.passwordBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.passwordBox(), QString::number(derivedPassword(dialog.key())));
        QTest::keyClick(dialog.passwordBox(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(SystemLockDialog, EscapeCancelAndAWrongPasswordAllRefuse)
{
    testing::application();
    const std::function<void(SystemLockDialog&)> ways[] = {
        [](SystemLockDialog& dialog) { QTest::keyClick(dialog.passwordBox(), Qt::Key_Escape); },
        [](SystemLockDialog& dialog) {
            // The button is found by its caption; if that changes, nothing is clicked and the
            // dialog stays open.
            for (auto* button : dialog.findChildren<QPushButton*>())
                if (button->text() == "Annuler")
                    QTest::mouseClick(button, Qt::LeftButton);
        },
        [](SystemLockDialog& dialog) {
            QTest::keyClicks(dialog.passwordBox(), "12");
            QTest::keyClick(dialog.passwordBox(), Qt::Key_Return);
        },
    };
    for (const auto& way : ways) {
        SystemLockDialog dialog(at(15, 10, 14), 480625);
        EXPECT_EQ(runDialog(dialog, [&] { way(dialog); }), QDialog::Rejected);
    }
}

TEST(SystemLockDialog, TheTitleBarCannotCloseIt)
{
    testing::application();
    SystemLockDialog dialog(at(15, 10, 14), 480625);
    dialog.show();
    // `close()` gives false when the dialog refuses the close event.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace drf::shell
