/*
 * Writes each return form from owners built row by row, reads the XFDF file back as a map of field
 * names to values and compares single fields. PrivateOwner, Company and Associates fill a
 * ReturnFixture in their constructors and call ready() once their lots are in. Every test builds
 * its own owner, so it can drop rows or change the owner without touching another test. Several
 * tests call the same writer twice on one folder, to see what becomes of the file the first call
 * left.
 */
#include "output/return_fixture.h"

#include "base/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Key;
using ::testing::Not;

/// Studio (0, 1) at a 40 % rate, and the building "Les Lilas" (2) with lots 1 and 2.
struct PrivateOwner : ReturnFixture
{
    PrivateOwner()
    {
        // Both fields are set before the next lot() call, which may move the row this reference
        // points to. reduc 2 is the 40 % row of the fixture.
        auto& studio = lot(0, 1, 0, "Studio", "3 rue <Haute>");
        studio.reduc = 2;
        studio.achatd = Date::fromYmd(2005, 1, 15);
        lot(2, 10, 1, "Les Lilas", "8 av. des Lilas");
        lot(2, 1, 0, "Lilas 1");
        lot(2, 2, 0, "Lilas 2");
        ready();
        paid(0, 1, rents, 1000.00_eur);
        paid(2, 1, rents, 2000.00_eur);
        paid(2, 2, fees, 150.00_eur);
        paid(2, 0, taxes, 300.00_eur);
    }
};

std::map<std::string, std::string> readBack(const std::optional<std::filesystem::path>& file)
{
    // After a missing file an empty map is returned, so the comparisons that follow fail one by
    // one and the empty optional is never dereferenced.
    EXPECT_TRUE(file);
    if (!file)
        return {};
    EXPECT_TRUE(wellFormed(*file)) << readFile(*file);
    return filledValues(*file);
}

TEST(Form2044, EachAddressIsAColumnWithItsBoxesDatesAndLines)
{
    PrivateOwner owner;
    auto file = xfdf::PDF(owner.sources, "2044", 0, false);

    ASSERT_EQ(file, owner.folder / "tmp.xfdf");
    auto values = readBack(file);
    EXPECT_EQ(values["d10010"], "MARTIN - Fils Jean");
    EXPECT_EQ(values["d10030"], "");
    EXPECT_EQ(values["d10040"], "06000 Nice");
    // Reading a map with [] adds the missing key, so absence has to be tested with Key, and before
    // any read of the same field.
    EXPECT_THAT(values, Not(Contains(Key("d10050"))));
    EXPECT_EQ(values["d20013"], "3 rue <Haute>   75011 Paris");
    EXPECT_EQ(values["d20011"], "1");
    EXPECT_THAT(values, Not(Contains(Key("d20012"))));
    EXPECT_EQ(values["d20014"], "15/01/2005");
    EXPECT_EQ(values["d20016"], "Locataire");
    EXPECT_EQ(values["r21001"], "1");
    EXPECT_EQ(values["r2111"], "1000");
    EXPECT_EQ(values["r2221"], "20");
    EXPECT_EQ(values["r2631"], "980");
    EXPECT_EQ(values["d20023"], "8 av. des Lilas   75011 Paris");
    EXPECT_EQ(values["r21002"], "2");
    EXPECT_EQ(values["r2152"], "2000");
    EXPECT_EQ(values["r2402"], "490");
    // 2000 of rents less 490 of charges: 150 of fees, 2 dwellings at 20 each and the 300 of taxes
    // booked on lot 0.
    EXPECT_EQ(values["r2632"], "1510");
    EXPECT_EQ(xfdf::nblotdrf(owner.sources.owner, 0), 2);
}

TEST(Form2044, ASavedColumnJoinsItsAddressesAndLeavesOutTheBuildingsLotZero)
{
    PrivateOwner owner;
    // The building is chosen through its own row, code 10, and stands for lots 1 and 2. It is
    // chosen first, yet the studio's address comes out ahead of it in the joined field.
    owner.choose(2, 10, 1);
    owner.choose(0, 1, 1);

    auto values = readBack(xfdf::PDF(owner.sources, "2044", 0, true));

    EXPECT_EQ(values["d20013"], "3 rue <Haute>   75011 Paris,8 av. des Lilas   75011 Paris");
    EXPECT_EQ(values["d20016"], "Locataire");
    EXPECT_THAT(values, Not(Contains(Key("d20011"))));
    EXPECT_EQ(values["r21001"], "3");
    EXPECT_EQ(values["r2151"], "3000");
    // 150 of fees and 3 dwellings at 20 each make 210; the 300 of taxes on lot 0 is left out.
    EXPECT_EQ(values["r2401"], "210");
    EXPECT_THAT(values, Not(Contains(Key("d20023"))));
}

