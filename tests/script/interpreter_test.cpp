/*
 * Runs stored command text through the interpreter and checks what it leaves behind: lines in the
 * explorer's log, variables, cursors and filters. Tables of cases go through expectAll, which
 * compares the whole log, error message included; tests that look at variables or rows build their
 * own CommandFixture and may run several commands on it. The last test joins the parts as a list
 * fill does: a procedure supplies a cursor, a SELECT derives the list from it and a variable names
 * the result.
 */
#include "script/command_fixture.h"
#include "script/interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using testing::CommandFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Case
{
    const char* command;
    std::vector<std::string> expected;
};

void expectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // A new fixture for each case, so no variable or log line passes from one to the next.
        CommandFixture fixture;
        // The parameter types of the registered function set what a command may pass: a text is
        // required here, a whole number for the form below.
        fixture.procedures.add("monmessage", [&](const std::string& text) {
            fixture.explorer->log.push_back("monmessage " + text);
        });
        fixture.forms.add("frmparametrage", [&](int page) {
            fixture.explorer->log.push_back("frmparametrage " + std::to_string(page));
        });
        EXPECT_EQ(fixture.run(c.command), c.expected) << c.command;
    }
}

TEST(Interpreter, RunsStatementsOnTheCurrentObjectAndTheWindow)
{
    // An assignment through ofrmref or thisform reaches the window, so the explorer's log stays
    // empty. A semicolon separates statements, except inside quotes as in 'a;b'. A line that
    // starts with an asterisk is a remark.
    expectAll({
        {".lvtitletext = 'Lots'", {"lvtitletext = Lots"}},
        {".lvcellpicture(1, 2) = 3", {"lvcellpicture(1, 2) = 3"}},
        {".lvcolumntext(1)=\"Nom\"", {"lvcolumntext(1) = Nom"}},
        {".lvaddcolumn('Nom', 120)", {"lvaddcolumn(Nom, 120)"}},
        {"this.lvaddcolumn('Code', 40 + 20)", {"lvaddcolumn(Code, 60)"}},
        {"ofrmref.lvtabname = plvtabname; thisform.ecpropr = 12", {}},
        {"n = .lvadditem('a;b'); .lvlistdata(n) = n + 100", {"lvadditem(a;b)", "lvlistdata(0) = 100"}},
        {"* a remark\n\n   \n.lvclearlist()", {"lvclearlist()"}},
    });
}

TEST(Interpreter, CallsProceduresAndFormsByName)
{
    // Both call forms reach the same procedure, and the case of names and keywords does not
    // matter.
    expectAll({
        {"monmessage('Bonjour')", {"monmessage Bonjour"}},
        {"MonMessage(\"a\" + 'b')", {"monmessage ab"}},
        {"DO monmessage WITH 'c'", {"monmessage c"}},
        {"do form frmparametrage with 2", {"frmparametrage 2"}},
    });
}

TEST(Interpreter, AssignsVariablesWhereTheyLive)
{
    CommandFixture fixture;
    // The name has to exist among the publics beforehand; otherwise the assignment would create a
    // local, as it does for total.
    fixture.publics.set("sqlclausetr", "");
    fixture.run("sql1 = 'ZSQL'; sqlclausetr = 'propr=1'; total = 2 * 3; libelle = DTOC(DATE())");
    EXPECT_EQ(fixture.locals.get("sql1").toString(), "ZSQL");
    EXPECT_EQ(fixture.publics.get("sqlclausetr").toString(), "propr=1");
    EXPECT_EQ(fixture.locals.get("total").toString(), "6") << "a new variable belongs to the fill";
    EXPECT_EQ(fixture.locals.get("libelle").toString(), "15/03/2011");
}

