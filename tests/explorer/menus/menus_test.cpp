/*
 * Runs the three context menus that are built from tmenu rows: filters (type b01), stored commands
 * (cmd) and printing (Imp). Each test writes rows to the table, scripts the answer with choose(),
 * calls the menu function, then looks at the captions shown and at the trace left by the choice: a
 * refill of the list, a public variable, a message or a printed PDF. The functions return whether
 * there was a menu to show.
 */
#include "explorer/menus/menus.h"

#include "support/test_window.h"

#include <gmock/gmock.h>

namespace drf::explorer {
namespace {

using testing::captions;
using ::testing::ElementsAre;
using testing::pdfText;
using testing::TestWindow;

// Builds one menu row. The default filtre suits rows that carry no action, such as separators.
tables::Tmenu row(const char* nomform, const char* type, const char* nbar, const char* libelle,
                  const char* filtre = "")
{
    tables::Tmenu r;
    r.nomform = nomform;
    r.type = type;
    r.nbar = nbar;
    r.libelle = libelle;
    r.filtre = filtre;
    return r;
}

class Menus : public ::testing::Test
{
protected:
    Menus()
    {
        // The state of the list before a menu opens. A refill that changes no filter must repeat
        // it, as "Lots | code>0 | Tous les lots".
        window.state_.list.lvtabname = "Lots";
        window.state_.list.ecfiltre = "code>0";
        window.explorer().setLvtitletext("Tous les lots");
    }
    TestWindow window;
};

TEST_F(Menus, TheFilterMenuFillsTheListWithTheRowsFilterAndCaption)
{
    // Written out of order on purpose: nbar sorts the entries, so "Tous" comes first. The last
    // three rows must stay out, for another form, for a type that differs in case and for position
    // 0.
    window.writeMenus({row("Lots", "b01", "2", "Lots isolés", "imm=0"),
                       row("Lots", "b01", "1", "Tous", "NO FILTER"),
                       row("Autre", "b01", "1", "Ailleurs", "x=1"), row("Lots", "B01", "3", "Casse", "x=2"),
                       row("Lots", "b01", "0", "Caché", "x=3")});
    // Counts the entries shown, from 1, so 2 is "Lots isolés" and its filter imm=0.
    window.choose({2});

    EXPECT_TRUE(menucontextuel2("Lots", window));

    ASSERT_EQ(window.menus.size(), 1U);
    EXPECT_THAT(captions(window.menus[0]), ElementsAre("Tous", "Lots isolés"));
    EXPECT_THAT(window.fills, ElementsAre("Lots | imm=0 | Lots isolés"));
}

TEST_F(Menus, AMenuWithoutRowsShowsNothing)
{
    // The form matches but the type is cmd, so neither the filter menu nor the print menu finds a
    // row.
    window.writeMenus({row("Lots", "cmd", "1", "Ailleurs", "x=1")});

    EXPECT_FALSE(menucontextuel2("Lots", window));
    EXPECT_FALSE(menucontextuelimp("Lots", window));
    EXPECT_FALSE(menucontextuelcmd("Inconnu", window));
    EXPECT_TRUE(window.menus.empty());
    EXPECT_TRUE(window.fills.empty());
}

TEST_F(Menus, TheCommandMenuRunsEveryRowOfThePositionChosenThenFillsTheListAgain)
{
    // Two rows share position 3. Both are shown, and choosing the first runs both in table order,
    // giving " trois:2012" then " encore:A12". The row numbered "x" is neither shown nor run.
    window.writeMenus({
        row("D20441", "cmd", "1", "Déclaration &fiscannee", "trace = 'un'"),
        row("D20441", "cmd", "2", "\\-"),
        row("D20441", "cmd", "3", "Année &fiscanneesuiv",
            "trace = trace + ' trois:' + STR(&fiscanneesuiv, 4)"),
        row("D20441", "cmd", "3", "Encore", "trace = trace + ' encore:' + &eccode"),
        row("D20441", "cmd", "x", "Sans numéro", "trace = 'jamais'"),
    });
    window.state_.selection.eccode = "A12";
    // The commands append to trace, so it has to hold a text before they run.
    window.publics().set("trace", "");
    window.choose({3});

    EXPECT_TRUE(menucontextuelcmd("D20441", window));

    EXPECT_THAT(captions(window.menus[0]), ElementsAre("Déclaration 2011", "-", "Année 2012", "Encore"));
    EXPECT_EQ(window.publics().get("trace").text(), " trois:2012 encore:A12");
    EXPECT_THAT(window.fills, ElementsAre("Lots | code>0 | Tous les lots"));
}

TEST_F(Menus, AFailingStoredCommandIsShownOnceAndTheListIsFilledAgain)
{
    window.writeMenus(
        {row("D20441", "cmd", "1", "Cassé", "inconnue(1)"), row("D20441", "cmd", "2", "Vide", "")});
    // One answer for each of the two calls: the first meets the failing command, the second the
    // empty one, which must run without a message.
    window.choose({1, 2});

    menucontextuelcmd("D20441", window);
    menucontextuelcmd("D20441", window);

    ASSERT_EQ(window.feedback_.messages.size(), 1U);
    EXPECT_THAT(window.feedback_.messages[0], ::testing::HasSubstr("tmenu « D20441 », entrée 1"));
    EXPECT_EQ(window.fills.size(), 2U);
}

TEST_F(Menus, ThePrintMenuPrintsTheLayoutOfItsPositionWithTheHeaderVariables)
{
    window.state_.list.reportopenname = "RPTLOTS";
    window.writeMenus({row("Lots", "Imp", "1", "Par immeuble"), row("Lots", "Imp", "2", "\\-"),
                       row("Lots", "Imp", "9", "Par ville")});
    // A layout's name is reportopenname followed by the number of the menu row. The third entry
    // has position 9 in the table but is third in the menu, and RPTLOTS3 is the one expected. All
    // three layouts exist and print their own number, so a wrong pick shows in the heading.
    for (int n : {1, 3, 9})
        window.writeLayout("RPTLOTS" + std::to_string(n), "cursor: ZSQL\nheading: \"Modele " +
                                                              std::to_string(n) +
                                                              " \" + zlibfiltre\ncolumn: Nom | nom | 10\n");
    // The layouts name ZSQL as their cursor, so it must be in the workspace before the menu
    // prints.
    auto cursor = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"nom", ColumnType::Text, 20, 0}});
    cursor->append({std::string("Les Tilleuls")});
    window.workspace().putCursor(cursor);
    window.publics().set("zlibfiltre", "Lots isolés");
    window.choose({3});

    EXPECT_TRUE(menucontextuelimp("Lots", window));

    const std::string printed = pdfText(window.reportFile());
    EXPECT_THAT(printed, ::testing::HasSubstr("Modele 3 Lots isolés"));
    EXPECT_THAT(printed, ::testing::HasSubstr("Les Tilleuls"));
    EXPECT_THAT(window.fills, ElementsAre("Lots | code>0 | Tous les lots"));
}

} // namespace
} // namespace drf::explorer
