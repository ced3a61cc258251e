/*
 * Checks the views of an owner's declaration: the form amounts of the selected tree node, a table
 * with one amount column per chosen address, and an associate's share of both. Most tests fill an
 * `Owner` with payments and address choices, call `drf` or `drfassoc` with an engine built from
 * `smallForm`, and compare amounts in line order: rents, fees, rents less fees. The choice of
 * addresses drives the columns; `creerselection` proposes one and `enteteadr` names the addresses
 * in the headers. The last test turns views into cursors and checks their columns.
 */
#include "computation/declaration_views.h"

#include "computation/declaration_cursors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf {
namespace {

using namespace drf::literals;
using tables::Cmodeselect;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

constexpr int rents = 101;
constexpr int fees = 310;

/// A form of three shown lines: rents (211), fees (221) and rents less fees (263).
CerfaTables smallForm()
{
    CerfaTables mapping;
    auto line = [&](std::string ordre, std::string type, const std::string& rub) {
        tables::Cerfa row;
        row.cerfa = "2044";
        row.ordre = std::move(ordre);
        row.groupe = "A";
        row.type = std::move(type);
        row.rub = rub;
        row.texte = "ligne " + rub;
        mapping.cerfa.push_back(row);
    };
    auto sum = [&](std::string ordre, int groupe) {
        tables::Cerfar row;
        row.cerfa = "2044";
        row.ordre = std::move(ordre);
        row.groupe = groupe;
        mapping.terms.cerfar.push_back(row);
    };
    auto total = [&](std::string ordre, std::string cordre, int sens) {
        tables::CerfaTerm row;
        row.cerfa = row.ccerfa = "2044";
        row.ordre = std::move(ordre);
        row.cordre = std::move(cordre);
        row.sens = sens;
        mapping.terms.cerfac.push_back(row);
    };
    line("010", "R", "211");
    line("020", "R", "221");
    line("030", "C", "263");
    sum("010", rents);
    sum("020", fees);
    total("030", "010", 0);
    total("030", "020", 1);
    return mapping;
}

// A lot of owner 7. `imm` 0 is used for an isolated lot; `general` 1 marks the row that stands for
// a whole building and bears its name.
tables::Lot lotRecord(int imm, int code, int general, std::string nom)
{
    tables::Lot lot;
    lot.propr = 7;
    lot.imm = imm;
    lot.code = code;
    lot.general = general;
    lot.nom = std::move(nom);
    return lot;
}

// `quotepart` is measured against the owner's `nbparts`: 25 out of 100 is a quarter.
tables::Associndiv associate(int code, Decimal quotepart)
{
    tables::Associndiv row;
    row.code = code;
    row.propr = 7;
    row.quotepart = quotepart;
    return row;
}

/// Owner 7 with an isolated lot "Studio" (0, 4) and the building "Les Lilas" (2) of two lots.
struct Owner
{
    OwnerDeclaration books;

