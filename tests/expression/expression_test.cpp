/*
 * Checks the expression language by evaluating source texts against one sample row and comparing
 * the result as text, errors included. Later tests use Expression directly: parse, bind to rows
 * and a scope of variables, then test row by row. The macro tests cover text held in a variable,
 * which is parsed as an expression of its own and held to stricter rules.
 */
#include "expression/expression.h"
#include "expression/sample_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using namespace drf::literals;
using testing::evaluateText;
using ::testing::HasSubstr;
using testing::SampleRows;
using ::testing::StartsWith;

/// One owner, Dupont, still a tenant since 15/03/2010; the day is 15/03/2011.
SampleRows dupont()
{
    // The two trailing blanks of the name and the empty leaving date are relied on by the
    // comparison and date tests. ecpropr and lefiltre are variables, not fields of the row.
    SampleRows rows("owners", {"propr", "nom", "entree", "sortie", "actif", "montant"});
    rows.addRow({12, "Dupont  ", Date::fromYmd(2010, 3, 15), Date(), true, 1234.565_dec});
    rows.set("ecpropr", 12);
    rows.set("lefiltre", "");
    return rows;
}

struct Case
{
    const char* expression;
    const char* expected;
};

// All cases of a call share the same rows, so an expression that changed them would affect the
// ones after it. The source text is printed on failure, since the line reported is the same for
// each case.
void expectAll(std::initializer_list<Case> cases)
{
    SampleRows rows = dupont();
    for (const Case& c : cases)
        EXPECT_EQ(evaluateText(c.expression, rows), c.expected) << c.expression;
}

TEST(Expression, ArithmeticFollowsPrecedenceAndStaysExact)
{
    expectAll({
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-2 * 3 + 10 % 4", "-4"},
        {"-7 % 3", "-1"},
        {"10 / 4", "2.5"},
        {"0.1 + 0.2 = 0.3", ".T."},
        {"montant * 2", "2469.13"},
        {"DATE() - entree", "365"},
        {"entree + 1", "16/03/2010"},
    });
}

// With = trailing blanks do not count, but a mere prefix is no match on either side; == counts the
// blanks too. Subtracting texts moves the blanks of the left one to the end: "Dupont  " - "!"
// gives "Dupont!  ". An empty date sorts before any real one, so sortie < entree holds for a
// tenant who has not left.
TEST(Expression, TextsCompareExactlyButForTrailingBlanks)
{
    expectAll({
        {"nom = 'Dupont'", ".T."},
        {"nom = 'Dup'", ".F."},
        {"'Dup' = nom", ".F."},
        {"nom == 'Dupont'", ".F."},
        {"nom == 'Dupont  '", ".T."},
        {"'a' < 'b' AND 'B' < 'a'", ".T."},
        {"'pon' $ nom", ".T."},
        {"'x' $ nom", ".F."},
        {"nom - '!'", "Dupont!  "},
        {"sortie < entree", ".T."},
        {"propr <> 12 OR propr # 12 OR propr != 12", ".F."},
        {"propr >= 12 AND propr <= 12 AND propr > 11 AND propr < 13", ".T."},
    });
}

// NOT binds more loosely than a comparison and more tightly than AND and OR, so NOT propr = 13
// negates the whole comparison. The divisions by zero show that AND, OR and IIF skip the operand
// they do not need; evaluating it would give an error.
TEST(Expression, LogicalOperatorsAndTheirSpellings)
{
    expectAll({
        {"propr = 12 AND actif", ".T."},
        {"NOT actif OR propr = 12", ".T."},
        {".NOT. actif .OR. .F.", ".F."},
        {"!actif", ".F."},
        {"NOT propr = 13", ".T."},
        {"actif .and. .t.", ".T."},
        {".F. AND 1 / 0 = 1", ".F."},
        {".T. OR 1 / 0 = 1", ".T."},
        {"IIF(actif, 'oui', 1 / 0)", "oui"},
    });
}

