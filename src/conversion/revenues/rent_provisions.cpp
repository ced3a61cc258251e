/// `provisions`: the charge provision and the other amounts of a rent invoice, one revenue line
/// each in the rent's entry. When the charges carry VAT (and the rent has no housing benefit)
/// each of the first five amounts is followed by its share of that VAT, in proportion to its
/// amount; each share is rounded to the cent on its own, so the shares may miss the VAT of the
/// charges by a cent, and the tenant's total follows the shares.

#include "conversion/revenues/rent_entry.h"

#include "base/text.h"

#include <array>

namespace drf::conversion {

namespace {

/// One amount called with the rent.
struct Item
{
    Decimal amount;
    std::string label;
    int nature = 0;
};

/// Which amounts a row calls as provisions, and whether they carry the VAT of the charges.
struct Treatment
{
    int items = 6; ///< the first 5 or all 6 (the lease duty last)
    bool vat = false;
};

Treatment treatmentOf(const RentRow& rent)
{
    const auto& row = *rent.row;
    if (rent.hasBenefit)
        return {6, false};
    if (row.tvacharg > 0)
        return {5, true};
    if (row.ch4 == 1)
        return {5, false};
    return {6, false};
}

std::array<Item, 6> itemsOf(const RentRow& rent, const RentSettings& settings)
{
    const auto& row = *rent.row;
    auto trimmed = [](const std::string& text) { return std::string(trim(text)); };
    int provision = settings.provisionNature;
    return {{
        {rent.charg, settings.provisionLabel, provision},
        {row.autre1, trimmed(row.libautr1), row.ch1 == 1 ? settings.agentFeeNature : provision},
        // A rental contribution is the rent's own line, not a provision.
        {row.ch4 == 1 ? Decimal{} : row.autre2, trimmed(row.libautr2), provision},
        {row.autre3, trimmed(row.libautr3), provision},
        {row.autre4, trimmed(row.libautr4), provision},
        {row.dtbail, std::string(), provision},
    }};
}

} // namespace

void addProvisionLines(EntryLines& lines, const RentRow& rent, const RentSettings& settings)
{
    const auto treatment = treatmentOf(rent);
    const auto items = itemsOf(rent, settings);
    const Decimal chargeVat = rent.row->tvacharg;

    Decimal base; // what the VAT of the charges falls on: the first five amounts
    for (std::size_t i = 0; i < 5; ++i)
        base += items[i].amount;
    const Decimal rate = treatment.vat ? vatRate(chargeVat, base) : Decimal{};

    for (std::size_t i = 0; i < static_cast<std::size_t>(treatment.items); ++i) {
        const Item& item = items[i];
        if (item.amount.isZero())
            continue;
        Side side = item.amount.isNegative() ? rent.tenantSide() : rent.revenueSide();
        auto provision = rent.common;
        provision.typtiers = static_cast<int>(tables::LineKind::Nature);
        provision.compte = settings.provisionAccount;
        provision.libel = item.label;
        provision.typnature = static_cast<int>(tables::NatureKind::Revenue);
        provision.nnature = item.nature;
        provision.taux = rate;
        setAmount(provision, side, item.amount.abs());
        if (!treatment.vat) {
            lines.add(provision);
            continue;
        }
        auto vat = provision;
        vat.typtiers = static_cast<int>(tables::LineKind::Vat);
        vat.compte = settings.vatAccount;
        vat.libel = settings.chargeVatLabel.value(rent.row, rent.charg, rent.common.journal);
        Decimal share = base.isZero() ? Decimal{} : Decimal::mulDiv(item.amount.abs(), chargeVat, base, 2);
        setAmount(vat, side, share);
        lines.addLinked(provision, vat);
    }
}

} // namespace drf::conversion