    Owner()
    {
        books.owner.code = 7;
        books.owner.nom = "MARTIN";
        // With 100 shares in all, an associate's `quotepart` can be read as a percentage.
        books.owner.nbparts = 100;
        books.modelNumber = 3;
        lot(0, 4, 0, "Studio");
        lot(2, 1, 1, "Les Lilas");
        lot(2, 2, 0, "Lilas A");
        lot(2, 3, 0, "Lilas B");
    }
    void lot(int imm, int code, int general, std::string nom)
    {
        books.lots.push_back(lotRecord(imm, code, general, std::move(nom)));
    }
    // The date puts each payment in 2011, the year that the titles show. With `meuble` left at 0
    // the row counts in the form; the tests pass 2 or 3 for rows that must add nothing to it.
    void paid(int imm, int lot, int regroup, Decimal ht, int meuble = 0)
    {
        tables::Foncier row;
        row.propr = 7;
        row.imm = imm;
        row.lot = lot;
        row.regltdate = Date::fromYmd(2011, 5, 2);
        row.ht = ht;
        row.regroup = regroup;
        row.meuble = meuble;
        books.foncier.push_back(row);
    }
    // Puts the address (`imm`, `lot`) in column `col`, counted from 1. A building is chosen
    // through its general lot, here (2, 1).
    void choose(int imm, int lot, int col)
    {
        books.choice.push_back({.propr = 7, .imm = imm, .lot = lot, .col = col});
    }
    // Built from the lots as they stand at the call, so lots have to be added before it.
    FormEngine engine() const { return formEngine(smallForm(), books.lots); }
};

std::vector<Decimal> amounts(const std::vector<FormLine>& lines)
{
    std::vector<Decimal> out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.push_back(line.montant);
    return out;
}

// `k` counts from 1, as the columns of the choice do, while the `montant` array counts from 0.
std::vector<Decimal> column(const DeclarationView& view, int k)
{
    std::vector<Decimal> out;
    out.reserve(view.resultatadr.size());
    for (const auto& line : view.resultatadr)
        out.push_back(line.montant[k - 1]);
    return out;
}

TEST(DefaultAddressChoice, TheFirstEightAddressesByNameTakeTheColumns)
{
    std::vector<tables::Lot> lots;
    // Ten addresses compete for eight columns. "Jasmin" and "Érable" are left out: the accented
    // capital sorts after the plain letters. " alpha", with its leading blank, comes first.
    const char* names[] = {"Jasmin", " alpha", "Hêtre",  "Chêne",   "Iris",
                           "Bleuet", "Dahlia", "Érable", "Figuier", "Genêt"};
    lots.reserve(std::size(names) + 1);
    // Even positions become isolated lots and odd ones the general lots of buildings, so both
    // kinds compete. " alpha", at position 1, is building 1, lot 2, which is what the first row of
    // the choice must hold.
    for (int i = 0; i < 10; ++i)
        lots.push_back(lotRecord(i % 2 ? i : 0, i + 1, 1, names[i]));
    // `general` is 0 and the lot lies in a building, so it is no address of its own; its name
    // would otherwise win it a column.
    lots.push_back(lotRecord(1, 50, 0, "AAA lot of a building"));

    auto choice = creerselection(7, lots);

    ASSERT_EQ(choice.size(), 8u);
    EXPECT_THAT(choice[0],
                AllOf(Field(&Cmodeselect::imm, 1), Field(&Cmodeselect::lot, 2), Field(&Cmodeselect::col, 1)));
    std::vector<std::string> chosen;
    // Leads each chosen pair back to its name, in the order of the choice, so the comparison
    // covers the order too.
    for (const auto& row : choice)
        for (const auto& lot : lots)
            if (lot.imm == row.imm && lot.code == row.lot)
                chosen.push_back(lot.nom);
    EXPECT_THAT(chosen,
                ElementsAre(" alpha", "Bleuet", "Chêne", "Dahlia", "Figuier", "Genêt", "Hêtre", "Iris"));
}

TEST(DefaultAddressChoice, IsStoredByTheViewWhenNoSavedRowNamesAnExistingAddress)
{
    Owner owner;
    owner.paid(0, 4, rents, 500.00_eur);
    // The only saved row names an address that does not exist, so the choice counts as empty.
    owner.choose(9, 9, 1);
    EXPECT_TRUE(selectionvide(owner.books.choice, owner.books.lots));

    auto view = drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine());

    ASSERT_TRUE(view.newChoice);
    // By name, "Les Lilas" (lot 1) takes column 1 and "Studio" (lot 4) column 2, which is why the
    // 500 of the studio appears in column 2.
    EXPECT_THAT(*view.newChoice, ElementsAre(Field(&Cmodeselect::lot, 1), Field(&Cmodeselect::lot, 4)));
    EXPECT_THAT(column(view, 2), ElementsAre(500.00_eur, 0, 500.00_eur));