// LEN('déjà') is 4 although the word takes 6 bytes in UTF-8. Lengths and positions beyond the text
// are cut to what is there: RIGHT('ab', 5) is "ab", and SUBSTR from position 9 of three characters
// is empty. PADL also shortens, keeping the first characters, and accepts a number.
TEST(Expression, TextFunctionsCountCharactersNotBytes)
{
    expectAll({
        {"ALLTRIM('  a b  ') + '|'", "a b|"},
        {"LTRIM('  a ') + '|'", "a |"},
        {"RTRIM('  a ') + TRIM(' b ') + '|'", "  a b|"},
        {"UPPER('élan') + LOWER('ÉTÉ')", "ÉLANété"},
        {"LEFT('abcdef', 2) + RIGHT('abcdef', 2) + RIGHT('ab', 5)", "abefab"},
        {"SUBSTR('abcdef', 2, 3) + SUBSTR('abcdef', 5) + SUBSTR('abc', 9)", "bcdef"},
        {"SUBSTR('déjà vu', 2, 3)", "éjà"},
        {"LEN('déjà') + LEN('')", "4"},
        {"PADL('7', 3, '0') + PADR('ab', 4) + '|'", "007ab  |"},
        {"PADL('abcdef', 3) + PADL(42, 4)", "abc  42"},
    });
}

// STR is ten wide with no decimals by default, and a number too wide becomes asterisks rather than
// losing digits. Halves round away from zero: -2.5 gives -3. INT cuts towards zero instead, so -3
// + 3 * 10 is 27. VAL reads the leading number and ignores the rest.
TEST(Expression, NumbersToTextAndBack)
{
    expectAll({
        {"STR(12.5)", "        13"},
        {"STR(3.14159, 6, 2)", "  3.14"},
        {"STR(-2.5, 4)", "  -3"},
        {"STR(123456, 5)", "*****"},
        {"STR(propr, 5) + STR(1, 1)", "   121"},
        {"VAL(' 12.5abc')", "12.5"},
        {"VAL('-3') + VAL('.5')", "-2.5"},
        {"VAL('abc') + VAL('') + VAL('-')", "0"},
        {"ROUND(2.345, 2)", "2.35"},
        {"ROUND(-2.5, 0)", "-3"},
        {"ROUND(1250, -2)", "1300"},
        {"INT(-3.7) + INT(3.7) * 10", "27"},
        {"ABS(-3.5)", "3.5"},
    });
}

// An impossible date such as 31/02/2011 becomes the empty date and raises no error. DTOS then
// gives eight blanks, so sort keys keep their width, and YEAR, MONTH and DAY give 0.
TEST(Expression, DatesReadDayMonthYearAndEmptyOtherwise)
{
    expectAll({
        {"CTOD('15/03/2011')", "15/03/2011"},
        {"CTOD(' 1/ 2/2011')", "01/02/2011"},
        {"DTOS(CTOD('31/02/2011')) + '|'", "        |"},
        {"EMPTY(CTOD('abc'))", ".T."},
        {"DTOS(entree) + DTOC(entree)", "2010031515/03/2010"},
        {"YEAR(entree) * 10000 + MONTH(entree) * 100 + DAY(entree)", "20100315"},
        {"YEAR(sortie) + MONTH(sortie) + DAY(sortie)", "0"},
        {"DATE()", "15/03/2011"},
    });
}

// BETWEEN includes both bounds: 12 lies between 10 and 12.
TEST(Expression, OtherFunctions)
{
    expectAll({
        {"EMPTY(sortie) AND EMPTY('  ') AND EMPTY(0) AND EMPTY(.F.) AND EMPTY(lefiltre)", ".T."},
        {"EMPTY(nom) OR EMPTY(propr) OR EMPTY(entree) OR EMPTY(actif)", ".F."},
        {"BETWEEN(propr, 10, 12) AND !BETWEEN(propr, 13, 20)", ".T."},
        {"INLIST(propr, 1, 12, 20) AND !INLIST('b', 'a', 'c')", ".T."},
        {"DELETED()", ".F."},
        {"RECNO()", "1"},
    });
}

