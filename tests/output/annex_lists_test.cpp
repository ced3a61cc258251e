/*
 * Checks the annex list builders against small books made in memory, with no table files. A base
 * fixture holds the source rows and the helpers that add to them; derived fixtures fill in loans,
 * works or payments from their constructors, and a test may still alter the rows before it calls a
 * builder. The builder gets the sources and, for most lists, a tree node that narrows them, and
 * its cursor is then compared column by column. Row order is part of what is checked. A missing
 * cursor and a cursor without rows are two different results.
 */
#include "output/lists/annex_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::lists {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// The codes serve both as nature and as grouping code. Those under 200 are filed as nature type 1,
// the others as type 2, so rents is the one constant here on the first side.
constexpr int rents = 101;
constexpr int fees = 310;
constexpr int works = 320;
constexpr int interest = 340;

/// Owner 5 with an isolated lot (0, 1) and a lot (2, 1) of building 2.
struct Books
{
    ListSources sources;

    Books()
    {
        sources.owner.code = 5;
        sources.owner.nom = "MARTIN";
        sources.owner.pnom = "Jean";
        sources.owner.tit = 1;
        sources.civilite.push_back(title(1, "Monsieur"));
        // Building 0 stands for isolated lots. The last argument is the lot type, which the
        // payments tests turn into a name.
        lot(0, 1, 3);
        lot(2, 1, 1);
    }

    static tables::Civilite title(int code, std::string nom)
    {
        tables::Civilite row;
        row.code = code;
        row.nom = std::move(nom);
        return row;
    }
    void lot(int imm, int code, int typ)
    {
        tables::Lot row;
        row.propr = 5;
        row.imm = imm;
        row.code = code;
        row.typ = typ;
        row.adr1 = "adresse " + std::to_string(imm) + "/" + std::to_string(code);
        sources.lots.push_back(row);
    }
    // Adds a payment and returns a reference to it, so that a test can adjust fields the
    // parameters leave out. The reference points into the vector and must not be used after the
    // next call, which may move the rows.
    tables::Foncier& paid(int imm, int lot, int regroup, Decimal ht, int ecriture, int ligne, Date when)
    {
        tables::Foncier row;
        row.propr = 5;
        row.imm = imm;
        row.lot = lot;
        row.ecriture = ecriture;
        row.ligne = ligne;
        // Numbers the payments 900, 901 and so on in order of insertion, so each is a settlement
        // of its own unless a test overrides the number. Adding a payment in between shifts the
        // numbers that the tests expect.
        row.regltecr = 900 + static_cast<int>(sources.foncier.size());
        row.regltdate = when;
        row.ht = ht;
        // For example, 103 gives type 1 and 320 gives type 2; a grouping code of 0 also gives type
        // 1.
        row.typnature = regroup < 200 ? 1 : 2;
        row.nnature = regroup;
        row.regroup = regroup;
        sources.foncier.push_back(row);
        return sources.foncier.back();
    }
    // The reference it returns ends its use at the next call, as with paid. The entry and line
    // numbers are what tie this row to a payment.
    tables::Mvtecr& line(int ecriture, int ligne, tables::LineKind kind, Decimal debit, int code = 0)
    {
        tables::Mvtecr row;
        row.propr = 5;
        row.ecriture = ecriture;
        row.ligne = ligne;
        row.typtiers = static_cast<int>(kind);
        row.code = code;
        row.mtdebt = debit;
        row.libel = "ligne " + std::to_string(ecriture) + "/" + std::to_string(ligne);
        sources.mvtecr.push_back(row);
        return sources.mvtecr.back();
    }
    void supplier(int code, std::string nom, int codp = 75001)
    {
        tables::Fourniss row;
        row.propr = 5;
        row.code = code;
        row.nom = std::move(nom);
        row.codp = codp;
        sources.fourniss.push_back(row);
    }
    /// A loan of schedule `number` on (imm, lot) from `lender`, whose instalment entry is `ecriture`.
    void loan(int number, int imm, int lot, int lender, Date start, int ecriture)
    {
        tables::Echeancier schedule;
        schedule.propr = 5;
        schedule.imm = imm;
        schedule.lot = lot;
        schedule.tiers = lender;
        schedule.debut = start;
        schedule.echeancier = number;
        sources.echeancier.push_back(schedule);
        // Shares the schedule number with the row above and adds the entry, which is how a paid
        // line of that entry leads back to the loan and its lender.
        tables::Annuite annuity;
        annuity.propr = 5;
        annuity.imm = imm;
        annuity.lot = lot;
        annuity.echeancier = number;
        annuity.ecriture = ecriture;
        sources.annuite.push_back(annuity);
    }
    // Describes one column of a revenue or charge model: code is its position, vali the grouping
    // code it collects, and title its heading.
    void model(std::string list, int code, int vali, std::string title)
    {
        tables::Codeliste row;
        row.table = std::move(list);
        row.code = code;
        row.vali = vali;
        row.charac = std::move(title);
        sources.codeliste.push_back(row);
    }
    // Lot types sit in the same list as the models, told apart by the table name, and keep their
    // text in libelle instead of charac.
    void lotType(int code, std::string name)
    {
        tables::Codeliste row;
        row.table = "TYPL";
        row.code = code;
        row.libelle = std::move(name);
        sources.codeliste.push_back(row);
    }
};

