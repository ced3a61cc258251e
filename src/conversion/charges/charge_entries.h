#pragma once
/// The entry of one supplier invoice, as both charge-invoice families write it: a supplier line for
/// the invoice's total, then nature lines, each followed by its VAT line when the invoice carries
/// VAT. The ordinary invoices have one nature line; the invoices with a recoverable part to split
/// have a part line and a remainder line. Either way the first nature line is line 2, the line
/// that the distribution to lots completes.

#include "base/decimal.h"
#include "conversion/conversion_run.h"
#include "conversion/family.h"
#include "conversion/ledger_lines.h"
#include "tables/host_rows.h"

#include <string>

namespace drf::conversion {

/// Grouping code of the charge natures whose invoices carry a recoverable part to split off.
constexpr int splitGrouping = 210;

/// The VAT of `amount`, a part of an invoice's amount `ht` that carries `vat`: its share of the
/// VAT, unrounded; none over an amount of 0.
Decimal vatShare(Decimal amount, Decimal vat, Decimal ht);

/// A supplier invoice being converted.
using InvoiceRow = WorkRow<tables::Fourniss>;

/// Writes the entries of supplier invoices, with what their lines share for the whole step: the
/// charge journal ("CHARG" 1), the default charge account ("CONVS" 26), the VAT label and the
/// owner's deductible VAT account.
class ChargeInvoiceWriter
{
public:
    explicit ChargeInvoiceWriter(const ConversionRun& run);

    /// Opens the invoice's entry and stages its supplier line, of the amount excluding VAT plus
    /// the VAT, on the side opposite to the invoice's sense.
    Entry open(ConversionRun& run, const InvoiceRow& invoice) const;
    /// Stages a line of `nature` for `amount` on the invoice's side; when the invoice carries VAT
    /// it is followed by its VAT line of `vat`. Both take the invoice's rate, whatever their amounts.
    void stageNature(Entry& entry, const InvoiceRow& invoice, const tables::Nature& nature, Decimal amount,
                     Decimal vat) const;

private:
    std::string journal_;
    std::string defaultAccount_;
    std::string vatLabel_;
    std::string vatAccount_;
};

} // namespace drf::conversion
