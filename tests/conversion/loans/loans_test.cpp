/*
 * Covers the loan conversion, from the arithmetic of a single schedule to the links made with
 * ledger entries, and the matching keys of party lines. The schedule tests call annuities() and
 * addMonths() directly, while the fixture tests fill run.loans and the ledger and then call
 * convertLoans() or matchEntries(). convertLoans() puts its results in run.added and also marks
 * ledger lines already present, so instalments have to be in the ledger before it runs.
 */
#include "conversion/families.h"
#include "conversion/loans/loan_schedule.h"
#include "conversion/loans/matching_key.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace drf::conversion {
namespace {

using namespace drf::literals;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

// Used both as a periodicity code in the "EMPR" rows and as a number of months passed to
// annuities(). That works because the fixture gives codes 1 and 3 a vali equal to themselves.
constexpr int monthly = 1;
constexpr int quarterly = 3;
// Has to stay absent from the "EMPR" rows of the fixture.
constexpr int noEmprRow = 7;
constexpr int capital = 70;  // loan-capital charge nature
constexpr int interest = 60; // loan-interest charge nature
constexpr int lender = 12;   // a supplier

Date day(int d, int m, int y = 2011)
{
    return Date::fromYmd(y, m, d);
}

// Amounts are kept at full precision in the rows, so they are rounded to two decimals here before
// being compared as text.
std::vector<std::string> cents(const std::vector<tables::Annuite>& rows, Decimal tables::Annuite::*field)
{
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back((row.*field).round(2).toString(2));
    return out;
}

struct LoanFixture : testing::Test
{
    tables::Installation installation;
    RecordingFeedback feedback;
    ConversionRun run{.installation = installation,
                      .feedback = feedback,
                      .codes = ConversionCodes({{.table = "EMPR", .code = monthly, .vali = 1},
                                                {.table = "EMPR", .code = quarterly, .vali = 3},
                                                {.table = "EMPR", .code = 9, .vali = 0}})};

    LoanFixture()
    {
        run.propr = 4;
        run.tparam.loanCapitalNature = capital;
        run.tparam.loanInterestNature = interest;
        run.tparam.paymentPrefix = "Règlement";
        run.charges = {{.code = capital, .nom = "Capital emprunt"},
                       {.code = interest, .nom = "Intérêts emprunt"}};
        // Makes the loan table present but empty. Without it loan() would push into an empty
        // optional.
        run.loans.emplace();
    }

    /// 600 borrowed at 6 % over 12 monthly instalments of 51.64, from 15/01/2011.
    tables::v35::Remind1& loan(int type = monthly)
    {
        run.loans->push_back({.codpropr = 4,
                              .imm = 1,
                              .lot = 2,
                              .codfourn = lender,
                              .banq = 3,
                              .type = type,
                              .jourda = 15,
                              .mois = 1,
                              .annee = 2011,
                              .periode = 12,
                              .taux = 6,
                              .montant = 600.00_eur,
                              .mensualite = 51.64_eur,
                              .libelle = " Prêt travaux "});
        return run.loans->back();
    }

