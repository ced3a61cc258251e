/*
 * Drives the list side of the explorer control through its own members and through simulated mouse
 * and key input, then checks cells, row order and the events raised. The control counts rows from
 * 0 and columns from 1, while the Qt model counts both from 0, so the helpers subtract one from
 * the column. Tests that send input show the control first and call settle before they look at the
 * outcome.
 */
#include "explorer_fixture.h"

#include "base/error.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gmock/gmock.h>

using namespace drf::explorer;
using drf::explorer::testing::ExplorerTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class List : public ExplorerTest
{
protected:
    /// Three payments: a name, an amount (type 2) and a date as a day number (type 3).
    void fillPayments()
    {
        control->lvaddcolumn("Locataire", 150);
        control->lvaddcolumn("Montant", 90);
        control->lvaddcolumn("Date", 80);
        control->setLvcolumndatatype(2, 2);
        control->setLvcolumndatatype(3, 3);
        control->lvadditem("Fabre;       1234,50 ;     40617  ");
        control->lvadditem("émile;         99,00 ;     40544  ");
        // Has neither amount nor date, so that the sort tests cover blank cells too.
        control->lvadditem("Durand;;          ");
        // The numbers 100 to 102 travel with their records, so they tell after a sort which record
        // stands in which row.
        for (int row = 0; row < 3; ++row)
            control->setLvlistdata(row, 100 + row);
    }

    // Gives the text as displayed, which can differ from the stored cell that lvcelltext returns.
    QString shown(int row, int column) const
    {
        return control->listView()->model()->index(row, column - 1).data().toString();
    }

    // The row data from top to bottom, which is the present order of the records.
    std::vector<double> keys() const
    {
        std::vector<double> keys;
        keys.reserve(static_cast<std::size_t>(control->lvlistcount()));
        for (int row = 0; row < control->lvlistcount(); ++row)
            keys.push_back(control->lvlistdata(row));
        return keys;
    }

    // Clicks five pixels inside the left edge of the column's header. The click goes to the
    // viewport, the widget that receives a header's mouse input.
    void clickHeader(int column)
    {
        auto* header = control->listView()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column - 1) + 5, 5));
        settle();
    }
};

TEST_F(List, RowsCountFromZeroAndColumnsFromOne)
{
    fillPayments();

    // lvadditem returns the index of the new row, so the fourth row gives 3.
    EXPECT_EQ(control->lvadditem("Garnier;10,00 ;"), 3);
    EXPECT_EQ(control->lvlistcount(), 4);
    EXPECT_EQ(control->lvcolumncount(), 3);
    EXPECT_EQ(control->lvcelltext(0, 1), "Fabre");
    EXPECT_EQ(control->lvcelltext(0, 2), "       1234,50 ");
    EXPECT_EQ(control->lvcelltext(2, 2), "");
    EXPECT_EQ(control->lvcelltext(0, 7), "");
    EXPECT_EQ(control->lvcolumntext(2), "Montant");
    EXPECT_EQ(control->lvcolumnwidth(1), 150);
    // Adding rows makes none of them current.
    EXPECT_EQ(control->lvListIndex(), -1);
}

// Reading outside the list gives an empty text or 0, while writing there throws. With three rows
// and three columns, row 3 and column 4 are the first ones out of range.
TEST_F(List, AMissingRowReadsEmptyAndCannotBeWritten)
{
    fillPayments();

    EXPECT_EQ(control->lvcelltext(-1, 1), "");
    EXPECT_EQ(control->lvlistdata(-1), 0);
    EXPECT_EQ(control->lvlistcargo(3), "");
    EXPECT_THROW(control->setLvlistdata(3, 1), drf::Error);
    EXPECT_THROW(control->setLvcelltext(-1, 1, "x"), drf::Error);
    EXPECT_THROW(control->setLvcolumnwidth(4, 10), drf::Error);
}

// The row starts with one cell. Writing column 3 creates the empty second cell as well, and column
// 4 still reads as empty.
TEST_F(List, WritingACellPastTheLastAddsEmptyCellsBeforeIt)
{
    control->lvadditem("a");

    control->setLvcelltext(0, 3, "c");
    control->setLvcelltext(0, 1, "A;1");

    EXPECT_EQ(control->lvcelltext(0, 2), "");
    EXPECT_EQ(control->lvcelltext(0, 3), "c");
    EXPECT_EQ(control->lvcelltext(0, 1), "A,1") << "a semicolon written into a cell cannot split it";
    EXPECT_EQ(control->lvcelltext(0, 4), "");
}

