/// `chg_compta`: the ordinary charge invoices of the owner, one entry each in the charge journal:
/// the supplier line, the charge line (always line 2) and, when the invoice carries VAT, its VAT line.
/// The invoices of the natures that carry a recoverable part are left to the split.

#include "conversion/charges/charge_entries.h"
#include "conversion/families.h"

#include <unordered_set>

namespace drf::conversion {

void convertChargeInvoices(ConversionRun& run)
{
    const auto& p = run.tparam;
    // The natures whose invoices the recoverable-part split converts; the household-waste nature
    // only receives parts there, so its own invoices are ordinary.
    const std::unordered_set<int> splitNatures = {
        p.propertyTaxNature, p.propertyTaxWithWasteNature,   p.loanInterestNature,
        p.loanCapitalNature, p.coOwnershipInvoiceNature,     p.coOwnershipAdjustmentNature,
        p.caretakerNature,   p.recoverableCoOwnershipNature,
    };
    const ChargeInvoiceWriter writer(run);

    convertFamily(run, Family<tables::Fourniss>{
                           .stem = "chg",
                           .side = v35::PartySide::Supplier,
                           .rows = RowKind::Invoices,
                           .natures =
                               [&](const tables::Nature& nature) {
                                   return nature.regroup != splitGrouping &&
                                          !splitNatures.contains(nature.code);
                               },
                           .insert =
                               [&](const InvoiceRow& invoice, ConversionRun& r) {
                                   auto entry = writer.open(r, invoice);
                                   writer.stageNature(entry, invoice, *invoice.nature, invoice->montant_ht,
                                                      invoice->tva);
                               },
                       });
}

} // namespace drf::conversion