    // Once the proposed choice is saved, the next view finds existing addresses and proposes
    // nothing.
    owner.books.choice = *view.newChoice;
    EXPECT_FALSE(drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine()).newChoice);
}

TEST(DeclarationView, ABuildingColumnLeavesOutRowsOnLotZeroButTheBuildingNodeTakesThem)
{
    Owner owner;
    owner.paid(2, 2, rents, 1000.00_eur);
    // Lot 0 of building 2 stands for a cost of the building as a whole. The node counts it, 1000 -
    // 80 = 920, whereas the column stays at 1000. The 300 of the studio belongs to neither.
    owner.paid(2, 0, fees, 80.00_eur);
    owner.paid(0, 4, rents, 300.00_eur);
    owner.choose(2, 1, 1);

    auto view = drf(owner.books, TreeNode::childNode(7, 2), 0, owner.engine());

    EXPECT_THAT(amounts(view.node.cerfat2), ElementsAre(1000.00_eur, 80.00_eur, 920.00_eur));
    EXPECT_THAT(column(view, 1), ElementsAre(1000.00_eur, 0, 1000.00_eur));
}

TEST(DeclarationView, ColumnsFollowTheHighestFilledColumnAndIgnoreTheSelectedNode)
{
    Owner owner;
    owner.lot(0, 5, 0, "Garage");
    owner.paid(0, 4, rents, 300.00_eur);
    owner.paid(2, 2, rents, 1000.00_eur);
    owner.paid(2, 3, fees, 100.00_eur);
    owner.paid(0, 5, fees, 20.00_eur);
    // With `meuble` 3 this amount must show up in no column; column 5 would otherwise hold 979 and
    // not -20.
    owner.paid(0, 5, rents, 999.00_eur, 3);
    owner.choose(0, 4, 1);
    owner.choose(2, 1, 2);
    // Columns 3 and 4 are skipped and must come out as zeros. Column 6 is given to an unknown
    // address, so 5 remains the highest filled one.
    owner.choose(0, 5, 5);
    owner.choose(9, 9, 6);

    auto view = drf(owner.books, TreeNode::lotNode(7, 0, 4), 0, owner.engine());

    // The node covers the studio alone, while the columns below cover all the chosen addresses.
    EXPECT_THAT(amounts(view.node.cerfat2), ElementsAre(300.00_eur, 0, 300.00_eur));
    ASSERT_EQ(view.shape, ColumnsShape::Full);
    EXPECT_THAT(column(view, 1), ElementsAre(300.00_eur, 0, 300.00_eur));
    // The building's column gathers its lots: 1000 from lot 2 less 100 from lot 3.
    EXPECT_THAT(column(view, 2), ElementsAre(1000.00_eur, 100.00_eur, 900.00_eur));
    EXPECT_THAT(column(view, 5), ElementsAre(0, 20.00_eur, -20.00_eur));
    EXPECT_THAT(column(view, 3), ElementsAre(0, 0, 0));
    EXPECT_THAT(column(view, 8), ElementsAre(0, 0, 0));
    // `line` holds the amounts of the highest filled column, here 5, and `total` adds up the
    // columns: 300 + 900 - 20 = 1180.
    EXPECT_EQ(view.resultatadr[2].line.montant, -20.00_eur);
    EXPECT_EQ(view.resultatadr[2].total, 1180.00_eur);
}

TEST(DeclarationView, TheTitleComesFromTheNodeWhateverTheLastColumnHolds)
{
    Owner owner;
    owner.paid(0, 4, rents, 300.00_eur);
    owner.choose(0, 4, 1);
    // The building in the last column has no payments. The title must still be the full one,
    // because the node has rows.
    owner.choose(2, 1, 2);

    auto view = drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine());

    EXPECT_EQ(view.title, "CERFA - 2044  Modèle 3   Revenus de 2011");
    EXPECT_THAT(amounts(view.node.cerfat2), ElementsAre(300.00_eur, 0, 300.00_eur));
}

