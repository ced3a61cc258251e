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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

/// A text of an owner's books, kept end to end with the others in `OwnerBooks::texts`: a label
/// is most often far shorter than its field, and the books of a large host hold close to a
/// million of them.
struct BookText
{
    std::uint32_t at = 0;
    std::uint8_t size = 0;
};

/// A ledger line as the allocation holds it: the fields of `mvtecr` that it reads, no more.
/// The books of a large host hold close to a million of these, so the row is kept small: each
/// code is as narrow as its stored width allows, the label and voucher are kept with the owner's
/// texts, and the members go from the widest to the narrowest so that only the end is padded.
struct LedgerLine
{
    Decimal mtdebt;               ///< debit (2 decimals)
    Decimal mtcrdt;               ///< credit (2 decimals)
    Decimal repbase;              ///< rent line: housing-benefit part; distributed charge: distribution base
    Date date;                    ///< date of the entry (invoice, call or payment date)
    Date repdeb;                  ///< distribution period start
    Date repfin;                  ///< distribution period end
    Date reguldeb;                ///< regularisation period start
    Date regulfin;                ///< regularisation period end
    std::int32_t ecriture = 0;    ///< entry number within the owner
    std::int32_t code = 0;        ///< third party: tenant, supplier or bank; 0 on nature lines
    BookText libel;               ///< label, as long as a `tables::LedgerLabel` at most
    BookText piece;               ///< voucher, as long as a `tables::VoucherText` at most
    std::int16_t propr = 0;       ///< owner
    std::int16_t imm = 0;         ///< building; 0 for an isolated lot
    std::int16_t lot = 0;         ///< lot
    std::int16_t ligne = 0;       ///< line number within the entry
    std::int16_t nnature = 0;     ///< nature code, movement type or rent-line role
    std::int16_t refligne = 0;    ///< line number of the linked VAT line, or of the linked nature line
    std::int8_t typtiers = 0;     ///< kind of line (`LineKind`)
    std::int8_t typnature = 0;    ///< kind of nature (`NatureKind`)
    std::int8_t complt = 0;       ///< kind of entry (`EntryKind`)
    std::int8_t reptyp = 0;       ///< distribution: 0 none, 1 to 5 by share-count key, 9 by meters
    tables::AccountCode compte;   ///< account
    tables::MatchingKey lettrage; ///< matching key: lines of one (propr, compte, lettrage) settle each other

    tables::LineKind lineKind() const { return static_cast<tables::LineKind>(typtiers); }
    tables::NatureKind natureKind() const { return static_cast<tables::NatureKind>(typnature); }
    tables::EntryKind entryKind() const { return static_cast<tables::EntryKind>(complt); }
};
// Three amounts, five dates, two codes of four bytes, two texts kept apart, six codes of two bytes
// and four of one, then two short texts: only the end is padded, to the amounts' alignment. A
// change of any member's type or place shows here.
static_assert(sizeof(LedgerLine) == 120 &&
              3 * 8 + 5 * 4 + 2 * 4 + 2 * sizeof(BookText) + 6 * 2 + 4 * 1 + 21 + 13 == 118);

/// What the allocation reads of one owner's books: its ledger lines, distribution rows, tenants
/// and lots (buildings' own records included), each with the owner's `propr`.
struct OwnerBooks
{
    int propr = 0;
    std::vector<LedgerLine> ledger;
    std::string texts; ///< the ledger lines' labels and vouchers, end to end
    std::vector<tables::Repartition> shares;
    std::vector<tables::Client> tenants;
    std::vector<tables::Lot> lots;

    /// Keeps `text` cut to fit a `Text` (a `tables::FixedText`), as the row that copies it will hold it.
    template <class Text> BookText keep(std::string_view text)
    {
        const Text cut(text);
        BookText kept{static_cast<std::uint32_t>(texts.size()), static_cast<std::uint8_t>(cut.size())};
        texts += cut.view();
        return kept;
    }
    std::string_view text(BookText kept) const { return std::string_view(texts).substr(kept.at, kept.size); }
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
