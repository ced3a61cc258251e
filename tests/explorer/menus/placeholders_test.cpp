/*
 * Checks how the words that begin with & in stored menu texts are replaced by current values.
 * menuCommand yields text that the script interpreter can run, menuCaption yields text for
 * display. Some tests compare the text alone; others run it, to prove that the interpreter reads
 * back the value that went in.
 */
#include "explorer/menus/placeholders.h"

#include "script/interpreter.h"

#include <gtest/gtest.h>

namespace drf::explorer {
namespace {

struct Case
{
    const char* text;
    const char* expected;
};

class Placeholders : public ::testing::Test
{
protected:
    Placeholders()
    {
        selection.ecpropr = 7;
        selection.ecimm = 12;
        selection.eclot = 3;
        declaration.fiscannee = 2011;
        declaration.fiscdeb = Date::fromYmd(2011, 1, 1);
        declaration.fiscfin = Date::fromYmd(2011, 12, 31);
        declaration.fischonor = true;
        declaration.fiscmeuble = 2;
    }
    // Built anew at each call, so a test can change selection or declaration first and see the
    // change in the result.
    PlaceholderValues values() const { return {selection, declaration, 2024}; }

    CurrentSelection selection;
    DeclarationSettings declaration;
};

TEST_F(Placeholders, CommandWordsBecomeTheCurrentValues)
{
    // Some words begin with a shorter one: replacing &fiscannee first would turn &fiscanneesuiv
    // into "2011suiv". Selection numbers are padded to three characters, 7 giving "  7", and words
    // in another case stay as they are.
    const Case cases[] = {
        {"imprimpdf(&ecpropr, &ecimm, &eclot)", "imprimpdf(  7,  12,   3)"},
        {"x = &fiscanneesuiv + &fiscannee", "x = 2012 + 2011"},
        {"&exenc &expre", "2024 2023"},
        {"f(&fischonor, &fischonorttc, &fiscmeuble)", "f(1, 0, 2)"},
        {"between(d, &fiscdeb, &fiscfin)", "between(d, CTOD('01/01/2011'), CTOD('31/12/2011'))"},
        {"d = &fiscdebsuiv", "d = CTOD(' 1/ 1/2012')"},
        {"d = &cdeb", "d = CTOD('')"},
        {"&ECPROPR &Fiscannee", "&ECPROPR &Fiscannee"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(menuCommand(c.text, values()), c.expected) << c.text;
}

TEST_F(Placeholders, AYearAfterTheTwentyNinthOfFebruaryIsTheTwentyEighth)
{
    // 2013 has no 29 February, so one year later falls on the 28th. Evaluating the result shows
    // that CTOD accepts the blank in ' 2'.
    declaration.fiscdeb = Date::fromYmd(2012, 2, 29);
    EXPECT_EQ(menuCommand("&fiscdebsuiv", values()), "CTOD('28/ 2/2013')");
    Variables publics;
    CommandContext context{.publics = &publics};
    EXPECT_EQ(Interpreter(context).evaluate(menuCommand("&fiscdebsuiv", values()), "test").date(),
              Date::fromYmd(2013, 2, 28));
}

TEST_F(Placeholders, CaptionsGetOnlyTheYears)
{
    EXPECT_EQ(menuCaption("Calcul &fiscannee, puis &fiscanneesuiv (&ecpropr) &exenc", values()),
              "Calcul 2011, puis 2012 (&ecpropr) 2024");
}

TEST_F(Placeholders, TheCurrentCodeIsAlwaysATextValue)
{
    EXPECT_EQ(menuCommand("f(&eccode)", values()), "f(\"0\")");
    // Quotes that the stored text already puts around the word are absorbed, or the value would be
    // quoted twice.
    EXPECT_EQ(menuCommand("f(VAL('&eccode'))", values()), "f(VAL(\"0\"))");

    // Codes that hold quotes, an assignment or another placeholder word. Each must come back from
    // the interpreter unchanged: pirate stays null because no part of the code runs, and
    // &fiscannee inside a code is not replaced in turn.
    const char* hostile[] = {
        "12\") ; pirate = \"oui",
        "1' + pirate + '",
        "a\"b'c&fiscannee",
    };
    for (const char* code : hostile) {
        selection.eccode = code;
        Variables publics;
        CommandContext context{.publics = &publics};
        Interpreter(context).run(menuCommand("lu = &eccode", values()), "test");
        EXPECT_EQ(publics.get("lu").text(), code);
        EXPECT_TRUE(publics.get("pirate").isNull()) << code;

        Interpreter(context).run(menuCommand("lu = '&eccode'", values()), "test");
        EXPECT_EQ(publics.get("lu").text(), code);
    }
}

} // namespace
} // namespace drf::explorer