Date day(int d, int m, int y = 2011)
{
    return Date::fromYmd(y, m, d);
}

// The column must exist in the cursor, since its index is used directly.
Value cell(const Cursor& cursor, std::size_t row, std::string_view column)
{
    return cursor.value(row, *cursor.columnIndex(column));
}

std::vector<Decimal> numbers(const Cursor& cursor, std::string_view column)
{
    std::vector<Decimal> out;
    for (std::size_t i = 0; i < cursor.size(); ++i)
        out.push_back(cell(cursor, i, column).number());
    return out;
}

std::vector<std::string> texts(const Cursor& cursor, std::string_view column)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cursor.size(); ++i)
        out.push_back(cell(cursor, i, column).text());
    return out;
}

/// Two loans: one on the isolated lot from the bank "Crédit Sud", paid on a line settled by two
/// payments and on a line paid the next year; one on the building's lot whose lender is gone.
struct Loans : Books
{
    Loans()
    {
        supplier(40, "Crédit Sud");
        loan(1, 0, 1, 40, day(1, 3, 2008), 60);
        line(60, 2, tables::LineKind::Nature, 50.00_eur);
        line(60, 3, tables::LineKind::Nature, 20.00_eur);
        paid(0, 1, interest, 25.00_eur, 60, 2, day(15, 6));
        paid(0, 1, interest, 25.00_eur, 60, 2, day(15, 7));
        paid(0, 1, interest, 20.00_eur, 60, 3, day(5, 1, 2012));
        // No supplier 41 is added, so this loan has to be listed without a lender's name.
        loan(2, 2, 1, 41, day(1, 1, 2005), 70);
        line(70, 2, tables::LineKind::Nature, 80.00_eur);
        paid(2, 1, interest, 80.00_eur, 70, 2, day(10, 10));
        // Entry 71 has neither an annuity nor a line, so these 99.00 must appear in no total.
        paid(2, 1, interest, 99.00_eur, 71, 2, day(10, 10));
    }
};

TEST(LoanInterest, ALineSettledByTwoPaymentsCountsOnceAndEachYearHasItsRow)
{
    Loans books;
    auto rows = drfint(books.sources, TreeNode::ownerNode(5), 0);

    ASSERT_TRUE(rows);
    EXPECT_THAT(numbers(*rows, "annee"), ElementsAre(2011, 2011, 2012));
    EXPECT_THAT(numbers(*rows, "total"), ElementsAre(80.00_eur, 50.00_eur, 20.00_eur));
    EXPECT_THAT(texts(*rows, "fnom"), ElementsAre("", "Crédit Sud", "Crédit Sud"));
    EXPECT_THAT(numbers(*rows, "fcodp"), ElementsAre(0, 75001, 75001));
    EXPECT_EQ(cell(*rows, 0, "datepret").date(), day(1, 1, 2005));
    EXPECT_EQ(cell(*rows, 1, "pnom").text(), "MARTIN");
}

