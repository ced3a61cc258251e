/*
 * Turns print requests for an owner into tax forms and reports and checks which files, texts and
 * messages come out. `Owners` describes a person and a company, `windowFor` writes and computes
 * them in a fresh folder, and the print calls then run over a `PrintWindow` that records the forms
 * opened and the messages shown. `ReportRuns` adds the way through a PDF and back to text; its
 * tests call `showDeclaration` before printing, because the reports read the cursors and the list
 * name it leaves. Another call of `windowFor` replaces both the host and the window, so references
 * taken before it must not be used afterwards.
 */
#include "output/ui/print/print_dispatch.h"
#include "output_ui/print_window.h"
#include "platform/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A private owner with `addresses` isolated lots, each paid its rent, and a company with two
/// buildings, an isolated lot and two associates.
struct Owners
{
    explicit Owners(int addresses)
    {
        // The person is created before the company, and expected texts such as `002 SCI HORIZON`
        // and `AN1002001000` depend on the codes that this order gives.
        auto person = host.owner("MARTIN");
        for (int n = 1; n <= addresses; ++n)
            payRent(person.lot("Lot " + std::to_string(n)));
        privateOwner = person.code();

        auto company = host.owner("SCI HORIZON").company(100.00_eur);
        company.associate("DURAND", 60.00_eur).associate("LEROY", 40.00_eur);
        // Buildings are numbered as they are added, Les Lilas 1 and Le Port 2, and lots start
        // again from 1 in each. The garage, added to the company itself, is lot 1 of building 0.
        auto lilas = company.building("Les Lilas");
        payRent(lilas.lot("Studio"));
        payRent(company.building("Le Port").lot("T2"));
        payRent(company.lot("Garage"));
        companyOwner = company.code();
    }

    // Left open so that a test can add owners before the host is written to disk.
    samplehost::SampleHost host;
    int privateOwner = 0;
    int companyOwner = 0;
};

class PrintDispatch : public ::testing::Test
{
protected:
    PrintWindow& windowFor(int addresses)
    {
        // The host is built first because the window is laid out from it; changing the host later
        // does not reach the files already written.
        owners = std::make_unique<Owners>(addresses);
        window = std::make_unique<PrintWindow>(layOutHost(nextRoot(), owners->host));
        return *window;
    }

    /// A new installation folder for each host of the test.
    std::filesystem::path nextRoot() { return folder.path() / std::to_string(++installations); }

    // Declared before the window and so destroyed after it: the files outlast the window that uses
    // them.
    platform::TemporaryFolder folder;
    int installations = 0;
    std::unique_ptr<Owners> owners;
    std::unique_ptr<PrintWindow> window;
};

TEST_F(PrintDispatch, CompaniesFileForm2072AndEveryOtherOwnerForm2044)
{
    samplehost::SampleHost host;
    struct Case
    {
        int sci;
        const char* form;
    };
    const Case cases[] = {{0, "2044"}, {1, "2072"}, {2, "2072"}, {4, "2044"}};
    // The owners get the codes 1 to 4 in the order of the cases, which is why the check below
    // looks up `i + 1`. Of the values tried, `sci` 1 and 2 make a company, 0 and 4 do not.
    for (const auto& each : cases)
        host.owner().with([&](tables::Propr& row) { row.sci = each.sci; });
    auto installation = layOutHost(folder.path(), host);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Nometat(installation, i + 1), cases[i].form) << "sci " << cases[i].sci;
    EXPECT_THROW(Nometat(installation, 99), Error);
}

TEST_F(PrintDispatch, DirectPrintOpensForm2044ForAPersonAndForm2072SForACompany)
{
    auto& shown = windowFor(3);
    imprimpdf(shown, owners->privateOwner, 0, PdfMode::Direct);
    imprimpdf(shown, owners->companyOwner, 0, PdfMode::Direct);

    EXPECT_THAT(shown.opened, ElementsAre("tmp.xfdf", "2072S.xfdf"));
    EXPECT_THAT(shown.recorder.messages, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(shown.place.velmdrfd / "tmp.xfdf"));
}

