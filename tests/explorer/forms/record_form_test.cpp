/*
 * Drives record forms through their buttons over table files on disk, then checks the files, the
 * messages shown and the list redraws. `RecordFormTest` opens the base form on the lot table, and
 * `MetadataEditorTest` builds on it to create and copy a row in each metadata editor. `FormFaults`
 * makes writes fail in several ways and compares the files byte by byte. The shared `EditorStates`
 * story is run for the same editors at the end. A form deletes itself some time after it closes,
 * so tests that outlive one hold it in a `QPointer`.
 */
#include "explorer/forms/editor_states.h"
#include "explorer/forms/metadata_editors.h"
#include "explorer/forms/record_form.h"
#include "explorer/forms/record_source.h"
#include "support/test_window.h"
#include "xbase/file_faults.h"
#include "xbase/other_program.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace drf::explorer::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Throws for an unknown name, so a mistyped one stops the test instead of opening another form.
const FormDescription& editor(std::string_view name)
{
    for (const auto& description : metadataEditors())
        if (description.name == name)
            return description;
    throw Error("no editor " + std::string(name));
}

class RecordFormTest : public ::testing::Test
{
protected:
    // Nothing here deletes the form: it goes when the test closes it. The lock wait of 50 ms keeps
    // a test short when a row is held. The window is shown but not activated, so the form need not
    // have the focus.
    RecordForm* open(std::string_view name, FormOpening opening)
    {
        auto* form = new RecordForm(editor(name),
                                    {.window = window, .lockWait = std::chrono::milliseconds(50)}, opening);
        form->show();
        return form;
    }
    static void click(RecordForm& form, RecordBar::Button button)
    {
        QTest::mouseClick(form.recordBar().button(button), Qt::LeftButton);
    }
    // Sets the text from code, which works on a disabled widget too; tests therefore check
    // `isEnabled` themselves. The field must be a line edit or a plain text edit, since the second
    // cast is not checked.
    static void type(RecordForm& form, std::string_view field, const QString& text)
    {
        auto* widget = form.control(field);
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            line->setText(text);
        } else {
            qobject_cast<QPlainTextEdit*>(widget)->setPlainText(text);
        }
    }
    static bool shown(RecordForm& form, RecordBar::Button button)
    {
        // `isHidden` reports only whether the button itself was hidden, so the answer does not
        // depend on the window being on screen.
        return !form.recordBar().button(button)->isHidden() && form.recordBar().button(button)->isEnabled();
    }
    // Reads the file again at each call, so a check sees what was written and not what the form
    // displays.
    std::vector<tables::Lot> lots() const
    {
        return tables::readFile<tables::Lot>(window.installation().velmdata / "lot.dbf");
    }

    TestWindow window;
};