TEST(Interpreter, AnErrorNamesTheRecordLineAndColumnAndStopsTheCommand)
{
    // Columns count from 1 at the start of the line, not of the statement: inconnue stands at 17
    // after the 14 characters of .lvclearlist(), a semicolon and a space. An operand missing at
    // the end is reported one past the last character, 21 for a line of 20. Statements before the
    // fault keep their effect, as the lvclearlist() line shows; the ones after it do not run.
    expectAll({
        {"x = 1\n.lvtitletext = 'a' +\n.lvclearlist()",
         {"Erreur : ztab « Lots », ligne 2 : Opérande attendu en fin de texte (colonne 21) dans « "
          ".lvtitletext = 'a' + »"}},
        {".lvclearlist(); inconnue(1)",
         {"lvclearlist()", "Erreur : ztab « Lots », ligne 1 : Fonction ou procédure inconnue : inconnue "
                           "(colonne 17) dans « .lvclearlist(); inconnue(1) »"}},
        {"DO absente WITH 1",
         {"Erreur : ztab « Lots », ligne 1 : Procédure inconnue : absente (colonne 4) dans « DO absente WITH "
          "1 »"}},
        {"DO FORM absent",
         {"Erreur : ztab « Lots », ligne 1 : Formulaire inconnu : absent (colonne 9) dans « DO FORM absent "
          "»"}},
        {"monmessage(12)",
         {"Erreur : ztab « Lots », ligne 1 : monmessage, argument 1 : Type incompatible : texte attendu, "
          "nombre trouvé "
          "(colonne 1) dans « monmessage(12) »"}},
        {".lvnothing = 1",
         {"Erreur : ztab « Lots », ligne 1 : Propriété inconnue de l'explorateur : lvnothing (colonne 2) "
          "dans « .lvnothing = 1 »"}},
        {"x + 1", {"Erreur : ztab « Lots », ligne 1 : Instruction inconnue : x (colonne 1) dans « x + 1 »"}},
        {"(1 + 1)",
         {"Erreur : ztab « Lots », ligne 1 : Instruction inconnue : « (1 + 1) » (colonne 1) dans « (1 + 1) "
          "»"}},
        {"ERASE resultat.dbf",
         {"Erreur : ztab « Lots », ligne 1 : Instruction inconnue : ERASE (colonne 1) dans « ERASE "
          "resultat.dbf »"}},
        {"RUN 'cmd'",
         {"Erreur : ztab « Lots », ligne 1 : Instruction inconnue : RUN (colonne 1) dans « RUN 'cmd' »"}},
        {"this = 1",
         {"Erreur : ztab « Lots », ligne 1 : this ne peut pas être modifié (colonne 1) dans « this = 1 »"}},
        {"SELECT absent",
         {"Erreur : ztab « Lots », ligne 1 : Curseur ou table inconnu : absent (colonne 8) dans « SELECT "
          "absent »"}},
        {"SET FILTER TO propr = 1",
         {"Erreur : ztab « Lots », ligne 1 : Aucun curseur ni table n'est sélectionné (colonne 1) dans « SET "
          "FILTER TO propr = 1 »"}},
    });
}

TEST(Select, BuildsTheListCursorFromASourceAndTheUserFilter)
{
    CommandFixture fixture;
    // The macro's text becomes the condition of the WHERE clause.
    fixture.locals.set("sqlclauselv", "propr = 1");
    fixture.run(
        "SELECT *, RECNO() AS code_fic FROM resultat WHERE &sqlclauselv INTO CURSOR ZSQL\nsql1 = \"ZSQL\"");

    // RECNO() is the record number in the source, so it reads 1, 3, 4 and does not renumber the
    // selected rows.
    EXPECT_THAT(fixture.rows("zsql"), ElementsAre("1|10|Martin|01/01/2010|1", "1|30|Bernard|  /  /    |3",
                                                  "1|40|Albert|01/05/2009|4"));
    // The new cursor becomes the selected one, and its name is found in any case.
    EXPECT_EQ(fixture.workspace.selected(), fixture.workspace.source("ZSQL"));
    EXPECT_EQ(fixture.locals.get("sql1").toString(), "ZSQL");
}

TEST(Select, NamesTypesAndOrdersItsColumns)
{
    CommandFixture fixture;
    // The 1 in ORDER BY stands for the first result column, nom.
    fixture.run("SELECT nom, code * 2 AS double, UPPER(nom), entree FROM resultat ORDER BY entree DESC, 1 "
                "INTO CURSOR z");
    auto z = fixture.workspace.cursor("z");
    ASSERT_NE(z, nullptr);
    std::vector<std::string> names;
    for (const Column& column : z->columnList())
        names.push_back(column.name + ":" + std::to_string(static_cast<int>(column.type)) + ":" +
                        std::to_string(column.width));
    // A plain field keeps its name and width. An expression has width 0 and, without AS, is named
    // after its position, hence exp_3 for the third.
    EXPECT_THAT(names, ElementsAre("nom:1:30", "double:0:0", "exp_3:1:0", "entree:3:8"));
    // In descending order the empty date comes last.
    EXPECT_THAT(fixture.rows("z"),
                ElementsAre("Durand|40|DURAND|01/02/2011", "Martin|20|MARTIN|01/01/2010",
                            "Albert|80|ALBERT|01/05/2009", "Bernard|60|BERNARD|  /  /    "));
}

TEST(Select, AnEmptyResultKeepsItsColumnsAndAnEmptyMacroKeepsEveryRow)
{
    CommandFixture fixture;
    fixture.run("SELECT code, nom + '!' AS cri FROM resultat WHERE propr = 9 INTO CURSOR vide");
    auto vide = fixture.workspace.cursor("vide");
    ASSERT_NE(vide, nullptr);
    EXPECT_EQ(vide->size(), 0u);
    // The type of nom + '!' is known although no row was selected to evaluate it on.
    EXPECT_EQ(vide->columnList().at(1).type, ColumnType::Text);

    fixture.run("SELECT code FROM resultat WHERE &sqlclauselv INTO CURSOR tout");
    EXPECT_THAT(fixture.rows("tout"), ElementsAre("10", "20", "30", "40"));
}

