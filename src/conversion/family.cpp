/*
 * Supplies the plain functions that the family template and its families call to start a line,
 * choose an account and find a bank.
 */
#include "conversion/family.h"

#include "base/text.h"

namespace drf::conversion {

tables::Mvtecr entryFields(const v35::Compta& row, std::string_view journal, Date date,
                           tables::EntryKind kind)
{
    tables::Mvtecr line;
    line.propr = row.propr;
    line.imm = row.imm;
    line.lot = row.lot;
    line.journal = journal;
    line.date = date;
    line.complt = static_cast<int>(kind);
    line.piecev35 = row.piece;
    return line;
}

std::string natureAccount(const tables::Nature& nature, std::string_view fallback)
{
    // The test reads the trimmed text, but a kept account is returned as stored, padding included.
    auto own = trim(nature.compta);
    return std::string(own.empty() || own == "0" ? fallback : std::string_view(nature.compta));
}

const tables::Banque* slotBank(const ConversionRun& run, const v35::PaymentSlot& slot)
{
    int code = slot.bank == 0 ? run.banqdefaut : slot.bank;
    const tables::Banque* found = nullptr;
    // No early exit: of banks sharing a code, the last counts.
    for (const auto& bank : run.banks)
        if (bank.code == code)
            found = &bank;
    return found;
}

} // namespace drf::conversion