TEST(LoanInterest, TheNodeOfIsolatedLotsKeepsOnlyTheirRows)
{
    Loans books;
    auto rows = drfint(books.sources, TreeNode::childNode(5, 0), 0);
    ASSERT_TRUE(rows);
    EXPECT_THAT(numbers(*rows, "lot"), ElementsAre(1, 1));
    EXPECT_THAT(numbers(*rows, "imm"), ElementsAre(0, 0));
    // A default node gives no cursor at all, whereas a third argument of 2 gives a cursor without
    // rows.
    EXPECT_FALSE(drfint(books.sources, TreeNode{}, 0));
    EXPECT_EQ(drfint(books.sources, TreeNode::ownerNode(5), 2)->size(), 0u);
}

/// Charges of entry 80 (supplier 30, two supplier lines) and entry 81 (supplier 31, gone).
struct Works : Books
{
    Works()
    {
        tables::Nature repairs;
        repairs.code = works;
        repairs.nom = "Travaux";
        tables::Nature management;
        management.code = fees;
        management.nom = "Honoraires";
        sources.charg = {repairs, management};
        supplier(30, "Toitures & Fils");
        line(80, 1, tables::LineKind::Supplier, 0, 30);
        line(80, 4, tables::LineKind::Supplier, 0, 30);
        line(81, 1, tables::LineKind::Supplier, 0, 31);
        line(82, 1, tables::LineKind::Supplier, 0, 30);
        paid(2, 1, works, 1200.00_eur, 80, 2, day(3, 9));
        paid(0, 1, fees, 90.00_eur, 82, 2, day(2, 2));
        // Supplier 31 is never added, so this charge gives no row.
        paid(0, 1, works, 300.00_eur, 81, 2, day(1, 3));
        // The books have no lot 9 among the isolated lots, so this charge is left out although its
        // entry has a known supplier.
        paid(0, 9, works, 50.00_eur, 82, 3, day(1, 4));
    }
};

TEST(WorksList, EachSupplierLineOfAPaidChargeGivesARowAndTheFilterNarrowsThem)
{
    Works books;
    auto all = drftravaux(books.sources, TreeNode::ownerNode(5), 0, "NO FILTER");

    ASSERT_TRUE(all);
    EXPECT_THAT(numbers(*all, "ht"), ElementsAre(90.00_eur, 1200.00_eur, 1200.00_eur));
    EXPECT_THAT(texts(*all, "libtrav"), ElementsAre("ligne 82/1", "ligne 80/1", "ligne 80/4"));
    EXPECT_EQ(cell(*all, 1, "ladr1").text(), "adresse 2/1");
    EXPECT_EQ(cell(*all, 1, "lcharg").text(), "Travaux");
    EXPECT_EQ(cell(*all, 1, "nom").text(), "Toitures & Fils");
    // A blank filter keeps the same three rows as the text NO FILTER.
    EXPECT_EQ(drftravaux(books.sources, TreeNode::ownerNode(5), 0, "   ")->size(), 3u);

    auto repairs = drftravaux(books.sources, TreeNode::ownerNode(5), 0, "regroup = 320 AND ht > 1000");
    EXPECT_THAT(numbers(*repairs, "ecriture"), ElementsAre(80, 80));
    auto isolated = drf2004travaux(books.sources, 0, "regroup = 320");
    EXPECT_EQ(drftravaux(books.sources, TreeNode::childNode(5, 0), 0, "")->size(), 1u);
    EXPECT_EQ(isolated->size(), 2u);
}