TEST_F(RecordFormTest, TheBaseFormGoesThroughItsStatesByItsButtons)
{
    window.writeLots({{.propr = 1, .imm = 1, .code = 1, .nom = "Studio"},
                      {.propr = 1, .imm = 1, .code = 2, .nom = "Duplex"},
                      {.propr = 1, .imm = 1, .code = 3, .nom = "Cave"}});
    // Set before `open`, because the base form works on the table that the list has open.
    window.state().list.tableopenname = "lot";
    window.state().list.lvtabname = "Lots";
    window.explorer().setLvtitletext("Lots de l'immeuble 001");
    QPointer<RecordForm> form = open("frmbase", {.clenum = 2});

    EXPECT_EQ(form->shownValue("nom"), "Duplex");
    EXPECT_TRUE(shown(*form, RecordBar::Modifier));
    EXPECT_FALSE(shown(*form, RecordBar::Valider));
    EXPECT_FALSE(form->control("nom")->isEnabled());

    click(*form, RecordBar::Modifier);
    EXPECT_TRUE(form->editing());
    EXPECT_TRUE(shown(*form, RecordBar::Valider));
    EXPECT_FALSE(shown(*form, RecordBar::Next));
    EXPECT_FALSE(form->control("code")->isEnabled()) << "a saved row's key stays put";
    type(*form, "nom", "Duplex rénové");
    click(*form, RecordBar::Valider);
    EXPECT_FALSE(form->editing());
    // Row 2, opened by `clenum`, is element 1 of the vector.
    EXPECT_EQ(lots()[1].nom, "Duplex rénové");
    EXPECT_TRUE(window.state().list.lvrafraichir);

    // From row 2 the first click reaches row 3 and the second finds no row after it.
    click(*form, RecordBar::Next);
    click(*form, RecordBar::Next);
    EXPECT_EQ(form->shownValue("nom"), "Cave") << "next on the last row stays on it";
    click(*form, RecordBar::First);
    click(*form, RecordBar::Previous);
    EXPECT_EQ(form->shownValue("nom"), "Studio") << "previous on the first row stays on it";

    // The form is on row 1 by now. Its code is freed and set to 3, the code of "Cave", so Valider
    // must refuse it.
    click(*form, RecordBar::Modifier);
    QTest::mouseDClick(form->findChild<QLabel*>("Label1"), Qt::LeftButton);
    ASSERT_TRUE(form->control("code")->isEnabled()) << "a double click on the key's label frees it";
    type(*form, "code", "3");
    click(*form, RecordBar::Valider);
    EXPECT_TRUE(form->editing()) << "the key of another row is refused";
    ASSERT_THAT(window.feedback_.messages, SizeIs(1));

    // An empty key is refused as well. Messages add up over the test, hence two in the next check.
    type(*form, "code", "");
    click(*form, RecordBar::Valider);
    EXPECT_TRUE(form->editing());
    EXPECT_THAT(window.feedback_.messages, SizeIs(2));

    click(*form, RecordBar::Annuler);
    // Closing only posts the deletion. It is delivered here by hand, because `processEvents` alone
    // does not promise to run it; the `QPointer` then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(lots()[0].code, 1) << "nothing typed before Annuler is written";
    // One redraw although Annuler wrote nothing: the earlier Valider set `lvrafraichir`, and
    // closing the form acts on it. The entry starts with the tab name and ends with the list
    // title.
    EXPECT_THAT(window.fills, ElementsAre("Lots |  | Lots de l'immeuble 001"));
    EXPECT_FALSE(window.state().list.lvrafraichir) << "a redraw clears the flag";
}

TEST_F(RecordFormTest, AFailedWriteShowsWhyAndStaysInEditModeWithNothingWritten)
{
    window.writeLots({{.propr = 1, .imm = 1, .code = 1, .nom = "Studio"}});
    window.state().list.tableopenname = "lot";
    auto* form = open("frmbase", {.clenum = 1});
    click(*form, RecordBar::Modifier);
    QTest::mouseDClick(form->findChild<QLabel*>("Label1"), Qt::LeftButton);
    // "1x" is not a number and `code` is numeric. The name typed next is valid, so finding the old
    // one in the file shows that the row is refused as a whole.
    type(*form, "code", "1x");
    type(*form, "nom", "Studio meublé");
    click(*form, RecordBar::Valider);

    EXPECT_TRUE(form->editing());
    ASSERT_THAT(window.feedback_.messages, SizeIs(1));
    EXPECT_THAT(window.feedback_.messages[0], ::testing::HasSubstr("code"));
    EXPECT_EQ(lots()[0].nom, "Studio") << "no field of the row is written";
    form->close();
}

// Both forms show row 1. The first enters edit mode while the row still exists and saves after the
// second has deleted it, so the loss can only be noticed at the write. "Cave" must be left as it
// was, not take the text meant for the deleted row.
TEST_F(RecordFormTest, ARowThatAnotherFormDeletedIsReportedNotOverwritten)
{
    window.writeLots({{.propr = 1, .code = 1, .nom = "Studio"}, {.propr = 1, .code = 2, .nom = "Cave"}});
    window.state().list.tableopenname = "lot";
    auto* first = open("frmbase", {.clenum = 1});
    auto* second = open("frmbase", {.clenum = 1});
    click(*first, RecordBar::Modifier);
    click(*second, RecordBar::Supprimer);
    type(*first, "nom", "Studio meublé");
    click(*first, RecordBar::Valider);

    EXPECT_TRUE(first->editing());
    EXPECT_THAT(window.feedback_.messages.back(), ::testing::HasSubstr("supprimé"));
    ASSERT_THAT(lots(), SizeIs(1));
    EXPECT_EQ(lots()[0].nom, "Cave");
    first->close();
}

/// One editor of the metadata: what creating a row by its form, then copying it, gives.
struct EditorCase
{
    std::string_view name;
    std::string_view keyField;
    QString key;
    std::string_view copiedKey; ///< the key that the copy receives
};