TEST(DeclarationView, WithoutRowsOrFilledColumnsTheResultsAreEmpty)
{
    Owner owner;
    auto none = drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine());
    EXPECT_EQ(none.shape, ColumnsShape::Initial);
    EXPECT_FALSE(none.title);
    EXPECT_FALSE(none.node.hasOwnerRows);

    // The owner now has a row, but `meuble` 2 keeps it out of the columns. This differs from
    // having no rows at all: the shape is another one and there is a title, reduced to "CERFA".
    owner.paid(0, 4, rents, 300.00_eur, 2);
    owner.choose(0, 4, 1);
    auto unfurnished = drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine());
    EXPECT_EQ(unfurnished.shape, ColumnsShape::WithoutFilledColumn);
    EXPECT_THAT(unfurnished.resultatadr, IsEmpty());
    EXPECT_EQ(unfurnished.title, "CERFA");
}

TEST(AssociateView, ScalesEachColumnAndRoundsItToCents)
{
    Owner owner;
    owner.books.associates = {associate(3, 25)};
    owner.paid(0, 4, rents, 100.01_eur);
    owner.paid(2, 2, rents, 100.01_eur);
    owner.choose(0, 4, 1);
    owner.choose(2, 1, 2);

    // For `drfassoc` the child number is the associate's code; for `drf` it is the building's.
    auto view = drfassoc(owner.books, TreeNode::childNode(7, 3), 0, owner.engine());

    // Each column is 100.01 × 25 % = 25.0025, rounded to 25.00, and `total` adds the rounded
    // columns to 50.00. The node's share is taken from 200.02 in one go, 50.005, and rounds up to
    // 50.01, so the two may differ by a cent. `line` keeps the unscaled amount.
    EXPECT_THAT(column(view, 1), ElementsAre(25.00_eur, 0, 25.00_eur));
    EXPECT_EQ(view.resultatadr[0].total, 50.00_eur);
    EXPECT_EQ(view.resultatadr[0].line.montant, 100.01_eur);
    EXPECT_THAT(view.cerfat2Share, ElementsAre(50.01_eur, 0, 50.01_eur));
    EXPECT_EQ(view.cerfaT2TXShare.size(), view.node.cerfaT2TX.size());
    EXPECT_EQ(view.title, "CERFA - 2044  Modèle 3   Revenus de 2011");
}

TEST(AssociateView, RoundsTheExactShareOnceSoThatJustBelowHalfACentGoesDown)
{
    Owner owner;
    owner.books.associates = {associate(3, 33.333_dec)};
    owner.paid(0, 4, rents, 500.15_eur); // × 33.333 / 100 = 166.7149995
    owner.choose(0, 4, 1);

    auto view = drfassoc(owner.books, TreeNode::childNode(7, 3), 0, owner.engine());

    // Rounding to three decimals on the way would give 166.715 and then 166.72; only a single
    // rounding of the exact product gives 166.71.
    EXPECT_EQ(view.resultatadr[0].montant[0], 166.71_eur);
    EXPECT_EQ(view.cerfat2Share[0], 166.71_eur);
}

TEST(AssociateView, StopsOnAMissingShareCountOrAnUnknownAssociate)
{
    Owner owner;
    owner.books.associates = {associate(3, 25)};
    owner.paid(0, 4, rents, 100.00_eur);

    // No associate has code 4: the view comes back in its initial state, without a message.
    auto unknown = drfassoc(owner.books, TreeNode::childNode(7, 4), 0, owner.engine());
    EXPECT_FALSE(unknown.message);
    EXPECT_FALSE(unknown.node.hasOwnerRows);
    EXPECT_EQ(unknown.shape, ColumnsShape::Initial);

    // The share count is what `quotepart` is divided by, so 0 stops the view with a message before
    // it takes any rows.
    owner.books.owner.nbparts = 0;
    auto noShares = drfassoc(owner.books, TreeNode::childNode(7, 3), 0, owner.engine());
    EXPECT_EQ(noShares.message, "(MSG907) - Compléter le nombre de parts dans la fiche du propriétaire.");
    EXPECT_FALSE(noShares.node.hasOwnerRows);

    // The owner node needs no division, so it works even with a share count of 0 and gives the
    // full amounts.
    auto wholeCompany = drfassoc(owner.books, TreeNode::ownerNode(7), 0, owner.engine());
    EXPECT_THAT(wholeCompany.cerfat2Share, ElementsAre(100.00_eur, 0, 100.00_eur));
}