TEST_F(PrintDispatch, ANinthAddressWarnsThatThePrintIsPartialAndPrintsAllTheSame)
{
    auto& eight = windowFor(8);
    // Eight addresses are the limit that still prints without a word; the ninth brings the
    // warning.
    imprimpdf(eight, owners->privateOwner, 0, PdfMode::Direct);
    EXPECT_THAT(eight.recorder.messages, IsEmpty());

    auto& nine = windowFor(9);
    imprimpdf(nine, owners->privateOwner, 0, PdfMode::Direct);
    // An assertion, since the next line indexes the first message.
    ASSERT_THAT(nine.recorder.messages, ElementsAre(std::string(tooManyAddresses)));
    EXPECT_THAT(nine.recorder.messages[0], HasSubstr("(MSG007)"));
    EXPECT_THAT(nine.opened, ElementsAre("tmp.xfdf"));

    // The window goes on recording from one call to the next, so both lists are emptied before the
    // same owner is printed in the other mode, which gives no warning.
    nine.opened.clear();
    nine.recorder.messages.clear();
    imprimpdf(nine, owners->privateOwner, 0, PdfMode::SavedChoice);
    EXPECT_THAT(nine.recorder.messages, IsEmpty());
    EXPECT_THAT(nine.opened, ElementsAre("tmp.xfdf"));
}

TEST_F(PrintDispatch, Annex1IsForCompaniesOnlyAndOtherModesDoNothing)
{
    auto& shown = windowFor(2);
    imprimpdf(shown, owners->privateOwner, 0, PdfMode::Annex1);
    // A mode that the dispatch does not handle is passed over without a message or a file.
    imprimpdf(shown, owners->privateOwner, 0, static_cast<PdfMode>(7));
    EXPECT_THAT(shown.opened, IsEmpty());
    EXPECT_THAT(shown.recorder.messages, IsEmpty());

    imprimpdf(shown, owners->companyOwner, 0, PdfMode::Annex1);
    // The digits after `AN1` are the owner, the building and the lot, three each. `AN1002000001`
    // is lot 1 outside the buildings of owner 2, and `AN1002001000` is building 1 as a whole.
    EXPECT_THAT(shown.opened, ElementsAre("AN1002000001.xfdf", "AN1002001000.xfdf", "AN1002002000.xfdf"));
}

TEST_F(PrintDispatch, TheAssociateAnnexAsksForAnAssociateThenForACompany)
{
    auto& shown = windowFor(2);
    // The associate is checked before the kind of owner: with associate 0 both owners get MSG903,
    // and the person gets MSG904 once an associate is given.
    imprimpdfassoc(shown, owners->companyOwner, 0, 0);
    imprimpdfassoc(shown, owners->privateOwner, 0, 0);
    imprimpdfassoc(shown, owners->privateOwner, 1, 0);
    EXPECT_THAT(shown.recorder.messages,
                ElementsAre(HasSubstr("(MSG903)"), HasSubstr("(MSG903)"), HasSubstr("(MSG904)")));
    EXPECT_THAT(shown.opened, IsEmpty());

    imprimpdfassoc(shown, owners->companyOwner, 1, 0);
    EXPECT_THAT(shown.opened, ElementsAre("2072S-AN2.xfdf"));
}