// Takes `open`, `click` and `type` from `RecordFormTest` and adds the editor as parameter.
class MetadataEditorTest : public RecordFormTest, public ::testing::WithParamInterface<EditorCase>
{};

TEST_P(MetadataEditorTest, CreatesARowThenCopiesIt)
{
    const auto& c = GetParam();
    // Starts these tables empty, so that the two rows counted at the end are the original and its
    // copy.
    writeTable<tables::Ztab>(window.installation().velmdrfs, tables::installedTables(), "ztab", {});
    writeTable<tables::Ztips>(window.installation().velmdrfs, tables::installedTables(), "ztips", {});
    writeTable<tables::Codeliste>(window.installation().velmdrfs, tables::installedTables(), "codeliste", {});
    const auto& description = editor(c.name);
    auto* form = open(c.name, {.modeajout = true});
    EXPECT_TRUE(form->editing()) << "a new row opens in edit mode";
    // `open` does not activate the window, so the focus is required only if the form happens to be
    // active.
    EXPECT_TRUE(form->control(c.keyField)->hasFocus() || !form->isActiveWindow());

    click(*form, RecordBar::Valider);
    EXPECT_TRUE(form->editing()) << "an empty key is refused";
    type(*form, c.keyField, c.key);
    type(*form, description.label.field, "Libellé saisi");
    if (!description.copy.memo.empty())
        type(*form, description.copy.memo, "ligne 1\nligne 2");
    click(*form, RecordBar::Valider);
    ASSERT_FALSE(form->editing()) << (window.feedback_.messages.empty() ? "" : window.feedback_.messages[0]);
    const int original = form->currentKey();
    EXPECT_NE(original, 0);

    // The copy is written at once: it already has a row number of its own, and its key field is
    // locked as for any saved row.
    QTest::mouseClick(form->findChild<QPushButton*>("cmdCopier"), Qt::LeftButton);
    EXPECT_TRUE(form->editing()) << "the copy is shown in edit mode";
    EXPECT_NE(form->currentKey(), original);
    EXPECT_FALSE(form->control(c.keyField)->isEnabled()) << "the copy is a saved row";
    const auto copy = form->currentRow();
    ASSERT_TRUE(copy);
    // Trimmed, so that padding in the stored key does not count. A text key such as "Lots" becomes
    // "xxx" in the copy, while the number 7 is kept.
    EXPECT_EQ(trim(copy->at(std::string(c.keyField))), c.copiedKey);
    EXPECT_EQ(copy->at(std::string(description.label.field)), "Libellé saisi");
    if (!description.copy.memo.empty()) {
        EXPECT_EQ(copy->at(std::string(description.copy.memo)), "ligne 1\nligne 2");
    }

    // Annuler drops only what was typed since the copy was saved, so both rows remain.
    click(*form, RecordBar::Annuler);
    RecordSource source(window.installation().velmdrfs / description.table);
    EXPECT_THAT(source.keys(), SizeIs(2)) << "Annuler keeps the copy";
}

