/*
 * Numbers the converted lines and holds them until they are written. Two sets of counters do the
 * work: one covers the copy's lines and the appended ones, the other also counts what is staged.
 * Staging moves only the second; appending brings the first up to it, and discarding sets the
 * second back.
 */
#include "conversion/ledger_lines.h"

#include <algorithm>

namespace drf::conversion {

std::optional<Side> sideOf(int dc)
{
    switch (dc) {
    case 1:
        return Side::Debit;
    case 2:
        return Side::Credit;
    default:
        return std::nullopt;
    }
}

Side opposite(Side side)
{
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

void setAmount(tables::Mvtecr& line, Side side, Decimal amount)
{
    line.mtdebt = side == Side::Debit ? amount : Decimal{};
    line.mtcrdt = side == Side::Credit ? amount : Decimal{};
}

Decimal vatRate(Decimal vat, Decimal base)
{
    if (base.isZero())
        return {};
    return Decimal::mulDiv(vat, 100, base);
}

std::string statementText(Decimal statement)
{
    return statement.toString();
}

ConvertedLedger::ConvertedLedger(std::span<const tables::Mvtecr> existing)
{
    for (const auto& line : existing)
        count(appended_, line);
    current_ = appended_;
}

std::uint64_t ConvertedLedger::entryKey(int propr, int ecriture)
{
    // Owner in the high half, entry in the low: owner 3, entry 7 gives 3 × 2^32 + 7. The inner
    // casts keep a negative entry from spreading into the owner's half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(propr)) << 32) |
           static_cast<std::uint32_t>(ecriture);
}

void ConvertedLedger::count(Counters& counters, const tables::Mvtecr& line)
{
    // A new key starts at 0, and taking the maximum lets the existing lines come in any order.
    auto& entry = counters.lastEntry[line.propr];
    entry = std::max(entry, line.ecriture);
    auto& last = counters.lastLine[entryKey(line.propr, line.ecriture)];
    last = std::max(last, line.ligne);
}

int ConvertedLedger::num_ecr(int propr)
{
    auto found = current_.lastEntry.find(propr);
    return (found == current_.lastEntry.end() ? 0 : found->second) + 1;
}

int ConvertedLedger::NUMEROTER_LIGNE(int propr, int ecriture)
{
    auto found = current_.lastLine.find(entryKey(propr, ecriture));
    return (found == current_.lastLine.end() ? 0 : found->second) + 1;
}

int ConvertedLedger::insert_mvtecr(tables::Mvtecr line)
{
    line.ligne = NUMEROTER_LIGNE(line.propr, line.ecriture);
    line.groupe = 0;
    line.lettrage = {};
    count(current_, line);
    staged_.push_back(line);
    return line.ligne;
}

void ConvertedLedger::validtempmvtecr()
{
    // `current_` already counted these lines when they were staged.
    for (const auto& line : staged_)
        count(appended_, line);
    lines_.insert(lines_.end(), staged_.begin(), staged_.end());
    staged_.clear();
}

void ConvertedLedger::discardStaged()
{
    staged_.clear();
    current_ = appended_;
}

Entry::Entry(ConvertedLedger& ledger, const tables::Mvtecr& common, int number)
    : ledger_(&ledger)
    , common_(common)
{
    common_.ecriture = number;
    common_.ligne = 0;
}

// `num_ecr` reserves nothing: the number is taken only once a line is staged. Two new entries of
// one owner built before either stages a line would share it.
Entry::Entry(ConvertedLedger& ledger, const tables::Mvtecr& common)
    : Entry(ledger, common, ledger.num_ecr(common.propr))
{}

Entry Entry::existing(ConvertedLedger& ledger, const tables::Mvtecr& common)
{
    return Entry(ledger, common, common.ecriture);
}

int Entry::stage(tables::Mvtecr line)
{
    line.propr = common_.propr;
    line.ecriture = common_.ecriture;
    return ledger_->insert_mvtecr(line);
}

int Entry::stageLinked(tables::Mvtecr nature, tables::Mvtecr linked)
{
    int number = ledger_->NUMEROTER_LIGNE(common_.propr, common_.ecriture);
    nature.refligne = number + 1;
    linked.refligne = number;
    stage(nature);
    stage(linked);
    return number;
}

} // namespace drf::conversion
