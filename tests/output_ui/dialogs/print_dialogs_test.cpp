/*
 * Exercises the two print dialogs, for an owner's declaration and for an associate, against a
 * sample host written to a temporary folder. A test may store a choice of addresses, then builds a
 * dialog, sets its buttons or drop-downs and calls validate directly, without showing it. The
 * outcome is read from the stored rows, the messages and opened files recorded by the window, or
 * the text of a report sent to a PDF. Expected positions and numbers rest on the owners, buildings
 * and lots that the fixture creates, and on their order.
 */
#include "computation/declaration_sources.h"
#include "output/ui/dialogs/associate_print_dialog.h"
#include "output/ui/dialogs/declaration_print_dialog.h"
#include "output_ui/print_window.h"
#include "platform/temporary_folder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Choice = std::tuple<int, int, int, int>; ///< owner, building, lot, column

/// Owner 1 with three addresses, by name: the isolated lot "Garage" (0, 1), the building
/// "Le Port" (2, its own record 0) and the building "Les Lilas" (1, 0), whose lots are both
/// numbered 1. Owner 2 has an associate numbered 1 too.
class PrintDialogs : public ::testing::Test
{
protected:
    // The buildings are created in the reverse of their name order, so a list sorted by number
    // would differ from one sorted by name. The host has to be complete before layOutHost writes
    // it, which is why the window is made last.
    PrintDialogs()
    {
        auto company = host.owner("SCI HORIZON").company(100.00_eur);
        company.associate("DURAND", 60.00_eur);
        payRent(company.building("Les Lilas").lot("Studio des Lilas"));
        payRent(company.building("Le Port").lot("T2 du Port"));
        payRent(company.lot("Garage"));
        host.owner("AUTRE").company(10.00_eur).associate("MOREAU", 10.00_eur);
        window = std::make_unique<PrintWindow>(layOutHost(folder.path(), host));
    }

    // Reads the rows back from the database for owner 1 only, so it shows what was really stored
    // and not what a dialog holds.
    std::vector<Choice> stored() const
    {
        std::vector<Choice> rows;
        for (const auto& row : ownerRows<tables::Cmodeselect>(window->place.velmdrfd, "cmodeselect", 1))
            rows.emplace_back(row.propr, row.imm, row.lot, row.col);
        return rows;
    }

    void store(std::vector<tables::Cmodeselect> rows) { storeChoice(window->place, 1, rows); }