TEST(Select, AColumnThatAnEmptyValueStopsTakesTheTypeOfItsFirstRow)
{
    CommandFixture fixture;
    int calls = 0;
    fixture.procedures.add("doubled", [&](int n) {
        ++calls;
        return n * 2;
    });
    // With an empty row, code would be 0 in the division and propr 0 as the start of SUBSTR, so
    // neither column can get its type from empty values.
    fixture.run("SELECT 100 / code AS part, SUBSTR(nom, propr, 2) AS bout, doubled(code) AS d FROM resultat "
                "WHERE code <= 20 INTO CURSOR z");
    auto z = fixture.workspace.cursor("z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->columnList().at(0).type, ColumnType::Number);
    EXPECT_EQ(z->columnList().at(1).type, ColumnType::Text);
    EXPECT_EQ(z->columnList().at(2).type, ColumnType::Number);
    // The first lot gives 100 / 10 = 10, two letters from the first of Martin and 2 x 10 = 20; the
    // second gives 5, two letters from the second of Durand and 40.
    EXPECT_THAT(fixture.rows("z"), ElementsAre("10|Ma|20", "5|ur|40"));
    // Finding the column's type must not call the procedure an extra time, nor may the two rows
    // that the condition rejects.
    EXPECT_EQ(calls, 2) << "a procedure runs for the selected rows alone";

    // No row is left to take a type from, yet the cursor must still be created.
    fixture.run("SELECT 100 / code AS part FROM resultat WHERE propr = 9 INTO CURSOR vide");
    ASSERT_NE(fixture.workspace.cursor("vide"), nullptr);
    EXPECT_EQ(fixture.workspace.cursor("vide")->size(), 0u);
}

TEST(Select, AMacroCannotWidenTheConditionItStandsIn)
{
    CommandFixture fixture;
    // Pasted into the line as text, this would close the quote and the parenthesis and add a
    // condition that is always true. The macro has to be a complete expression by itself, so it is
    // refused.
    fixture.locals.set("sqlclauselv", "x\") OR .T. OR (\"");
    auto log = fixture.run("SELECT * FROM resultat WHERE nom = \"Martin\" AND &sqlclauselv INTO CURSOR ZSQL");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::StartsWith("Erreur : ztab « Lots », ligne 1 : "));
    // The failed SELECT leaves no cursor under the target name.
    EXPECT_EQ(fixture.workspace.cursor("zsql"), nullptr);

    // The macro counts as one operand: propr = 1 AND (propr = 2 OR .T.) keeps lots 10, 30 and 40.
    // Without the grouping, AND would bind first and lot 20 would pass too.
    fixture.locals.set("sqlclauselv", "propr = 2 OR .T.");
    fixture.run("SELECT code FROM resultat WHERE propr = 1 AND &sqlclauselv INTO CURSOR ZSQL");
    EXPECT_THAT(fixture.rows("zsql"), ElementsAre("10", "30", "40"));
}

TEST(Select, ReportsWhatItCannotRead)
{
    // ORDER BY looks up names in the result, so a source field that was not selected is unknown
    // there. A procedure may stand in the column list but not in WHERE. The duplicate column is
    // refused when the cursor is built, and its message has no column number or quoted line.
    expectAll({
        {"SELECT * FROM absent INTO CURSOR z",
         {"Erreur : ztab « Lots », ligne 1 : Curseur ou table inconnu : absent (colonne 15) dans « SELECT * "
          "FROM absent INTO CURSOR z »"}},
        {"SELECT inconnu FROM resultat INTO CURSOR z",
         {"Erreur : ztab « Lots », ligne 1 : Nom inconnu : inconnu (colonne 8) dans « SELECT inconnu FROM "
          "resultat INTO CURSOR z »"}},
        {"SELECT code FROM resultat ORDER BY nom INTO CURSOR z",
         {"Erreur : ztab « Lots », ligne 1 : Colonne inconnue du résultat : nom (colonne 36) dans « SELECT "
          "code FROM resultat ORDER BY nom INTO CURSOR z »"}},
        {"SELECT code FROM resultat WHERE monmessage('x') INTO CURSOR z",
         {"Erreur : ztab « Lots », ligne 1 : Une condition ne doit appeler que des fonctions du langage "
          "(colonne 33) dans « SELECT code "
          "FROM resultat WHERE monmessage('x') INTO CURSOR z »"}},
        {"SELECT code FROM resultat INTO z",
         {"Erreur : ztab « Lots », ligne 1 : « CURSOR » attendu (colonne 32) dans « SELECT code FROM "
          "resultat INTO z »"}},
        {"SELECT code, code FROM resultat INTO CURSOR z",
         {"Erreur : ztab « Lots », ligne 1 : Curseur z : la colonne code figure deux fois"}},
    });
}

