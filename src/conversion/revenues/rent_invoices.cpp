/// `loyers_compta`: the rent invoices of the owner, one entry each in the rent's journal, with the
/// housing benefit's own payments as entries of the benefit payer right after their rent.
///
/// Which lines a rent writes, the first case that applies:
/// - housing benefit (a benefit row of the same tenant, nature, voucher and benefit code): the
///   tenant's total, the benefit credited to the tenant, the benefit payer's line, the rent
///   carrying the benefit in `repbase`, and the rental contribution when the rent has one; no VAT;
/// - rental contribution (`ch4` 1 and a second other amount above 0): the tenant's total, the rent
///   and its contribution line;
/// - VAT (`tva` above 0): the tenant's total, the rent and the VAT of the rent (`tva` less the part
///   `tvacharg` that falls on the charges);
/// - otherwise the tenant's total and the rent.
/// The provisions follow in the same entry.

#include "conversion/families.h"
#include "conversion/revenues/rent_entry.h"

#include "base/text.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace drf::conversion {

Decimal EntryLines::called(Side partySide) const
{
    Decimal total;
    auto add = [&](const tables::Mvtecr& line) {
        Decimal onParty = partySide == Side::Debit ? line.mtdebt : line.mtcrdt;
        Decimal onOther = partySide == Side::Debit ? line.mtcrdt : line.mtdebt;
        total += onOther - onParty;
    };
    for (const auto& pending : lines_) {
        add(pending.line);
        if (pending.linked)
            add(*pending.linked);
    }
    return total;
}

void EntryLines::stage(Entry& entry) const
{
    for (const auto& pending : lines_)
        if (pending.linked)
            entry.stageLinked(pending.line, *pending.linked);
        else
            entry.stage(pending.line);
}

namespace {

/// The housing-benefit rows of the owner (isolated tenant payments with a benefit code), by
/// tenant, nature, voucher and benefit code; of rows that share these, the last one counts.
using BenefitKey = std::tuple<int, int, int, int>;
std::map<BenefitKey, const v35::Compta*> benefitRows(const ConversionRun& run)
{
    std::map<BenefitKey, const v35::Compta*> rows;
    for (const auto& row : run.compta)
        if (row.propr == run.propr && row.cf == static_cast<int>(v35::PartySide::Tenant) && row.dc == 1 &&
            row.isIsolatedPayment() && row.apl > 0)
            rows[{row.codcf, row.codcharg, row.piece, row.apl}] = &row;
    return rows;
}

const tables::Nature* lastNature(const std::vector<tables::Nature>& natures, int code)
{
    const tables::Nature* found = nullptr;
    for (const auto& nature : natures)
        if (nature.code == code)
            found = &nature;
    return found;
}

/// The charge provision of a rent row: what is left of the stored total `charges` after the four
/// other amounts, when the parts as stored do not add up to it.
Decimal provisionOf(const v35::Compta& row)
{
    Decimal others = row.autre1 + row.autre2 + row.autre3 + row.autre4;
    return row.charges != row.charg + others ? row.charges - others : row.charg;
}

class RentWriter
{
public:
    RentWriter(const ConversionRun& run, RentSettings settings)
        : settings_(std::move(settings))
        , benefits_(benefitRows(run))
    {}

    void write(const TenantRow& row, ConversionRun& run) const
    {
        std::string_view journ = trim(row.nature->journ);
        RentRow rent{.row = row,
                     .common = entryFields(*row, journ.empty() ? settings_.rentJournal : row.nature->journ,
                                           row->dat3, tables::EntryKind::RentInvoice),
                     .charg = provisionOf(*row)};
        rent.common.typnature = static_cast<int>(tables::NatureKind::Revenue);

        const v35::Compta* benefit = nullptr;
        if (row->loyer > 0 && row->apl > 0)
            if (auto found = benefits_.find({row->codcf, row->codcharg, row->piece, row->apl});
                found != benefits_.end())
                benefit = found->second;
        rent.hasBenefit = benefit != nullptr;

        EntryLines lines;
        if (row->loyer > 0)
            addRentLines(lines, rent, benefit);
        addProvisionLines(lines, rent, settings_);
        if (lines.empty())
            return;

        Entry entry(run.ledger, rent.common);
        if (row->loyer > 0)
            entry.stage(tenantTotal(rent, lines.called(rent.tenantSide())));
        lines.stage(entry);
        if (benefit != nullptr)
            payBenefit(run, rent, *benefit);
    }

private:
    tables::Mvtecr tenantLine(const RentRow& rent, std::string_view account, std::string_view label,
                              int role) const
    {
        auto line = rent.common;
        line.typtiers = static_cast<int>(tables::LineKind::Tenant);
        line.code = rent.row->codcf;
        line.compte = account;
        line.libel = label;
        line.typnature = static_cast<int>(tables::NatureKind::Call);
        line.nnature = role;
        return line;
    }

    tables::Mvtecr tenantTotal(const RentRow& rent, Decimal total) const
    {
        auto line =
            tenantLine(rent, rent.row.party->compt1, rent.row->libelle, tables::rent_line::tenantTotal);
        setAmount(line, rent.tenantSide(), total);
        return line;
    }

