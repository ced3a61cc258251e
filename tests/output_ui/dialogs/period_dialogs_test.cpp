/*
 * Checks the dialog that turns a start and an end date into one string, a title padded with blanks
 * and followed by a row filter. Tests set the date boxes, validate, cut the result in two with
 * splitChoice and run the filter over a small table of payments, so that a filter is judged by the
 * rows it keeps and not by its wording. The window of the fixture supplies the fiscal dates and
 * collects messages and variables. The last test goes through the functions that open the dialog
 * modally, with timers acting as the user.
 */
#include "output/ui/dialogs/period_dialogs.h"
#include "output_ui/print_window.h"
#include "platform/temporary_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Payment rows of an entry list: their date and the fee column.
std::shared_ptr<Cursor> payments()
{
    // The dates lie on and one day beyond both ends of 2011, which shows whether a bound is
    // inclusive. One row has no date, and only the row of 30 June carries a fee.
    auto rows = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"regltdate", ColumnType::Date, 8, 0},
                                                                     {"col4", ColumnType::Number, 12, 2}});
    rows->append({Value(Date()), Value(0.00_eur)});
    rows->append({Value(Date::fromYmd(2010, 12, 31)), Value(0.00_eur)});
    rows->append({Value(Date::fromYmd(2011, 1, 1)), Value(0.00_eur)});
    rows->append({Value(Date::fromYmd(2011, 6, 30)), Value(120.00_eur)});
    rows->append({Value(Date::fromYmd(2011, 12, 31)), Value(0.00_eur)});
    rows->append({Value(Date::fromYmd(2012, 1, 1)), Value(0.00_eur)});
    return rows;
}

/// The payment dates, as dd/mm/yyyy, of the rows that the filter keeps.
std::vector<std::string> kept(const std::string& filter)
{
    auto rows = payments();
    auto condition = Expression::parse(filter);
    // The condition gets a bare pointer to the cursor, so rows has to stay alive while rows are
    // tested.
    condition.bind(rows.get(), nullptr);
    std::vector<std::string> dates;
    for (std::size_t row = 0; row < rows->size(); ++row)
        if (condition.test(rows->row(row)))
            dates.push_back(rows->value(row, 0).date().french());
    return dates;
}

// Gives each test a window over a temporary folder of its own, so settings or messages changed in
// one test do not reach the next.
class PeriodDialogs : public ::testing::Test
{
protected:
    PeriodDialogs()
        : window(tables::Installation::forModuleFolder(folder.path()))
    {}

    // Must stay declared before window: members are built in this order, and the window is
    // constructed from the folder's path.
    platform::TemporaryFolder folder;
    PrintWindow window;
};

TEST_F(PeriodDialogs, TheFiscalPeriodGivesATitlePaddedTo256AndAFilterOnThePaymentDate)
{
    PeriodDialog dialog(window, false);
    EXPECT_EQ(dialog.startBox()->date(), QDate(2011, 1, 1));
    EXPECT_EQ(dialog.endBox()->date(), QDate(2011, 12, 31));
    EXPECT_EQ(dialog.feesBox(), nullptr);

    dialog.validate();
    const auto& result = dialog.result();
    const std::string title = " - Période : 01/01/2011 --> 31/12/2011";
    ASSERT_EQ(title.size() - 1, 38u); // the accented letter takes two bytes
    // 218 blanks and 38 characters make 256. Counted in bytes the title has 39, so the padding
    // goes by characters.
    EXPECT_EQ(result.substr(0, 218), std::string(218, ' '));
    EXPECT_EQ(result.substr(218, title.size()), title);

    auto choice = splitChoice(result);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title, "- Période : 01/01/2011 --> 31/12/2011");
    EXPECT_THAT(kept(choice->filter), ElementsAre("01/01/2011", "30/06/2011", "31/12/2011"));
    EXPECT_EQ(dialog.result(), result);
    // Beyond the blanks and the title the result holds the filter and nothing else.
    EXPECT_EQ(dialog.result().size() - title.size(), 218u + choice->filter.size());
}

