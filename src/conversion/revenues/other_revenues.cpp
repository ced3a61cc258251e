/// `revenus_compta`: the tenant invoices of the owner whose nature is neither a rent nor one of
/// the two deposit natures, one entry each in the nature's journal: the tenant line, the revenue
/// line and, when the invoice carries VAT, its VAT line. An invoice of 0 or less excluding VAT
/// gives no entry.

#include "conversion/families.h"
#include "conversion/revenues/revenue_entries.h"

namespace drf::conversion {

void convertOtherRevenues(ConversionRun& run)
{
    const std::string defaultAccount = defaultRevenueAccount(run);
    const std::string vatLabel = run.tparam.vatLabel;
    const std::string vatAccount = run.owner.tva2;

    auto insert = [&](const TenantRow& row, ConversionRun& r) {
        const Decimal ht = row->montant_ht;
        if (ht <= 0)
            return;
        const bool withVat = row->tva > 0;
        auto common = entryFields(*row, row.nature->journ, row->dat3, tables::EntryKind::RentInvoice);
        Entry entry(r.ledger, common);

        auto tenant = entry.line();
        tenant.typtiers = static_cast<int>(tables::LineKind::Tenant);
        tenant.code = row->codcf;
        tenant.compte = row.party->compt1;
        tenant.libel = row->libelle;
        tenant.typnature = static_cast<int>(tables::NatureKind::Call);
        setAmount(tenant, opposite(row.side), withVat ? ht + row->tva : ht);
        entry.stage(tenant);

        auto revenue = entry.line();
        revenue.typtiers = static_cast<int>(tables::LineKind::Nature);
        revenue.compte = natureAccount(*row.nature, defaultAccount);
        revenue.libel = row->libelle;
        revenue.typnature = static_cast<int>(tables::NatureKind::Revenue);
        revenue.nnature = row->codcharg;
        setAmount(revenue, row.side, ht);
        if (!withVat) {
            entry.stage(revenue);
            return;
        }
        revenue.taux = vatRate(row->tva, ht);
        auto vat = revenue;
        vat.typtiers = static_cast<int>(tables::LineKind::Vat);
        vat.compte = vatAccount;
        vat.libel = vatLabel;
        setAmount(vat, row.side, row->tva);
        entry.stageLinked(revenue, vat);
    };

    convertFamily(run, Family<tables::Client>{
                           .stem = "revenus",
                           .side = v35::PartySide::Tenant,
                           .rows = RowKind::Invoices,
                           .natures =
                               [&](const tables::Nature& nature) {
                                   return nature.regroup != rentGrouping &&
                                          !isDepositNature(run, nature.code);
                               },
                           .insert = insert,
                       });
}

} // namespace drf::conversion