INSTANTIATE_TEST_SUITE_P(Editors, MetadataEditorTest,
                         ::testing::Values(EditorCase{"frmztab", "bname", "Lots", "xxx"},
                                           EditorCase{"frmztips", "liste", "Lots", "xxx"},
                                           EditorCase{"frmtmenu", "nomform", "Lots1", "xxx"},
                                           EditorCase{"frmcodeliste", "code", "7", "7"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RecordFormTest, TheZtabEditorKeepsATypeItDoesNotOfferAndClosesWithoutRedrawing)
{
    writeTable<tables::Ztab>(window.installation().velmdrfs, tables::installedTables(), "ztab",
                             {{.bname = "Foncier", .title = "Foncier 2011", .type = "LBB"}});
    // The flag is already set, so a form that redraws on closing would leave an entry in `fills`;
    // the empty list at the end shows that this editor does not.
    window.state().list.lvrafraichir = true;
    auto* form = open("frmztab", {.clenum = 1});
    EXPECT_EQ(form->pages()->count(), 2);
    EXPECT_EQ(form->pages()->tabText(1), "MEMO");
    click(*form, RecordBar::Modifier);
    type(*form, "title", "Foncier 2012");
    click(*form, RecordBar::Valider);
    click(*form, RecordBar::Fermer);

    const auto rows = tables::readFile<tables::Ztab>(window.installation().velmdrfs / "ztab.dbf");
    // The form has no choice for "LBB", yet saving another field must not blank it or replace it.
    EXPECT_EQ(rows[0].type, "LBB");
    EXPECT_EQ(rows[0].title, "Foncier 2012");
    EXPECT_TRUE(window.fills.empty());
}

// Built on `EditorFixture` for `tableOf`, which creates the table and its index anew, and for an
// `open` that activates the form.
class FormFaults : public EditorFixture
{};

TEST_F(FormFaults, AWriteTheTableRefusesIsToldAndTheFormStaysInEditModeWithNothingWritten)
{
    using xbase::testing::bytesOf;
    const auto& description = editorUnderTest(metadataEditors(), "frmcodeliste", "1").description;
    const auto file = tableOf(*description);
    const auto index = std::filesystem::path(file).replace_extension(".cdx");
    // The temporary source ends with this statement and does not stay around while the forms and
    // the other program use the file.
    const int key = RecordSource(file).append({{"table", "MONET"}, {"code", "1"}, {"libelle", "Monnaie"}});
    const auto stored = bytesOf(file);
    // Opens a new form on the row, types one value, clicks Valider and expects a refusal: still
    // editing, one message, table and index unchanged. Both files are read again on each call,
    // because the index is altered before the last one. It returns the message, or an empty text
    // if none came, so that the caller's check fails instead of reading past the end.
    const auto attempt = [&](std::string_view field, const QString& text) {
        const auto before = bytesOf(file);
        const auto indexBefore = bytesOf(index);
        window.feedback_.messages.clear();
        QPointer<RecordForm> form = open(*description, {.clenum = key});
        click(*form, RecordBar::Modifier);
        type(*form, field, text);
        click(*form, RecordBar::Valider);
        EXPECT_TRUE(form->editing());
        // Compared inside `EXPECT_TRUE`, so a failure prints this sentence and not the bytes of
        // both files.
        EXPECT_TRUE(bytesOf(file) == before) << "the table is as it was";
        EXPECT_TRUE(bytesOf(index) == indexBefore) << "the index is as it was";
        EXPECT_THAT(window.feedback_.messages, SizeIs(1));
        click(*form, RecordBar::Annuler);
        return window.feedback_.messages.empty() ? std::string() : window.feedback_.messages[0];
    };

    EXPECT_THAT(attempt("vali", "12345678901"), ::testing::HasSubstr("VALI")) << "a number too wide";
    {
        // The lock on row 1, the only row, lasts until the end of the block; it must be gone
        // before the next attempt, which would otherwise be refused for the wrong reason.
        xbase::testing::OtherProgram host(file, {xbase::testing::hostRecordLock(1)});
        EXPECT_THAT(attempt("libelle", "Devise"), ::testing::HasSubstr("autre programme"))
            << "a row that another program holds";
    }
    {
        xbase::testing::ReadOnlyFile readOnly(file);
        // Without an effective protection the write would have no reason to fail, so the attempt
        // is skipped.
        if (readOnly.effective()) {
            EXPECT_THAT(attempt("libelle", "Devise"), ::testing::HasSubstr("codeliste"))
                << "a read-only table";
        }
    }
    // Comes last because the index is not restored. The attempt changes `table`, which is part of
    // this key expression, so the write would have to update the altered tag.
    xbase::testing::collateTag(index, "table+STR(code,6)");
    EXPECT_THAT(attempt("table", "DEVIS"), ::testing::HasSubstr("codeliste"))
        << "an index we cannot maintain";
    // Compares with the bytes taken before the first attempt, so a change made between two
    // attempts is caught too.
    EXPECT_TRUE(bytesOf(file) == stored) << "no attempt has written the table";
}

// The test body comes from the header and runs only for the editors listed here. The key for
// "frmcodeliste" is a digit because its `code` is a number, for which "K1" would be refused.
INSTANTIATE_TEST_SUITE_P(MetadataEditors, EditorStates,
                         ::testing::Values(editorUnderTest(metadataEditors(), "frmztab", "K1"),
                                           editorUnderTest(metadataEditors(), "frmztips", "K1"),
                                           editorUnderTest(metadataEditors(), "frmtmenu", "K1"),
                                           editorUnderTest(metadataEditors(), "frmcodeliste", "7")),
                         caseName);

} // namespace
} // namespace drf::explorer::testing