TEST(Form2044, AColumnWithoutRowsWritesNothingAndRemovesThePreviousFile)
{
    PrivateOwner owner;
    ASSERT_TRUE(xfdf::PDF(owner.sources, "2044", 0, false));
    // Takes out the rents and the fees of lots 1 and 2. What remains for building 2 is the taxes
    // on lot 0, which a saved column leaves out, so the column counts as empty.
    owner.sources.owner.foncier.erase(owner.sources.owner.foncier.begin() + 1,
                                      owner.sources.owner.foncier.begin() + 3);
    owner.choose(2, 10, 1);

    EXPECT_FALSE(xfdf::PDF(owner.sources, "2044", 0, true));
    EXPECT_FALSE(std::filesystem::exists(owner.folder / "tmp.xfdf"));
    EXPECT_TRUE(std::filesystem::is_empty(owner.folder.path()));
}

TEST(Form2044, AFormWithoutTrailerRowChangesNoFile)
{
    PrivateOwner owner;
    ASSERT_TRUE(xfdf::PDF(owner.sources, "2044", 0, false));
    auto before = readFile(owner.folder / "tmp.xfdf");
    std::erase_if(owner.sources.codeliste,
                  [](const auto& row) { return row.table == "D2044" && row.code == 99; });
    // The extra euro makes any rewritten file differ from the first, so equal contents prove that
    // the failed call left the old file alone.
    owner.paid(0, 1, rents, 1.00_eur);

    EXPECT_THROW(xfdf::PDF(owner.sources, "2044", 0, false), Error);
    EXPECT_EQ(readFile(owner.folder / "tmp.xfdf"), before);
}

TEST(Form2044, EveryAddressWithRowsGetsAColumnBeyondTheEighth)
{
    ReturnFixture owner;
    for (int code = 1; code <= 10; ++code)
        owner.lot(0, code, 0, "Lot " + std::to_string(code));
    owner.ready();
    for (int code = 1; code <= 9; ++code)
        owner.paid(0, code, rents, Decimal(100 * code));
    // A row with regroup 0 gives its lot no column: nine are counted out of ten lots.
    owner.paid(0, 10, 0, 50.00_eur);

    EXPECT_EQ(xfdf::nblotdrf(owner.sources.owner, 0), 9);
    auto values = readBack(xfdf::PDF(owner.sources, "2044", 0, false));
    EXPECT_THAT(values, Contains(Key("d20093")));
    EXPECT_EQ(values["r2119"], "900");
    EXPECT_THAT(values, Not(Contains(Key("d200103"))));
}

TEST(Form2072, TheCompanysFormCarriesOnlyTheAddressAndTheLinesPerColumn)
{
    ReturnFixture owner(1);
    owner.lot(0, 1, 0, "Bureau", "1 place <Nord>");
    owner.ready();
    owner.paid(0, 1, rents, 1200.49_eur);

    auto values = readBack(xfdf::PDF(owner.sources, "2072", 0, false));

    EXPECT_EQ(values["d10050"], "SIRET 123");
    EXPECT_EQ(values["d20013"], "1 place <Nord>   75011 Paris");
    EXPECT_EQ(values["r0281"], "1200");
    EXPECT_EQ(values["r032a1"], "0");
    for (auto absent : {"d20014", "d20016", "r21001"})
        EXPECT_THAT(values, Not(Contains(Key(absent))));
}

