#pragma once
/// The steps of the conversion that turn the owner's V35 rows into ledger entries and complete
/// them, in the driver's order. Each family is defined in its own folder (`revenues/`, `charges/`,
/// `loans/`) with the mechanism of `family.h`; the entry numbers follow from this order.

#include "conversion/conversion_run.h"

namespace drf::conversion {

/// `loyers_compta`: rent invoices with their housing benefit, and their charge provisions.
void convertRentInvoices(ConversionRun& run);
/// `revenus_compta`: revenue invoices other than rents.
void convertOtherRevenues(ConversionRun& run);
/// `REGLT_REV_compta`: the payments in the slots of revenue invoices.
void convertRevenuePayments(ConversionRun& run);
/// `REGLT_REV_compta_isole`: isolated tenant payments.
void convertIsolatedRevenuePayments(ConversionRun& run);
/// `adg_compta`: deposit calls paid with the rent, added to the revenue payment entries.
void convertDepositCalls(ConversionRun& run);
/// `chg_210_330_340_310_compta`: charge invoices split into their recoverable part.
void convertSpecialCharges(ConversionRun& run);
/// `chg_compta`: ordinary charge invoices.
void convertChargeInvoices(ConversionRun& run);
/// `reglt_chg_compta`: the payments in the slots of charge invoices.
void convertChargePayments(ConversionRun& run);
/// `REGLT_CHG_compta_isole`: isolated supplier payments.
void convertIsolatedChargePayments(ConversionRun& run);
/// `repartition`: distribution of charges to lots, by share keys or meters.
void distributeCharges(ConversionRun& run);
/// `echeancier`: loan schedules and their annuities.
void convertLoans(ConversionRun& run);
/// `lettrage`: the matching keys that tie each invoice to its payments.
void matchEntries(ConversionRun& run);

} // namespace drf::conversion
