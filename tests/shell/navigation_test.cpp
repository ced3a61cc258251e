/*
 * Checks two functions that turn stored text and records into what the navigation shows: the
 * colour commands taken from a settings text, and the groups and items of the list bar built from
 * Ztab records. Both are called on values written in the test, with no files or widgets.
 */
#include "shell/navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::shell {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The line before [Global] is left out, "x = 3" is passed over without ending the section, and the
// indented last line comes back without its leading blanks.
TEST(Navigation, TheColourLinesAreTheDotLinesAfterTheGlobalSection)
{
    EXPECT_THAT(
        colourCommands(".lbbackcolor = 1\r\n[Global]\r\n.trbackcolor = 2\r\nx = 3\r\n  .lvbackcolor = 4\r\n"),
        ElementsAre(".trbackcolor = 2", ".lvbackcolor = 4"))
        << "a line of another kind neither runs nor ends the section";
    EXPECT_THAT(colourCommands(".lbbackcolor = 1\n.trbackcolor = 2\n"), IsEmpty());
    EXPECT_THAT(colourCommands(""), IsEmpty());
}

TEST(Navigation, TheListBarTakesItsGroupsAndItemsInOrderAndHidesSystemRecordsOutOfSystemMode)
{
    using tables::Ztab;
    // The records are out of order on purpose. Groups (LBB) come out by workarea, 1, 2, 3; items
    // (LBL) join the group with the same workarea and follow their rang.
    const std::vector<Ztab> ztab = {
        {.bname = "Outils", .type = "LBB", .alias = "Outils", .workarea = 3},
        {.bname = "Foncier", .type = "LBB", .alias = "Foncier HDRF HDRF", .workarea = 1},
        {.bname = "Admin", .type = "LBB", .alias = "Admin", .workarea = 2, .filtredef = "SYSTEM"},
        {.bname = "Aide", .type = "LBL", .alias = " Aide ", .amount = 6, .workarea = 3, .rang = 2},
        {.bname = "Secret",
         .type = "LBL",
         .alias = "Secret",
         .workarea = 3,
         .filtredef = "SYSTEM",
         .rang = 1},
        {.bname = "Tables", .type = "LBL", .alias = "Tables", .amount = 7, .workarea = 3, .rang = 3},
        {.bname = "Decl", .type = "LBL", .alias = "Déclarations", .amount = 1, .workarea = 1, .rang = 1},
    };
    // Flattens a group to one line, "name:caption [cargo|caption|image]", so that a mismatch
    // prints readably.
    auto captions = [](const std::vector<ListBarGroup>& groups) {
        std::vector<std::string> lines;
        for (const auto& group : groups) {
            std::string line = group.name + ":" + group.caption;
            for (const auto& item : group.items)
                line += " [" + item.cargo + "|" + item.caption + "|" + std::to_string(item.image) + "]";
            lines.push_back(line);
        }
        return lines;
    };
    // The year is trimmed and replaces both HDRF marks: "Foncier HDRF HDRF" with " 2011 " gives
    // "Foncier 2011 2011". The two SYSTEM records are absent.
    EXPECT_THAT(captions(listBarGroups(ztab, false, " 2011 ")),
                ElementsAre("Foncier:Foncier 2011 2011 [Decl|Déclarations|1]",
                            "Outils:Outils [Aide|Aide|6] [Tables|Tables|7]"));
    // In system mode Admin appears although it has no items, and Secret, with rang 1, comes before
    // Aide. Its image is 0 because its record sets no amount.
    EXPECT_THAT(captions(listBarGroups(ztab, true, "2011")),
                ElementsAre("Foncier:Foncier 2011 2011 [Decl|Déclarations|1]", "Admin:Admin",
                            "Outils:Outils [Secret|Secret|0] [Aide|Aide|6] [Tables|Tables|7]"));
}

} // namespace
} // namespace drf::shell