/// A company with two buildings and an isolated lot of four-digit postcode.
struct Company : ReturnFixture
{
    Company()
        : ReturnFixture(1)
    {
        owner().sadr1 = "Siège & bureaux";
        owner().scodp = 6000;
        owner().sville = "Nice";
        owner().respons = "Gérant";
        lot(0, 1, 0, "Boutique", "5 quai Nord", 6000);
        // The Parking gets no payment below. It is left out of the address list of form 2072S but
        // still counts when annexes are numbered.
        lot(0, 2, 0, "Parking", "6 quai Nord");
        lot(0, 3, 0, "Cave", "7 quai Nord");
        lot(3, 1, 1, "Les Pins", "9 bd Sud");
        lot(3, 2, 0, "Pins A");
        lot(4, 1, 1, "Les Cèdres", "10 bd Sud");
        lot(4, 2, 0, "Cèdres A");
        ready();
        paid(0, 1, rents, 1000.00_eur);
        paid(0, 3, rents, 500.00_eur);
        paid(3, 2, rents, 2000.00_eur);
        paid(3, 2, fees, 100.00_eur);
        paid(4, 2, interest, 300.00_eur);
        paid(4, 0, works, 700.00_eur);
    }
    tables::Propr& owner() { return sources.owner.owner; }
};

TEST(Form2072S, GivesTheCompanyAndTheTotalsOfEveryAddress)
{
    Company company;
    auto file = xfdf::PDF2072S(company.sources, "2072", 0, false);

    ASSERT_EQ(file, company.folder / "2072S.xfdf");
    auto values = readBack(file);
    EXPECT_EQ(values["SOC01"], "MARTIN - Fils");
    EXPECT_EQ(values["SOC03a"], "Siège - bureaux");
    EXPECT_EQ(values["SOC03d"], "06000 Nice");
    EXPECT_EQ(values["SOC05"], "Gérant");
    EXPECT_EQ(values["SOC18a"], "100,000");
    EXPECT_EQ(values["SOC18b"], "15,245€");
    EXPECT_EQ(values["I1adr1"], "5 quai Nord");
    EXPECT_EQ(values["I1codp"], "06000");
    EXPECT_EQ(values["I3adr1"], "9 bd Sud");
    EXPECT_EQ(values["I4ville"], "Paris");
    EXPECT_EQ(values["zcp0101"], "3500");
    EXPECT_EQ(values["zcp0102"], "100");
    EXPECT_EQ(values["zcp0103"], "300");
    // 3500 less 100 of fees less 300 of interest. The 700 of works has a total of its own and does
    // not lower the result.
    EXPECT_EQ(values["zcp0104"], "3100");
    EXPECT_EQ(values["zcp0105"], "700");
}

TEST(Form2072S, WithoutRowsTheIdentityAndZeroTotalsRemain)
{
    Company company;
    company.sources.owner.foncier.clear();

    auto file = xfdf::PDF2072S(company.sources, "2072", 0, false);

    ASSERT_TRUE(file);
    EXPECT_EQ(fieldNames(readFile(*file)).size(), 18u);
    EXPECT_EQ(readBack(file)["zcp0104"], "0");
}

TEST(Annex1, OneFilePerAddressNumberedAmongAllOfThem)
{
    Company company;
    auto files = xfdf::PDF2072SAN1(company.sources, "2072", 0, xfdf::Annex1Mode::EveryAddress);

    // The name holds owner 005, then the building and the lot in three digits each; a building's
    // own annex has lot 000. Parking has no rows and so no file, yet it keeps number 2: Cave is 3
    // of 5.
    ASSERT_THAT(files,
                ElementsAre(company.folder / "AN1005000001.xfdf", company.folder / "AN1005000003.xfdf",
                            company.folder / "AN1005003000.xfdf", company.folder / "AN1005004000.xfdf"));
    auto first = readBack(files[0]);
    EXPECT_EQ(first["san1num"], "1 /  5");
    EXPECT_EQ(first["I1codep"], " 6000");
    EXPECT_EQ(first["r02801"], "1000");
    auto third = readBack(files[1]);
    EXPECT_EQ(third["san1num"], "3 /  5");
    EXPECT_EQ(third["immnum"], "3");
    auto lastBuilding = readBack(files[3]);
    EXPECT_EQ(lastBuilding["I1adr1"], "10 bd Sud");
    EXPECT_EQ(lastBuilding["r01701"], "300");
    EXPECT_EQ(lastBuilding["r03201"], "700");
    EXPECT_EQ(lastBuilding["r03101"], "-300");
}

