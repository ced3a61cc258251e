#pragma once
/// One owner of a sample V35 host, as the charge families receive it: the owner's accounting rows
/// and readings, its lots and tenants, the host's suppliers and banks given to the owner, and the
/// host's natures, with the accounts that the renumbering gives at eight characters when no
/// prefix is set (401, 512, 611 and 4456 followed by the code).

#include "conversion/conversion_run.h"
#include "conversion/families.h"
#include "samplehost/release35_host.h"

#include <string>

namespace drf::conversion::charges_test {

struct SampleRun
{
    tables::Installation installation;
    RecordingFeedback feedback;
    ConversionRun run;

    SampleRun(const samplehost::Release35Host& host, int owner)
        : run{.installation = installation,
              .feedback = feedback,
              .propr = owner,
              .codes = ConversionCodes({
                  {.table = "CHARG", .code = 1, .charac = "ACH"},
                  {.table = "TRESO", .code = 1, .charac = "BQ"},
              })}
    {
        namespace natures = samplehost::release35;
        auto& p = run.tparam;
        p.vatLabel = "TVA";
        p.paymentPrefix = "Règlement";
        p.nonDeductibleNature = natures::nonDeductible;
        p.householdWasteNature = natures::householdWaste;
        p.propertyTaxNature = natures::propertyTax;
        p.propertyTaxWithWasteNature = natures::propertyTaxWithWaste;
        p.loanInterestNature = natures::loanInterest;
        p.loanCapitalNature = natures::loanCapital;
        p.coOwnershipInvoiceNature = natures::coOwnershipInvoice;
        p.coOwnershipAdjustmentNature = natures::coOwnershipAdjustment;
        p.caretakerNature = natures::caretaker;
        p.recoverableCoOwnershipNature = natures::recoverableCoOwnership;

        for (const auto& row : host.compta)
            if (row.propr == owner)
                run.compta.push_back(row);
        for (const auto& reading : host.readings)
            if (reading.propr == owner && reading.general == 0)
                run.readings.push_back(reading);
        for (const auto& record : host.owners)
            if (record.code == owner)
                run.owner = record;
        run.owner.tva1 = account("4456", 0);
        for (const auto& lot : host.lots)
            if (lot.propr == owner)
                run.lots.push_back(lot);
        for (const auto& tenant : host.tenants)
            if (tenant.propr == owner)
                run.tenants.push_back(tenant);
        for (auto supplier : host.suppliers) {
            supplier.propr = owner;
            supplier.compta = account("401", supplier.code);
            run.suppliers.push_back(supplier);
        }
        for (auto bank : host.banks) {
            bank.propr = owner;
            bank.compta = account("512", bank.code);
            run.banks.push_back(bank);
        }
        for (auto charge : host.charges) {
            charge.compta = account("611", charge.code);
            run.charges.push_back(charge);
        }
    }

    static std::string account(const std::string& prefix, int code)
    {
        auto digits = std::to_string(code);
        return prefix + std::string(8 - prefix.size() - digits.size(), '0') + digits;
    }
};

/// The Durand building: two flats of 400 and 600 shares under key 2, Martin in the first, and a
/// year of charges from three suppliers: the plumber's invoice paid by cheque and an isolated
/// payment to him, the water board's invoice of which 600.00 is recoverable and spread, and the
/// property tax with its household-waste part.
struct Durand
{
    samplehost::Release35Host host;
    int owner = 0;
};

inline Durand durandHost()
{
    using namespace drf::literals;
    namespace natures = samplehost::release35;
    Durand durand;
    auto& host = durand.host;
    int plumber = host.supplier("Plomberie Rousseau");
    int waterBoard = host.supplier("Eaux de la Vallée");
    int taxOffice = host.supplier("Trésor public");
    auto owner = host.owner("Durand");
    auto building = owner.building("Les Tilleuls");
    auto flat1 = building.lot("Appartement 1", {0, 400});
    building.lot("Appartement 2", {0, 600});
    flat1.tenant("Martin");

    flat1.invoice(plumber, natures::repairs, 250.00_eur, 50.00_eur, {.date = "10/03/2011"})
        .pay(300.00_eur, "15/03/2011", 1, "0004512");
    building.self().invoice(
        waterBoard, natures::water, 1000.00_eur, 55.00_eur,
        {.charges = 600.00_eur, .tvacharg = 33.00_eur, .repart = 2, .date = "31/03/2011"});
    building.self().invoice(taxOffice, natures::propertyTax, 800.00_eur, 0.00_eur,
                            {.charges = 120.00_eur, .date = "15/10/2011"});
    flat1.supplierPayment(plumber, natures::repairs, 45.00_eur, "20/06/2011", 1);
    durand.owner = owner.code();
    return durand;
}

/// The charge steps in the driver's order.
inline void convertCharges(ConversionRun& run)
{
    convertSpecialCharges(run);
    convertChargeInvoices(run);
    convertChargePayments(run);
    convertIsolatedChargePayments(run);
    distributeCharges(run);
}

} // namespace drf::conversion::charges_test