/// Revenue model of three columns and three payments: rents and a grant paid together, a rent
/// filed under an unnamed grouping code, and a non-deductible receipt on the building's lot.
struct Payments : Books
{
    Payments()
    {
        // The three titles differ on purpose for the checks below: a plain one, one that starts
        // with a star, and one with blanks around it.
        model("ETDR3", 1, rents, "Loyers");
        model("ETDR3", 2, 103, "*Autre");
        model("ETDR3", 3, 102, " Dépenses ");
        model("ETDR1", 1, rents, "Loyers 3.5");
        lotType(3, "Studio");
        lotType(1, "Appartement");
        auto& rent = paid(0, 1, rents, 500.00_eur, 10, 2, day(5, 1));
        // The rent and the grant get the same settlement number in place of 900 and 901, which
        // makes them one payment and one row.
        rent.regltecr = 700;
        rent.code = 12;
        rent.tva = 10.00_eur;
        auto& grant = paid(0, 1, 103, 40.00_eur, 10, 3, day(5, 1));
        grant.regltecr = 700;
        grant.code = 12;
        // No column of the model collects code 104, so the amount goes to AutreDeduc; the next
        // payment, with code 0, goes to AutreNDeduc.
        paid(2, 1, 104, 70.00_eur, 11, 2, day(4, 1)).code = 13;
        paid(2, 1, 0, 8.00_eur, 12, 2, day(6, 1)).code = 13;
        // With code 310 this is a charge, so the revenue lists leave it out and the charge list
        // picks it up.
        paid(2, 1, fees, 15.00_eur, 13, 2, day(7, 1));
    }
};

TEST(PaidRevenues, OneRowPerPaymentWithItsAmountsSpreadOverTheModelsColumns)
{
    Payments books;
    auto list = etatdrfRimm(books.sources, TreeNode::ownerNode(5), 0, tables::HostRelease::V50);

    ASSERT_TRUE(list.resultat);
    const auto& rows = *list.resultat;
    // The rows follow the payment dates, 4, 5 and 6 January, and not the order of insertion, which
    // would put 700 first.
    EXPECT_THAT(numbers(rows, "regltecriture"), ElementsAre(902, 700, 903));
    EXPECT_THAT(numbers(rows, "COL1"), ElementsAre(0, 500.00_eur, 0));
    EXPECT_THAT(numbers(rows, "COL2"), ElementsAre(0, 40.00_eur, 0));
    EXPECT_THAT(numbers(rows, "AutreDeduc"), ElementsAre(70.00_eur, 0, 0));
    EXPECT_THAT(numbers(rows, "AutreNDeduc"), ElementsAre(0, 0, 8.00_eur));
    // 540.00 is the rent of 500.00 plus the grant of 40.00; the 10.00 of tva stays in its own
    // column.
    EXPECT_THAT(numbers(rows, "Total"), ElementsAre(70.00_eur, 540.00_eur, 8.00_eur));
    EXPECT_THAT(numbers(rows, "tva"), ElementsAre(0, 10.00_eur, 0));
    EXPECT_EQ(cell(rows, 1, "ptitre").text(), "Monsieur MARTIN Jean");
    EXPECT_EQ(cell(rows, 1, "lotdesignation").text(), "Studio");
    EXPECT_THAT(list.headings,
                ElementsAre(Pair("zCOL1", "Loyers"), Pair("zCOL2", "*Autre"), Pair("zCOL3", "Dépenses")));
    // Column n has its title at position n + 5, so column 3 is at 8. The starred column 2 has a
    // heading but no title here, and the blanks around the third are trimmed.
    EXPECT_THAT(list.columnTitles, ElementsAre(Pair(6, "Loyers"), Pair(8, "Dépenses")));
}

TEST(PaidRevenues, AMissingTitleOrLotTypeKeepsTheRowsWithThatTextBlank)
{
    Payments books;
    books.sources.civilite.clear();
    // Removes type 1, that of the lot in building 2, and keeps type 3, so one name is still found.
    std::erase_if(books.sources.codeliste,
                  [](const auto& row) { return row.table == "TYPL" && row.code == 1; });

    auto list = etatdrfRimm(books.sources, TreeNode::ownerNode(5), 0, tables::HostRelease::V50);

    ASSERT_EQ(list.resultat->size(), 3u);
    EXPECT_THAT(texts(*list.resultat, "ptitre"), ElementsAre("MARTIN Jean", "MARTIN Jean", "MARTIN Jean"));
    EXPECT_THAT(texts(*list.resultat, "lotdesignation"), ElementsAre("", "Studio", ""));
}

