#pragma once
/// The states of a record form driven through its buttons, as one story that every editor of the
/// program tells: a test binary instantiates `EditorStates` with the editors that it links. The
/// header defines the test itself, so include it in one source file of a binary only.

#include "explorer/forms/record_form.h"
#include "explorer/forms/record_source.h"
#include "support/test_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

#include <span>

namespace drf::explorer::testing {

/// One editor, and the key that a new row receives (short enough for every key field).
struct EditorUnderTest
{
    const FormDescription* description;
    QString key;
};

inline EditorUnderTest editorUnderTest(std::span<const FormDescription> editors, std::string_view name,
                                       QString key)
{
    for (const auto& description : editors)
        if (description.name == name)
            return {&description, std::move(key)};
    throw Error("no editor " + std::string(name));
}

inline std::string caseName(const ::testing::TestParamInfo<EditorUnderTest>& info)
{
    return std::string(info.param.description->name);
}

/// A test window with an editor's table, created empty with its installed layout.
class EditorFixture : public ::testing::Test
{
protected:
    std::filesystem::path tableOf(const FormDescription& description)
    {
        const auto& installation = window.installation();
        const auto folder =
            description.folder == FormFolder::System ? installation.velmdrfs : installation.velmdrfd;
        const std::string name = std::filesystem::path(description.table).stem().string();
        for (const char* extension : {".dbf", ".cdx", ".fpt"})
            std::filesystem::remove(folder / (name + extension));
        tables::createTable(folder, *tables::findTable(tables::installedTables(), name));
        return folder / description.table;
    }
    RecordForm* open(const FormDescription& description, FormOpening opening)
    {
        auto* form = new RecordForm(description,
                                    {.window = window, .lockWait = std::chrono::milliseconds(50)}, opening);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    static void click(RecordForm& form, RecordBar::Button button)
    {
        QTest::mouseClick(form.recordBar().button(button), Qt::LeftButton);
    }
    static void type(RecordForm& form, std::string_view field, const QString& text)
    {
        auto* widget = form.control(field);
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(text);
        else
            qobject_cast<QPlainTextEdit*>(widget)->setPlainText(text);
    }
    static bool offered(RecordForm& form, RecordBar::Button button)
    {
        return !form.recordBar().button(button)->isHidden() && form.recordBar().button(button)->isEnabled();
    }
    static void closed(QPointer<RecordForm>& form)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "the form has closed";
    }

    TestWindow window;
};

class EditorStates : public EditorFixture, public ::testing::WithParamInterface<EditorUnderTest>
{};

TEST_P(EditorStates, BrowseEditValiderAnnulerCreateAndDeleteThroughTheButtons)
{
    using ::testing::SizeIs;
    const auto& description = *GetParam().description;
    const QString key = GetParam().key;
    const std::string keyField(description.key.field);
    const std::string labelField(description.label.field);
    RecordSource source(tableOf(description), std::string(description.order));
    const int first = source.append({{keyField, key.toStdString()}, {labelField, "A1"}});
    source.append({{keyField, key.toStdString()}, {labelField, "A2"}});
    window.state().list.lvtabname = "Liste";
    const auto redraws = [&](std::size_t count) { return description.redrawOnClose ? count : 0u; };

    // Browse, on the row asked for, and through the table.
    QPointer<RecordForm> form = open(description, {.clenum = first});
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(description.caption.data()));
    EXPECT_EQ(form->shownValue(labelField), "A1");
    for (auto button : {RecordBar::Modifier, RecordBar::Supprimer, RecordBar::Fermer, RecordBar::Next})
        EXPECT_TRUE(offered(*form, button)) << button;
    EXPECT_FALSE(offered(*form, RecordBar::Valider));
    EXPECT_FALSE(form->control(labelField)->isEnabled());
    click(*form, RecordBar::Next);
    EXPECT_EQ(form->shownValue(labelField), "A2");
    click(*form, RecordBar::First);
    EXPECT_EQ(form->shownValue(labelField), "A1");

    // Edit a saved row: its key stays put; Valider writes and comes back to Browse.
    click(*form, RecordBar::Modifier);
    ASSERT_TRUE(form->editing());
    EXPECT_TRUE(offered(*form, RecordBar::Valider));
    EXPECT_TRUE(offered(*form, RecordBar::Annuler));
    EXPECT_FALSE(offered(*form, RecordBar::Next));
    EXPECT_FALSE(form->control(keyField)->isEnabled());
    EXPECT_TRUE(form->control(labelField)->hasFocus());
    type(*form, labelField, "A1b");
    click(*form, RecordBar::Valider);
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(source.read(first)->at(labelField), "A1b");
    EXPECT_TRUE(window.state().list.lvrafraichir);

    // Annuler drops what was typed and closes the form, redrawing the list after the change.
    click(*form, RecordBar::Modifier);
    type(*form, labelField, "Z");
    click(*form, RecordBar::Annuler);
    closed(form);
    EXPECT_EQ(source.read(first)->at(labelField), "A1b");
    EXPECT_THAT(window.fills, SizeIs(redraws(1)));

    // Create: Edit at once with the key free; an empty key is refused; Valider appends the row.
    window.state().list.lvrafraichir = false;
    form = open(description, {.modeajout = true});
    EXPECT_TRUE(form->editing());
    EXPECT_TRUE(form->control(keyField)->hasFocus());
    click(*form, RecordBar::Valider);
    EXPECT_TRUE(form->editing());
    EXPECT_THAT(window.feedback_.messages, SizeIs(1));
    EXPECT_THAT(source.keys(), SizeIs(2));
    type(*form, keyField, key);
    type(*form, labelField, "N1");
    click(*form, RecordBar::Valider);
    ASSERT_FALSE(form->editing()) << window.feedback_.messages.back();
    const int created = form->currentKey();
    EXPECT_THAT(source.keys(), SizeIs(3));
    EXPECT_EQ(source.read(created)->at(labelField), "N1");

    // Supprimer answered No keeps the row and closes; answered Yes deletes it.
    window.feedback_.reply = false;
    click(*form, RecordBar::Supprimer);
    closed(form);
    EXPECT_THAT(source.keys(), SizeIs(3));
    window.feedback_.reply = true;
    form = open(description, {.clenum = created});
    click(*form, RecordBar::Supprimer);
    closed(form);
    EXPECT_THAT(source.keys(), SizeIs(2));
    EXPECT_FALSE(source.read(created));
    EXPECT_THAT(window.feedback_.questions, SizeIs(2));
    EXPECT_THAT(window.fills, SizeIs(redraws(3)));
}

} // namespace drf::explorer::testing
