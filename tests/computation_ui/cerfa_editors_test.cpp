/*
 * Checks the editors of the form-line table and its three term tables, on real table files in the
 * fixture's installation. The fixture writes two lines and expands their formulas with prepacerfa;
 * returnAmounts then computes a return from the files as they stand. A changed formula therefore
 * reaches the amounts after two steps: the line is saved, and the expansion is run again. The
 * other tests cover copying a record and saving a duplicate line.
 */
#include "computation/ui/cerfa_editors.h"

#include "computation/cerfa_expansion.h"
#include "computation/cerfa_tables.h"
#include "computation/form_lines.h"
#include "explorer/forms/editor_states.h"

#include <QPushButton>

#include <gmock/gmock.h>

namespace drf::explorer::testing {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::SizeIs;

INSTANTIATE_TEST_SUITE_P(CerfaEditors, EditorStates,
                         ::testing::Values(editorUnderTest(cerfaEditors(), "frmcerfa", "2044"),
                                           editorUnderTest(cerfaEditors(), "frmcerfar", "2044"),
                                           editorUnderTest(cerfaEditors(), "frmcerfap", "2044"),
                                           editorUnderTest(cerfaEditors(), "frmcerfac", "2044")),
                         caseName);

/// A form "2044" of two shown lines: the rents 211 (grouping code 101) and the total 215, which
/// takes line 211; its term tables are expanded from these formulas.
class CerfaEditors : public EditorFixture
{
protected:
    CerfaEditors()
    {
        // The results are dropped; the calls are there so that the three term tables are ready
        // before prepacerfa expands formulas into them.
        for (const auto* name : {"frmcerfar", "frmcerfap", "frmcerfac"})
            tableOf(editor(name));
        RecordSource lines(tableOf(editor("frmcerfa")), "ordre");
        // The key of the new record is kept, since the formula test opens the editor on it.
        rents = lines.append({{"cerfa", "2044"},
                              {"ordre", "211"},
                              {"groupe", "A"},
                              {"type", "R"},
                              {"rub", "211"},
                              {"texte", "Loyers bruts"},
                              {"calcul", "101-0,101-6"}});
        lines.append({{"cerfa", "2044"},
                      {"ordre", "215"},
                      {"groupe", "A"},
                      {"type", "C"},
                      {"rub", "215"},
                      {"texte", "Total des recettes"},
                      {"calcul", "211"}});
        prepacerfa(window.installation().velmdrfd, "2044", window.feedback_);
        // The expansion above leaves its own notices. Clearing them lets a test see just those
        // caused by its click.
        window.feedback_.notices.clear();
    }
    static const FormDescription& editor(std::string_view name)
    {
        return *editorUnderTest(cerfaEditors(), name, {}).description;
    }
    static QPushButton* button(RecordForm& form, const QString& caption)
    {
        // The match is on the exact caption, accents included; the result is null when no button
        // bears it.
        for (auto* button : form.findChildren<QPushButton*>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }
    /// The amounts of the form's shown lines for one owner who received 1000 of rents and 40 of
    /// expenses borne by the tenant (grouping code 102).
    std::vector<Decimal> returnAmounts() const
    {
        // Both payments belong to owner 1, the owner asked for below. The second one, under code
        // 102, counts only if a formula names that code.
        std::vector<tables::Foncier> paid(2);
        paid[0].propr = paid[1].propr = 1;
        paid[0].regroup = 101;
        paid[0].ht = 1000_eur;
        paid[1].regroup = 102;
        paid[1].ht = 40_eur;
        std::vector<Decimal> amounts;
        // The tables are read again on each call, so two calls around an edit show its effect.
        const auto mapping = readCerfaTables(window.installation().velmdrfd);
        // The loop binds to a data member of the returned temporary, which keeps the whole result
        // alive until the loop ends.
        for (const auto& line : bouclelecture(1, "2044", paid, mapping, Dwellings()).cerfat2)
            amounts.push_back(line.montant);
        return amounts;
    }

    int rents = 0;
};

TEST_F(CerfaEditors, AFormulaChangedInTheLineEditorChangesTheReturnOnceCreerRCPHasRun)
{
    // The initial formula names code 101 alone, so the 40 under 102 is left out and both lines
    // give 1000.
    ASSERT_THAT(returnAmounts(), ElementsAre(1000_eur, 1000_eur));
    // A QPointer turns null when the form is deleted, which is how the end of the test can tell
    // that the editor is still there.
    QPointer<RecordForm> form = open(editor("frmcerfa"), {.clenum = rents});
    click(*form, RecordBar::Modifier);
    // The text is typed but not validated; the click on the expansion button has to save it first.
    type(*form, "calcul", "101-0,101-6,102-0");
    auto* expand = button(*form, "Créer R,C,P");
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);