TEST(SetFilter, RestrictsTheSelectedCursorUntilCleared)
{
    CommandFixture fixture;
    fixture.locals.set("seuil", 20);
    // Lots 30 and 40 pass the threshold, 30 has no entry date, and 40 remains.
    fixture.run("SELECT resultat; SET FILTER TO code > seuil AND !EMPTY(entree) AND entree < DATE()");
    EXPECT_THAT(fixture.rows("resultat"), ElementsAre("1|40|Albert|01/05/2009"));
    // The selection made by the earlier run still holds, so no SELECT is needed before this one.
    fixture.run("SET FILTER TO");
    EXPECT_EQ(fixture.rows("resultat").size(), 4u);

    // The first filter takes effect. The second compares a text with a number and fails, so the
    // title is never set and code > 10 keeps its three rows.
    auto log = fixture.run("SET FILTER TO code > 10; SET FILTER TO nom = 1; .lvtitletext = 'suite'");
    ASSERT_EQ(log.size(), 1u) << "the failing filter stops the command";
    EXPECT_THAT(log[0], ::testing::StartsWith("Erreur : ztab « Lots », ligne 1 : "));
    EXPECT_EQ(fixture.rows("resultat").size(), 3u) << "the filter in force before it stays";
}

TEST(SetFilter, KeepsTheValuesOfTheVariablesItRead)
{
    CommandFixture fixture;
    {
        Variables fill;
        fill.set("seuil", 20);
        // The context points at a variable set that ends with this block, as the variables of a
        // list fill do.
        fixture.context.locals = &fill;
        fixture.run("SELECT resultat; SET FILTER TO code > seuil");
    }
    // Has to follow the block at once, because the context would otherwise keep a pointer to
    // destroyed variables.
    fixture.context.locals = &fixture.locals;
    // Reading the rows evaluates the filter after seuil is gone; 30 and 40 pass.
    EXPECT_EQ(fixture.rows("resultat").size(), 2u)
        << "the fill's variables are gone, the filter still reads 20";
}

TEST(Interpreter, ReadsFieldsOfTheSelectedRow)
{
    CommandFixture fixture;
    // Rows count from 0 here, so this is the second lot, Durand. STR(20, 3) pads to three
    // characters, which with the added blank makes two spaces in the title.
    fixture.workspace.cursor("resultat")->goTo(1);
    fixture.run("SELECT resultat; .lvtitletext = nom + ' ' + STR(resultat.code, 3)");
    EXPECT_THAT(fixture.explorer->log, ElementsAre("lvtitletext = Durand  20"));
}

/// As a list producer: reads the explorer, leaves the cursor `resultat` for the lines to select from.
void etatdrfRimm(Interpreter& interpreter, Object& explorer, int mode)
{
    auto resultat = testing::lots();
    // The row records what the procedure was given: the explorer's name and the mode. Its propr of
    // 3 is found in no other lot, so a condition can pick it out.
    resultat->append({3, 50, explorer.objectName() + " " + std::to_string(mode), Date()});
    interpreter.context().workspace->putCursor(resultat);
}

TEST(Interpreter, TheStoredLinesOfAListBuildItsRows)
{
    CommandFixture fixture;
    // Takes away the fixture's own cursor, so that the SELECT finds rows only if the procedure has
    // run.
    fixture.workspace.closeCursor("resultat");
    fixture.procedures.add("etatdrfRimm", &etatdrfRimm);
    fixture.locals.set("sqlclauselv", "entree >= CTOD('01/01/2010') OR propr = 3");

    // The command passes two arguments; the interpreter itself fills the procedure's first
    // parameter.
    auto log = fixture.run("etatdrfRimm(this, 0)\n"
                           "SELECT *, RECNO() AS code_fic FROM resultat WHERE &sqlclauselv INTO CURSOR ZSQL\n"
                           "sql1 = \"ZSQL\"");

    EXPECT_THAT(log, IsEmpty());
    // Martin and Durand pass by their dates and the added row by its propr; Bernard has no date
    // and Albert's is from 2009. The added row is the fifth record, hence its code_fic.
    EXPECT_THAT(fixture.rows("ZSQL"), ElementsAre("1|10|Martin|01/01/2010|1", "2|20|Durand|01/02/2011|2",
                                                  "3|50|l'explorateur 0|  /  /    |5"));
    EXPECT_EQ(fixture.locals.get("sql1").toString(), "ZSQL");
}

} // namespace
} // namespace drf
