/*
 * Shows real message boxes and looks at them from inside their own event loop. A modal box blocks
 * its caller, so a test first queues a zero timer and then makes the call; the timer fires once
 * the box runs, notes what it shows and presses a key to close it. If the timer were set after the
 * call, nothing would close the box.
 */
#include "shell/message_box.h"

#include "qt_application.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace drf::shell {
namespace {

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int width = 0;
};

/// What the next box that shows looks like; the box is closed with Enter.
std::shared_ptr<SeenBox> closeTheNextBox()
{
    // The result is shared because the timer fills it after this function has returned. Its fields
    // hold their defaults until the box has been seen.
    auto seen = std::make_shared<SeenBox>();
    QTimer::singleShot(0, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // In a lambda this assertion leaves the lambda alone. The test goes on and reads the
        // default values.
        ASSERT_NE(box, nullptr);
        *seen = {box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->width()};
        QTest::keyClick(box, Qt::Key_Return);
    });
    return seen;
}

// The three captions make up the title: "TALMERIC", a dash, then "Velmora Module DRF" and "2011".
tables::Installation captions()
{
    tables::Installation installation;
    installation.hcopyright = "TALMERIC";
    installation.happli = "Velmora Module DRF";
    installation.hdrf = "2011";
    return installation;
}

TEST(MessageBox, AMessageIsTitledWithTheCaptionsAndHasNoIcon)
{
    testing::application();
    const auto installation = captions();
    MessageBoxFeedback feedback(installation, nullptr);

    const auto seen = closeTheNextBox();
    feedback.monmessage("(MSG801) - Fichier non trouvé : C:\\Velmora\\DRF\\Documentation\\aide.htm");

    EXPECT_EQ(seen->title, "TALMERIC - Velmora Module DRF 2011");
    EXPECT_EQ(seen->text, "(MSG801) - Fichier non trouvé : C:\\Velmora\\DRF\\Documentation\\aide.htm");
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
    // The text of a box may be shorter than its title, so the width is measured against the title,
    // which must not be cut.
    EXPECT_GT(seen->width, QFontMetrics(QApplication::font()).horizontalAdvance(seen->title));
}

TEST(MessageBox, AHostsNameIsShownAsTextNeverAsMarkup)
{
    testing::application();
    const auto installation = captions();
    MessageBoxFeedback feedback(installation, nullptr);
    const auto seen = closeTheNextBox();
    feedback.monmessage("Propriétaire <b>Dupont</b> & <i>fils</i>");
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_EQ(seen->text, "Propriétaire <b>Dupont</b> & <i>fils</i>");
}

TEST(MessageBox, AQuestionIsNoUnlessTheUserSaysYes)
{
    testing::application();
    const auto installation = captions();
    MessageBoxFeedback feedback(installation, nullptr);
    // Y answers yes. Enter must give no, which makes No the default button, and so must Escape.
    for (auto [key, expected] :
         {std::pair{Qt::Key_Y, true}, {Qt::Key_Return, false}, {Qt::Key_Escape, false}}) {
        QTimer::singleShot(0, [key = key] { QTest::keyClick(QApplication::activeModalWidget(), key); });
        EXPECT_EQ(feedback.confirm("Confirmez-vous ?"), expected) << key;
    }
}

} // namespace
} // namespace drf::shell
