/// `adg_compta`: deposit calls that the tenant paid with the rent. In V35 such a call may stay
/// unpaid while its money sits in the tenant's payment of another row of the same voucher. For
/// each call, the tenant's own payment of that voucher (the first payment entry of the owner that
/// has it) gives up the call's total to a line of its own on the deposit account, so that the
/// entry still balances and the payment keeps only what went to the rent.
///
/// Only the tenant's own payment is looked at, never the housing-benefit payer's, and a call
/// whose total is not below that payment is left alone. A call of sense 1 (a credit note of a
/// call) is left alone too: nothing of it was paid with the rent.

#include "conversion/families.h"
#include "conversion/revenues/revenue_entries.h"

#include <unordered_map>
#include <vector>

namespace drf::conversion {

namespace {

/// A payment entry of the owner, as the deposit calls read it: its tenant line and its bank line.
struct TenantPayment
{
    int ecriture = 0;
    std::size_t tenantLine = 0; ///< index in the converted ledger
    std::size_t bankLine = 0;
};

/// The owner's tenant payment entries with a bank line, by voucher and then tenant, lowest entry first.
class TenantPayments
{
public:
    explicit TenantPayments(const ConversionRun& run)
    {
        const auto& lines = run.ledger.lines();
        std::unordered_map<std::uint64_t, std::size_t> banks; // (entry, voucher) → bank line
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (isPaymentLine(run, lines[i], tables::LineKind::Bank))
                banks.emplace(key(lines[i].ecriture, lines[i].piecev35), i);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& line = lines[i];
            if (!isPaymentLine(run, line, tables::LineKind::Tenant))
                continue;
            auto bank = banks.find(key(line.ecriture, line.piecev35));
            if (bank == banks.end())
                continue;
            auto& candidate = byVoucherAndTenant_[key(line.piecev35, line.code)];
            if (candidate.ecriture == 0 || line.ecriture < candidate.ecriture)
                candidate = {line.ecriture, i, bank->second};
        }
    }

    const TenantPayment* find(int voucher, int tenant) const
    {
        auto found = byVoucherAndTenant_.find(key(voucher, tenant));
        return found == byVoucherAndTenant_.end() ? nullptr : &found->second;
    }

private:
    static std::uint64_t key(int a, int b)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
               static_cast<std::uint32_t>(b);
    }
    static bool isPaymentLine(const ConversionRun& run, const tables::Mvtecr& line, tables::LineKind kind)
    {
        return line.propr == run.propr && line.lineKind() == kind &&
               (kind == tables::LineKind::Bank || line.natureKind() == tables::NatureKind::Payment);
    }

    std::unordered_map<std::uint64_t, TenantPayment> byVoucherAndTenant_;
};

} // namespace

void convertDepositCalls(ConversionRun& run)
{
    const std::string journal = paymentJournal(run);
    const std::string deposits = depositAccount(run);
    const int callNature = run.tparam.depositCallNature;
    // Read once: the lines that this step adds stay staged until it ends, so they are never taken
    // for payments, while the payments that it lowers are lowered in place at once.
    const TenantPayments payments(run);

    auto insert = [&](const TenantRow& call, ConversionRun& r) {
        if (call.side != Side::Credit || call->ttc <= 0)
            return;
        const TenantPayment* payment = payments.find(call->piece, call->codcf);
        if (payment == nullptr)
            return;
        auto& lines = r.ledger.lines();
        auto& paid = lines[payment->tenantLine];
        if (paid.mtcrdt <= call->ttc)
            return;

        auto common = entryFields(*call, journal, paid.date, tables::EntryKind::Payment);
        common.ecriture = payment->ecriture;
        auto entry = Entry::existing(r.ledger, common);
        auto deposit = entry.line();
        deposit.typtiers = static_cast<int>(tables::LineKind::Tenant);
        deposit.code = call->codcf;
        deposit.compte = deposits;
        deposit.libel = call->libelle;
        deposit.typnature = static_cast<int>(tables::NatureKind::Payment);
        deposit.nnature = lines[payment->bankLine].nnature;
        setAmount(deposit, Side::Credit, call->ttc);
        entry.stage(deposit);
        paid.mtcrdt -= call->ttc;
    };

    convertFamily(run, Family<tables::Client>{
                           .stem = "adg",
                           .side = v35::PartySide::Tenant,
                           .rows = RowKind::Invoices,
                           .selects =
                               [&](const v35::Compta& row) {
                                   return row.codcharg == callNature && row.mreglt.isZero() &&
                                          row.dat2.isEmpty();
                               },
                           .insert = insert,
                       });
}

} // namespace drf::conversion
