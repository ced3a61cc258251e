/*
 * Fills a SampleHost with invented accounts through chained calls: an owner gives buildings and
 * lots, a lot gives tenants, and the rents and invoices booked on them are paid in the same chain.
 * buildDemonstration runs six scenario functions, each of which adds one owner with its own
 * entries. buildLargeHost repeats a single pattern instead and watches the size of the host's
 * ledger to know when to stop. Entries are dated in host.year(), while the leases start on fixed
 * dates of earlier years.
 */
#include "samplehost/hosts.h"

#include <fmt/format.h>

namespace drf::samplehost {

namespace {

using namespace drf::literals;

Date monthDay(int year, int month, int day)
{
    return Date::fromYmd(year, month, day);
}

/// A private owner with a building of two lots, an isolated lot, a tenant with housing benefit who
/// pays part of a rent, and a loan on the isolated lot.
void privateOwner(SampleHost& host)
{
    int year = host.year();
    auto owner = host.owner("Martin");
    owner.with([](tables::Propr& p) { p.pnom = "Jeanne"; });
    auto building = owner.building("Résidence des Lilas");
    // The two flats hold 550 and 450 shares, 1000 in all.
    auto first = building.lot("Appartement 1", {550});
    auto second = building.lot("Appartement 2", {450});
    auto studio = owner.lot("Studio quai Voltaire");
    auto plumber = owner.supplier("Plomberie Roux");
    auto insurer = owner.supplier("Assurances du Centre");
    auto lender = owner.supplier("Banque Verdier");

    auto durand = first.tenant("Durand", "01/09/2008");
    auto petit = second.tenant("Petit", "01/01/2010");
    auto leroy = studio.tenant("Leroy", "15/06/2009");
    for (int month = 1; month <= 12; ++month) {
        auto day = monthDay(year, month, 1);
        durand.callRent({{rent, 700.00_eur}, {provisions, 80.00_eur}}, {.date = day})
            .pay(780.00_eur, day.addDays(4));
        // The call is 620 + 70 = 690.00, of which 210.00 comes as housing benefit and 480.00 from
        // the tenant. In November the tenant pays 300.00 only, so 180.00 of that call stays
        // unpaid.
        auto call = petit.callRent({{rent, 620.00_eur}, {provisions, 70.00_eur}},
                                   {.date = day, .housingBenefit = 210.00_eur});
        call.payBenefit(day.addDays(9));
        call.pay(month == 11 ? 300.00_eur : 480.00_eur, day.addDays(6));
        leroy.callRent({{rent, 450.00_eur}}, {.date = day}).pay(450.00_eur, day.addDays(3));
        // The capital stays at 310.00 while the interest falls by 1.00 a month: 94.00 in January,
        // 83.00 in December. The whole instalment thus goes from 416.00 down to 405.00.
        studio.repayLoan(lender,
                         {{loanCapital, 310.00_eur},
                          {loanInterest, 95.00_eur - Decimal(month)},
                          {loanInsurance, 12.00_eur}},
                         monthDay(year, month, 10));
    }
    // The payment covers the amount and its VAT: 1800.00 + 126.00 = 1926.00.
    building
        .invoice(plumber, {{repairs, 1800.00_eur, 126.00_eur}},
                 {.date = monthDay(year, 4, 12), .distributionKey = 1, .label = "Réfection colonne d'eau"})
        .pay(1926.00_eur, monthDay(year, 5, 2));
    building
        .invoice(insurer, {{insurance, 640.00_eur}}, {.date = monthDay(year, 1, 20), .distributionKey = 1})
        .pay(640.00_eur, monthDay(year, 2, 1));
    studio
        .invoice(owner.supplier("Trésor public"), {{propertyTax, 780.00_eur}},
                 {.date = monthDay(year, 10, 15)})
        .pay(780.00_eur, monthDay(year, 10, 15));
}

/// A company subject to VAT with three associates, renting offices.
void companyWithAssociates(SampleHost& host)
{
    int year = host.year();
    auto owner = host.owner("SCI Horizon").company(1000);
    owner.with([](tables::Propr& p) { p.tva = 1; });
    // The associates' shares, 500 + 300 + 200, add up to the 1000 given to company(); keep the two
    // in step when changing either.
    owner.associate("Bernard", 500).associate("Moreau", 300).associate("Fournier", 200);
    auto building = owner.building("Immeuble Horizon");
    auto office = building.lot("Bureaux 1er étage", {600});
    auto shop = building.lot("Boutique", {400});
    auto agency = office.tenant("Agence Lumière", "01/01/2009");
    auto baker = shop.tenant("Boulangerie Martel", "01/04/2010");
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Quarters 0 to 3 give months 1, 4, 7 and 10.
        auto day = monthDay(year, quarter * 3 + 1, 1);
        // VAT is 19.6 % of each rent: 588.00 on 3000.00 and 352.80 on 1800.00. Each payment is the
        // sum of both, 3588.00 and 2152.80.
        agency.callRent({{rent, 3000.00_eur, 588.00_eur}}, {.date = day}).pay(3588.00_eur, day.addDays(5));
        baker.callRent({{rent, 1800.00_eur, 352.80_eur}}, {.date = day}).pay(2152.80_eur, day.addDays(12));
    }
    building
        .invoice(owner.supplier("Cabinet Gérance"), {{managementFees, 1200.00_eur, 235.20_eur}},
                 {.date = monthDay(year, 12, 15), .distributionKey = 1})
        .pay(1435.20_eur, monthDay(year, 12, 28));
}

/// A company without associates, with a single isolated lot.
void plainCompany(SampleHost& host)
{
    auto owner = host.owner("SARL Les Quais").company(100, 2);
    auto lot = owner.lot("Entrepôt du port");
    // A single rent for the whole year, called on 1 June and paid a week later.
    lot.tenant("Transports Leblanc", "01/01/2011")
        .callRent({{rent, 2500.00_eur}}, {.date = monthDay(host.year(), 6, 1)})
        .pay(2500.00_eur, monthDay(host.year(), 6, 8));
}

// An owner in joint ownership whose two members hold 50 of the 100 shares each, with one house let
// all year and each rent paid in full five days after its call.
void jointOwnership(SampleHost& host)
{
    auto owner = host.owner("Indivision Garnier").jointOwnership(100);
    owner.associate("Garnier Paul", 50).associate("Garnier Anne", 50);
    auto house = owner.lot("Maison de la Colline");
    auto tenant = house.tenant("Chevalier", "01/02/2007");
    for (int month = 1; month <= 12; ++month)
        tenant.callRent({{rent, 950.00_eur}}, {.date = monthDay(host.year(), month, 5)})
            .pay(950.00_eur, monthDay(host.year(), month, 10));
}

// An isolated lot let furnished. The lease-type code set on the tenant's record is what sets this
// letting apart: its rents are booked like any other.
void furnishedLetting(SampleHost& host)
{
    auto owner = host.owner("Lambert");
    auto flat = owner.lot("Meublé rue Neuve");
    auto tenant =
        flat.tenant("Nguyen", "01/09/2010").with([](tables::Client& c) { c.common = furnishedLease; });
    for (int month = 1; month <= 12; ++month)
        tenant.callRent({{rent, 680.00_eur}}, {.date = monthDay(host.year(), month, 1)})
            .pay(680.00_eur, monthDay(host.year(), month, 3));
}

/// An owner whose nine isolated lots are more than the eight address columns.
void nineAddresses(SampleHost& host)
{
    auto owner = host.owner("Rousseau");
    for (int i = 1; i <= 9; ++i) {
        auto lot = owner.lot(fmt::format("Garage {}", i));
        // The rents run from 61.00 to 69.00, a different amount for each garage, so that a total
        // or a line can be traced to its lot.
        lot.tenant(fmt::format("Locataire garage {}", i), "01/01/2010")
            .callRent({{rent, 60.00_eur + Decimal(i)}}, {.date = monthDay(host.year(), 3, 1)})
            .pay(60.00_eur + Decimal(i), monthDay(host.year(), 3, 5));
    }
}

} // namespace