TEST(Annex1, OneAddressIsAnnexOneOfOneAndAnEmptyOneRemovesItsFile)
{
    Company company;
    auto building = xfdf::PDF2072SAN1(company.sources, "2072", 0, xfdf::Annex1Mode::OneAddress, 4, 0);
    ASSERT_EQ(building.size(), 1u);
    EXPECT_EQ(readBack(building[0])["san1num"], "1 /  1");

    // building[0] still names the file of the first call. Without rows the second call returns an
    // empty list and deletes that file, whereas an address unknown to the owner, lot 9, throws.
    std::erase_if(company.sources.owner.foncier, [](const auto& row) { return row.imm == 4; });
    EXPECT_THAT(xfdf::PDF2072SAN1(company.sources, "2072", 0, xfdf::Annex1Mode::OneAddress, 4, 0),
                ElementsAre());
    EXPECT_FALSE(std::filesystem::exists(building[0]));
    EXPECT_THROW(xfdf::PDF2072SAN1(company.sources, "2072", 0, xfdf::Annex1Mode::OneAddress, 0, 9), Error);
}

/// Five isolated lots of 100.00 rents each, saved in columns 1 to 5, and associates 2 and 7.
struct Associates : ReturnFixture
{
    Associates()
        : ReturnFixture(1)
    {
        for (int code = 1; code <= 5; ++code)
            lot(0, code, 0, "Lot " + std::to_string(code));
        ready();
        for (int code = 1; code <= 5; ++code) {
            paid(0, code, rents, 100.00_eur);
            choose(0, code, code);
        }
        // Added before associate 2, so this is associates[0], which a later test relies on. With
        // nbparts at 100 the share is 33.333333 %.
        auto& durand = associate(7, 33.333333_dec, "DURAND <fils>");
        durand.pnom = "Luc";
        durand.naissdate = Date::fromYmd(1970, 2, 1);
        durand.naissdep = "06";
        durand.naissville = "Nice";
        durand.adr1 = "1 rue A";
        durand.codp = 6100;
        durand.ville = "Nice";
        associate(2, 66.666667_dec, "DUPONT");
    }
};

TEST(Annex2Pages, FourColumnsAPageAndTheAssociatesTotalsOnTheLast)
{
    Associates company;
    company.sources.owner.owner.nbparts = 100;
    auto files = xfdf::PDF2072SAN2(company.sources, "2072", 7, 0);

    ASSERT_THAT(files, ElementsAre(company.folder / "AN200500701.xfdf", company.folder / "AN200500702.xfdf"));
    auto first = readBack(files[0]);
    EXPECT_EQ(first["j1"], "1");
    EXPECT_EQ(first["j2"], "1");
    EXPECT_EQ(first["j3"], "2");
    EXPECT_EQ(first["j4"], "DURAND <fils>");
    EXPECT_EQ(first["j8"], "01/02/1970");
    EXPECT_EQ(first["j9"], "06 Nice");
    EXPECT_EQ(first["j11"], "06100 Nice");
    EXPECT_EQ(first["j14"], "33,333");
    EXPECT_EQ(first["j16"], "33");
    EXPECT_EQ(first["AN2I04"], "4");
    EXPECT_EQ(first["AN202804"], "33");
    // Column 05 is the associate's total and is written on the last page, not on the first.
    EXPECT_THAT(first, Not(Contains(Key("AN202805"))));
    auto second = readBack(files[1]);
    EXPECT_EQ(second["AN2I01"], "5");
    EXPECT_EQ(second["AN202801"], "33");
    // The five unrounded parts, 33.33 each, add up to 166.67 and are written 167; five rounded
    // parts of 33 would give 165.
    EXPECT_EQ(second["AN202805"], "167");
    EXPECT_EQ(second["AN203105"], "167");
    EXPECT_EQ(second["AN201705"], "0");

    // Associate 0 asks for everyone in order of code: two pages for 2, then two for 7. j1 is now 2
    // for associate 7, where it was 1 when asked for alone.
    auto everyone = xfdf::PDF2072SAN2(company.sources, "2072", 0, 0);
    ASSERT_EQ(everyone.size(), 4u);
    EXPECT_EQ(everyone[0], company.folder / "AN200500201.xfdf");
    EXPECT_EQ(readBack(everyone[2])["j1"], "2");
}

