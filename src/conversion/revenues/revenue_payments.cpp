/// `REGLT_REV_compta` and `REGLT_REV_compta_isole`: the tenants' payments, one entry of two lines
/// (the tenant, then the bank) per paid slot, in the payment journal.
///
/// The two families differ only in the points of `PaymentFamily`: the payments in the slots of
/// invoices and calls go against the invoice's sense, and those of deposits and deposit calls to
/// the deposit account; an isolated payment row names the bank's side itself, and its label has no
/// prefix. The housing benefit's own payment rows are left to their rent.

#include "conversion/families.h"
#include "conversion/revenues/revenue_entries.h"

namespace drf::conversion {

namespace {

struct PaymentFamily
{
    std::string_view stem;
    RowKind rows;
    bool prefixed;      ///< the label starts with the payment prefix
    bool depositsApart; ///< deposits and deposit calls are paid on the deposit account
    bool bankSideNamed; ///< `dc` names the bank's side, not the invoice's
};

constexpr PaymentFamily ofInvoices{"REGLT_REV", RowKind::Invoices, true, true, false};
constexpr PaymentFamily isolated{"REGLT_REV_isole", RowKind::IsolatedPayments, false, false, true};

void convertPayments(ConversionRun& run, const PaymentFamily& kind)
{
    const std::string journal = paymentJournal(run);
    const std::string deposits = depositAccount(run);
    const std::string prefix = run.tparam.paymentPrefix;

    auto insert = [&](const TenantRow& row, ConversionRun& r) {
        const bool onDeposit = kind.depositsApart && isDepositNature(r, row->codcharg);
        PaymentParty tenant{
            .code = row->codcf,
            .account = onDeposit ? deposits : row.party->compt1,
            .label = kind.prefixed ? prefix + " " + row->libelle : row->libelle,
            .side = kind.bankSideNamed ? opposite(row.side) : row.side,
        };
        stageSlotPayment(r, *row, row.slot, journal, tenant);
    };

    convertFamily(
        run,
        Family<tables::Client>{
            .stem = kind.stem,
            .side = v35::PartySide::Tenant,
            .rows = kind.rows,
            .paymentSlots = true,
            .partiesInTableOrder = true,
            .selects = [&](const v35::Compta& row) { return kind.rows == RowKind::Invoices || row.apl == 0; },
            .insert = insert,
        });
}

} // namespace

void convertRevenuePayments(ConversionRun& run)
{
    convertPayments(run, ofInvoices);
}

void convertIsolatedRevenuePayments(ConversionRun& run)
{
    convertPayments(run, isolated);
}

} // namespace drf::conversion