TEST(AddressHeaders, NameEveryAddressOfTheColumn)
{
    Owner owner;
    owner.choose(2, 1, 2);
    owner.choose(0, 4, 2);
    // An address that is not among the lots adds no name, so its header looks like that of a
    // column without an address.
    owner.choose(9, 9, 3);

    auto headers = enteteadr(owner.books.choice, owner.books.lots);

    EXPECT_EQ(headers[0], "Immeuble 1:");
    EXPECT_EQ(headers[1], "Immeuble 2: Les Lilas,Studio");
    EXPECT_EQ(headers[2], "Immeuble 3:");
}

std::vector<std::string> columnNames(const Cursor& cursor)
{
    std::vector<std::string> names;
    for (const auto& column : cursor.columnList())
        names.push_back(column.name);
    return names;
}

TEST(ViewCursors, TakeTheShapesThatTheListsTellApart)
{
    Owner owner;
    // Without payments the cursors still exist, with the columns of the initial shape.
    // `resultatadr` then starts with `code_fic`; a result without filled columns is equally empty
    // but has a `cerfa` column, so the two can be told apart.
    auto initial =
        viewCursors(drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine()), ViewKind::Property);
    EXPECT_THAT(columnNames(*initial.cerfat2),
                ElementsAre("propr", "texte", "montant", "annee", "ordre", "rub", "groupe"));
    EXPECT_EQ(initial.cerfat2_1->size(), 0u);
    EXPECT_TRUE(initial.cerfaT2TX->columnIndex("taux"));
    EXPECT_EQ(columnNames(*initial.resultatadr).front(), "code_fic");

    owner.paid(0, 4, rents, 300.00_eur, 2);
    owner.choose(0, 4, 1);
    auto empty = viewCursors(drf(owner.books, TreeNode::ownerNode(7), 0, owner.engine()), ViewKind::Property);
    EXPECT_TRUE(empty.resultatadr->columnIndex("cerfa"));
    EXPECT_EQ(empty.resultatadr->size(), 0u);

    // The earlier 300 with `meuble` 2 is still in the books but does not count: a quarter of
    // 100.01 is 25.00, whereas with it the share would be 100.00.
    owner.paid(0, 4, rents, 100.01_eur);
    owner.books.associates = {associate(3, 25)};
    auto full = viewCursors(drfassoc(owner.books, TreeNode::childNode(7, 3), 0, owner.engine()),
                            ViewKind::Associates);
    // `cerfat2_1` is filled for the property kind and left unset for associates.
    EXPECT_FALSE(full.cerfat2_1);
    ASSERT_EQ(full.resultatadr->size(), 3u);
    EXPECT_EQ(full.resultatadr->value(0, *full.resultatadr->columnIndex("montant1")).number(), 25.00_eur);
    EXPECT_EQ(full.resultatadr->value(0, *full.resultatadr->columnIndex("total")).number(), 25.00_eur);
    // In both form cursors `montant2` carries the associate's rounded share.
    EXPECT_EQ(full.cerfat2->value(0, *full.cerfat2->columnIndex("montant2")).number(), 25.00_eur);
    EXPECT_EQ(full.cerfaT2TX->value(0, *full.cerfaT2TX->columnIndex("montant2")).number(), 25.00_eur);
}

} // namespace
} // namespace drf
