/*
 * Drives the explorer control through member(), setMember() and callMember(), which take a
 * member's name as text. What goes in by name is read back through typed methods, the Qt views'
 * palettes or another by-name read, so both routes must reach the same state. Events raised by
 * such calls are compared with the events list, and misuse must surface as a drf::Error whose text
 * names the trouble. The last test checks the table of names itself.
 */
#include "explorer_fixture.h"

#include "base/error.h"
#include "explorer/explorer_members.h"

#include <QTreeView>

#include <gmock/gmock.h>

using namespace drf::explorer;
using drf::explorer::testing::ExplorerTest;
using ::testing::ElementsAre;

namespace {

using Members = ExplorerTest;

TEST_F(Members, StoredLinesSetPropertiesAndCallMethodsByNameInAnyCase)
{
    // Columns are numbered from 1 and a call returns the new number, so index 2 below means
    // "Montant". Rows count from 0, hence the 0 returned by the first lvadditem.
    EXPECT_EQ(control->callMember("LvAddColumn", {"Nom", 120}), 1);
    control->callMember("lvaddcolumn", {"Montant", 80.0});
    control->setMember("lvcolumndatatype", {2}, 2);
    control->setMember("LVCOLUMNWIDTH", {2}, "95");
    EXPECT_EQ(control->callMember("lvadditem", {"DURAND;  12,50 "}), 0);
    control->setMember("lvListIndex", {}, 0);
    control->setMember("lvtitletext", {}, "Liste complète");

    EXPECT_EQ(control->lvcolumndatatype(2), 2);
    EXPECT_EQ(control->lvcolumnwidth(2), 95);
    EXPECT_EQ(control->member("lvlistcount").toInt(), 1);
    EXPECT_EQ(control->member("lvlistindex").toInt(), 0);
    EXPECT_EQ(control->member("lvcelltext", {0, 1}).toString(), "DURAND");
    // The row text is cut at the semicolon alone: the blanks around 12,50 belong to the cell and
    // must survive.
    EXPECT_EQ(control->callMember("lvcelltext", {0, 2}).toString(), "  12,50 ")
        << "a call of a property reads it";
    EXPECT_EQ(control->lvtitletext(), "Liste complète");
}

TEST_F(Members, AMethodCalledByNameRaisesItsEventAtOnce)
{
    control->traddnode("001;DURAND", 0, 1);

    control->callMember("trchange", {1});
    control->callMember("trchange", {0});
    control->callMember("lbitemclick", {1, 1});

    // The match is exact and ordered: trchange with 0 must add no event between the two others.
    EXPECT_THAT(events, ElementsAre("TrChange(1)", "LbItemClick(1,1)"));
}

TEST_F(Members, AMemberUsedWronglyIsNamedInTheError)
{
    const struct
    {
        const char* why;
        std::function<void()> use;
        const char* says;
    } misuses[] = {
        {"unknown", [&] { control->member("lvfoo"); }, "pas de membre « lvfoo »"},
        {"read-only", [&] { control->setMember("lvlistcount", {}, 3); },
         "« lvlistcount » de l'explorateur ne s'écrit pas"},
        {"method read", [&] { control->member("lvclearlist"); }, "est une méthode"},
        {"index missing", [&] { control->member("lvcelltext", {0}); }, "attend 2 valeur(s), il en reçoit 1"},
        {"too many arguments",
         [&] {
             control->callMember("lvadditem", {"a", "b"});
         },
         "attend 1 valeur(s)"},
    };
    for (const auto& misuse : misuses) {
        try {
            misuse.use();
            // Without this line a misuse that throws nothing would pass unnoticed.
            ADD_FAILURE() << misuse.why << ": no error";
        } catch (const drf::Error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(misuse.says)) << misuse.why;
        }
    }
}

TEST_F(Members, TheColourLinesPaintThePanesTheyName)
{
    // The low byte is red, the reverse of Qt's 0xRRGGBB, in which this value would be blue.
    const int red = 0x0000FF;
    const int paleBlue = 0xF0E0D0; // red D0, green E0, blue F0
    control->setMember("LvAlternateColor", {}, paleBlue);
    control->setMember("trforecolor", {}, red);

    EXPECT_EQ(control->member("lvalternatecolor").toInt(), paleBlue);
    EXPECT_EQ(control->listView()->palette().color(QPalette::AlternateBase), QColor(0xD0, 0xE0, 0xF0));
    EXPECT_EQ(control->treeView()->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    EXPECT_EQ(control->member("lvbackcolor").toInt(), 0) << "a colour never set reads 0";
}

TEST_F(Members, EveryMemberNameIsLowerCaseAndListedOnce)
{
    const auto names = explorerMemberNames();
    for (const auto& name : names) {
        EXPECT_EQ(name, name.toLower());
        EXPECT_EQ(names.count(name), 1) << name.toStdString();
    }
}

} // namespace
