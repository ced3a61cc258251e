// The print procedures as the commands stored in the shipped menus call them.

#include "explorer/menus/placeholders.h"
#include "output/ui/print/print_procedures.h"
#include "output_ui/print_window.h"
#include "platform/temporary_folder.h"
#include "tables/layouts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// A company with a building, an isolated lot and two associates, computed over 2011.
class PrintProcedures : public ::testing::Test
{
protected:
    PrintProcedures()
    {
        auto company = host.owner("SCI HORIZON").company(100.00_eur);
        company.associate("DURAND", 60.00_eur).associate("LEROY", 40.00_eur);
        payRent(company.building("Les Lilas").lot("Studio"));
        payRent(company.lot("Garage"));
        owner = company.code();
        window = std::make_unique<PrintWindow>(layOutHost(folder.path(), host));
        // Registration needs the finished window, which holds the two registries and is also the
        // window that the procedures and dialogs print from.
        registerPrinting(window->procedures, *window);
        registerPrintForms(window->forms, *window);
    }

    /// The shipped command-menu entries whose command calls `procedure`.
    std::vector<tables::Tmenu> shippedCommands(std::string_view procedure) const
    {
        std::vector<tables::Tmenu> commands;
        // Read from the installed copy, so the test follows the menus as they ship. The comparison
        // is by prefix: `imprimpdf` also finds commands that call `imprimpdfassoc`, and
        // `imprimreportdrf` those that call its longer namesakes.
        auto rows = tables::readFile<tables::Tmenu>(window->installation().velmdrfs / "tmenu.dbf");
        for (auto& row : rows)
            if (trim(row.type) == "cmd" && row.filtre.starts_with(procedure))
                commands.push_back(std::move(row));
        return commands;
    }

    /// Runs a stored command as the command menu does, its placeholder words replaced.
    void runMenuCommand(const std::string& command)
    {
        // Stands for a selection in the tree, this owner and code 1, from which the placeholder
        // words of the command are filled in.
        explorer::CurrentSelection selection{.ecpropr = owner, .eccode = "1"};
        auto replaced = explorer::menuCommand(command, {selection, window->settings});
        window->guarded([&] { window->run(replaced, "tmenu"); });
    }

    platform::TemporaryFolder folder;
    samplehost::SampleHost host;
    int owner = 0;
    std::unique_ptr<PrintWindow> window;
};

/// Closes the modal dialog that a command opens, once it shows, and keeps what its heading read.
class ModalCloser
{
public:
    // A modal dialog runs its own event loop inside the command that opens it, so the test gets no
    // control back until the dialog closes. The timer ticks within that loop; a closer must
    // therefore exist before the command runs.
    ModalCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // No dialog is up yet, or the modal widget is of another type: the next tick looks
            // again.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Hidden labels are skipped, so `shown` holds what a user could read.
            for (const auto* label : dialog->findChildren<QLabel*>())
                if (label->isVisibleTo(dialog))
                    shown.push_back(label->text().toStdString());
            names.push_back(dialog->objectName().toStdString());
            dialog->reject();
        });
        // The timer keeps repeating, so one closer serves several dialogs opened one after the
        // other.
        timer_.start(10);
    }

    std::vector<std::string> names; ///< object names of the dialogs closed
    std::vector<std::string> shown; ///< texts of their visible labels

private:
    QTimer timer_;
};

TEST_F(PrintProcedures, EveryPrintEntryOfTheShippedMenusRunsItsProcedure)
{
    ModalCloser closer;
    std::vector<tables::Tmenu> commands;
    for (auto procedure : {"imprimpdf", "imprimreportdrf"})
        for (auto& command : shippedCommands(procedure))
            commands.push_back(std::move(command));
    // Without a lower bound, a menu table that yields no commands would let the loop below pass
    // without running anything.
    ASSERT_GT(commands.size(), 20U);
    for (const auto& command : commands) {
        // Each menu is shown over its own list: the associates' menus over the company's shares.
        auto menu = std::string(trim(command.nomform));
        if (menu == "Répartition" || menu == "Quote-part")
            window->showDeclaration(TreeNode::childNode(owner, 1), menu, "Resultatadr", ViewKind::Associates);
        else
            window->showDeclaration(TreeNode::ownerNode(owner), "Déclaration", "cerfat2");
        SCOPED_TRACE(command.filtre);
        runMenuCommand(command.filtre);
    }

    EXPECT_THAT(window->recorder.messages, IsEmpty());
    EXPECT_THAT(window->opened, Contains("2072S.xfdf"));
    EXPECT_THAT(window->opened, Contains(StartsWith("AN1")));
    EXPECT_THAT(window->opened, Contains("2072S-AN2.xfdf"));
    EXPECT_THAT(closer.names, Contains("frmimprimdrf"));
    EXPECT_TRUE(std::filesystem::exists(window->reportFile()));
}

