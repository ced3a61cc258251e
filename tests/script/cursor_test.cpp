/*
 * Checks what a cursor accepts, how it sorts and how its filter follows the data, using the four
 * lots of the command fixture. Results are compared as the names of the visible rows, in order.
 */
#include "script/command_fixture.h"
#include "script/cursor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::lots;

std::vector<std::string> names(const Cursor& cursor)
{
    std::vector<std::string> texts;
    for (std::uint32_t row : cursor.visibleRows())
        texts.push_back(cursor.textAt(row, 2));
    return texts;
}

TEST(Cursor, AcceptsOnlyValuesOfItsColumnTypes)
{
    auto cursor = lots();
    // An empty value fits any column and reads back as the empty value of the column's type.
    cursor->append({Value(), Value(), Value(), Value()});
    EXPECT_EQ(cursor->value(4, 0).toString(), "0");
    EXPECT_EQ(cursor->value(4, 2).toString(), "");
    EXPECT_TRUE(cursor->value(4, 3).date().isEmpty());

    try {
        cursor->append({1, 2, 3, Date()});
        FAIL() << "a number went into a text column";
    } catch (const Error& error) {
        EXPECT_THAT(
            error.what(),
            HasSubstr("Curseur resultat, colonne nom : Type incompatible : texte attendu, nombre trouvé"));
    }
    EXPECT_THROW(cursor->append({1, 2}), Error);
    // Four lots and the empty row.
    EXPECT_EQ(cursor->size(), 5u) << "a refused row leaves nothing behind";
}

TEST(Cursor, SortsStablyByItsKeys)
{
    auto cursor = lots();
    cursor->sort({{0, true}});
    // The three rows with propr 1 keep the order in which they were appended.
    EXPECT_THAT(names(*cursor), ElementsAre("Durand", "Martin", "Bernard", "Albert"));
    // Within propr 1 the empty date sorts before 2009 and 2010.
    cursor->sort({{0, false}, {3, false}});
    EXPECT_THAT(names(*cursor), ElementsAre("Bernard", "Albert", "Martin", "Durand"));
}

TEST(Cursor, AFilterFollowsLaterChanges)
{
    auto cursor = lots();
    cursor->setFilter(Expression::parse("propr = 1 AND code < 40"), nullptr);
    EXPECT_THAT(names(*cursor), ElementsAre("Martin", "Bernard"));
    cursor->append({1, 5, "Zola", Date()});
    // Martin no longer has propr 1 and drops out, while Zola has joined, without the filter being
    // set again.
    cursor->setValue(0, 0, 2);
    EXPECT_THAT(names(*cursor), ElementsAre("Bernard", "Zola"));
}

} // namespace
} // namespace drf
