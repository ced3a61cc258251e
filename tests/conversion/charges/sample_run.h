#pragma once
/// One owner of a sample V35 host, as the charge families receive it: the owner's accounting rows
/// and readings, its lots and tenants, the host's suppliers and banks given to the owner, and the
/// host's natures, with the accounts that the renumbering gives at eight characters when no
/// prefix is set (401, 512, 611 and 4456 followed by the code).

#include "conversion/conversion_run.h"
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

} // namespace drf::conversion::charges_test