TEST(PaidRevenues, NodesAndModelsDecideWhatIsBuilt)
{
    Payments books;
    // For this list the second number of the node is a tenant's code, and 13 is set on the
    // payments of 70.00 and 8.00.
    auto tenant = etatdrfRlocat(books.sources, TreeNode::childNode(5, 13), 0, tables::HostRelease::V50);
    EXPECT_THAT(numbers(*tenant.resultat, "Total"), ElementsAre(70.00_eur, 8.00_eur));

    // A lot node is deeper than the tenant list goes: no rows are built, yet the titles of the
    // model are still given.
    auto tooDeep = etatdrfRlocat(books.sources, TreeNode::lotNode(5, 2, 1), 0, tables::HostRelease::V50);
    EXPECT_FALSE(tooDeep.resultat);
    EXPECT_EQ(tooDeep.columnTitles.size(), 2u);

    // Release V35 takes the model ETDR1, which has a single column, where V50 takes ETDR3.
    auto release35 = etatdrfRimm(books.sources, TreeNode::lotNode(5, 0, 1), 0, tables::HostRelease::V35);
    EXPECT_THAT(numbers(*release35.resultat, "COL1"), ElementsAre(500.00_eur));
    EXPECT_THAT(release35.columnTitles, ElementsAre(Pair(6, "Loyers 3.5")));

    // The charge list needs the model ETDR2, which the fixture does not add; without it there is
    // neither a cursor nor a title.
    auto charges = etatdrfCimm(books.sources, TreeNode::ownerNode(5), 0);
    EXPECT_FALSE(charges.resultat);
    EXPECT_THAT(charges.columnTitles, IsEmpty());
    books.model("ETDR2", 1, fees, "Honoraires");
    EXPECT_THAT(numbers(*etatdrfCimm(books.sources, TreeNode::ownerNode(5), 0).resultat, "COL1"),
                ElementsAre(15.00_eur));
}

TEST(FormLineDetail, ARowFeedingTwoLinesIsListedOnceForEach)
{
    Payments books;
    auto line = [&](std::string ordre, std::string rub) {
        tables::Cerfa row;
        row.cerfa = "2044";
        row.ordre = std::move(ordre);
        row.rub = std::move(rub);
        books.sources.mapping.cerfa.push_back(row);
    };
    // Adds a term to a form line: the line with the same ordre collects the payments of grouping
    // code groupe.
    auto sum = [&](std::string ordre, int groupe, int crl) {
        tables::Cerfar row;
        row.cerfa = "2044";
        row.ordre = std::move(ordre);
        row.groupe = groupe;
        row.crl = crl;
        books.sources.mapping.terms.cerfar.push_back(row);
    };
    line("211", "211");
    // A line without a rub is not listed, even though its term below matches the grant.
    line("900", "");
    line("950", "950");
    sum("211", rents, 0);
    // A second term with the same code on the same line must not list the rent a second time.
    sum("211", rents, 6);
    sum("900", 103, 0);
    sum("950", rents, 0);
    sum("950", fees, 0);

    auto owner = etatdetail(books.sources, TreeNode::ownerNode(5), 0);
    ASSERT_TRUE(owner);
    // The rent appears under 211 and again under 950, and the fees under 950, which makes three
    // rows.
    EXPECT_THAT(texts(*owner, "rub"), ElementsAre("211", "950", "950"));
    EXPECT_EQ(cell(*owner, 0, "ht").number(), 500.00_eur);
    EXPECT_EQ(owner->columnList().size(), 29u);
    // In building 2 the fees are the one payment whose code has a term; codes 104 and 0 have none.
    EXPECT_EQ(etatdetail(books.sources, TreeNode::childNode(5, 2), 0)->size(), 1u);
}

} // namespace
} // namespace drf::lists
