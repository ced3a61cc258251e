#pragma once
/// What the tenant-side families share: the work row of a tenant's V35 row, the payment entry of
/// one paid slot (a party line and a bank line), and the labels that the code lists store as
/// expressions.

#include "conversion/conversion_run.h"
#include "conversion/family.h"
#include "conversion/ledger_lines.h"
#include "expression/expression.h"
#include "tables/host_rows.h"

#include <string>
#include <string_view>

namespace drf::conversion {

/// Grouping code of the rent natures, which the rent family converts and the other revenues leave.
constexpr int rentGrouping = 101;

/// A tenant's V35 row joined with its tenant, its revenue nature and, for a payment, its bank.
using TenantRow = WorkRow<tables::Client>;

/// "CONVS" 25: the account of a revenue line whose nature has none.
std::string defaultRevenueAccount(const ConversionRun& run);
/// "CONVS" 28: the account that deposits and deposit calls are paid on.
std::string depositAccount(const ConversionRun& run);
/// "TRESO" 1: the journal of payment entries.
std::string paymentJournal(const ConversionRun& run);

/// True for the deposit nature and the deposit-call nature, which no invoice family converts.
bool isDepositNature(const ConversionRun& run, int nature);

/// The party line of a payment entry: who paid, on which account, under which label.
struct PaymentParty
{
    int code = 0;             ///< the tenant; 0 for the housing-benefit payer
    std::string account;      ///< `compte` of the party line
    std::string label;        ///< `libel` of both lines
    Side side = Side::Credit; ///< the party line's side; the bank line takes the other
};

/// Stages the payment entry of one paid slot of `row`: a new entry whose line 1 is the party's
/// and line 2 the bank's, dated with the slot and marked with the slot's movement type. A slot
/// without a bank is paid through the provisional bank `banqdefaut`; the bank line's account is
/// empty when the owner has no bank of that code.
void stageSlotPayment(ConversionRun& run, const v35::Compta& row, const v35::PaymentSlot& slot,
                      std::string_view journal, const PaymentParty& party);

/// A label that a code list stores as an expression ("LOYER" 19 and 21), worked out for each line
/// with the fields of the tenant's work row at hand by name: the V35 row's own fields, with the
/// charge provision `charg` as its entry recomputed it, and `comptac` (the tenant's account),
/// `comptar` and `regroup` (its nature's) and `journ` (the entry's journal: the nature's, or the
/// rent journal when the nature names none). An empty text gives an empty label. A text that is
/// no expression, or that reads a name the work row lacks, is an error naming the list and code,
/// raised before any line is written.
class LabelExpression
{
public:
    LabelExpression(std::string_view list, int code, std::string_view text);

    /// The label of `row`, whose entry recomputed its provision as `charg` and is in `journal`.
    std::string value(const TenantRow& row, Decimal charg, std::string_view journal) const;

private:
    std::string context_;
    std::optional<Expression> expression_;
};

} // namespace drf::conversion
