/// `reglt_chg_compta` and `REGLT_CHG_compta_isole`: every paid slot of the owner's supplier rows
/// becomes one entry in the payment journal, a supplier line and a bank line. The slots of an
/// invoice pay it, so they go against its supplier line; on an isolated payment the sense names the
/// bank's side. A slot without a bank is paid through the provisional bank.

#include "conversion/families.h"
#include "conversion/family.h"

#include <string>

namespace drf::conversion {

namespace {

using PaymentRow = WorkRow<tables::Fourniss>;

/// How the two families differ.
struct ChargePayments
{
    std::string_view stem;
    RowKind rows;
    bool prefixedLabel; ///< the payments of invoices start their label with the payment prefix
    /// The supplier's side given the side that the row's sense names; the bank takes the other.
    Side (*supplierSide)(Side named);
};

constexpr ChargePayments invoicePayments{
    .stem = "reglt_chg",
    .rows = RowKind::Invoices,
    .prefixedLabel = true,
    .supplierSide = [](Side named) { return named; },
};
constexpr ChargePayments isolatedPayments{
    .stem = "REGLT_CHG_isole",
    .rows = RowKind::IsolatedPayments,
    .prefixedLabel = false,
    .supplierSide = [](Side named) { return opposite(named); },
};

void stagePayment(const ChargePayments& kind, ConversionRun& run, const PaymentRow& payment,
                  std::string_view journal)
{
    const auto& slot = payment.slot;
    Entry entry(run.ledger, entryFields(*payment, journal, slot.date, tables::EntryKind::Payment));
    auto common = entry.line();
    common.libel = kind.prefixedLabel ? run.tparam.paymentPrefix + " " + payment->libelle : payment->libelle;
    common.typnature = static_cast<int>(tables::NatureKind::Payment);
    common.nnature = slot.mvt;
    const Side supplierSide = kind.supplierSide(payment.side);

    auto supplier = common;
    supplier.typtiers = static_cast<int>(tables::LineKind::Supplier);
    supplier.code = payment->codcf;
    supplier.compte = payment.party->compta;
    setAmount(supplier, supplierSide, slot.amount);
    entry.stage(supplier);

    auto bank = common;
    bank.typtiers = static_cast<int>(tables::LineKind::Bank);
    bank.code = slot.bank == 0 ? run.banqdefaut : slot.bank;
    bank.compte = payment.bank ? std::string_view(payment.bank->compta) : std::string_view();
    bank.pointage = slot.pointage;
    bank.rapproch = statementText(slot.statement);
    bank.piece = slot.cheque;
    setAmount(bank, opposite(supplierSide), slot.amount);
    entry.stage(bank);
}

void convert(ConversionRun& run, const ChargePayments& kind)
{
    const std::string journal = run.codes.text("TRESO", 1);
    convertFamily(run, Family<tables::Fourniss>{
                           .stem = kind.stem,
                           .side = v35::PartySide::Supplier,
                           .rows = kind.rows,
                           .paymentSlots = true,
                           .partiesInTableOrder = true,
                           .insert = [&](const PaymentRow& payment,
                                         ConversionRun& r) { stagePayment(kind, r, payment, journal); },
                       });
}

} // namespace

void convertChargePayments(ConversionRun& run)
{
    convert(run, invoicePayments);
}

void convertIsolatedChargePayments(ConversionRun& run)
{
    convert(run, isolatedPayments);
}

} // namespace drf::conversion