TEST_F(PrintDispatch, HeadingsNameTheBuildingTheLotOrTheAssociate)
{
    auto& shown = windowFor(1);
    const auto& where = shown.installation();
    const int company = owners->companyOwner;
    EXPECT_EQ(buildingHeading(where, company, 1, 0), "Les Lilas");
    EXPECT_EQ(buildingHeading(where, company, 1, 1), "Les Lilas - LOT N°1 Studio");
    EXPECT_EQ(buildingHeading(where, company, 2, 1), "Le Port - LOT N°1 T2");
    // Building 0 has no name, so the heading starts at the separator. An unknown building gives an
    // empty heading, while an unknown associate keeps its number with nothing after the dash.
    EXPECT_EQ(buildingHeading(where, company, 0, 1), " - LOT N°1 Garage");
    EXPECT_EQ(buildingHeading(where, company, 9, 0), "");
    EXPECT_EQ(associateHeading(where, company, 0), " - Tous les associés");
    EXPECT_EQ(associateHeading(where, company, 2), "ASSOCIE 2 - LEROY");
    EXPECT_EQ(associateHeading(where, company, 5), "ASSOCIE 5 - ");
}

class ReportRuns : public PrintDispatch
{
protected:
    // Runs `print` with a PDF as its output and returns the text of that PDF, or an empty string
    // when no file was written.
    std::string printed(const std::function<void(const report::ReportOutput&)>& print)
    {
        auto file = folder.path() / "report.pdf";
        // One test may print several times to this path; without the removal, a print that writes
        // nothing would return the text of the one before.
        std::filesystem::remove(file);
        print(report::Pdf{file});
        if (!std::filesystem::exists(file))
            return {};
        return report::testing::commandOutput("pdftotext -layout '" + file.string() + "' -");
    }
};

TEST_F(ReportRuns, TheDeclarationReportSaysWhoseReturnWhichYearAndWhichBuilding)
{
    auto& shown = windowFor(1);
    const int company = owners->companyOwner;
    shown.showDeclaration(TreeNode::childNode(company, 1), "Déclaration", "cerfat2_1");

    auto text = printed([&](const auto& output) { imprimreportdrf(shown, company, 1, 0, output); });

    EXPECT_THAT(text, HasSubstr("DÉCLARATION 2072 DES REVENUS FONCIERS 2011 - 002 SCI HORIZON"));
    EXPECT_THAT(text, HasSubstr("Les Lilas"));
    EXPECT_THAT(text, HasSubstr("Loyers bruts encaissés"));
    // Les Lilas has one lot with one paid rent of 500.00, printed with a decimal comma.
    EXPECT_THAT(text, HasSubstr("500,00"));
    EXPECT_THAT(text, HasSubstr("© Éditeur - Gestion Module DRF - 5.0"));
    // Lines in the form's order.
    EXPECT_LT(text.find("Loyers bruts encaissés"), text.find("Total des recettes"));
}

TEST_F(ReportRuns, EachListPrintsThroughItsOwnLayoutAndAnyOtherListPrintsNothing)
{
    auto& shown = windowFor(2);
    const int person = owners->privateOwner;
    shown.showDeclaration(TreeNode::ownerNode(person), "Déclaration2", "Resultatadr");
    auto byAddress = printed([&](const auto& output) { imprimreportdrf(shown, person, 0, 0, output); });
    EXPECT_THAT(byAddress, HasSubstr("Immeuble 8"));

    // A list that has no declaration layout, its name padded with spaces as well: no file and no
    // message.
    shown.windowState.list.lvtabname = "  Travaux ";
    EXPECT_EQ(printed([&](const auto& output) { imprimreportdrf(shown, person, 0, 0, output); }), "");
    EXPECT_THAT(shown.recorder.messages, IsEmpty());

    // The list name is still the one set above, so the report by rate does not choose its layout
    // from it.
    auto byRate = printed([&](const auto& output) { imprimreportdrftaux(shown, person, 0, 1, output); });
    EXPECT_THAT(byRate, HasSubstr(" - LOT N°1 Lot 1"));
    EXPECT_THAT(byRate, HasSubstr("Détail par taux de déduction"));
}

