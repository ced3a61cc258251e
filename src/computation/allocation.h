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
#include "tables/host_rows.h"
#include "tables/module_rows.h"

#include <vector>

namespace drf {

/// What the allocation reads of one owner's books: its ledger lines, distribution rows, tenants
/// and lots (buildings' own records included), each with the owner's `propr`.
struct OwnerBooks
{
    int propr = 0;
    std::vector<tables::Mvtecr> ledger;
    std::vector<tables::Repartition> shares;
    std::vector<tables::Client> tenants;
    std::vector<tables::Lot> lots;
};

/// Tables shared by all owners.
struct SharedTables
{
    std::vector<tables::Nature> revenus;
    std::vector<tables::Nature> charg;
    std::vector<tables::Reduc> reduc;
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
    tables::AccountCode compte; ///< account of the group (loan rows: of the bank line)
    int imm = 0, lot = 0;
    int ecriture = 0, ligne = 0;   ///< the called nature line
    int recriture = 0, rligne = 0; ///< the payment line (loan rows: entry and bank line)
    Date regltdate;
    tables::LedgerLabel rlibel;
    Decimal regltmt; ///< signed payment amount
    Decimal total;   ///< called total of the group
    int code = 0;    ///< tenant, 0 none
    Date date;
    tables::LedgerLabel libel;
    Decimal appht, apptva, appttc; ///< called amounts
    Decimal ht, tva, ttc;          ///< paid shares
    int typnature = 0, nnature = 0, regroup = 0;
    Date reguldeb, regulfin;
    Decimal repbase;
    Date repdeb, repfin;
    Decimal quotepart;
    int reptyp = 0;
    tables::VoucherText piece;
    tables::MatchingKey lettrage;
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
