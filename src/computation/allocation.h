#pragma once
/// Payment allocation: which part of each payment of the fiscal period settles which revenue or
/// charge line.
///
/// The host ledger keeps invoices and rent calls apart from the payments that settle them; the
/// two meet only through a matching key on the third party's account, a *group* (owner, account,
/// key). Every payment line of the period is spread over the lines of the entries that its group
/// calls, in proportion to each line's share of the group's called total. Loan repayments, which
/// have no call, are taken whole. Each row then gets its tenant, grouping code, rental
/// contribution flag, deduction rates and furnished-letting code.
///
/// Rules that shape the figures:
/// - Every share is rounded to cents on its own (ht, tva and ttc each), halves away from zero, and
///   nothing spreads the remainder: the rows of one payment may miss its amount by a few cents.
/// - The result is a set: two rows identical in every column count once (as when a rent entry
///   holds the tenant's total and the housing benefit on one account, matched together).
/// - A group whose called total is 0 gives no row.
/// - Of several call lines of one group in one entry, the first (lowest line number) gives the
///   tenant code; of several tenants in place on a date, the one who came last; a loan repayment
///   with several bank lines gives each nature line once, with the first bank line and the sum of
///   the bank lines as its total. So no amount is ever counted twice.
/// - Only rows of the owner's known lots (`lot` rows, buildings' own records included) are kept.

#include "base/date.h"
#include "base/decimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drf {

/// `typtiers`: the kind of a ledger line.
enum class LineKind : std::int8_t
{
    Nature = 0,       ///< revenue or charge of an invoice, call or loan repayment
    Tenant = 1,       ///< tenant line, also the housing-benefit account lines
    Supplier = 2,     ///< supplier line
    Bank = 3,         ///< bank line
    AsTenant = 5,     ///< a third party handled as a tenant
    Contribution = 8, ///< rental-contribution line of a rent call (not read here)
    Vat = 9,          ///< VAT line, pointing to its nature line through `refligne`
};

/// `typnature` values that the allocation distinguishes.
namespace nature {
constexpr int call = 0;    ///< a third party's line of an invoice or call
constexpr int revenue = 1; ///< revenue
constexpr int charge = 2;  ///< charge
constexpr int payment = 3; ///< payment
constexpr int asPayment = 4;
} // namespace nature

/// `nnature` of the call line on the housing-benefit payer's account.
constexpr int benefitPayerCall = 21;
/// `complt` of a loan repayment entry.
constexpr int loanRepayment = 6;

/// One line of the host ledger `mvtecr`, with the fields the allocation reads.
struct LedgerLine
{
    int imm = 0;      ///< building, 0 for an isolated lot
    int lot = 0;      ///< lot
    int ecriture = 0; ///< entry number within the owner
    int ligne = 0;    ///< line number within the entry
    Date date;        ///< date of the entry
    LineKind typtiers = LineKind::Nature;
    int code = 0;         ///< third party (tenant, supplier, bank); the charge nature on loan lines
    std::string compte;   ///< account
    std::string libel;    ///< label
    Decimal mtdebt;       ///< debit
    Decimal mtcrdt;       ///< credit
    std::string lettrage; ///< matching key, blank when unmatched
    std::string piece;    ///< voucher
    int typnature = 0;    ///< see `nature`
    int nnature = 0;      ///< nature code, movement type or rent-line role
    int complt = 0;       ///< kind of entry; 6 loan repayment
    Decimal repbase;      ///< housing-benefit part of a rent line, or distribution base
    int refligne = 0;     ///< a VAT line's nature line
    int reptyp = 0;       ///< distribution kind, 0 none
    Date repdeb, repfin;  ///< distribution period
    Date reguldeb, regulfin;
};