    EXPECT_FALSE(form->editing()) << "the line is saved before its formula is expanded";
    EXPECT_THAT(window.feedback_.notices, ElementsAre("CERFAR terminé", "CERFAP terminé", "CERFAC terminé"));
    EXPECT_THAT(returnAmounts(), ElementsAre(1040_eur, 1040_eur));
    EXPECT_FALSE(form.isNull()) << "the editor stays open";
    form->close();
}

TEST_F(CerfaEditors, CopierClearsTheLinesIdentifierOrTheGroupingCodeAndAnnulerKeepsTheCopy)
{
    struct Case
    {
        std::string_view editor;
        std::string_view cleared;
        std::string_view clearedTo;
    };
    const RecordSource terms(window.installation().velmdrfd / "cerfar.dbf", "ordre");
    const RecordSource lines(window.installation().velmdrfd / "cerfa.dbf", "ordre");
    // Copying a form line empties its identifier, while copying a term sets its grouping code to
    // "0".
    for (const auto& [name, cleared, clearedTo] :
         {Case{"frmcerfa", "ordre", ""}, Case{"frmcerfar", "groupe", "0"}}) {
        SCOPED_TRACE(std::string(name));
        const auto& source = name == "frmcerfa" ? lines : terms;
        const int original = source.keys().front();
        // The row is read before the copy is made, as the reference for the comparison below.
        const auto before = *source.read(original);
        QPointer<RecordForm> form = open(editor(name), {.clenum = original});
        QTest::mouseClick(button(*form, "Copier"), Qt::LeftButton);

        EXPECT_TRUE(form->editing());
        EXPECT_NE(form->currentKey(), original);
        EXPECT_TRUE(form->control("ordre")->hasFocus()) << "the label box has the focus";
        auto copy = *form->currentRow();
        EXPECT_EQ(copy.at(std::string(cleared)), clearedTo);
        // The record key differs between the two rows by nature, so it is removed from both. The
        // cleared field gets its old value back, so a difference in any other field makes the
        // comparison fail.
        copy.erase("code_fic");
        copy[std::string(cleared)] = before.at(std::string(cleared));
        auto expected = before;
        expected.erase("code_fic");
        EXPECT_EQ(copy, expected) << "every other field is copied";

        // Counted after the copy was made, so an equal count after Annuler means that the copy is
        // still stored.
        const auto count = source.keys().size();
        click(*form, RecordBar::Annuler);
        closed(form);
        EXPECT_THAT(source.keys(), SizeIs(count)) << "Annuler keeps the copy";
    }
}

TEST_F(CerfaEditors, TwoLinesWithTheSameFormAndIdentifierCanBothBeSaved)
{
    // The fixture already holds a line "2044" with identifier "211", so this new record duplicates
    // both. Leaving edit mode without a message means that it was accepted.
    QPointer<RecordForm> form = open(editor("frmcerfa"), {.modeajout = true});
    type(*form, "cerfa", "2044");
    type(*form, "ordre", "211");
    type(*form, "type", "R");
    click(*form, RecordBar::Valider);
    EXPECT_FALSE(form->editing());
    EXPECT_TRUE(window.feedback_.messages.empty());
    form->close();
}

} // namespace
} // namespace drf::explorer::testing