    // Finds a drop-down by its object name; k runs from 1 to 8.
    QComboBox* dropDown(QDialog& dialog, int k)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("Immeuble%1").arg(k));
    }

    // In the result 0 is the blank row at the top of the list and -1 means that nothing is
    // selected.
    std::vector<int> positions(QDialog& dialog)
    {
        std::vector<int> result;
        for (int k = 1; k <= 8; ++k)
            result.push_back(dropDown(dialog, k)->currentIndex());
        return result;
    }

    // Compares the whole text, since "Déclaration fiscale " with its final blank and "Déclaration
    // fiscale (PDF)" are different buttons. Returns null when none matches.
    QRadioButton* choice(QDialog& dialog, const QString& text)
    {
        for (auto* button : dialog.findChildren<QRadioButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // Hidden labels are left out. isVisibleTo answers as if the dialog were on screen, which it
    // need not be here.
    std::vector<QString> labels(QDialog& dialog)
    {
        std::vector<QString> result;
        for (auto* label : dialog.findChildren<QLabel*>())
            if (label->isVisibleTo(&dialog))
                result.push_back(label->text());
        return result;
    }

    // The final dash makes pdftotext write to standard output, where the command's text is picked
    // up.
    std::string reportText(const std::filesystem::path& file)
    {
        return report::testing::commandOutput("pdftotext -layout '" + file.string() + "' -");
    }

    platform::TemporaryFolder folder;
    samplehost::SampleHost host;
    std::unique_ptr<PrintWindow> window;
};

TEST_F(PrintDialogs, TheAddressesComeByNameAfterABlankRow)
{
    auto addresses = printAddresses(window->place, 1);
    ASSERT_EQ(addresses.size(), 4u);
    // The blank row is 30 spaces, not an empty string, and takes index 0, so the first real
    // address has index 1.
    EXPECT_EQ(addresses[0].name, std::string(30, ' '));
    EXPECT_EQ(addresses[1].name, "Garage");
    EXPECT_EQ(addresses[2].name, "Le Port");
    EXPECT_EQ(addresses[3].name, "Les Lilas");
    // A building is listed by its own record, lot 0, and its lots do not appear as addresses.
    EXPECT_EQ(std::pair(addresses[2].imm, addresses[2].lot), std::pair(2, 0));
}

TEST_F(PrintDialogs, WithoutAStoredChoiceDropDownKHoldsTheKthAddress)
{
    store({});
    DeclarationPrintDialog dialog(*window, {.propr = 1});
    // Three addresses fill the first three drop-downs; the other five have no selection at all,
    // not even the blank row.
    EXPECT_THAT(positions(dialog), ElementsAre(1, 2, 3, -1, -1, -1, -1, -1));
    EXPECT_FALSE(dialog.selecting());
    EXPECT_FALSE(dropDown(dialog, 1)->isVisibleTo(&dialog));
}

TEST_F(PrintDialogs, StoredRowsFillTheDropDownsInTheirOrderAndValiderStoresThemAgain)
{
    store({{1, 1, 0, 1}, {1, 0, 1, 3}});
    DeclarationPrintDialog dialog(*window, {.propr = 1, .selection = true});
    EXPECT_TRUE(dialog.selecting());
    EXPECT_TRUE(dropDown(dialog, 1)->isVisibleTo(&dialog));
    EXPECT_FALSE(choice(dialog, "Déclaration fiscale (PDF)")->isVisibleTo(&dialog));
    // Building 1 is "Les Lilas" at index 3 and lot (0, 1) is "Garage" at index 1. With stored rows
    // the unused drop-downs stand on the blank row, unlike the case without any.
    EXPECT_THAT(positions(dialog), ElementsAre(3, 1, 0, 0, 0, 0, 0, 0));

    dialog.validate();
    // The column stored is the number of the drop-down: the second row came in with column 3, was
    // shown in drop-down 2 and goes back as 2.
    EXPECT_THAT(stored(), ElementsAre(Choice{1, 1, 0, 1}, Choice{1, 0, 1, 2}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintDialogs, TheSameAddressTwiceIsStoredTwiceAndAllBlankStoresNothing)
{
    store({{1, 2, 0, 1}});
    DeclarationPrintDialog twice(*window, {.propr = 1, .selection = true});
    // Index 2 is "Le Port", already held by drop-down 1 from the stored row.
    dropDown(twice, 5)->setCurrentIndex(2);
    twice.validate();
    // Blank drop-downs are skipped without closing the gap, so the second row keeps column 5.
    EXPECT_THAT(stored(), ElementsAre(Choice{1, 2, 0, 1}, Choice{1, 2, 0, 5}));

    DeclarationPrintDialog blank(*window, {.propr = 1, .selection = true});
    for (int k = 1; k <= 8; ++k)
        dropDown(blank, k)->setCurrentIndex(0);
    blank.validate();
    EXPECT_THAT(stored(), IsEmpty());
    // The form is opened for the blank choice too, hence twice.
    EXPECT_THAT(window->opened, ElementsAre("tmp.xfdf", "tmp.xfdf"));
}

TEST_F(PrintDialogs, VoirDetailsActsOnceOnlyOnTheWholeOwnersPdf)
{
    DeclarationPrintDialog dialog(*window, {.propr = 1});
    // With the report chosen instead of the PDF, showDetails must leave the dialog as it is.
    choice(dialog, "Déclaration fiscale ")->setChecked(true);
    dialog.showDetails();
    EXPECT_FALSE(dialog.selecting());

    choice(dialog, "Déclaration fiscale (PDF)")->setChecked(true);
    dialog.showDetails();
    EXPECT_TRUE(dialog.selecting());
    // Once the details are open, "Voir Détails" is the one button that is disabled.
    for (auto* button : dialog.findChildren<QPushButton*>())
        EXPECT_EQ(button->isEnabled(), button->text() != "Voir Détails") << button->text().toStdString();
    dialog.showDetails();
    EXPECT_TRUE(dialog.selecting());

    // With a building given, the request for a selection is ignored.
    DeclarationPrintDialog ofABuilding(*window, {.propr = 1, .imm = 1, .selection = true});
    EXPECT_FALSE(ofABuilding.selecting());
}

TEST_F(PrintDialogs, ThePdfOfABuildingIsRefusedAndAnnulerChangesNothing)
{
    store({{1, 1, 0, 1}});
    DeclarationPrintDialog building(*window, {.propr = 1, .imm = 1});
    // The PDF is the choice in force when nothing else is checked, so this asks for the PDF of a
    // single building.
    building.validate();
    EXPECT_THAT(window->recorder.messages, ElementsAre(HasSubstr("(MSG008) - ")));
    EXPECT_THAT(window->opened, IsEmpty());

    DeclarationPrintDialog cancelled(*window, {.propr = 1, .selection = true});
    dropDown(cancelled, 1)->setCurrentIndex(2);
    cancelled.reject();
    EXPECT_THAT(stored(), ElementsAre(Choice{1, 1, 0, 1}));
}

TEST_F(PrintDialogs, ThePdfChoiceWritesTheOwnersOwnFormOverItsAddresses)
{
    DeclarationPrintDialog dialog(*window, {.propr = 1});
    dialog.validate();
    EXPECT_THAT(window->recorder.messages, IsEmpty());
    EXPECT_THAT(window->opened, ElementsAre("tmp.xfdf"));
}

TEST_F(PrintDialogs, TheHeadingNamesTheLotOfTheBuildingGiven)
{
    window->showDeclaration(TreeNode::lotNode(1, 2, 1), "Déclaration", "cerfat2_1");
    auto file = folder.path() / "lot.pdf";
    // Sending the report to a PDF file lets the test read its text afterwards.
    DeclarationPrintDialog dialog(*window,
                                  {.propr = 1, .imm = 2, .lot = 1, .reportOutput = report::Pdf{file}});
    // The owner's and building's numbers are padded to three digits, the lot's is not.
    EXPECT_THAT(labels(dialog), ::testing::Contains(QString("002  Le Port")));
    EXPECT_THAT(labels(dialog), ::testing::Contains(QString("1  T2 du Port")));

    choice(dialog, "Déclaration fiscale ")->setChecked(true);
    dialog.validate();
    auto text = reportText(file);
    EXPECT_THAT(text, HasSubstr("Le Port - LOT N°1 T2 du Port"));
    // Printing must not leave its filter variable behind in the window.
    EXPECT_EQ(window->variables.find("zlibfiltre1"), nullptr);
}

TEST_F(PrintDialogs, TheWholeOwnersReportHasNoBuildingHeading)
{
    window->showDeclaration(TreeNode::ownerNode(1), "Déclaration", "cerfat2_1");
    auto file = folder.path() / "owner.pdf";
    DeclarationPrintDialog dialog(*window, {.propr = 1, .reportOutput = report::Pdf{file}});
    EXPECT_THAT(labels(dialog), ::testing::Contains(QString("001  SCI HORIZON")));
    // The labels helper skips hidden ones, so this holds whether the heading is missing or only
    // hidden.
    EXPECT_THAT(labels(dialog), ::testing::Not(::testing::Contains(QString("Immeuble :"))));
    choice(dialog, "Déclaration fiscale ")->setChecked(true);
    dialog.validate();
    EXPECT_THAT(reportText(file), HasSubstr("DÉCLARATION 2072 DES REVENUS FONCIERS 2011 - 001 SCI HORIZON"));
}

TEST_F(PrintDialogs, AllOwnersAndAllIsolatedLotsAreSaidSo)
{
    // Owner 0 stands for all owners and building -1 for all isolated lots.
    DeclarationPrintDialog all(*window, {.propr = 0, .imm = -1});
    EXPECT_THAT(labels(all), ::testing::Contains(QString("Tous les propriétaires")));
    EXPECT_THAT(labels(all), ::testing::Contains(QString("Tous les lots isolés")));
}

TEST_F(PrintDialogs, AHostNameIsShownAsPlainText)
{
    host.owners.front().nom = "<b>SCI</b> &amp; co";
    // Changing the host object alone would not alter the files laid out by the fixture; they are
    // written again before the dialog is built.
    host.write(window->place.velmdata);
    DeclarationPrintDialog dialog(*window, {.propr = 1});
    // With Qt's automatic format the name would be taken for rich text, losing its tags and
    // showing the entity as a bare ampersand.
    for (auto* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_THAT(labels(dialog), ::testing::Contains(QString("001  <b>SCI</b> &amp; co")));
}

TEST_F(PrintDialogs, TheAssociateDialogShowsTheAssociateOfTheOwnerGiven)
{
    // Both owners have an associate numbered 1, so looking up the number without the owner could
    // give DURAND here.
    AssociatePrintDialog second(*window, {.associate = 1, .propr = 2});
    EXPECT_THAT(labels(second), ::testing::Contains(QString("001  MOREAU")));
    EXPECT_TRUE(choice(second, "Déclaration 2072-I PDF")->isChecked());

    AssociatePrintDialog first(*window, {.associate = 1, .propr = 1});
    EXPECT_THAT(labels(first), ::testing::Contains(QString("001  DURAND")));
    first.validate();
    EXPECT_THAT(window->opened, ElementsAre("2072S-AN2.xfdf"));

    // With no owner given, the heading speaks of all owners.
    AssociatePrintDialog noOwner(*window, {.associate = 0, .propr = 0});
    EXPECT_THAT(labels(noOwner), ::testing::Contains(QString("Tous les propriétaires")));
}

TEST_F(PrintDialogs, AllAssociatesPrintOnlyTheReport)
{
    window->showDeclaration(TreeNode::ownerNode(1), "Associés", "cerfat2", ViewKind::Associates);
    auto file = folder.path() / "associates.pdf";
    AssociatePrintDialog dialog(*window, {.associate = 0, .propr = 1, .reportOutput = report::Pdf{file}});
    EXPECT_THAT(labels(dialog), ::testing::Contains(QString("000  Tous les associés")));
    // Associate 0 means all of them; the PDF form is then not offered and the report is checked
    // from the start.
    EXPECT_FALSE(choice(dialog, "Déclaration 2072-I PDF")->isEnabled());
    EXPECT_TRUE(choice(dialog, "Déclaration fiscale ")->isChecked());

    dialog.validate();
    EXPECT_THAT(reportText(file), HasSubstr("ASSOCIE 0 - Tous les associés"));
    EXPECT_EQ(window->variables.find("zlibfiltre"), nullptr);
    EXPECT_THAT(window->opened, IsEmpty());
}

} // namespace
} // namespace drf::testing
