/*
 * Checks the menu that assigns an owner's addresses to a column of the list. The fixture writes
 * lots and choices to the tables of a test window and scripts the menu answer with choose().
 * menuchxadr then shows the menu, rewrites the choices and refills the list, and the tests read
 * back the captions, the stored choices and the recorded fills. The last test goes through real
 * mouse clicks on the list header, to tell the clicks that open the menu from those that sort.
 */
#include "explorer/menus/address_menu.h"

#include "support/test_window.h"

#include <gmock/gmock.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace drf::explorer {
namespace {

using testing::captions;
using ::testing::ElementsAre;
using testing::TestWindow;

// A building's own record has code 0 and general 1; a lot with imm 0 stands outside the buildings.
tables::Lot place(int propr, int imm, int code, int general, const char* nom)
{
    tables::Lot lot;
    lot.propr = propr;
    lot.imm = imm;
    lot.code = code;
    lot.general = general;
    lot.nom = nom;
    return lot;
}

// Turns choices into short text that a failed match can print: {4, 1, 0, 3} becomes "4:1/0@3",
// that is owner 4, building 1, lot 0, column 3.
std::vector<std::string> rows(const std::vector<tables::Cmodeselect>& choice)
{
    std::vector<std::string> shown;
    shown.reserve(choice.size());
    for (const auto& c : choice)
        shown.push_back(std::to_string(c.propr) + ":" + std::to_string(c.imm) + "/" + std::to_string(c.lot) +
                        "@" + std::to_string(c.col));
    return shown;
}

/// Owner 4 has two buildings (their own records 0), a lot inside one, and an isolated lot; owner
/// 5 has a choice of its own that nothing here may touch.
class AddressMenu : public ::testing::Test
{
protected:
    AddressMenu()
    {
        window.writeLots({place(4, 1, 0, 1, "Résidence Verte"), place(4, 1, 1, 0, "Appartement A"),
                          place(4, 2, 0, 1, "Immeuble Bleu"), place(4, 0, 7, 0, "Atelier"),
                          place(5, 1, 0, 1, "Ailleurs")});
        // At the start, owner 4's building 1 sits in column 3 and the isolated lot 7 in column 1;
        // building 2 is in no column.
        window.writeChoices({{4, 1, 0, 3}, {4, 0, 7, 1}, {5, 1, 0, 3}});
        window.state_.selection.ecpropr = 4;
        window.state_.list.lvtabname = "Déclaration2";
        window.state_.list.ecfiltre = "rub>0";
        window.explorer().setLvtitletext("Déclaration");
    }
    TestWindow window;
};

TEST_F(AddressMenu, ListsTheOwnersIsolatedLotsAndBuildingsByNameAndTicksThoseOfTheColumn)
{
    // The numbers after the name are building, lot and column, with column 0 for an address not
    // chosen. "Appartement A" is absent because it lies inside building 1, which is listed itself.
    EXPECT_THAT(ownerAddresses(window.installation(), 4),
                ElementsAre(OwnerAddress{"Atelier", 0, 7, 1}, OwnerAddress{"Immeuble Bleu", 2, 0, 0},
                            OwnerAddress{"Résidence Verte", 1, 0, 3}));

    menuchxadr(window, 3);

    // Atelier has a column too, but it is column 1, so the menu of column 3 leaves it unticked.
    EXPECT_THAT(captions(window.menus.at(0)),
                ElementsAre("Atelier", "Immeuble Bleu", "[x] Résidence Verte", "-", "Rétablir par défaut"));
}

TEST_F(AddressMenu, EachChoiceRewritesTheOwnersChoiceAndFillsTheListAgain)
{
    struct Case
    {
        const char* what;
        int position;
        std::vector<std::string> expected;
    };
    // Positions count from 1 and include the separator: 1 Atelier, 2 Immeuble Bleu, 3 Résidence
    // Verte, 4 the separator, 5 the default. With position 1, Atelier leaves column 1 for column 3
    // and Résidence Verte loses its place, which leaves "4:0/7@3" as owner 4's one row. New rows
    // come after those kept, and the match depends on that order.
    const Case cases[] = {
        {"an unticked address moves into the column, alone", 1, {"5:1/0@3", "4:0/7@3"}},
        {"an address of no column takes the column's place", 2, {"4:0/7@1", "5:1/0@3", "4:2/0@3"}},
        {"a ticked address leaves the column empty", 3, {"4:0/7@1", "5:1/0@3"}},
        {"the default choice is restored", 5, {"5:1/0@3"}},
        {"the separator changes nothing", 4, {"4:1/0@3", "4:0/7@1", "5:1/0@3"}},
    };
    for (const auto& c : cases) {
        // Each case alters the stored choices, so they are written again and the fills cleared
        // before the next one.
        window.writeChoices({{4, 1, 0, 3}, {4, 0, 7, 1}, {5, 1, 0, 3}});
        window.fills.clear();
        window.choose({c.position});

        menuchxadr(window, 3);

        EXPECT_EQ(rows(window.choices()), c.expected) << c.what;
        if (c.position != 4) {
            EXPECT_THAT(window.fills, ElementsAre("Déclaration2 | rub>0 | Déclaration")) << c.what;
        }
    }
}

TEST_F(AddressMenu, AnOwnerWithoutAddressesIsOfferedOnlyTheDefault)
{
    // Owner 9 has no lot in the table, which leaves the fixed entries alone in the menu.
    window.state_.selection.ecpropr = 9;
    menuchxadr(window, 1);
    EXPECT_THAT(captions(window.menus.at(0)), ElementsAre("-", "Rétablir par défaut"));
}

/// Clicks the header of list column `column` (from 1) as the user does.
void clickHeader(ExplorerControl& control, int column)
{
    // Header sections count from 0, hence the column - 1. The click lands in the middle of the
    // section, since a press near an edge can start a resize instead of a click.
    QHeaderView* header = control.listView()->header();
    const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCoreApplication::processEvents();
}

TEST_F(AddressMenu, OnlyAHeaderClickOnAnAddressColumnOpensTheMenuAndOtherClicksSort)
{
    auto& control = window.explorer();
    for (int column = 1; column <= 12; ++column)
        control.lvaddcolumn(QString("C%1").arg(column), 40);
    for (const char* text : {"b;2", "a;1", "c;3"})
        control.lvadditem(text);
    // Joins the control's event to the function under test; without this connection no header
    // click could open the menu.
    QObject::connect(&control, &ExplorerControl::LvHeaderClick,
                     [this](int column) { LvHeaderClick(window, column); });
    control.resize(900, 400);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));

    clickHeader(control, 5);
    ASSERT_EQ(window.menus.size(), 1U);
    EXPECT_EQ(captions(window.menus[0]).at(2), "[x] Résidence Verte") << "column 5 is address column 3";
    EXPECT_EQ(control.lvcelltext(0, 1), "b") << "a click that opens the menu does not sort";

    // Sorting on column 1 or column 2 brings the row a;1 to the top. Column 11 is empty in all
    // three rows, so the click there must keep that order and open no menu.
    clickHeader(control, 1);
    clickHeader(control, 2);
    clickHeader(control, 11);
    EXPECT_EQ(window.menus.size(), 1U);
    EXPECT_EQ(control.lvcelltext(0, 1), "a") << "the other clicks sort";

    // The same click on column 5 opens nothing once the list shown is another one than
    // "Déclaration2".
    window.state_.list.lvtabname = "Lots";
    clickHeader(control, 5);
    EXPECT_EQ(window.menus.size(), 1U);
}

} // namespace
} // namespace drf::explorer