TEST(Annex2Pages, ColumnsTakeTheirPlaceByRankAndAShareOfAThirdAddsUpWhole)
{
    Associates company;
    company.sources.owner.choice.clear();
    company.choose(0, 1, 2);
    company.choose(0, 2, 5);
    company.choose(0, 3, 7);
    company.sources.owner.owner.nbparts = 100;

    auto files = xfdf::PDF2072SAN2(company.sources, "2072", 7, 0);

    ASSERT_EQ(files.size(), 1u);
    auto values = readBack(files[0]);
    // The saved numbers 2, 5 and 7 fill places 1, 2 and 3, so three addresses fit on one page
    // although 5 and 7 lie beyond the fourth column.
    EXPECT_EQ(values["AN2I01"], "2");
    EXPECT_EQ(values["AN2I02"], "5");
    EXPECT_EQ(values["AN2I03"], "7");
    EXPECT_EQ(values["AN202803"], "33");
    // 33.333333 % of 300 is 99.999999, written 100, while three parts of 33 make 99.
    EXPECT_EQ(values["AN202805"], "100");
}

TEST(Annex2Pages, TheTotalIsThePartOfTheCompanysTotalRoundedOnce)
{
    Associates company;
    company.sources.owner.foncier.clear();
    company.sources.owner.choice.clear();
    // With 1 share of 3, parts rounded to cents are 0.00, 0.01 and 0.48, or 0.49 in all, which
    // would round to 0. The total is taken from 1.50 instead: 0.50 rounds to 1.
    const Decimal rentsOf[] = {0.01_eur, 0.04_eur, 1.45_eur};
    for (int code = 1; code <= 3; ++code) {
        company.paid(0, code, rents, rentsOf[code - 1]);
        company.choose(0, code, code);
    }
    company.sources.owner.owner.nbparts = 3;
    company.sources.owner.associates[0].quotepart = 1;

    auto files = xfdf::PDF2072SAN2(company.sources, "2072", 7, 0);

    ASSERT_EQ(files.size(), 1u);
    auto values = readBack(files[0]);
    EXPECT_EQ(values["AN202803"], "0") << "1.45 / 3 = 0.483…";
    EXPECT_EQ(values["AN202805"], "1") << "1.50 / 3 = 0.5 exactly, though the parts add up to less";
}

TEST(Annex2Pages, NothingWithoutSavedAddresses)
{
    Associates company;
    company.sources.owner.choice.clear();
    EXPECT_THAT(xfdf::PDF2072SAN2(company.sources, "2072", 0, 0), ElementsAre());
}

TEST(Annex2OneFile, NumbersItsColumnsOneToEightWithoutTotals)
{
    Associates company;
    auto file = xfdf::PDFassoc(company.sources, "2072", 2, 0);

    ASSERT_EQ(file, company.folder / "2072S-AN2.xfdf");
    auto values = readBack(file);
    EXPECT_EQ(values["d10060"], "100,000");
    EXPECT_EQ(values["d10070"], "2");
    EXPECT_EQ(values["j4"], "DUPONT");
    // In this layout 05 is the fifth address, not a total: 66.666667 % of 100 rounds to 67.
    EXPECT_EQ(values["AN202805"], "67");
    EXPECT_EQ(values["AN202901"], "0");
    EXPECT_THAT(values, Not(Contains(Key("AN2I01"))));
}

TEST(Annex2OneFile, StopsWithoutShareCountOrAssociateAndLeavesNoFile)
{
    Associates company;
    ASSERT_TRUE(xfdf::PDFassoc(company.sources, "2072", 2, 0));
    EXPECT_FALSE(xfdf::PDFassoc(company.sources, "2072", 9, 0));
    EXPECT_FALSE(std::filesystem::exists(company.folder / "2072S-AN2.xfdf"));

    // With saved addresses a share count of zero stops the form. Once the choice is cleared the
    // form is written after all, with j16 left blank.
    company.sources.owner.owner.nbparts = 0;
    EXPECT_FALSE(xfdf::PDFassoc(company.sources, "2072", 2, 0));

    company.sources.owner.choice.clear();
    auto values = readBack(xfdf::PDFassoc(company.sources, "2072", 2, 0));
    EXPECT_EQ(values["j16"], "");
    EXPECT_EQ(values["d10060"], "0,000");
}

} // namespace
} // namespace drf::testing