TEST_F(PrintProcedures, LookUpsAndTheAddressCountAnswerStoredCommands)
{
    window->run("a = nomimm(" + std::to_string(owner) + ", 1)\n" + "b = nomassoc(" + std::to_string(owner) +
                    ", 0)\n" + "c = Nometat(" + std::to_string(owner) + ")\n" + "d = nblotdrf(" +
                    std::to_string(owner) + ", '2072', 0)\n",
                "test");
    EXPECT_EQ(window->variables.get("a").text(), "Les Lilas");
    EXPECT_EQ(window->variables.get("b").text(), "Tous les associés");
    EXPECT_EQ(window->variables.get("c").text(), "2072");
    // The building counts as one address and the isolated garage as another, which makes two.
    EXPECT_EQ(window->variables.get("d").number(), Decimal(2));
}

TEST_F(PrintProcedures, TheWritersWriteTheirFilesAndOpenThemWhenAStoredCommandCallsThem)
{
    const auto code = std::to_string(owner);
    // The associates' view saves the default choice of address columns that annex 2 pages by.
    window->showDeclaration(TreeNode::ownerNode(owner), "Répartition", "cerfat2", ViewKind::Associates);
    // One script calls the writers in turn, passing the form number as text and `.F.` as the
    // script's false.
    window->run("PDF2072S(" + code + ", '2072', 0)\n" + "PDF2072SAN1(" + code + ", '2072', 0, 1)\n" +
                    "PDF2072SAN2(" + code + ", '2072', 0, 0)\n" + "PDFassoc(" + code + ", '2072', 1, 0)\n" +
                    "PDF(" + code + ", '2072', 0, .F.)\n",
                "test");
    EXPECT_THAT(window->opened, Contains("2072S.xfdf"));
    EXPECT_THAT(window->opened, Contains(StartsWith("AN1")));
    // Annex 2 of every associate of the company, then the one of the first associate.
    EXPECT_THAT(window->opened,
                Contains(StartsWith("AN2" + std::string(3 - code.size(), '0') + code + "001")));
    // The owner code is padded to three digits and the associate follows in three more, so owner 1
    // gives `AN2001001` and `AN2001002`.
    EXPECT_THAT(window->opened,
                Contains(StartsWith("AN2" + std::string(3 - code.size(), '0') + code + "002")));
    EXPECT_THAT(window->opened, Contains("2072S-AN2.xfdf"));
    EXPECT_THAT(window->opened, Contains("tmp.xfdf"));
    // Counted after the first script, so that the call below is judged by whether it adds a file.
    const auto opened = window->opened.size();
    window->run("PDF2072SAN1(" + code + ", '2072', 0, 2)", "test");
    EXPECT_EQ(window->opened.size(), opened) << "annex 1 in a mode other than 1 or 3 does nothing";
}

TEST_F(PrintProcedures, ThePrintDialogsOpenAsFormsWithTheirArgumentsCountingAsZeroWhenNotNumbers)
{
    ModalCloser closer;
    auto key = std::to_string(owner);
    // The third argument of `frmimprimassoc` is the associate: 2 heads the dialog with LEROY,
    // while the text 'deux' counts as 0 and stands for all associates.
    window->run("DO FORM frmimprimdrf WITH ofrmref, 0, 0, .T., " + key + ", 'x', 0, 0, .F.\n" +
                    "DO FORM frmimprimassoc WITH ofrmref, 0, 2, .T., " + key + ", 0, 0, 0\n" +
                    "DO FORM frmimprimassoc WITH ofrmref, 0, 'deux', .T., " + key + "\n",
                "test");

    // Each `DO FORM` waits until its dialog is closed, so the names come in the order of the
    // script.
    EXPECT_THAT(closer.names, ::testing::ElementsAre("frmimprimdrf", "frmimprimassoc", "frmimprimassoc"));
    EXPECT_THAT(closer.shown, Contains(HasSubstr("SCI HORIZON")));
    EXPECT_THAT(closer.shown, Contains(HasSubstr("LEROY")));
    EXPECT_THAT(closer.shown, Contains(HasSubstr("Tous les associés")));
}

} // namespace
} // namespace drf::testing