    void addRentLines(EntryLines& lines, const RentRow& rent, const v35::Compta* benefit) const
    {
        const auto& row = *rent.row;
        auto rentLine = rent.common;
        rentLine.typtiers = static_cast<int>(tables::LineKind::Nature);
        rentLine.compte = natureAccount(*rent.row.nature, settings_.defaultAccount);
        rentLine.libel = settings_.rentLabel;
        rentLine.nnature = row.codcharg;
        setAmount(rentLine, rent.revenueSide(), row.loyer);

        const bool contribution = row.ch4 == 1 && row.autre2 > 0;
        if (benefit != nullptr) {
            const Decimal amount = benefit->ttc;
            auto credited = tenantLine(rent, rent.row.party->compt1, benefit->libelle,
                                       tables::rent_line::benefitCredited);
            setAmount(credited, rent.revenueSide(), amount);
            auto payer =
                tenantLine(rent, settings_.benefitAccount, benefit->libelle, tables::rent_line::benefitPayer);
            setAmount(payer, rent.tenantSide(), amount);
            lines.add(credited);
            lines.add(payer);
            rentLine.repbase = amount;
        }
        if (contribution) {
            rentLine.taux = vatRate(row.autre2, row.loyer);
            auto line = rent.common;
            line.typtiers = static_cast<int>(tables::LineKind::Contribution);
            line.compte = settings_.contributionAccount;
            line.libel = row.libautr2;
            line.nnature = row.codcharg;
            line.taux = rentLine.taux;
            setAmount(line, rent.revenueSide(), row.autre2);
            lines.addLinked(rentLine, line);
        } else if (benefit == nullptr && row.tva > 0) {
            const Decimal vat = row.tva - row.tvacharg;
            rentLine.taux = vatRate(vat, row.loyer);
            auto line = rent.common;
            line.typtiers = static_cast<int>(tables::LineKind::Vat);
            line.compte = settings_.vatAccount;
            line.libel = settings_.rentVatLabel.value(rent.row, rent.charg, rent.common.journal);
            line.nnature = row.codcharg;
            line.taux = rentLine.taux;
            setAmount(line, rent.revenueSide(), vat);
            lines.addLinked(rentLine, line);
        } else {
            lines.add(rentLine);
        }
    }

    /// The benefit payer's payments in the slots of the benefit row, whatever their dates: one
    /// entry each, against the rent's sense.
    void payBenefit(ConversionRun& run, const RentRow& rent, const v35::Compta& benefit) const
    {
        PaymentParty payer{.code = 0,
                           .account = settings_.benefitAccount,
                           .label = run.tparam.paymentPrefix + " " + benefit.libelle,
                           .side = rent.revenueSide()};
        for (const auto& slot : benefit.paymentSlots()) {
            int bank = slot.bank == 0 ? run.banqdefaut : slot.bank;
            if (slot.paid() && bank > 0)
                stageSlotPayment(run, *rent.row, slot, rent.common.journal, payer);
        }
    }

    RentSettings settings_;
    std::map<BenefitKey, const v35::Compta*> benefits_;
};

} // namespace

void convertRentInvoices(ConversionRun& run)
{
    const auto& p = run.tparam;
    const tables::Nature* provision = lastNature(run.revenues, p.provisionNature);
    if (provision == nullptr)
        return;
    RentSettings settings{
        .rentLabel = run.codes.text("CONVS", 16),
        .provisionLabel = run.codes.text("CONVS", 17),
        .rentJournal = run.codes.text("LOYER", 22),
        .defaultAccount = defaultRevenueAccount(run),
        .vatAccount = run.owner.tva2,
        .provisionAccount = natureAccount(*provision, defaultRevenueAccount(run)),
        .benefitAccount = p.benefitPayerAccount,
        .contributionAccount = p.contributionAccount,
        .provisionNature = p.provisionNature,
        .agentFeeNature = run.codes.number("CONVS", 24),
        .rentVatLabel = LabelExpression("LOYER", 19, run.codes.text("LOYER", 19)),
        .chargeVatLabel = LabelExpression("LOYER", 21, run.codes.text("LOYER", 21)),
    };
    std::set<std::pair<int, int>> lots;
    for (const auto& lot : run.lots)
        lots.emplace(lot.imm, lot.code);
    const RentWriter writer(run, std::move(settings));

    convertFamily(run, Family<tables::Client>{
                           .stem = "loyers",
                           .side = v35::PartySide::Tenant,
                           .rows = RowKind::Invoices,
                           .selects =
                               [&](const v35::Compta& row) {
                                   return lots.contains({row.imm, row.lot});
                               },
                           .natures =
                               [&](const tables::Nature& nature) {
                                   return nature.regroup == rentGrouping &&
                                          !isDepositNature(run, nature.code);
                               },
                           .insert = [&](const TenantRow& row, ConversionRun& r) { writer.write(row, r); },
                       });
}

} // namespace drf::conversion