// Type 3 changes the display only: 40617 shows as 15/03/2011, while lvcelltext still returns the
// number with its blanks. Day 0 is a real date, whereas a blank cell shows nothing.
TEST_F(List, DayNumbersShowAsFrenchDatesAndNumbersAlignRight)
{
    control->lvaddcolumn("Jour", 80);
    control->lvaddcolumn("Nom", 80);
    control->setLvcolumndatatype(1, 3);
    const struct
    {
        const char* cell;
        const char* shows;
    } days[] = {
        {"         0  ", "30/12/1899"}, {"         1  ", "31/12/1899"}, {"     40617  ", "15/03/2011"},
        {"     40968  ", "29/02/2012"}, {"            ", ""},
    };
    for (const auto& day : days)
        control->lvadditem(QString(day.cell) + ";x");

    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(shown(row, 1), days[row].shows) << days[row].cell;
    const auto* model = control->listView()->model();
    // Alignment is a set of flags that may hold a vertical part too, so the horizontal bit is
    // tested with & instead of by equality.
    EXPECT_TRUE(model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(model->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_EQ(control->lvcelltext(2, 1), "     40617  ");
}

// Blank cells come first in ascending order. A second click on the same column reverses it, and a
// click on another column starts ascending again. Sorting names by character code would put émile
// after Fabre, so the last order shows that the comparison follows the language.
TEST_F(List, AHeaderClickSortsByTheColumnsTypeAndAgainInReverse)
{
    fillPayments();
    showControl();

    clickHeader(2);
    EXPECT_THAT(keys(), ElementsAre(102, 101, 100)) << "blank, 99,00, then 1234,50";
    clickHeader(2);
    EXPECT_THAT(keys(), ElementsAre(100, 101, 102));
    clickHeader(3);
    EXPECT_THAT(keys(), ElementsAre(102, 101, 100)) << "no date, 01/01/2011, 15/03/2011";
    clickHeader(1);
    EXPECT_THAT(keys(), ElementsAre(102, 101, 100)) << "Durand, émile, Fabre: French order, any case";
    EXPECT_THAT(events,
                ElementsAre("LvHeaderClick(2)", "LvHeaderClick(2)", "LvHeaderClick(3)", "LvHeaderClick(1)"));
    EXPECT_EQ(control->lvcelltext(0, 1), "Durand");
}

TEST_F(List, AHeaderClickThatTheHandlerTakesLeavesTheOrder)
{
    fillPayments();
    showControl();
    // The handler runs inside the signal, so takeHeaderClick is called before the control sorts.
    // It holds for that click alone: the later click on column 1 sorts as usual.
    QObject::connect(control.get(), &ExplorerControl::LvHeaderClick, control.get(), [this](int column) {
        if (column == 2)
            control->takeHeaderClick();
    });

    clickHeader(2);
    EXPECT_THAT(keys(), ElementsAre(100, 101, 102));
    clickHeader(1);
    EXPECT_THAT(keys(), ElementsAre(102, 101, 100));
}

// Fabre starts in row 0 and moves to row 2 behind Durand and émile. The index follows the record,
// and this shift raises no event.
TEST_F(List, SortingKeepsTheCurrentRowOnItsRecord)
{
    fillPayments();
    control->setLvListIndex(0);

    control->sortByColumn(1);

    EXPECT_EQ(control->lvListIndex(), 2);
    EXPECT_EQ(control->lvlistdata(control->lvListIndex()), 100);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(List, MovingTheCurrentRowByItsMembersRaisesNothingButLvchangeDoes)
{
    fillPayments();

    control->setLvListIndex(1);
    control->setLvselected(2);
    EXPECT_EQ(control->lvListIndex(), 2);
    // Here -1 clears what lvselected reports but does not move the current row.
    control->setLvselected(-1);
    EXPECT_EQ(control->lvselected(), -1);
    EXPECT_EQ(control->lvListIndex(), 2) << "-1 leaves the current row";
    // The one call in this test that raises an event, although row 2 is already current.
    control->lvchange(2);

    settle();
    EXPECT_THAT(events, ElementsAre("LvChange(2)"));
}

TEST_F(List, TheUserMovesClicksAndOpensRows)
{
    fillPayments();
    showControl();
    auto* view = control->listView();
    // The model's index (1, 1) is row 1 and column 2 in the control's counting, which is why the
    // double click reports (1,2).
    const auto second = view->visualRect(view->model()->index(1, 1)).center();

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    settle();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
    settle();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    settle();

    // The double click raises no second LvChange, because the row is already current. A key is
    // reported before its effect: KeyDown 40, the down arrow, precedes LvChange(2). Return, 13,
    // opens the current row and reports column 2 again.
    EXPECT_THAT(events, ElementsAre("LvChange(1)", "LvItemDblClick(1,2)", "KeyDown(40,0)", "LvChange(2)",
                                    "KeyDown(13,0)", "LvItemDblClick(2,2)"));
}

TEST_F(List, F5IsReportedWithThePaneThatHasTheFocus)
{
    fillPayments();
    showControl();
    std::vector<int> focus;
    // The focus is read inside the handler, at the moment of the event, and gives one entry for
    // each KeyDown.
    QObject::connect(control.get(), &ExplorerControl::KeyDown, control.get(),
                     [&](int, int) { focus.push_back(control->ControlFocus()); });

    control->setLvListIndex(0);
    control->listView()->setFocus();
    QTest::keyClick(control->listView(), Qt::Key_F5);
    settle();
    control->treeView()->setFocus();
    QTest::keyClick(control->treeView(), Qt::Key_F5, Qt::ShiftModifier);
    settle();

    // Qt's test click with a modifier also presses the Shift key itself, so 16 arrives before the
    // second 116 and focus gets three entries.
    EXPECT_THAT(events, ElementsAre("KeyDown(116,0)", "KeyDown(16,1)", "KeyDown(116,1)"));
    EXPECT_THAT(focus,
                ElementsAre(ExplorerControl::ListPane, ExplorerControl::TreePane, ExplorerControl::TreePane));
}

TEST_F(List, RowsKeepColourBoldnessAndPictures)
{
    fillPayments();
    control->setLvlistforecolor(0, 255);
    control->setLvlistfontbold(2, true);
    control->setLvcellpicture(1, 1, 54);
    const auto* model = control->listView()->model();

    // The colour number holds red in its lowest byte, so 255 becomes QColor(255, 0, 0).
    EXPECT_EQ(control->lvlistforecolor(0), 255);
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // Boldness belongs to the whole row and is read here from its second cell, whereas a picture
    // belongs to one cell and its neighbour keeps 0.
    EXPECT_TRUE(model->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(control->lvcellpicture(1, 1), 54);
    EXPECT_EQ(control->lvcellpicture(1, 2), 0);
    EXPECT_FALSE(model->index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

} // namespace