/// One row of `repartition`: the share of a distributed ledger line that falls on one lot.
struct DistributionShare
{
    int ecriture = 0, ligne = 0; ///< the ledger line it distributes
    int imm = 0, lot = 0;
    int code = 0; ///< tenant of the lot on the invoice date, 0 none
    Date repdeb, repfin;
    Decimal quotepart;
    Decimal mtdebtht, mtcrdtht, mtdebtva, mtcrdtva;
};

/// One row of `client`, as the allocation reads it.
struct TenantRow
{
    int imm = 0, lot = 0, code = 0;
    Date entree, sortie; ///< occupation; an empty `sortie` is a current tenant
    int tvaon = 0;       ///< 6 = the rental contribution applies
    int ch1 = 0;         ///< deduction-rate code, key of `reduc`
    int common = 0;      ///< lease type: the furnished-letting code
};

/// One row of `lot` (buildings' own records and lots alike): where rows may fall, and its rate.
struct LotRow
{
    int imm = 0, code = 0;
    int reduc = 0; ///< deduction-rate code, key of `reduc`
};

/// What the allocation reads of one owner's books.
struct OwnerBooks
{
    int propr = 0;
    std::vector<LedgerLine> ledger;
    std::vector<DistributionShare> shares;
    std::vector<TenantRow> tenants;
    std::vector<LotRow> lots;
};

/// A nature code and its grouping code, from `revenus` or `charg`.
struct NatureGroup
{
    int code = 0;
    int regroup = 0;
};

/// A deduction rate of `reduc`.
struct DeductionRate
{
    int code = 0;
    Decimal taux; ///< percent
};

/// Tables shared by all owners.
struct SharedTables
{
    std::vector<NatureGroup> revenus;
    std::vector<NatureGroup> charg;
    std::vector<DeductionRate> reduc;
    std::vector<int> crlGroups; ///< grouping codes of the code list "DRF03", subject to the contribution
};

struct AllocationSettings
{
    Period fiscal;
    int vmeuble = 0; ///< requested furnished-letting code, 0 none
    /// Calls of kind 5 are read (V40 and V50 hosts); a release-3.5 host reads kinds 1 and 2 only.
    bool callsOfKind5 = true;
};

/// `crl` of a row subject to the rental contribution.
constexpr int crlDue = 6;

/// One row of `resultat`: a payment line's share of one called line (or distribution share), or a
/// loan repayment's nature line.
struct PaidRow
{
    int propr = 0;
    std::string compte; ///< account of the group (loan rows: of the bank line)
    int imm = 0, lot = 0;
    int ecriture = 0, ligne = 0;   ///< the called nature line
    int recriture = 0, rligne = 0; ///< the payment line (loan rows: entry and bank line)
    Date regltdate;
    std::string rlibel;
    Decimal regltmt; ///< signed payment amount
    Decimal total;   ///< called total of the group
    int code = 0;    ///< tenant, 0 none
    Date date;
    std::string libel;
    Decimal appht, apptva, appttc; ///< called amounts
    Decimal ht, tva, ttc;          ///< paid shares
    int typnature = 0, nnature = 0, regroup = 0;
    Date reguldeb, regulfin;
    Decimal repbase;
    Date repdeb, repfin;
    Decimal quotepart;
    int reptyp = 0;
    std::string piece, lettrage;
    Decimal taux;  ///< the lot's deduction rate, percent
    int crl = 0;   ///< `crlDue` or 0
    Decimal tauxl; ///< the tenant's deduction rate, percent
    int meuble = 0;

    friend bool operator==(const PaidRow&, const PaidRow&) = default;
};

/// `ventilreglt`: the paid rows of one owner for the fiscal period, ordered by building, lot,
/// entry and line.
std::vector<PaidRow> ventilreglt(const OwnerBooks& books, const SharedTables& shared,
                                 const AllocationSettings& settings);

/// `ventilpret`: the owner's loan repayments dated in `fiscal`, before tenant and rates are set.
std::vector<PaidRow> ventilpret(const OwnerBooks& books, const SharedTables& shared, Period fiscal);

} // namespace drf
