#pragma once
/// Rule-driven deletion in the module's copy of a V35 host.
///
/// Which rows belong to an owner, a tenant, a supplier or a bank, and which hang on a ledger
/// entry, is data: the rules of `suppr` (the host System folder) name for each kind of party the
/// tables of the copy to clean and the field that links them to the party. A rule's `table` is a
/// bare table name inside the copy's Data folder, and its `conditions` a condition over that
/// table's fields that calls nothing but the built-in functions; any other rule is refused with a
/// message before a row is touched. Deleted rows stay in the files, hidden, until `packer`.
///
/// The conversion runs `supprimerpropr` before it copies an owner again and `packer` after; the
/// party and period deletions and the reset are complete operations that the stored commands may
/// call.

#include "base/date.h"
#include "base/feedback.h"
#include "tables/installation.h"
#include "tables/release35_rows.h"

#include <set>
#include <string>
#include <vector>

namespace drf::conversion {

/// `type` of a deletion rule.
enum class RuleType : int
{
    Tenant = 1,
    EntryLinked = 2,
    Supplier = 3,
    Bank = 4,
    Owner = 5,
};

/// The deletion rules of an installation, checked.
class DeletionRules
{
public:
    /// Reads `suppr` of the host System folder (`velmsys`) and checks every rule.
    static DeletionRules read(const tables::Installation& installation);
    explicit DeletionRules(std::vector<tables::Suppr> rules);

    const std::vector<tables::Suppr>& rules() const { return rules_; }

private:
    std::vector<tables::Suppr> rules_;
};

/// `supprimerpropr`: applies the owner rules, then those of each of the owner's banks, suppliers
/// and tenants, then the entry-linked rules over the owner's remaining entries.
void supprimerpropr(const tables::Installation& installation, const DeletionRules& rules, int propr);
/// `supprimerpropr` for several owners at once: each rule's table is read and written once.
void deleteOwners(const tables::Installation& installation, const DeletionRules& rules,
                  const std::set<int>& owners);

/// `supprimerloc`: deletes a tenant that has left and has no entry in `year`; else returns the
/// reasons of the refusal, each after a carriage return, and changes nothing.
std::string supprimerloc(const tables::Installation& installation, const DeletionRules& rules, int propr,
                         int tenant, const Period& year);
/// `supprimerfourn`: the same for a supplier.
std::string supprimerfourn(const tables::Installation& installation, const DeletionRules& rules, int propr,
                           int supplier, const Period& year);
/// `supprimerbanque`: the same for a bank.
std::string supprimerbanque(const tables::Installation& installation, const DeletionRules& rules, int propr,
                            int bank, const Period& year);
/// `supprimerexe`: deletes what the entry-linked rules link to the owner's entries that hold a line
/// dated in the period.
void supprimerexe(const tables::Installation& installation, const DeletionRules& rules, int propr,
                  const Period& period);

/// `packer`: removes the deleted rows of every table of the copy's Data folder that holds some.
void packer(const tables::Installation& installation);
/// `RAZALL`: empties for good every table that a rule names, active or not, and says so.
void RAZALL(const tables::Installation& installation, Feedback& feedback);

} // namespace drf::conversion