TEST_F(ReportRuns, TheAssociateReportsHeadTheAssociate)
{
    auto& shown = windowFor(1);
    const int company = owners->companyOwner;
    shown.showDeclaration(TreeNode::childNode(company, 1), "Associé", "Resultatadr", ViewKind::Associates);

    auto all = printed([&](const auto& output) { imprimreportdrfassoc(shown, company, 0, output); });
    EXPECT_THAT(all, HasSubstr(" - Tous les associés"));
    auto one = printed([&](const auto& output) { imprimreportdrftauxassoc(shown, company, 1, output); });
    EXPECT_THAT(one, HasSubstr("ASSOCIE 1 - DURAND"));
    EXPECT_THAT(one, HasSubstr("Part de l’associé"));
}

TEST_F(ReportRuns, HeaderVariablesLastOnlyTheRunAndGiveBackWhatTheyHeld)
{
    auto& shown = windowFor(1);
    const int person = owners->privateOwner;
    shown.showDeclaration(TreeNode::ownerNode(person), "Déclaration", "cerfat2_1");
    // This variable exists before the run and must get its value back, whereas `zlibfiltre1` and
    // `zlibetat` did not exist and must be gone afterwards.
    shown.variables.set("zcopyright", Value(std::string("set by the list")));

    printed([&](const auto& output) { imprimreportdrf(shown, person, 0, 0, output); });

    EXPECT_EQ(shown.variables.find("zlibfiltre1"), nullptr);
    EXPECT_EQ(shown.variables.find("zlibetat"), nullptr);
    EXPECT_EQ(shown.variables.get("zcopyright").text(), "set by the list");
}

TEST_F(ReportRuns, AMissingLayoutOrCursorIsNamedAndTheVariablesAreGoneAllTheSame)
{
    auto& shown = windowFor(1);
    const int person = owners->privateOwner;
    // The layouts were copied into this test's own installation, so removing one leaves the module
    // tree and the other tests untouched.
    std::filesystem::remove(shown.place.velmdrf / "REPORTS" / "RPTDRFTAUX.layout");
    shown.showDeclaration(TreeNode::ownerNode(person), "Déclaration", "cerfat2_1");
    try {
        imprimreportdrftaux(shown, person, 0, 0, report::Pdf{folder.path() / "x.pdf"});
        FAIL() << "a missing layout must be refused";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("« RPTDRFTAUX »"));
    }
    EXPECT_EQ(shown.variables.find("zlibfiltre1"), nullptr);

    // The declaration layout reads the view's own cursor, not the list's copy of it.
    shown.cursors.closeCursor("cerfat2_1");
    // The inner handler checks the message and throws again, so that the outer check still sees
    // the exception and its type.
    EXPECT_THROW(
        {
            try {
                imprimreportdrf(shown, person, 0, 0, report::Pdf{folder.path() / "x.pdf"});
            } catch (const Error& error) {
                EXPECT_THAT(error.what(), HasSubstr("RPTDRF"));
                EXPECT_THAT(error.what(), HasSubstr("cerfat2_1"));
                throw;
            }
        },
        Error);
    EXPECT_EQ(shown.variables.find("zlibetat"), nullptr);
}

TEST_F(ReportRuns, AHostNameThatLooksLikeMarkupIsPrintedAsItStands)
{
    // `windowFor` would write the host at once, and the extra owner has to be in it before that,
    // so the steps are done by hand here.
    owners = std::make_unique<Owners>(1);
    auto tricky = owners->host.owner("<b>DUPONT</b> & fils");
    payRent(tricky.building("<i>Villa</i>").lot("A"));
    window = std::make_unique<PrintWindow>(layOutHost(nextRoot(), owners->host));
    window->showDeclaration(TreeNode::childNode(tricky.code(), 1), "Déclaration", "cerfat2_1");

    auto text = printed([&](const auto& output) { imprimreportdrf(*window, tricky.code(), 1, 0, output); });
    EXPECT_THAT(text, HasSubstr("<b>DUPONT</b> & fils"));
    EXPECT_THAT(text, HasSubstr("<i>Villa</i>"));
    // The name has to be escaped for the layout without the escape showing in print.
    EXPECT_THAT(text, Not(HasSubstr("&amp;")));
}

} // namespace
} // namespace drf::testing
