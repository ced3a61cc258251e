#include "conversion/revenues/revenue_entries.h"

#include "base/error.h"
#include "base/text.h"

#include <array>
#include <utility>

namespace drf::conversion {

std::string defaultRevenueAccount(const ConversionRun& run)
{
    return run.codes.text("CONVS", 25);
}

std::string depositAccount(const ConversionRun& run)
{
    return run.codes.text("CONVS", 28);
}

std::string paymentJournal(const ConversionRun& run)
{
    return run.codes.text("TRESO", 1);
}

bool isDepositNature(const ConversionRun& run, int nature)
{
    return nature == run.tparam.depositNature || nature == run.tparam.depositCallNature;
}

void stageSlotPayment(ConversionRun& run, const v35::Compta& row, const v35::PaymentSlot& slot,
                      std::string_view journal, const PaymentParty& party)
{
    auto common = entryFields(row, journal, slot.date, tables::EntryKind::Payment);
    common.typnature = static_cast<int>(tables::NatureKind::Payment);
    common.nnature = slot.mvt;
    common.libel = party.label;
    Entry entry(run.ledger, common);

    auto partyLine = entry.line();
    partyLine.typtiers = static_cast<int>(tables::LineKind::Tenant);
    partyLine.code = party.code;
    partyLine.compte = party.account;
    setAmount(partyLine, party.side, slot.amount);
    entry.stage(partyLine);

    const tables::Banque* bank = slotBank(run, slot);
    auto bankLine = entry.line();
    bankLine.typtiers = static_cast<int>(tables::LineKind::Bank);
    bankLine.code = slot.bank == 0 ? run.banqdefaut : slot.bank;
    bankLine.compte = bank != nullptr ? bank->compta : std::string();
    bankLine.pointage = slot.pointage;
    bankLine.rapproch = statementText(slot.statement);
    bankLine.piece = slot.cheque;
    setAmount(bankLine, opposite(party.side), slot.amount);
    entry.stage(bankLine);
}

// ---- Label expressions ---------------------------------------------------------------------

namespace {

struct LabelField
{
    std::string_view name;
    Value (*read)(const TenantRow& row);
};

// The fields of the work row `tcompta_cli` that a label may read.
constexpr std::array labelFields = {
    LabelField{"propr", [](const TenantRow& r) { return Value(r->propr); }},
    LabelField{"imm", [](const TenantRow& r) { return Value(r->imm); }},
    LabelField{"lot", [](const TenantRow& r) { return Value(r->lot); }},
    LabelField{"piece", [](const TenantRow& r) { return Value(r->piece); }},
    LabelField{"cf", [](const TenantRow& r) { return Value(r->cf); }},
    LabelField{"reglt", [](const TenantRow& r) { return Value(r->reglt); }},
    LabelField{"codcf", [](const TenantRow& r) { return Value(r->codcf); }},
    LabelField{"codcharg", [](const TenantRow& r) { return Value(r->codcharg); }},
    LabelField{"libelle", [](const TenantRow& r) { return Value(r->libelle); }},
    LabelField{"dat3", [](const TenantRow& r) { return Value(r->dat3); }},
    LabelField{"dc", [](const TenantRow& r) { return Value(r->dc); }},
    LabelField{"montant_ht", [](const TenantRow& r) { return Value(r->montant_ht); }},
    LabelField{"tva", [](const TenantRow& r) { return Value(r->tva); }},
    LabelField{"ttc", [](const TenantRow& r) { return Value(r->ttc); }},
    LabelField{"charges", [](const TenantRow& r) { return Value(r->charges); }},
    LabelField{"tvacharg", [](const TenantRow& r) { return Value(r->tvacharg); }},
    LabelField{"loyer", [](const TenantRow& r) { return Value(r->loyer); }},
    LabelField{"charg", [](const TenantRow& r) { return Value(r->charg); }},
    LabelField{"autre1", [](const TenantRow& r) { return Value(r->autre1); }},
    LabelField{"autre2", [](const TenantRow& r) { return Value(r->autre2); }},
    LabelField{"autre3", [](const TenantRow& r) { return Value(r->autre3); }},
    LabelField{"autre4", [](const TenantRow& r) { return Value(r->autre4); }},
    LabelField{"libautr1", [](const TenantRow& r) { return Value(r->libautr1); }},
    LabelField{"libautr2", [](const TenantRow& r) { return Value(r->libautr2); }},
    LabelField{"libautr3", [](const TenantRow& r) { return Value(r->libautr3); }},
    LabelField{"libautr4", [](const TenantRow& r) { return Value(r->libautr4); }},
    LabelField{"ch1", [](const TenantRow& r) { return Value(r->ch1); }},
    LabelField{"ch4", [](const TenantRow& r) { return Value(r->ch4); }},
    LabelField{"dtbail", [](const TenantRow& r) { return Value(r->dtbail); }},
    LabelField{"apl", [](const TenantRow& r) { return Value(r->apl); }},
    LabelField{"comptac", [](const TenantRow& r) { return Value(r.party->compt1); }},
    LabelField{"comptar", [](const TenantRow& r) { return Value(r.nature->compta); }},
    LabelField{"regroup", [](const TenantRow& r) { return Value(r.nature->regroup); }},
    LabelField{"journ", [](const TenantRow& r) { return Value(r.nature->journ); }},
};

class LabelSchema final : public Schema
{
public:
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override
    {
        if (!alias.empty())
            return std::nullopt;
        for (std::size_t i = 0; i < labelFields.size(); ++i)
            if (labelFields[i].name == field)
                return static_cast<int>(i);
        return std::nullopt;
    }
};

class LabelRow final : public Row
{
public:
    explicit LabelRow(const TenantRow& row)
        : row_(row)
    {}
    Value field(int index) const override
    {
        return labelFields.at(static_cast<std::size_t>(index)).read(row_);
    }
    bool deleted() const override { return false; }
    std::uint32_t recno() const override { return 1; }

private:
    const TenantRow& row_;
};

} // namespace

LabelExpression::LabelExpression(std::string_view list, int code, std::string_view text)
    : context_(std::string("Code liste ") + std::string(list) + " " + std::to_string(code))
{
    if (trim(text).empty())
        return;
    try {
        static const LabelSchema schema;
        auto expression = Expression::parse(text);
        expression.bind(&schema, nullptr);
        if (!expression.isPure())
            throw Error("un libellé ne peut appeler que les fonctions du langage");
        expression_ = std::move(expression);
    } catch (const Error& error) {
        throw error.withContext(context_);
    }
}

std::string LabelExpression::value(const TenantRow& row) const
{
    if (!expression_)
        return {};
    try {
        return expression_->evaluate(LabelRow(row)).toString();
    } catch (const Error& error) {
        throw error.withContext(context_);
    }
}

} // namespace drf::conversion