TEST_F(PeriodDialogs, OnlyTheYearsAreChecked)
{
    struct Case
    {
        QDate start, end;
        bool accepted;
        std::vector<std::string> rows;
    };
    // 2012 to 2011 is refused. June to January 2011 is accepted because the years are equal,
    // although no payment can lie in it. A period of one day keeps the payment of that day, so
    // both bounds are inclusive.
    const Case cases[] = {
        {QDate(2012, 1, 1), QDate(2011, 12, 31), false, {}},
        {QDate(2011, 6, 30), QDate(2011, 1, 1), true, {}},
        {QDate(2011, 6, 30), QDate(2011, 6, 30), true, {"30/06/2011"}},
    };
    for (const auto& each : cases) {
        // The window outlives the rounds of the loop, so messages of an earlier case would be
        // counted again.
        window.recorder.messages.clear();
        PeriodDialog dialog(window, false);
        // Shown so that the visibility check below can tell that a refusal leaves the dialog open
        // with its dates.
        dialog.show();
        dialog.startBox()->setDate(each.start);
        dialog.endBox()->setDate(each.end);
        dialog.validate();
        auto choice = splitChoice(dialog.result());
        EXPECT_EQ(choice.has_value(), each.accepted) << each.start.toString().toStdString();
        if (each.accepted) {
            EXPECT_THAT(window.recorder.messages, IsEmpty());
            EXPECT_EQ(kept(choice->filter), each.rows);
        } else {
            EXPECT_THAT(window.recorder.messages, ElementsAre(HasSubstr("(MSG201) - ")));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.startBox()->date(), each.start);
        }
    }
}

TEST_F(PeriodDialogs, AnEmptyStartSetsNoLowerBoundAndAnEmptyEndIsRefused)
{
    PeriodDialog open(window, false);
    // The minimum date of the box stands for no date and is displayed as a single blank.
    open.startBox()->setDate(open.startBox()->minimumDate());
    EXPECT_EQ(open.startBox()->text(), " ");
    open.validate();
    auto choice = splitChoice(open.result());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title, "- Période :   /  /     --> 31/12/2011");
    // Without a lower bound the row with no date and the one of 2010 come in; the end still shuts
    // out 01/01/2012.
    EXPECT_THAT(kept(choice->filter),
                ElementsAre("  /  /    ", "31/12/2010", "01/01/2011", "30/06/2011", "31/12/2011"));

    PeriodDialog noEnd(window, false);
    noEnd.endBox()->setDate(noEnd.endBox()->minimumDate());
    noEnd.validate();
    // After a refusal the result is the same as after a cancel, so a caller cannot take it for a
    // period.
    EXPECT_EQ(noEnd.result(), cancelledChoice);
    EXPECT_THAT(window.recorder.messages, ElementsAre(HasSubstr("(MSG201) - ")));
}

TEST_F(PeriodDialogs, LeavingOutTheFeesKeepsTheTitleAndNarrowsTheFilter)
{
    // The second argument decides whether the fees box exists; with false, feesBox returns null.
    PeriodDialog plain(window, true);
    ASSERT_NE(plain.feesBox(), nullptr);
    EXPECT_FALSE(plain.feesBox()->isChecked());
    EXPECT_EQ(plain.feesBox()->text(), "Sans les honoraires");
    plain.validate();

    PeriodDialog withoutFees(window, true);
    withoutFees.feesBox()->setChecked(true);
    withoutFees.validate();

    auto all = splitChoice(plain.result());
    auto narrowed = splitChoice(withoutFees.result());
    ASSERT_TRUE(all && narrowed);
    EXPECT_EQ(all->title, narrowed->title);
    // The title does not tell the two choices apart; the extra condition is only in the filter.
    EXPECT_GT(narrowed->filter.size(), all->filter.size());
    // The payment of 30/06/2011 drops out because its fee column holds 120.00.
    EXPECT_THAT(kept(narrowed->filter), ElementsAre("01/01/2011", "31/12/2011"));
}

TEST_F(PeriodDialogs, CancellingReturnsCancelAndEveryOpeningStartsFromTheFiscalPeriod)
{
    window.settings.fiscdeb = Date::fromYmd(2010, 4, 1);
    // The call below blocks until the dialog closes, so the action is queued first and runs in the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<PeriodDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Choix Période");
        EXPECT_EQ(dialog->startBox()->date(), QDate(2010, 4, 1));
        // Changed before the cancel so that the second opening can show that the date was not
        // remembered.
        dialog->startBox()->setDate(QDate(2011, 3, 1));
        dialog->reject();
    });
    EXPECT_EQ(frmchoix2(window), "CANCEL");
    EXPECT_EQ(window.variables.get("monfiltre").text(), "CANCEL");
    // A cancel puts the word into the filter variable but leaves the title empty.
    EXPECT_EQ(window.variables.get("montitre").text(), "");

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<PeriodDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->startBox()->date(), QDate(2010, 4, 1));
        dialog->validate();
    });
    auto result = frmchoix(window);
    EXPECT_THAT(result, HasSubstr(" - Période : 01/04/2010 --> 31/12/2011"));
    EXPECT_EQ(window.variables.get("monfiltre").text(), result);
    // The filter variable takes the whole result, padding included, while the title variable holds
    // the title without its leading blank.
    EXPECT_EQ(window.variables.get("montitre").text(), "- Période : 01/04/2010 --> 31/12/2011");
}

} // namespace
} // namespace drf::testing
