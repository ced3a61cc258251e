/*
 * Drives the settings dialog by clicking its buttons and checks what it does with the file's path.
 * The function that opens the file is passed in, so a test records the path or refuses it without
 * starting an editor. exec() blocks, so the click is queued before it and happens once the dialog
 * is on screen.
 */
#include "shell/settings_dialog.h"

#include "script/interpreter.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace drf::shell {
namespace {

// The tests pass this path around and compare it; the openers given here do not touch the file.
const std::filesystem::path settings = "/modules/drf/DRF.INI";

/// Clicks the button named `button` of the dialog once it shows.
void clickWhenShown(const char* button)
{
    // The timer keeps the pointer, not a copy of the name, so the name must outlive the call.
    // String literals do.
    QTimer::singleShot(0, [button] {
        // The visibility check picks the right dialog: in the first test the cancelled one still
        // exists, hidden, while the second is shown.
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<SettingsDialog*>(widget); dialog && dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

TEST(SettingsDialog, ContinuerOpensTheSettingsFileAndAnnulerLeavesIt)
{
    RecordingFeedback feedback;
    std::optional<std::filesystem::path> opened;
    const auto opener = [&opened](const std::filesystem::path& file) {
        opened = file;
        return true;
    };

    SettingsDialog cancelled(settings, feedback, nullptr, opener);
    clickWhenShown("annuler");
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    // The optional tells "not called" apart from "called with some path".
    EXPECT_FALSE(opened);

    SettingsDialog continued(settings, feedback, nullptr, opener);
    EXPECT_EQ(continued.windowTitle(), "Paramétrage DRF");
    clickWhenShown("continuer");
    EXPECT_EQ(continued.exec(), QDialog::Accepted);
    EXPECT_EQ(opened, settings);
    EXPECT_TRUE(feedback.messages.empty());
}

TEST(SettingsDialog, WithoutAnEditorAMessageSaysWhereTheFileIs)
{
    RecordingFeedback feedback;
    // An opener that returns false stands for a system without an editor. The dialog must then
    // give the path in a message.
    SettingsDialog dialog(settings, feedback, nullptr, [](const std::filesystem::path&) { return false; });
    clickWhenShown("continuer");
    dialog.exec();
    ASSERT_EQ(feedback.messages.size(), 1U);
    EXPECT_NE(feedback.messages.front().find("/modules/drf/DRF.INI"), std::string::npos);
}

TEST(SettingsDialog, AStoredCommandOpensItByName)
{
    RecordingFeedback feedback;
    Procedures forms{Procedures::Kind::Form};
    // Puts the dialog among the forms under a name, so that the interpreter can find it when a
    // command asks for it.
    registerSettingsForm(forms, settings, feedback, nullptr);
    Variables publics;
    Workspace workspace;
    Interpreter interpreter({.publics = &publics, .workspace = &workspace, .forms = &forms});
    // Without the queued click the command would wait in the dialog for ever.
    clickWhenShown("annuler");
    EXPECT_NO_THROW(interpreter.run("DO FORM frmparametrage", "test"));
}

} // namespace
} // namespace drf::shell
