/*
 * Tests the editor above the list in which a user changes a lot's name and share counts. The
 * fixture writes a small lot table, fills the list with record numbers and puts the editor in
 * place through the toolbar registry. Tests then select rows, type into boxes and click buttons.
 * They follow three things that must agree: what the boxes show, the running totals with their
 * gaps to the building's bases, and the bytes of the table and its index on disk. Later tests
 * bring in other programs, locks and outside readers of the same files.
 */
#include "explorer/share_counts/share_count_editor.h"

#include "explorer/bars/placement.h"
#include "explorer/explorer_control.h"
#include "explorer/share_counts/number_box.h"
#include "explorer/toolbars.h"
#include "support/test_window.h"
#include "xbase/file_faults.h"
#include "xbase/other_program.h"
#include "xbase/outside_readers.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>

namespace drf::explorer {
namespace {

using namespace drf::literals;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using testing::TestWindow;
using xbase::testing::bytesOf;
using xbase::testing::collateTag;
using xbase::testing::ReadOnlyFile;

/// Building 1 of owner 7 ("Les Tilleuls", bases 1000, 500, 0, 0, 0) with its lots 1 to 3, and
/// building 2 of the same owner, whose own record has other bases. The list "Tantiemes" shows the
/// three lots of building 1; the editor is created above it as the list builder creates it, and
/// the totals are the listed rows' counts (300 + 400 + 298 = 998 under key 1).
class ShareCounts : public ::testing::Test
{
protected:
    ShareCounts()
    {
        // The order fixes the record numbers: building 1 is record 1, its lots are records 2 to 4
        // and building 2 is record 5.
        window.writeLots({
            {.propr = 7, .imm = 1, .general = 1, .nom = "Les Tilleuls", .base1 = 1000_dec, .base2 = 500_dec},
            {.propr = 7, .imm = 1, .code = 1, .nom = "Studio", .nbmill1 = 300_dec, .nbmill2 = 100_dec},
            {.propr = 7, .imm = 1, .code = 2, .nom = "Duplex", .nbmill1 = 400_dec, .nbmill2 = 250_dec},
            {.propr = 7, .imm = 1, .code = 3, .nom = "Cave", .nbmill1 = 298_dec, .nbmill2 = 150_dec},
            {.propr = 7, .imm = 2, .general = 1, .nom = "Le Moulin", .base1 = 9999_dec},
        });
        auto& control = window.explorer();
        control.lvaddcolumn("Lot", 50);
        control.lvaddcolumn("Désignation", 200);
        // The number stored with each row is the lot's record number, so row 0 leads to record 2.
        // The row text plays no part in finding the lot.
        for (int key : {2, 3, 4}) {
            const int row = control.lvadditem(QString("%1;lot").arg(key - 1));
            control.setLvlistdata(row, key);
        }
        // Must come before replace, which looks up "frmtantieme" in this registry.
        registerExplorerToolbars(registry);
        toolbar.replace(registry, "frmtantieme", window, control.containernav());
        // A gap is the total less the base: 998 - 1000 = -2 under key 1 and 500 - 500 = 0 under
        // key 2.
        editor().setTotals({998_dec, 500_dec, 0_dec, 0_dec, 0_dec});
        control.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    // The cast holds only while "frmtantieme" is the bar in place; with another bar the pointer
    // has another type.
    ShareCountEditor& editor() { return *static_cast<ShareCountEditor*>(toolbar.barnav()); }
    void click(ShareCountEditor::Button button)
    {
        QTest::mouseClick(editor().button(button), Qt::LeftButton);
    }
    // Moves the selection, then calls lvchange for the same row so that the editor follows it.
    void select(int row)
    {
        window.explorer().setLvselected(row);
        window.explorer().lvchange(row);
    }
    /// Types `text` into count box `key` as the user does: enter the box, type, leave it.
    void typeCount(int key, const QString& text)
    {
        // Focus has to move for the entry to count, as a box is taken into account when it is
        // left. Events are processed after each move so that the boxes see it, and selectAll makes
        // the text replace the old count rather than add to it.
        auto* box = editor().countBox(key);
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        editor().nameBox()->setFocus();
        QApplication::processEvents();
    }
    std::filesystem::path lotFile() const { return window.installation().velmdata / "lot.dbf"; }
    // Reads the file again at each call, so it shows what was really written. The vector counts
    // from 0: lots()[1] is record 2, the Studio.
    std::vector<tables::Lot> lots() const { return tables::readFile<tables::Lot>(lotFile()); }
    bool shown(ShareCountEditor::Button button)
    {
        // Looks at the button's own hidden flag, not at isVisible, which would also depend on the
        // widgets around it.
        return !editor().button(button)->isHidden() && editor().button(button)->isEnabled();
    }

    TestWindow window;
    ToolbarRegistry registry;
    CurrentToolbar toolbar;
};

TEST_F(ShareCounts, TheBoxesFollowTheSelectedLotWithItsOwnBuildingsBasesAndTheGaps)
{
    select(1);
    EXPECT_EQ(editor().nameBox()->text(), "Duplex");
    EXPECT_EQ(editor().countBox(1)->value(), 400_dec);
    EXPECT_EQ(editor().countBox(2)->value(), 250_dec);
    // Both buildings belong to owner 7, so a search by owner alone could find the 9999 of building
    // 2.
    EXPECT_EQ(editor().baseBox(1)->text(), QString::fromStdString((1000_dec).toLocalString(3, true)))
        << "the base is that of building 1, not of building 2 of the same owner";
    EXPECT_EQ(editor().gapBox(1)->text(), "-2,000");
    EXPECT_EQ(editor().gapBox(2)->text(), "0,000");

    click(ShareCountEditor::Next);
    EXPECT_EQ(editor().nameBox()->text(), "Cave");
    // Row 2 is already the last one, so this second click must neither move nor raise a message.
    click(ShareCountEditor::Next);
    EXPECT_EQ(window.explorer().lvListIndex(), 2) << "next on the last row does nothing";
    click(ShareCountEditor::First);
    click(ShareCountEditor::Previous);
    EXPECT_EQ(window.explorer().lvListIndex(), 0) << "previous on the first row does nothing";
    EXPECT_EQ(editor().nameBox()->text(), "Studio");
    click(ShareCountEditor::Last);
    EXPECT_EQ(editor().nameBox()->text(), "Cave");
    EXPECT_TRUE(window.feedback_.messages.empty());
}

TEST_F(ShareCounts, TheEditorShowsAboveTheListOfAWindowAlreadyOnScreen)
{
    // Another bar takes the place first, so that the editor is created while the window is on
    // screen. Qt does not show a child added to a visible parent by itself, which is the case
    // checked here.
    toolbar.replace(registry, "clsvide", window, window.explorer().containernav());
    toolbar.replace(registry, "frmtantieme", window, window.explorer().containernav());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_GT(editor().height(), 0);
}

TEST_F(ShareCounts, ANarrowListPaneScrollsTheBoxesRatherThanSqueezingThem)
{
    select(0);
    auto& control = window.explorer();
    auto* strip = editor().findChild<QScrollArea*>();
    ASSERT_NE(strip, nullptr);
    // The order matters: the control must have laid out its panes at the new width before
    // txresized places the editor, and the second pass lets the editor's own layout settle.
    auto placeIn = [&](int width) {
        control.resize(width, 480);
        QApplication::processEvents();
        txresized(window, editor());
        QApplication::processEvents();
    };

    placeIn(1400);
    // Kept as the height without a scroll bar, for the comparison at the narrow width.
    const int wideHeight = editor().height();
    EXPECT_FALSE(strip->horizontalScrollBar()->isVisible());

    placeIn(560);
    const auto* base = editor().baseBox(1);
    // A squeezed box would be narrower than its text, so comparing the two shows that the boxes
    // kept their size.
    EXPECT_GT(base->width(), base->fontMetrics().horizontalAdvance(base->text())) << "1 000,000 shows whole";
    EXPECT_EQ(editor().width(), control.controlposition(ExplorerControl::ListPane, 6));
    EXPECT_TRUE(strip->horizontalScrollBar()->isVisible());
    EXPECT_GT(editor().height(), wideHeight) << "the toolbar makes room for the scroll bar";
}

TEST_F(ShareCounts, ModifierWithoutASelectedLotStaysInBrowseMode)
{
    // Index -1 means that no row is selected, so there is no lot to edit.
    window.explorer().setLvListIndex(-1);
    click(ShareCountEditor::Modifier);
    EXPECT_FALSE(editor().editing());
    EXPECT_TRUE(shown(ShareCountEditor::Modifier));
    EXPECT_FALSE(shown(ShareCountEditor::Valider));
    EXPECT_FALSE(editor().nameBox()->isEnabled());
}

TEST_F(ShareCounts, ACountMovesItsTotalAndGapAtOnceAndValiderWritesTheLotAndMovesOn)
{
    select(0);
    click(ShareCountEditor::Modifier);
    ASSERT_TRUE(editor().editing());
    EXPECT_TRUE(shown(ShareCountEditor::Valider));
    EXPECT_FALSE(shown(ShareCountEditor::Next));

    // The count is already 100: a total moves by new less old, here 0.
    typeCount(2, "100");
    EXPECT_EQ(editor().totals()[1], 500_dec) << "a count entered and left as it was moves nothing";
    // 998 - 300 + 302 = 1000, which closes the gap with the base.
    typeCount(1, "302");
    EXPECT_EQ(editor().totals()[0], 1000_dec) << "300 became 302";
    EXPECT_EQ(editor().gapBox(1)->text(), "0,000");
    editor().nameBox()->setText("Studio rénové");

    click(ShareCountEditor::Valider);
    EXPECT_FALSE(editor().editing());
    EXPECT_TRUE(editor().button(ShareCountEditor::Modifier)->hasFocus());
    // The flag records that the list no longer matches the table; the row itself is left alone, as
    // the last check of this part shows.
    EXPECT_TRUE(window.state().list.lvrafraichir);
    EXPECT_EQ(window.explorer().lvListIndex(), 1) << "the next lot is selected";
    EXPECT_EQ(editor().nameBox()->text(), "Duplex");
    // Selection has moved on to the Duplex, so the saved lot is read from the file, as record 2.
    const auto saved = lots()[1];
    EXPECT_EQ(saved.nom, "Studio rénové");
    EXPECT_EQ(saved.nbmill1, 302_dec);
    EXPECT_EQ(saved.nbmill2, 100_dec);
    EXPECT_EQ(window.explorer().lvcelltext(0, 2), "lot") << "the list keeps its old row until a refill";

    // Row 2 has no next row. The editor then stays on the lot it has just saved, record 4, and
    // must show the new count.
    select(2);
    click(ShareCountEditor::Modifier);
    typeCount(1, "296");
    click(ShareCountEditor::Valider);
    EXPECT_EQ(window.explorer().lvListIndex(), 2) << "the last row stays selected";
    EXPECT_EQ(lots()[3].nbmill1, 296_dec);
    EXPECT_EQ(editor().countBox(1)->value(), 296_dec);
}

TEST_F(ShareCounts, AnnulerPutsTheTotalsAndTheLotBack)
{
    select(0);
    click(ShareCountEditor::Modifier);
    typeCount(1, "350");
    editor().nameBox()->setText("Autre");
    // 998 - 300 + 350 = 1048 while the edit is open. Cancelling has to take these 50 off again.
    EXPECT_EQ(editor().totals()[0], 1048_dec);
    click(ShareCountEditor::Annuler);

    EXPECT_FALSE(editor().editing());
    EXPECT_EQ(editor().totals()[0], 998_dec);
    EXPECT_EQ(editor().gapBox(1)->text(), "-2,000");
    EXPECT_EQ(editor().nameBox()->text(), "Studio");
    EXPECT_EQ(editor().countBox(1)->value(), 300_dec);
    EXPECT_EQ(lots()[1].nbmill1, 300_dec);
}

TEST_F(ShareCounts, MovingToAnotherLotWhileEditingDropsTheEdit)
{
    select(0);
    click(ShareCountEditor::Modifier);
    typeCount(1, "350");
    ASSERT_EQ(editor().totals()[0], 1048_dec);

    // No button is clicked here: the change of row alone has to close the edit and restore the
    // totals.
    select(1);
    EXPECT_FALSE(editor().editing());
    EXPECT_EQ(editor().totals()[0], 998_dec) << "the totals no longer count the 50 left unsaved";
    EXPECT_EQ(editor().gapBox(1)->text(), "-2,000");
    EXPECT_EQ(editor().nameBox()->text(), "Duplex");
    EXPECT_EQ(lots()[1].nbmill1, 300_dec);
}

TEST_F(ShareCounts, ALotThatAnotherProgramDeletedIsReported)
{
    {
        auto table = xbase::Table::open(lotFile(), xbase::OpenMode::Shared);
        // Record 3 is the Duplex, on row 1. The list still shows it, so the loss appears when the
        // row is selected. The block closes the table before the editor reads it.
        table.setDeleted(3, true);
    }
    select(1);
    ASSERT_THAT(window.feedback_.messages, SizeIs(1));
    EXPECT_THAT(window.feedback_.messages[0], HasSubstr("n'existe plus"));
    EXPECT_TRUE(editor().nameBox()->text().isEmpty());
}

TEST_F(ShareCounts, ABadEntryOrATableThatRefusesTheWriteIsToldAndNothingIsWritten)
{
    {
        auto table = xbase::Table::open(lotFile(), xbase::OpenMode::Exclusive);
        // Gives the table an index on the name, so that a refused write can be checked against
        // both files. The block ends the exclusive opening before the editor needs the table.
        table.addTag({.name = "NOM", .expression = "UPPER(nom)"});
    }
    const auto index = window.installation().velmdata / "lot.cdx";
    // Tries to save a change to the Studio that must be refused, and returns the one message
    // shown. It changes the name and, if count1 is not empty, count 1 as well. After the refusal
    // the edit must still be open on the same row with both files unchanged, so the user can
    // correct the entry; Annuler then leaves browse mode ready for the next attempt.
    const auto attempt = [&](const QString& count1) {
        const auto before = bytesOf(lotFile());
        const auto indexBefore = bytesOf(index);
        window.feedback_.messages.clear();
        select(0);
        click(ShareCountEditor::Modifier);
        editor().nameBox()->setText("Studio meublé");
        if (!count1.isEmpty())
            typeCount(1, count1);
        click(ShareCountEditor::Valider);
        EXPECT_TRUE(editor().editing());
        EXPECT_EQ(window.explorer().lvListIndex(), 0);
        EXPECT_TRUE(bytesOf(lotFile()) == before) << "the table is as it was";
        EXPECT_TRUE(bytesOf(index) == indexBefore) << "the index is as it was";
        click(ShareCountEditor::Annuler);
        EXPECT_THAT(window.feedback_.messages, SizeIs(1));
        // SizeIs does not stop the test, so the empty case is handled here rather than reading a
        // missing element.
        return window.feedback_.messages.empty() ? std::string() : window.feedback_.messages[0];
    };

    EXPECT_THAT(attempt("12345678"), AllOf(HasSubstr("NBMILL1"), HasSubstr("lot.dbf")))
        << "a count too wide for its field";
    // The middle character is the letter O, not a zero. The message repeats the entry as typed and
    // names its key.
    EXPECT_THAT(attempt("3O0"), AllOf(HasSubstr("clé 1"), HasSubstr("3O0"))) << "a count that is no number";
    EXPECT_EQ(editor().countBox(1)->value(), 300_dec);

    {
        // Record 2 is the lot on row 0, the very one that attempt edits. The lock goes with the
        // block, before the next case.
        xbase::testing::OtherProgram host(lotFile(), {xbase::testing::hostRecordLock(2)});
        EXPECT_THAT(attempt({}), AllOf(HasSubstr("autre programme"), HasSubstr("lot.dbf")))
            << "a row that the host holds";
    }
    {
        ReadOnlyFile readOnly(lotFile());
        // Where the read-only mark does not bind the user running the tests, the write would
        // succeed, so the case is skipped.
        if (readOnly.effective()) {
            EXPECT_THAT(attempt({}), HasSubstr("lot.dbf")) << "a read-only table";
        }
    }
    // Stays last, because the altered tag remains in the index and would refuse later writes too.
    collateTag(index, "UPPER(nom)");
    EXPECT_THAT(attempt({}), AllOf(HasSubstr("NOM"), HasSubstr("lot.dbf"))) << "an index we cannot maintain";
}

TEST_F(ShareCounts, AnEditWritesOnlyItsSixFieldsAndOutsideReadersFindEveryOtherByteAndEveryTag)
{
    {
        auto table = xbase::Table::open(lotFile(), xbase::OpenMode::Exclusive);
        // A field that the editor knows nothing of, filled differently in each record, shows
        // whether a save carries foreign data through untouched.
        table.addField(xbase::FieldInfo::character("HOSTNOTE", 12));
        table.addTag({.name = "NOM", .expression = "UPPER(nom)"});
        const int note = table.requireField("HOSTNOTE");
        for (std::uint32_t recno = 1; recno <= table.recordCount(); ++recno) {
            auto row = table.read(recno);
            row.setText(note, "note " + std::to_string(recno));
            table.update(recno, row);
        }
    }
    // Taken after the field and the tag are added, so that the edit alone separates it from the
    // later copy.
    const auto before = bytesOf(lotFile());
    select(1);
    click(ShareCountEditor::Modifier);
    editor().nameBox()->setText("Appartement");
    typeCount(1, "401,5");
    click(ShareCountEditor::Valider);
    ASSERT_TRUE(window.feedback_.messages.empty()) << window.feedback_.messages[0];

    // Byte for byte, only the lot's name and count 1 have changed, and the header's date.
    const auto after = bytesOf(lotFile());
    ASSERT_EQ(after.size(), before.size());
    const auto table = xbase::Table::open(lotFile(), xbase::OpenMode::ReadOnly);
    const auto& fields = table.fields();
    // Records count from 1, so record 3, the Duplex, starts two record lengths after the header.
    const auto record =
        static_cast<std::size_t>(table.headerLength()) + 2 * static_cast<std::size_t>(table.recordLength());
    // Starts from the old bytes and copies from the new file only the places allowed to change.
    // Equality then proves the rest untouched; whether the new values are right is left to the
    // outside readers below.
    std::string expected = before;
    for (const char* name : {"NOM", "NBMILL1"}) {
        const auto& field = fields[static_cast<std::size_t>(table.requireField(name))];
        const auto at = record + static_cast<std::size_t>(field.offset);
        expected.replace(at, static_cast<std::size_t>(field.width), after, at,
                         static_cast<std::size_t>(field.width));
    }
    // Bytes 1 to 3 of a DBF header hold the date of the last update, which a write may change.
    expected.replace(1, 3, after, 1, 3);
    EXPECT_TRUE(after == expected) << "no other byte of the table has changed";

    const auto rows = xbase::testing::dbfread(lotFile());
    EXPECT_THAT(rows, HasSubstr("NOM=Appartement"));
    // Typed with a comma, 401,5 is stored with the point that the file format uses.
    EXPECT_THAT(rows, HasSubstr("NBMILL1=401.5"));
    EXPECT_THAT(rows, HasSubstr("HOSTNOTE=note 3"));
    const auto cdx = window.installation().velmdata / "lot.cdx";
    // The renamed lot must have left its old key and taken its place in order: APPARTEMENT, then
    // CAVE, then LE MOULIN. A key merely added would leave DUPLEX behind.
    const auto byName = xbase::testing::indexDump(cdx, "NOM", "char");
    EXPECT_THAT(byName, HasSubstr("APPARTEMENT"));
    EXPECT_THAT(byName, ::testing::Not(HasSubstr("DUPLEX")));
    EXPECT_LT(byName.find("APPARTEMENT"), byName.find("CAVE"));
    EXPECT_LT(byName.find("CAVE"), byName.find("LE MOULIN"));
    // A tag whose key did not change must still list the lot: owner 7, building 1, lot 2, each
    // padded to three characters.
    EXPECT_THAT(xbase::testing::indexDump(cdx, "CODE", "char"), HasSubstr("  7  1  2"));
}

TEST(NumberBox, ShowsItsValueMaskedAndOnlyItsSignificantDecimalsWhileEdited)
{
    struct Case
    {
        Decimal value;
        const char* edited;
    };
    // Trailing zeros go, so 12.5 is edited as "12,5" and 12 as "12". At most three decimals are
    // kept, with rounding: 1.2345 becomes "1,235".
    for (const auto& [value, edited] :
         {Case{12.5_dec, "12,5"}, Case{12_dec, "12"}, Case{1.2345_dec, "1,235"}, Case{0_dec, "0"}}) {
        EXPECT_EQ(editedText(value), edited);
    }
    NumberBox box;
    box.setValue(12.5_dec);
    // A box that is not being edited shows the full mask with its three decimals, not the short
    // form above.
    EXPECT_EQ(box.text(), QString::fromStdString((12.5_dec).toLocalString(3, true)));
}

} // namespace
} // namespace drf::explorer
