#include "script/command_fixture.h"
#include "script/procedures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using namespace drf::literals;
using testing::CommandFixture;
using ::testing::ElementsAre;
using testing::RecordingObject;

std::vector<std::string> calls;

/// As the list producers are declared: the explorer first, then plain values.
void nblotdrf(Object& explorer, int propr, const std::string& nom, Decimal montant, Date jour, bool detail)
{
    calls.push_back(explorer.objectName() + "|" + std::to_string(propr) + "|" + nom + "|" +
                    montant.toString(2) + "|" + jour.dtos() + "|" + (detail ? "oui" : "non"));
}

class Explorer : public RecordingObject
{
public:
    Explorer()
        : RecordingObject("l'explorateur")
    {}
};

void listeexplorateur(Explorer& explorer)
{
    calls.push_back("liste " + explorer.objectName());
}

std::string libelle(const std::optional<std::string>& filtre, const Value& label)
{
    return filtre.value_or("(aucun)") + "/" + (label.isText() ? label.text() : "?");
}

Decimal relance(Interpreter& interpreter, Decimal n)
{
    interpreter.run("relances = relances + 1", "relance");
    return n * 2;
}

struct ProcedureFixture : CommandFixture
{
    ProcedureFixture()
    {
        calls.clear();
        auto explorerObject = std::make_shared<Explorer>();
        context.self = explorerObject;
        procedures.add("nblotdrf", &nblotdrf);
        procedures.add("listeexplorateur", &listeexplorateur);
        procedures.add("libelle", &libelle);
        procedures.add("relance", &relance);
        procedures.add("LVMEPLIST",
                       [](Object&, const std::string& name) { calls.push_back("LVMEPLIST " + name); });
    }

    std::string failure(std::string_view command)
    {
        auto log = run(command);
        return log.empty() ? "" : log.back();
    }
};

TEST(Procedures, ConvertEachArgumentFromTheSignature)
{
    ProcedureFixture fixture;
    fixture.run("nblotdrf(this, 12, 'Dupont', 1234.5, CTOD('15/03/2011'), .T.)\n"
                "DO listeexplorateur WITH this\n"
                "DO lvmeplist WITH ofrmref, 'Lots'");
    EXPECT_THAT(calls, ElementsAre("l'explorateur|12|Dupont|1234.50|20110315|oui", "liste l'explorateur",
                                   "LVMEPLIST Lots"));
}

TEST(Procedures, OptionalArgumentsMayBeLeftOutAndResultsComeBack)
{
    ProcedureFixture fixture;
    fixture.locals.set("relances", 0);
    fixture.run("a = libelle(); b = libelle('x', 3); c = libelle('y', 'z'); d = relance(2) + relance(1)");
    EXPECT_EQ(fixture.locals.get("a").toString(), "(aucun)/?");
    EXPECT_EQ(fixture.locals.get("b").toString(), "x/?");
    EXPECT_EQ(fixture.locals.get("c").toString(), "y/z");
    EXPECT_EQ(fixture.locals.get("d").toString(), "6");
    EXPECT_EQ(fixture.locals.get("relances").toString(), "2") << "the interpreter is handed to the procedure";
}

TEST(Procedures, AMismatchNamesTheProcedureAndTheArgument)
{
    ProcedureFixture fixture;
    struct Case
    {
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {"nblotdrf(this, 'x', 'a', 1, DATE(), .T.)",
         "nblotdrf, argument 2 : Type incompatible : nombre attendu, texte trouvé (colonne 1)"},
        {"nblotdrf(this, 1.5, 'a', 1, DATE(), .T.)",
         "nblotdrf, argument 2 : Type incompatible : nombre entier attendu, 1.5 trouvé (colonne 1)"},
        {"nblotdrf(this, 99999999999, 'a', 1, DATE(), .T.)",
         "nblotdrf, argument 2 : Nombre trop grand : 99999999999 (colonne 1)"},
        {"nblotdrf(12, 1, 'a', 1, DATE(), .T.)",
         "nblotdrf, argument 1 : Type incompatible : objet attendu, nombre trouvé (colonne 1)"},
        {"nblotdrf(this, 1)", "nblotdrf : 2 argument(s) donné(s), 6 attendu(s) (colonne 1)"},
        {"libelle('a', 'b', 'c')", "libelle : 3 argument(s) donné(s), au plus 2 attendu(s) (colonne 1)"},
        {"DO listeexplorateur WITH ofrmref", "listeexplorateur, argument 1 : Type incompatible : la fenêtre "
                                             "principale ne convient pas ici (colonne 4)"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(fixture.failure(c.command), ::testing::HasSubstr(c.expected)) << c.command;
    EXPECT_TRUE(calls.empty());
}

TEST(Procedures, NamesAreCaseBlindAndTheLastRegistrationWins)
{
    Procedures registry;
    registry.add("Calculdrf", [] { return 1; });
    registry.add("CALCULDRF", [] { return 2; });
    CommandFixture fixture;
    Interpreter interpreter(fixture.context);
    std::vector<Value> none;
    EXPECT_EQ(registry.call(interpreter, "calculDRF", none).toString(), "2");
    EXPECT_THROW(registry.call(interpreter, "absente", none), Error);
}

} // namespace
} // namespace drf
