#pragma once
/// The entry of one V35 rent invoice: the tenant's total, the rent with its VAT, rental
/// contribution or housing benefit, then the charge provisions and other amounts called with it.
///
/// The lines are gathered before they are staged, because the tenant's total comes first and is
/// what the other lines call for: whatever the case, an entry that has a tenant line balances.
/// A rent of 0 or below writes no tenant line and no rent line, and the entry holds the
/// provisions alone.

#include "base/decimal.h"
#include "conversion/revenues/revenue_entries.h"

#include <optional>
#include <string>
#include <vector>

namespace drf::conversion {

/// What the rent family reads once for all its entries.
struct RentSettings
{
    std::string rentLabel;           ///< "CONVS" 16, as stored
    std::string provisionLabel;      ///< "CONVS" 17, as stored
    std::string rentJournal;         ///< "LOYER" 22: journal of a rent whose nature has none
    std::string defaultAccount;      ///< "CONVS" 25
    std::string vatAccount;          ///< the owner's collected VAT `tva2`
    std::string provisionAccount;    ///< the provision nature's account
    std::string benefitAccount;      ///< "CONVS" 11: the housing-benefit payer's account
    std::string contributionAccount; ///< "CONVS" 12: the rental-contribution account
    int provisionNature = 0;         ///< "CONVS" 19
    int agentFeeNature = 0;          ///< "CONVS" 24
    LabelExpression rentVatLabel;    ///< "LOYER" 19
    LabelExpression chargeVatLabel;  ///< "LOYER" 21
};

/// One rent invoice being converted.
struct RentRow
{
    const TenantRow& row;
    tables::Mvtecr common; ///< the fields that every line of its entry shares
    /// The charge provision, made up so that the provision and the four other amounts add up to
    /// the stored total `charges`.
    Decimal charg;
    bool hasBenefit = false;

    /// The side of the revenue lines: credit on an invoice, debit on a credit note.
    Side revenueSide() const { return row.side; }
    Side tenantSide() const { return opposite(row.side); }
};

/// The lines of one entry, waiting to be staged in order.
class EntryLines
{
public:
    void add(const tables::Mvtecr& line) { lines_.push_back({line, std::nullopt}); }
    /// A nature line and its VAT (or contribution) line, which point at each other once staged.
    void addLinked(const tables::Mvtecr& nature, const tables::Mvtecr& linked)
    {
        lines_.push_back({nature, linked});
    }
    bool empty() const { return lines_.empty(); }

    /// What the lines call from the party on `partySide`: their amounts on the other side, less
    /// their amounts on that side.
    Decimal called(Side partySide) const;
    void stage(Entry& entry) const;

private:
    struct Pending
    {
        tables::Mvtecr line;
        std::optional<tables::Mvtecr> linked;
    };
    std::vector<Pending> lines_;
};

/// `provisions`: the lines of the charge provision, the four other amounts and the lease duty,
/// with the VAT of the charges spread over them when the row carries some.
void addProvisionLines(EntryLines& lines, const RentRow& rent, const RentSettings& settings);

} // namespace drf::conversion