// The calls share nothing but the host; their order is the order in which the owners are created.
void buildDemonstration(SampleHost& host)
{
    privateOwner(host);
    companyWithAssociates(host);
    plainCompany(host);
    jointOwnership(host);
    furnishedLetting(host);
    nineAddresses(host);
}

void buildLargeHost(SampleHost& host, LargeHostSize size)
{
    // At least one owner, since the count divides the number of lines below.
    const auto owners = static_cast<std::size_t>(std::max(size.owners, 1));
    const auto lines = static_cast<std::size_t>(size.ledgerLines);
    int year = host.year();
    for (std::size_t o = 0; o < owners; ++o) {
        auto owner = host.owner();
        auto building = owner.building();
        std::vector<TenantRef> tenants;
        tenants.reserve(5);
        // Four lots of 250 shares make 1000 for the building.
        for (int l = 0; l < 4; ++l)
            tenants.push_back(building.lot("", {250}).tenant("", "01/01/2010"));
        tenants.push_back(owner.lot().tenant("", "01/01/2010"));
        auto supplier = owner.supplier();
        // Each owner books up to its share of the whole, so the ledger ends near `ledgerLines`.
        const std::size_t until = (o + 1) * lines / owners;
        for (int month = 0; host.ledger.size() < until; ++month) {
            // Past December the months start again in the same year, one day later: month 13 gives
            // 2 February. The day stays within 1 to 28, so the date exists in every month.
            auto day = monthDay(year, month % 12 + 1, 1 + (month / 12) % 28);
            for (auto& tenant : tenants)
                if (host.ledger.size() < until)
                    tenant.callRent({{rent, 600.00_eur}, {provisions, 50.00_eur}}, {.date = day})
                        .pay(650.00_eur, day.addDays(5));
            // The size is tested again before each entry because one entry with its payment may
            // add several lines; only the last one can go past the target.
            if (host.ledger.size() < until)
                building.invoice(supplier, {{repairs, 400.00_eur}}, {.date = day, .distributionKey = 1})
                    .pay(400.00_eur, day.addDays(20));
        }
    }
}

} // namespace drf::samplehost
