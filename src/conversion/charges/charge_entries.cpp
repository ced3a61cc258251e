#include "conversion/charges/charge_entries.h"

namespace drf::conversion {

namespace {

bool carriesVat(const InvoiceRow& invoice)
{
    return invoice->tva > Decimal{};
}

} // namespace

Decimal vatShare(Decimal amount, Decimal vat, Decimal ht)
{
    // With ht 200 and vat 40, an amount of 50 takes 50 × 40 / 200 = 10. Zero is tested first
    // because ht is the divisor.
    return ht.isZero() ? Decimal{} : Decimal::mulDiv(amount, vat, ht);
}

ChargeInvoiceWriter::ChargeInvoiceWriter(const ConversionRun& run)
    : journal_(run.codes.text("CHARG", 1))
    , defaultAccount_(run.codes.text("CONVS", 26))
    , vatLabel_(run.tparam.vatLabel)
    , vatAccount_(run.owner.tva1)
{}

Entry ChargeInvoiceWriter::open(ConversionRun& run, const InvoiceRow& invoice) const
{
    Entry entry(run.ledger, entryFields(*invoice, journal_, invoice->dat3, tables::EntryKind::ChargeInvoice));

    auto supplier = entry.line();
    supplier.typtiers = static_cast<int>(tables::LineKind::Supplier);
    supplier.code = invoice->codcf;
    supplier.compte = invoice.party->compta;
    supplier.libel = invoice->libelle;
    supplier.typnature = static_cast<int>(tables::NatureKind::Call);
    // For 100 plus 20 of VAT on the debit side, the supplier gets 120 in credit.
    setAmount(supplier, opposite(invoice.side), invoice->montant_ht + invoice->tva);
    entry.stage(supplier);
    return entry;
}

void ChargeInvoiceWriter::stageNature(Entry& entry, const InvoiceRow& invoice, const tables::Nature& nature,
                                      Decimal amount, Decimal vat) const
{
    auto charge = entry.line();
    charge.typtiers = static_cast<int>(tables::LineKind::Nature);
    charge.compte = natureAccount(nature, defaultAccount_);
    charge.libel = invoice->libelle;
    charge.typnature = static_cast<int>(tables::NatureKind::Charge);
    charge.nnature = nature.code;
    setAmount(charge, invoice.side, amount);
    if (!carriesVat(invoice)) {
        entry.stage(charge);
        return;
    }

    charge.taux = vatRate(invoice->tva, invoice->montant_ht);
    // Copied once the rate is set, so the VAT line keeps the charge's rate and nature code.
    auto vatLine = charge;
    vatLine.typtiers = static_cast<int>(tables::LineKind::Vat);
    vatLine.compte = vatAccount_;
    vatLine.libel = vatLabel_ + " " + invoice->libelle;
    // The ledger keeps cents: a share of the VAT is rounded on its own, so the VAT lines of a
    // split invoice may miss its VAT by a cent.
    setAmount(vatLine, invoice.side, vat.round(2));
    // The distribution looks up the VAT line through the charge line's refligne, hence the linked
    // pair.
    entry.stageLinked(charge, vatLine);
}

} // namespace drf::conversion