// Names ignore case and may carry the table name. ecpropr is no field of the row and is therefore
// found among the variables.
TEST(Expression, NamesAreFieldsFirstThenVariables)
{
    expectAll({
        {"owners.propr + 1", "13"},
        {"OWNERS.PROPR = ecpropr", ".T."},
        {"Propr", "12"},
    });
}

// Columns start at 1 and count characters: in "nom + 'é' + propr" the second + is at 11, not 12. A
// type mismatch of + or = points at the operator, a wrong IIF condition at that argument, and an
// unfinished text one place past its end.
TEST(Expression, AnErrorNamesItsCauseAndColumn)
{
    expectAll({
        {"propr + 'a'",
         "Erreur : + : Type incompatible : nombre attendu, texte trouvé (colonne 7) dans « propr + 'a' »"},
        {"1 +", "Erreur : Opérande attendu en fin de texte (colonne 4) dans « 1 + »"},
        {"1 2", "Erreur : Opérateur ou fin attendu(e) au lieu de « 2 » (colonne 3) dans « 1 2 »"},
        {"(1", "Erreur : « ) » attendu en fin de texte (colonne 3) dans « (1 »"},
        {"'abc", "Erreur : Texte sans fin (colonne 1) dans « 'abc »"},
        {"propr ? 1", "Erreur : Caractère inattendu « ? » (colonne 7) dans « propr ? 1 »"},
        {"inconnu + 1", "Erreur : Nom inconnu : inconnu (colonne 1) dans « inconnu + 1 »"},
        {"nom + 'é' + propr", "Erreur : + : Type incompatible : texte attendu, nombre trouvé (colonne 11) "
                              "dans « nom + 'é' + propr »"},
        {"LEFT('a')", "Erreur : LEFT attend 2 argument(s) (colonne 1) dans « LEFT('a') »"},
        {"IIF(propr, 1, 2)",
         "Erreur : IIF : logique attendu, nombre trouvé (colonne 5) dans « IIF(propr, 1, 2) »"},
        {"nom = propr", "Erreur : = : Type incompatible : comparaison d'un texte et d'un nombre (colonne 5) "
                        "dans « nom = propr »"},
        {"SUBSTR('abc', 0)",
         "Erreur : SUBSTR : position 0 invalide, la première est 1 (colonne 1) dans « SUBSTR('abc', 0) »"},
        {"propr AND .T.", "Erreur : AND : logique attendu, nombre trouvé (colonne 1) dans « propr AND .T. »"},
        {"1 + 99999999999999999999",
         "Erreur : Nombre hors limites : 99999999999999999999 (colonne 5) dans « 1 + 99999999999999999999 »"},
        {"PADL('x', 999999999)",
         "Erreur : PADL : longueur 999999999 hors limites (colonne 1) dans « PADL('x', 999999999) »"},
        {"inconnue(1)",
         "Erreur : Fonction ou procédure inconnue : inconnue (colonne 1) dans « inconnue(1) »"},
    });
    SampleRows rows = dupont();
    EXPECT_THAT(evaluateText("1 + 1 / 0", rows),
                AllOf(StartsWith("Erreur : / : "), HasSubstr("(colonne 7)")));
    EXPECT_THAT(evaluateText("entree + 99999999", rows),
                StartsWith("Erreur : + : nombre de jours hors limites : 99999999 (colonne 8)"));
}

