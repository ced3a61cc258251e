/// `chg_210_330_340_310_compta`: the charge invoices whose nature calls for a split of their
/// recoverable part. A V35 invoice of such a nature carries, beside its amount H and VAT T, a part
/// C with its own VAT TC; its entry has the supplier line, then the part line and the remainder
/// line, each under the nature that the invoice's nature names for it, each with its VAT line.
/// TC only chooses the case of the split; the VAT of each line is a share of T.

#include "conversion/charges/charge_entries.h"
#include "conversion/families.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace drf::conversion {

namespace {

/// The natures named by the conversion parameters, as found in `charg` (`tnature_...`); a missing
/// one holds the code -1 and no account.
struct SplitNatures
{
    tables::Nature nonDeductible;         ///< `tnature_210`: remainder of the grouping-210 invoices
    tables::Nature householdWaste;        ///< `tnature_330_or`: part of the property-tax invoices
    tables::Nature propertyTax;           ///< `tnature_330_tf`
    tables::Nature propertyTaxWithWaste;  ///< `tnature_330_tfor`
    tables::Nature loanInterest;          ///< `tnature_340_int`
    tables::Nature loanCapital;           ///< `tnature_340_cap`
    tables::Nature coOwnershipInvoice;    ///< `tnature_310_fcopro`
    tables::Nature coOwnershipAdjustment; ///< `tnature_310_rcopro`
    tables::Nature caretaker;             ///< `tnature_310_remgard`
    tables::Nature recoverable;           ///< `tnature_310_recup`: part of the three co-ownership natures

    static bool found(const tables::Nature& nature) { return nature.code != -1; }
};

/// For invoices of one nature (other than grouping 210): the natures of the part and of the remainder.
struct SplitRule
{
    const tables::Nature SplitNatures::*invoices;
    const tables::Nature SplitNatures::*part;
    const tables::Nature SplitNatures::*remainder;
};

constexpr std::array splitRules = {
    SplitRule{&SplitNatures::propertyTax, &SplitNatures::householdWaste, &SplitNatures::propertyTax},
    SplitRule{&SplitNatures::propertyTaxWithWaste, &SplitNatures::householdWaste, &SplitNatures::propertyTax},
    SplitRule{&SplitNatures::loanCapital, &SplitNatures::loanInterest, &SplitNatures::loanCapital},
    SplitRule{&SplitNatures::loanInterest, &SplitNatures::loanInterest, &SplitNatures::loanInterest},
    SplitRule{&SplitNatures::coOwnershipInvoice, &SplitNatures::recoverable,
              &SplitNatures::coOwnershipInvoice},
    SplitRule{&SplitNatures::coOwnershipAdjustment, &SplitNatures::recoverable,
              &SplitNatures::coOwnershipAdjustment},
    SplitRule{&SplitNatures::caretaker, &SplitNatures::recoverable, &SplitNatures::caretaker},
};

/// The descriptors read from `charg`, or nothing after the message that asks for a missing one.
std::optional<SplitNatures> readSplitNatures(const ConversionRun& run)
{
    auto byCode = detail::lastByCode(run.charges, [](const tables::Nature&) { return true; });
    auto nature = [&](int code) {
        auto found = byCode.find(code);
        return found == byCode.end() ? tables::Nature{.code = -1} : *found->second;
    };
    const auto& p = run.tparam;
    SplitNatures natures{
        .nonDeductible = nature(p.nonDeductibleNature),
        .householdWaste = nature(p.householdWasteNature),
        .propertyTax = nature(p.propertyTaxNature),
        .propertyTaxWithWaste = nature(p.propertyTaxWithWasteNature),
        .loanInterest = nature(p.loanInterestNature),
        .loanCapital = nature(p.loanCapitalNature),
        .coOwnershipInvoice = nature(p.coOwnershipInvoiceNature),
        .coOwnershipAdjustment = nature(p.coOwnershipAdjustmentNature),
        .caretaker = nature(p.caretakerNature),
        .recoverable = nature(p.recoverableCoOwnershipNature),
    };
    if (!SplitNatures::found(natures.nonDeductible)) {
        run.feedback.monmessage("Créer la charge N°2 Charge non déductible.");
        return std::nullopt;
    }
    bool coOwnership = SplitNatures::found(natures.coOwnershipInvoice) ||
                       SplitNatures::found(natures.coOwnershipAdjustment) ||
                       SplitNatures::found(natures.caretaker);
    if (!SplitNatures::found(natures.recoverable) && coOwnership) {
        run.feedback.monmessage("Créer la charge N°22 Gardien/Ménages, regroupement 210.");
        return std::nullopt;
    }
    return natures;
}

/// The rule of an invoice's nature; nothing for a nature of grouping 210, whose part keeps the
/// invoice's own nature and whose remainder is not deductible.
const SplitRule* ruleOf(const tables::Nature& nature, const SplitNatures& natures)
{
    if (nature.regroup == splitGrouping)
        return nullptr;
    for (const auto& rule : splitRules)
        if (SplitNatures::found(natures.*rule.invoices) && (natures.*rule.invoices).code == nature.code)
            return &rule;
    return nullptr;
}

bool selectsInvoices(const tables::Nature& nature, const SplitNatures& natures)
{
    return nature.regroup == splitGrouping || ruleOf(nature, natures) != nullptr;
}

/// The entry of one invoice, by the first case that its amounts fall in; none for an invoice whose
/// total is not above 0.
void stageSplit(const ChargeInvoiceWriter& writer, ConversionRun& run, const InvoiceRow& invoice,
                const SplitNatures& natures)
{
    const Decimal h = invoice->montant_ht;
    const Decimal t = invoice->tva;
    const Decimal c = invoice->charges;
    const Decimal tc = invoice->tvacharg;
    if (h + t <= Decimal{})
        return;

    const auto* rule = ruleOf(*invoice.nature, natures);
    const tables::Nature& part = rule ? natures.*rule->part : *invoice.nature;
    const tables::Nature& remainder = rule ? natures.*rule->remainder : natures.nonDeductible;

    auto entry = writer.open(run, invoice);
    if (c + tc == h + t && c == h) {
        writer.stageNature(entry, invoice, part, c, t);
    } else if (c + tc < h + t && c < h) {
        writer.stageNature(entry, invoice, part, c, vatShare(c, t, h));
        writer.stageNature(entry, invoice, remainder, h - c, vatShare(h - c, t, h));
    } else if (c == h + t && c > h && tc.isZero()) {
        writer.stageNature(entry, invoice, part, h, t);
    } else {
        writer.stageNature(entry, invoice, remainder, h, t);
    }
}

} // namespace

void convertSpecialCharges(ConversionRun& run)
{
    auto natures = readSplitNatures(run);
    if (!natures)
        return;
    const ChargeInvoiceWriter writer(run);

    convertFamily(
        run, Family<tables::Fourniss>{
                 .stem = "chg_210_330_340_310",
                 .side = v35::PartySide::Supplier,
                 .rows = RowKind::Invoices,
                 .natures = [&](const tables::Nature& nature) { return selectsInvoices(nature, *natures); },
                 .insert = [&](const InvoiceRow& invoice,
                               ConversionRun& r) { stageSplit(writer, r, invoice, *natures); },
             });
}

} // namespace drf::conversion
