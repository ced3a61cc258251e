#pragma once
/// What the steps of one owner's conversion share: the parameters, the owner's V35 rows from the
/// snapshot, the copy's parties and natures as the copies and the account renumbering left them,
/// the provisional bank, the converted ledger and the rows that the later steps add.
///
/// The driver fills a `ConversionRun` (steps 1 to 10), hands it to each step in turn, then writes
/// what it holds to the copy in one go. A step reads the rows here, never the tables, and writes
/// only into the run: the ledger through `ledger`, its other rows into `added`. Only the owner
/// being converted has rows here.

#include "base/date.h"
#include "base/feedback.h"
#include "conversion/ledger_lines.h"
#include "conversion/parameters.h"
#include "tables/host_rows.h"
#include "tables/installation.h"
#include "tables/release35_rows.h"

#include <optional>
#include <vector>

namespace drf::conversion {

/// The rows that the steps after the families add to the copy.
struct AddedRows
{
    std::vector<tables::Repartition> repartition;     ///< distribution rows (`repartition`)
    std::vector<tables::Tcompteur> tcompteur;         ///< new meter types
    std::vector<tables::Compteur41> compteur;         ///< new meters of the copy's `compteur`
    std::vector<tables::Histocompteur> histocompteur; ///< meter readings
    std::vector<tables::Echeancier> echeancier;       ///< loan schedules
    std::vector<tables::Annuite> annuite;             ///< their instalments
};

struct ConversionRun
{
    const tables::Installation& installation;
    Feedback& feedback; ///< for the two messages of the recoverable-part split
    int propr = 0;      ///< the owner being converted
    Date today;         ///< the day of the conversion

    ConversionParameters tparam; ///< the parameter block
    ConversionCodes codes;       ///< the code-list rows that the steps read themselves

    /// The owner's V35 accounting rows (`compta`), in the snapshot's record order, with the
    /// agent-fee adjustments made.
    std::vector<tables::v35::Compta> compta;
    /// The owner's V35 meter readings of lots (`compteur`, `general` 0).
    std::vector<tables::v35::Compteur> readings;
    /// The owner's V35 loans (`remind1`); nothing when the host has no loan table.
    std::optional<std::vector<tables::v35::Remind1>> loans;

    /// The copy's rows after the copies and the account renumbering.
    tables::Propr owner;                       ///< the owner's record
    std::vector<tables::Client> tenants;       ///< the owner's tenants, in table order
    std::vector<tables::Fourniss> suppliers;   ///< the owner's suppliers, in table order
    std::vector<tables::Banque> banks;         ///< the owner's banks, the provisional one included
    std::vector<tables::Lot> lots;             ///< the owner's buildings and lots
    std::vector<tables::Nature> charges;       ///< charge natures (`charg`), shared by all owners
    std::vector<tables::Nature> revenues;      ///< revenue natures (`revenus`), shared by all owners
    std::vector<tables::Tcompteur> meterTypes; ///< meter types already in the copy
    std::vector<tables::Compteur41> meters;    ///< the owner's meters already in the copy
    int lastSchedule = 0; ///< the owner's highest loan-schedule number already in the copy, 0 for none

    /// `banqdefaut`: the bank of every payment slot recorded without one.
    int banqdefaut = 0;

    ConvertedLedger ledger; ///< the converted entries
    AddedRows added;        ///< what the steps after the families add
};

} // namespace drf::conversion