std::string repeated(std::string_view part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Two separate limits apply. Nesting is refused at the 101st parenthesis, and a chain of NOT
// counts as nesting too. A flat sum does not nest, so the number of elements bounds it: 500 ones
// and 499 plus signs make 999 and pass, while one more term makes 1001.
TEST(Expression, AStoredTextCannotExhaustTheStack)
{
    SampleRows rows = dupont();
    EXPECT_EQ(evaluateText(repeated("(", 90) + "1" + repeated(")", 90), rows), "1");
    EXPECT_THAT(evaluateText(repeated("(", 101) + "1" + repeated(")", 101), rows),
                StartsWith("Erreur : Expression trop imbriquée (colonne 101)"));
    EXPECT_THAT(evaluateText(repeated("NOT ", 200) + ".T.", rows),
                StartsWith("Erreur : Expression trop imbriquée"));
    EXPECT_EQ(evaluateText("1" + repeated(" + 1", 499), rows), "500");
    EXPECT_THAT(evaluateText("1" + repeated(" + 1", 500), rows),
                StartsWith("Erreur : Expression trop longue (plus de 1000 éléments)"));
}

// Names are resolved once, then moveTo changes the row that test reads. Martin fails on the code,
// Durand on the name, and Martinez passes both. No variables are named here, so the scope may be
// null.
TEST(Expression, BindsOnceAndReadsEachRowByIndex)
{
    SampleRows rows("owners", {"code", "nom"});
    rows.addRow({1, "Martin"});
    rows.addRow({2, "Durand"});
    rows.addRow({3, "Martinez"});
    Expression filter = Expression::parse("code > 1 AND 'Mart' $ nom");
    filter.bind(&rows, nullptr);

    std::vector<bool> kept;
    for (std::size_t i = 0; i < 3; ++i) {
        rows.moveTo(i);
        kept.push_back(filter.test(rows));
    }
    EXPECT_THAT(kept, ::testing::ElementsAre(false, false, true));
}

// fieldNames keeps the order and the spelling of the source, including a table prefix.
TEST(Expression, ReportsWhatItNamesAndCalls)
{
    SampleRows rows = dupont();
    Expression key =
        Expression::parse("STR(propr, 5) + owners.nom + DTOS(entree) + IIF(DELETED(), '*', ' ')");
    EXPECT_TRUE(key.isPure());
    EXPECT_TRUE(key.readsDeleted());
    EXPECT_THAT(key.fieldNames(), ::testing::ElementsAre("propr", "owners.nom", "entree"));

    Expression filter = Expression::parse("propr = ecpropr");
    // The same object serves as the rows and as the scope of variables. Binding settles that
    // ecpropr is a variable, which is why the field list holds propr alone.
    filter.bind(&rows, &rows);
    EXPECT_FALSE(filter.readsDeleted());
    EXPECT_THAT(filter.fieldNames(), ::testing::ElementsAre("propr"));

    // A call to anything but a built-in function makes an expression impure, a method included;
    // reading a property of an object does not.
    EXPECT_FALSE(Expression::parse("nblotdrf(1)").isPure());
    EXPECT_FALSE(Expression::parse("ofrmref.compte(1)").isPure());
    EXPECT_TRUE(Expression::parse("ofrmref.ecpropr").isPure());
}

// The procedure is registered in lower case and called as Double, so the lookup ignores case: 12 *
// 2 + 1 is 25.
TEST(Expression, CallsTheScopesProcedures)
{
    SampleRows rows = dupont();
    rows.addProcedure("double",
                      [](std::vector<Value>& arguments) { return Value(arguments[0].number() * 2); });
    EXPECT_EQ(evaluateText("Double(propr) + 1", rows), "25");
}

// Offset 7 is just after "SELECT ". Once RECNO() is complete, a name cannot continue it, so
// parsing stops there and moves the offset past the blank to AS, ready for the caller to go on.
TEST(Expression, ParsePrefixStopsWhereTheStatementGoesOn)
{
    std::string_view line = "SELECT RECNO() AS code_fic FROM resultat";
    std::size_t offset = 7;
    Expression column = Expression::parsePrefix(line, offset);
    EXPECT_EQ(column.text(), "RECNO()");
    EXPECT_EQ(line.substr(offset), "AS code_fic FROM resultat");
}

// A minimal object with one property and one method. Unknown names are passed on to Object, whose
// error includes the text of objectName.
class Window : public Object
{
public:
    Value property(std::string_view name) const override
    {
        if (name == "ecpropr")
            return Value(12);
        return Object::property(name);
    }
    Value call(std::string_view name, std::vector<Value>& arguments) override
    {
        if (name == "caption")
            return Value("Colonne " + arguments.at(0).toString());
        return Object::call(name, arguments);
    }
    std::string objectName() const override { return "la fenêtre principale"; }
};

TEST(Expression, ReachesObjectMembersAndTheCurrentObject)
{
    SampleRows rows = dupont();
    auto window = std::make_shared<Window>();
    rows.set("ofrmref", Value(std::shared_ptr<Object>(window)));
    // A member written with a leading dot is looked up on the variable named this, so .ecpropr and
    // ofrmref.ecpropr reach the same window here.
    rows.set("this", Value(std::shared_ptr<Object>(window)));
    EXPECT_EQ(evaluateText("propr = ofrmref.ecpropr AND .ecpropr = 12", rows), ".T.");
    EXPECT_EQ(evaluateText(".caption(3)", rows), "Colonne 3");
    EXPECT_EQ(evaluateText("OFRMREF.Inconnu", rows), "Erreur : Propriété inconnue de la fenêtre principale : "
                                                     "inconnu (colonne 8) dans « OFRMREF.Inconnu »");
    EXPECT_EQ(evaluateText("propr.x", rows),
              "Erreur : Type incompatible : objet attendu, nombre trouvé (colonne 6) dans « propr.x »");
}

TEST(Macro, IsParsedOnItsOwnNeverPasted)
{
    SampleRows rows = dupont();
    // Pasting would give propr = 13 AND propr = 12 OR .T., which is true for every row. Parsed
    // apart, the clause stays one operand of AND.
    rows.set("clause", "propr = 12 OR .T.");
    EXPECT_EQ(evaluateText("propr = 13 AND &clause", rows), ".F.")
        << "pasted, the clause would widen the filter";

    // A quote and parenthesis in the variable cannot close anything outside it. The error quotes
    // the clause itself, which shows that it was parsed alone.
    rows.set("clause", "x\") OR .T. OR (\"");
    EXPECT_THAT(evaluateText("nom = 'Martin' AND &clause", rows),
                AllOf(StartsWith("Erreur : "), HasSubstr("dans « x\") OR .T. OR (\" »")));

    rows.set("clause", "");
    EXPECT_EQ(evaluateText("&clause", rows), ".T.");
    EXPECT_EQ(evaluateText("nom = \"&clause\"", rows), ".F.") << "a macro inside a text is only text";

    rows.set("clause", "UPPER(nom) = 'DUPONT'");
    EXPECT_EQ(evaluateText("actif AND &clause", rows), ".T.");
}

TEST(Macro, HoldsOnlyAPureExpressionOfItsOwn)
{
    SampleRows rows = dupont();
    // Returns true, so a macro that did run it would yield .T. instead of the expected error.
    rows.addProcedure("purge", [](std::vector<Value>&) { return Value(true); });
    rows.set("clause", "purge()");
    EXPECT_EQ(evaluateText("&clause", rows), "Erreur : La variable clause ne doit appeler que des fonctions "
                                             "du langage (colonne 1) dans « &clause »");
    rows.set("clause", "&clause");
    EXPECT_EQ(evaluateText("&clause", rows),
              "Erreur : Une macro ne peut pas en contenir une autre (colonne 1) dans « &clause »");
    // Columns in a syntax error refer to the variable's own text: "propr +" has seven characters
    // and the operand is missed at 8. The other refusals point at the macro in the outer
    // expression.
    rows.set("clause", "propr +");
    EXPECT_EQ(evaluateText("&clause", rows),
              "Erreur : Opérande attendu en fin de texte (colonne 8) dans « propr + »");
    rows.set("clause", 12);
    EXPECT_EQ(evaluateText("&clause", rows),
              "Erreur : La variable clause doit contenir un texte (colonne 1) dans « &clause »");
    EXPECT_EQ(evaluateText("&absente", rows),
              "Erreur : Variable inconnue : absente (colonne 1) dans « &absente »");
}

} // namespace
} // namespace drf