    /// A loan instalment entry as the special-charge conversion writes it: the lender credited
    /// with the instalment, the capital and the interest debited.
    void instalment(int entry, Date date, Decimal amount, int lot = 2)
    {
        // The lender's line alone carries a party code and a credit; the two nature lines are told
        // apart by nnature.
        auto line = [&](int ligne, tables::LineKind kind, tables::NatureKind nature, int nnature) {
            const bool lenderLine = kind == tables::LineKind::Supplier;
            run.ledger.lines().push_back({.propr = 4,
                                          .imm = 1,
                                          .lot = lot,
                                          .ecriture = entry,
                                          .ligne = ligne,
                                          .date = date,
                                          .typtiers = static_cast<int>(kind),
                                          .code = lenderLine ? lender : 0,
                                          .mtcrdt = lenderLine ? amount : Decimal{},
                                          .typnature = static_cast<int>(nature),
                                          .nnature = nnature});
        };
        line(1, tables::LineKind::Supplier, tables::NatureKind::Call, 0);
        line(2, tables::LineKind::Nature, tables::NatureKind::Charge, capital);
        line(3, tables::LineKind::Nature, tables::NatureKind::Charge, interest);
    }
};

TEST(LoanSchedule, SplitsEachInstalmentIntoGrowingCapitalAndFallingInterest)
{
    tables::Echeancier s{.propr = 4,
                         .debut = day(15, 1),
                         .nbannuite = 12,
                         .echeancier = 1,
                         .tauxint = 6,
                         .totalttc = 600.00_eur,
                         .totaltva = 60.00_eur,
                         .mtannuite = 51.64_eur};
    // At 6 % a year a month costs 0.5 %, so the first capital part is 600 × 0.005 / (1.005^12 − 1)
    // = 48.64 and the interest is 51.64 − 48.64 = 3.00. Each later capital part is the one before
    // times 1.005, which gives 48.88 for the second.
    auto rows = annuities(s, 1);

    ASSERT_THAT(rows, SizeIs(12));
    EXPECT_THAT(cents(rows, &tables::Annuite::mtamortis),
                ElementsAre("48.64", "48.88", "49.13", "49.37", "49.62", "49.87", "50.12", "50.37", "50.62",
                            "50.87", "51.13", "51.38"));
    EXPECT_THAT(cents(rows, &tables::Annuite::mtinteret),
                ElementsAre("3.00", "2.76", "2.51", "2.27", "2.02", "1.77", "1.52", "1.27", "1.02", "0.77",
                            "0.51", "0.26"));
    EXPECT_EQ(rows[0].mtcapfin.round(2), 551.36_eur);
    EXPECT_EQ(rows[1].mtcapdebut, rows[0].mtcapfin) << "the running capital keeps its full precision";
    EXPECT_EQ(rows[11].mtcapfin.round(2), 0.00_eur);
    // VAT of 60 on 600 borrowed is 10 %, applied to the capital part: 48.64 gives 4.86.
    EXPECT_EQ(rows[0].tvaamortis.round(2), 4.86_eur) << "a tenth of the amount borrowed is VAT";
    EXPECT_EQ(rows[0].mtassur, 0);
    EXPECT_EQ(rows[11].date, day(15, 12));
}

TEST(LoanSchedule, AZeroRateRepaysEqualPartsAndARateSharesWhatIsLeftWithInsurance)
{
    tables::Echeancier s{
        .debut = day(1, 1), .nbannuite = 4, .totalttc = 1000.00_eur, .mtannuite = 250.00_eur};
    auto free = annuities(s, quarterly);
    EXPECT_THAT(cents(free, &tables::Annuite::mtamortis),
                ElementsAre("250.00", "250.00", "250.00", "250.00"));
    EXPECT_THAT(cents(free, &tables::Annuite::mtinteret), ElementsAre("0.00", "0.00", "0.00", "0.00"));
    EXPECT_EQ(free[3].mtcapfin, 0);
    EXPECT_EQ(free[3].date, day(1, 10));

    // The loan rate and the insurance rate are added, 3 + 1 = 4 % a year or 1 % a quarter. What
    // the capital part leaves of the instalment, 260 − 246.28 = 13.72, is then shared 3 to 1
    // between interest and insurance.
    s.tauxint = 3;
    s.tauxassur = 1;
    s.mtannuite = 260.00_eur;
    auto insured = annuities(s, quarterly);
    // Quarterly rate 1 %: the first capital part is 1000 × 0.01 / (1.01^4 − 1) = 246.28.
    EXPECT_EQ(insured[0].mtamortis.round(2), 246.28_eur);
    EXPECT_EQ(insured[0].mtinteret.round(2), 10.29_eur) << "three quarters of 13.72";
    EXPECT_EQ(insured[0].mtassur.round(2), 3.43_eur) << "one quarter of 13.72";
}

TEST(LoanSchedule, DueDatesKeepTheirDayOrTakeTheLastDayOfAShortMonth)
{
    EXPECT_EQ(addMonths(day(31, 1), 1), day(28, 2));
    EXPECT_EQ(addMonths(day(31, 1, 2012), 1), day(29, 2, 2012));
    // The day comes from the starting date and not from the shortened February one: two steps of
    // one month would end on 28 March. Due dates are therefore to be counted from the first one.
    EXPECT_EQ(addMonths(day(31, 1), 2), day(31, 3));
    EXPECT_EQ(addMonths(day(30, 11, 2010), 3), day(28, 2));
    EXPECT_EQ(addMonths(Date{}, 3), Date{});
}

TEST_F(LoanFixture, SchedulesAreNumberedInTableOrderAndOnlyLoansThatCannotBeWorkedOutLoseTheirAnnuities)
{
    // Of these eight loans, the one without instalments and the other owner's get no schedule or
    // number. The other six are numbered 1 to 6, and only the first and the last have annuities.
    loan().annee = 2015;
    loan().periode = 0;        // no instalment: no schedule
    loan(noEmprRow);           // periodicity without "EMPR" row
    loan().montant = 0;        // nothing borrowed
    // Both fields are set before loan() is called again, while the reference is still good.
    auto& impossible = loan(); // 30 February
    impossible.mois = 2;
    impossible.jourda = 30;
    loan(9);                  // a periodicity of 0 months
    loan().codpropr = 5;      // another owner's
    loan(quarterly).taux = 0; // still worked out after the others

    convertLoans(run);

    const auto& schedules = run.added.echeancier;
    ASSERT_THAT(schedules, SizeIs(6));
    // Schedule numbers start at 1, so the count at index 0 stays 0 and seven places serve six
    // schedules.
    std::vector<int> numbers, instalmentsPerSchedule(7, 0);
    for (const auto& s : schedules)
        numbers.push_back(s.echeancier);
    for (const auto& a : run.added.annuite)
        ++instalmentsPerSchedule[static_cast<std::size_t>(a.echeancier)];
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(instalmentsPerSchedule, ElementsAre(0, 12, 0, 0, 0, 0, 12));

    const auto& first = schedules[0];
    EXPECT_EQ(first.debut, day(15, 1, 2015));
    EXPECT_EQ(first.fin, day(15, 12, 2015));
    EXPECT_EQ(first.tiers, lender);
    EXPECT_EQ(first.code, 3);
    // The blanks around the loan's own label are trimmed before the prefix is joined to it.
    EXPECT_EQ(first.libelregl, "Règlement Prêt travaux");
    EXPECT_EQ(first.libelcap, "Capital emprunt");
    EXPECT_EQ(first.libelint, "Intérêts emprunt");
    // Insurance has no nature of its own and takes the label and number of the interest nature.
    EXPECT_EQ(first.libelassur, "Intérêts emprunt");
    EXPECT_EQ(first.nnaturecap, capital);
    EXPECT_EQ(first.nnatureass, interest);
    EXPECT_TRUE(schedules[1].fin.isEmpty()) << "no months per period: no end";
    EXPECT_TRUE(schedules[3].debut.isEmpty()) << "30 February is no first due date";
    // The twelfth quarterly instalment falls 11 × 3 = 33 months after 15/01/2011.
    EXPECT_EQ(schedules[5].fin, day(15, 10, 2013));
    EXPECT_EQ(run.added.annuite.back().mtamortis, 50) << "at 0 %, twelve equal parts of 600";
}

TEST_F(LoanFixture, WithoutALoanTableNothingIsScheduled)
{
    run.loans.reset();
    instalment(1, day(15, 1), 51.64_eur);
    convertLoans(run);
    EXPECT_THAT(run.added.echeancier, IsEmpty());
    EXPECT_EQ(run.ledger.lines()[0].complt, 0);
}

TEST_F(LoanFixture, AnInstalmentEntryIsTiedToTheAnnuityOfItsLotLenderAmountAndDate)
{
    loan();
    // Only this entry agrees on lot, lender, amount and date together. The tie is written both
    // ways: annuity 2 receives entry number 20, and all three lines of the entry, not just the
    // lender's, get complt 4.
    instalment(20, day(15, 2), 51.64_eur);    // annuity 2
    instalment(21, day(15, 3), 51.65_eur);    // a cent off
    instalment(22, day(16, 4), 51.64_eur);    // a day off
    instalment(23, day(15, 5), 51.64_eur, 3); // on another lot

    convertLoans(run);

    std::vector<int> entries;
    for (const auto& a : run.added.annuite)
        entries.push_back(a.ecriture);
    EXPECT_THAT(entries, ElementsAre(0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    std::vector<int> kinds;
    for (const auto& l : run.ledger.lines())
        kinds.push_back(l.complt);
    EXPECT_THAT(kinds, ElementsAreArray({4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LoanFixture, PartyLinesOnClassFourAccountsTakeTheKeyOfTheirVoucher)
{
    auto line = [&](tables::LineKind kind, std::string_view account, int voucher, int owner = 4) {
        tables::Mvtecr l;
        l.propr = owner;
        l.typtiers = static_cast<int>(kind);
        l.compte = account;
        l.piecev35 = voucher;
        run.ledger.lines().push_back(l);
    };
    line(tables::LineKind::Tenant, "41100012", 125);
    line(tables::LineKind::Bank, "51200100", 125);
    // The leading blanks have to be skipped before the account's class is read, otherwise this
    // line would get no key.
    line(tables::LineKind::Supplier, "  40100003", 9999);
    line(tables::LineKind::Tenant, "16500012", 125); // the deposit account
    line(tables::LineKind::Nature, "70600001", 125);
    // The first voucher beyond four digits, where keys change from the plain number to a letter
    // followed by three characters.
    line(tables::LineKind::Tenant, "46700012", 10000);
    line(tables::LineKind::Tenant, "41100012", 125, 5); // another owner's line

    matchEntries(run);

    std::vector<std::string> keys;
    for (const auto& l : run.ledger.lines())
        keys.push_back(l.lettrage.str());
    EXPECT_THAT(keys, ElementsAre("125", "", "9999", "", "", "A000", ""));
}

TEST(MatchingKey, EveryVoucherUpToTheLastKeyedOneHasAKeyOfItsOwn)
{
    EXPECT_EQ(matchingKey(0), "0");
    // The last three characters count in base 36 from voucher 10,000: 35 is written 00Z and 36
    // carries over to 010.
    EXPECT_EQ(matchingKey(10'035), "A00Z");
    EXPECT_EQ(matchingKey(10'036), "A010");
    EXPECT_EQ(matchingKey(highestKeyedVoucher), "ZZZZ");
    EXPECT_THROW(matchingKey(highestKeyedVoucher + 1), Error);

    std::unordered_set<std::string> keys;
    for (int voucher = 0; voucher <= 200'000; ++voucher) {
        auto key = matchingKey(voucher);
        // Checked before the insertion, since the key is moved from there.
        EXPECT_LE(key.size(), 4u);
        keys.insert(std::move(key));
    }
    // One key per voucher with 0 included, so a single collision between the numeric and the
    // lettered form would lower the count.
    EXPECT_EQ(keys.size(), 200'001u);
}

} // namespace
} // namespace drf::conversion
