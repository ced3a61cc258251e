#pragma once
/// The parameters of a conversion, read from the code lists of the metadata folder.
///
/// `parametre` reads the block `tparam` that the driver hands to the steps; the steps read a few
/// more rows of the same lists themselves, through `ConversionCodes`, at the moment they run. A
/// parameter row that is missing refuses the whole conversion, with a message naming the list and
/// code, before anything of the copy is touched: a step run with a value of another conversion, or
/// none, would write entries that look right and are not.

#include "base/date.h"
#include "base/decimal.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::conversion {

/// The code-list rows of the conversion: the lists "CONVS", "LOYER", "TRESO", "CHARG" and "EMPR".
class ConversionCodes
{
public:
    explicit ConversionCodes(std::vector<tables::Codeliste> rows);
    /// The rows of the five lists in the installation's `codeliste`.
    static ConversionCodes read(const tables::Installation& installation);

    /// The row of (list, code); the first in table order when a code occurs twice.
    const tables::Codeliste* find(std::string_view list, int code) const;
    /// `charac` of the row; empty text when it is missing.
    std::string text(std::string_view list, int code) const;
    /// `charac` without surrounding blanks; empty text when it is missing.
    std::string trimmedText(std::string_view list, int code) const;
    /// `vali` of the row as a whole number; 0 when it is missing.
    int number(std::string_view list, int code) const;

    /// The row, or an error "(list code) : paramètre de conversion manquant dans codeliste".
    const tables::Codeliste& require(std::string_view list, int code) const;

private:
    std::vector<tables::Codeliste> rows_;
};

/// `tparam`: the parameter block of one conversion. Each member names its element and its row.
struct ConversionParameters
{
    int benefitSplitMode = 1;                ///< 1: housing-benefit split mode of the rents, always 1
    int rentNature = 0;                      ///< 2: "CONVS" 18
    std::string provisionLabel;              ///< 3: "CONVS" 17, label of the charge-provision lines
    std::string rentVatLabel;                ///< 4: "LOYER" 19, label expression of a rent's VAT line
    std::string provisionVatLabel;           ///< 5: "LOYER" 21, label expression of the provisions' VAT line
    int provisionNature = 0;                 ///< 6: "CONVS" 19, charge-provision nature
    std::string benefitPayerAccount;         ///< 7: "CONVS" 11, account of the housing-benefit payer
    std::string contributionAccount;         ///< 8: "CONVS" 12, rental-contribution account
    std::string paymentPrefix;               ///< 9: "CONVS" 13, prefix of payment labels
    std::string vatLabel;                    ///< 10: "CONVS" 15, label of VAT lines
    int nonDeductibleNature = 0;             ///< 11: "CONVS" 1, part of a grouping-210 invoice not recovered
    int householdWasteNature = 0;            ///< 12: "CONVS" 2
    int propertyTaxNature = 0;               ///< 13: "CONVS" 3
    int propertyTaxWithWasteNature = 0;      ///< 14: "CONVS" 4
    int loanInterestNature = 0;              ///< 15: "CONVS" 5
    int loanCapitalNature = 0;               ///< 16: "CONVS" 6
    Period period;                           ///< 17 and 18: the conversion period, either end possibly empty
    int coOwnershipInvoiceNature = 0;        ///< 19: "CONVS" 7
    int coOwnershipAdjustmentNature = 0;     ///< 20: "CONVS" 8
    int caretakerNature = 0;                 ///< 21: "CONVS" 9
    int recoverableCoOwnershipNature = 0;    ///< 22: "CONVS" 10, receives the recoverable part
    int accountMode = 1;                     ///< 23: every line takes the account of its party or nature
    std::string rentLabel;                   ///< 26: "CONVS" 16
    std::array<int, 4> otherAmountNatures{}; ///< 27 to 30: "CONVS" 20 to 23
    int agentFeeNature = 0;                  ///< 31: "CONVS" 24
    int depositNature = 0;                   ///< 32: "CONVS" 27
    int depositCallNature = 0;               ///< 33: "CONVS" 29
    int accountOption = 1;                   ///< 34: 1 accounts of 8 characters, 2 of 10, 3 left as copied
};

/// `parametre`: the parameter block for a conversion over `period`. Every row is required; the first
/// missing one is an error that names it.
ConversionParameters parametre(const ConversionCodes& codes, Period period);

/// `RESTRICT_DATE`'s test: true when the period restricts anything, that is when both ends are
/// set and the end is not before the start.
bool restricts(const Period& period);
/// True when `day` is kept by the conversion period: always when the period restricts nothing,
/// else when it lies between the ends, both included.
bool inConversionPeriod(const Period& period, Date day);

} // namespace drf::conversion
