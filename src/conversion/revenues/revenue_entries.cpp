/*
 * Stages tenant payment entries and works out the rent labels stored as expressions. The rent
 * writer and the payment families both go through one function for a paid slot, so a benefit
 * payer's payment and a tenant's have the same two lines. A label expression is parsed and bound
 * once to a fixed table of field names, then evaluated for each line against a small work row. The
 * table's order is what ties binding to evaluation, since a bound field is just an index into it.
 */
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

// The rent family uses this to refuse these natures, and the payments in invoice slots use it to
// choose the deposit account instead of the tenant's own.
bool isDepositNature(const ConversionRun& run, int nature)
{
    return nature == run.tparam.depositNature || nature == run.tparam.depositCallNature;
}

// Both lines carry the slot's amount on opposite sides, so the entry balances by construction:
// with a party side of Credit and a slot of 500, the party is credited 500 and the bank debited
// 500. The caller decides whether the slot is to be paid at all; nothing is filtered here.
void stageSlotPayment(ConversionRun& run, const v35::Compta& row, const v35::PaymentSlot& slot,
                      std::string_view journal, const PaymentParty& party)
{
    auto common = entryFields(row, journal, slot.date, tables::EntryKind::Payment);
    common.typnature = static_cast<int>(tables::NatureKind::Payment);
    common.nnature = slot.mvt;
    common.libel = party.label;
    // The shared fields are complete before the entry is built from them.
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
    // The code is kept even when no bank row was found, so slot bank 0 with `banqdefaut` 3 gives
    // code 3, with an empty account if the lookup fails.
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

/// The work row `tcompta_cli` of one rent entry.
struct RentWorkRow
{
    const TenantRow& row;
    // Kept apart from the row because it can differ from the stored `charg`: with `charges` 120,
    // `charg` 80 and other amounts of 30, 80 + 30 misses 120, so the provision is 120 - 30 = 90.
    Decimal charg;
    std::string_view journal;
};

// Pairs a name with a captureless reader, which converts to a plain function pointer and lets the
// whole table be constexpr.
struct LabelField
{
    std::string_view name;
    Value (*read)(const RentWorkRow& work);
};

// The fields of the work row that a label may read.
constexpr std::array labelFields = {
    LabelField{"propr", [](const RentWorkRow& w) { return Value(w.row->propr); }},
    LabelField{"imm", [](const RentWorkRow& w) { return Value(w.row->imm); }},
    LabelField{"lot", [](const RentWorkRow& w) { return Value(w.row->lot); }},
    LabelField{"piece", [](const RentWorkRow& w) { return Value(w.row->piece); }},
    LabelField{"cf", [](const RentWorkRow& w) { return Value(w.row->cf); }},
    LabelField{"reglt", [](const RentWorkRow& w) { return Value(w.row->reglt); }},
    LabelField{"codcf", [](const RentWorkRow& w) { return Value(w.row->codcf); }},
    LabelField{"codcharg", [](const RentWorkRow& w) { return Value(w.row->codcharg); }},
    LabelField{"libelle", [](const RentWorkRow& w) { return Value(w.row->libelle); }},
    LabelField{"dat3", [](const RentWorkRow& w) { return Value(w.row->dat3); }},
    LabelField{"dc", [](const RentWorkRow& w) { return Value(w.row->dc); }},
    LabelField{"montant_ht", [](const RentWorkRow& w) { return Value(w.row->montant_ht); }},
    LabelField{"tva", [](const RentWorkRow& w) { return Value(w.row->tva); }},
    LabelField{"ttc", [](const RentWorkRow& w) { return Value(w.row->ttc); }},
    LabelField{"charges", [](const RentWorkRow& w) { return Value(w.row->charges); }},
    LabelField{"tvacharg", [](const RentWorkRow& w) { return Value(w.row->tvacharg); }},
    LabelField{"loyer", [](const RentWorkRow& w) { return Value(w.row->loyer); }},
    LabelField{"charg", [](const RentWorkRow& w) { return Value(w.charg); }},
    LabelField{"autre1", [](const RentWorkRow& w) { return Value(w.row->autre1); }},
    LabelField{"autre2", [](const RentWorkRow& w) { return Value(w.row->autre2); }},
    LabelField{"autre3", [](const RentWorkRow& w) { return Value(w.row->autre3); }},
    LabelField{"autre4", [](const RentWorkRow& w) { return Value(w.row->autre4); }},
    LabelField{"libautr1", [](const RentWorkRow& w) { return Value(w.row->libautr1); }},
    LabelField{"libautr2", [](const RentWorkRow& w) { return Value(w.row->libautr2); }},
    LabelField{"libautr3", [](const RentWorkRow& w) { return Value(w.row->libautr3); }},
    LabelField{"libautr4", [](const RentWorkRow& w) { return Value(w.row->libautr4); }},
    LabelField{"ch1", [](const RentWorkRow& w) { return Value(w.row->ch1); }},
    LabelField{"ch4", [](const RentWorkRow& w) { return Value(w.row->ch4); }},
    LabelField{"dtbail", [](const RentWorkRow& w) { return Value(w.row->dtbail); }},
    LabelField{"apl", [](const RentWorkRow& w) { return Value(w.row->apl); }},
    LabelField{"comptac", [](const RentWorkRow& w) { return Value(w.row.party->compt1); }},
    LabelField{"comptar", [](const RentWorkRow& w) { return Value(w.row.nature->compta); }},
    LabelField{"regroup", [](const RentWorkRow& w) { return Value(w.row.nature->regroup); }},
    LabelField{"journ", [](const RentWorkRow& w) { return Value(w.journal); }},
};

// Resolves a name to its position in `labelFields`, the same position that `LabelRow::field`
// reads: "propr" is 0, "imm" is 1. Names are compared exactly, case included.
class LabelSchema final : public Schema
{
public:
    std::optional<int> fieldIndex(std::string_view alias, std::string_view field) const override
    {
        // There is a single work row and it has no alias, so a qualified name is unknown.
        if (!alias.empty())
            return std::nullopt;
        for (std::size_t i = 0; i < labelFields.size(); ++i)
            if (labelFields[i].name == field)
                return static_cast<int>(i);
        return std::nullopt;
    }
};

// Presents one work row as a record that is never deleted. It holds a reference, so the work row
// must outlive it.
class LabelRow final : public Row
{
public:
    explicit LabelRow(const RentWorkRow& work)
        : work_(work)
    {}
    Value field(int index) const override
    {
        return labelFields.at(static_cast<std::size_t>(index)).read(work_);
    }
    bool deleted() const override { return false; }
    std::uint32_t recno() const override { return 1; }

private:
    const RentWorkRow& work_;
};

} // namespace

LabelExpression::LabelExpression(std::string_view list, int code, std::string_view text)
    : context_(std::string("Code liste ") + std::string(list) + " " + std::to_string(code))
{
    if (trim(text).empty())
        return;
    try {
        // The expression is bound to the schema's address, and label expressions are moved along
        // with the rent settings; a static schema stays in place for all of them.
        static const LabelSchema schema;
        auto expression = Expression::parse(text);
        expression.bind(&schema, nullptr);
        if (!expression.isPure())
            throw Error("un libellé ne peut appeler que les fonctions du langage");
        // Stored last, so an expression that is present has been parsed, bound and found pure.
        expression_ = std::move(expression);
    } catch (const Error& error) {
        throw error.withContext(context_);
    }
}

std::string LabelExpression::value(const TenantRow& row, Decimal charg, std::string_view journal) const
{
    if (!expression_)
        return {};
    try {
        // Both temporaries live until the end of the full expression, so the references they hold
        // stay valid through the evaluation and the conversion to text.
        return expression_->evaluate(LabelRow(RentWorkRow{row, charg, journal})).toString();
    } catch (const Error& error) {
        throw error.withContext(context_);
    }
}

} // namespace drf::conversion
