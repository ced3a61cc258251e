#pragma once
/// The one mechanism of the conversion families: select the owner's V35 rows of the family,
/// keep those of the conversion period, join each with its party, its nature and (for a
/// payment) its bank, then build the entries of each joined row, and append them all.
///
/// A family is a short description: which side (tenants or suppliers), which rows (invoices or
/// isolated payments), whether each paid slot is a row of its own, its further conditions on
/// rows and natures, and how one joined row becomes its entries:
///
///     const Family<tables::Fourniss> chargeInvoices{
///         .stem = "chg",
///         .side = v35::PartySide::Supplier,
///         .rows = RowKind::Invoices,
///         .natures = [&](const tables::Nature& n) { return n.regroup != 210; },
///         .insert = [&](const WorkRow<tables::Fourniss>& row, ConversionRun& run) { ... },
///     };
///     convertFamily(run, chargeInvoices);
///
/// The rules that every family shares:
/// - an invoice family keeps the rows whose invoice date `dat3` lies in the conversion period, a
///   payment family takes each row once per slot whose amount is above 0, in the order 1, 2, 3,
///   each with its own slot and kept by the slot's date;
/// - of the owner's parties, or of the natures, that share a code the last one in the table counts;
/// - a row whose party or nature is missing, or whose sense `dc` is neither 1 nor 2, is left out
///   without a message; a payment whose bank is missing keeps the row, with no bank;
/// - the rows are converted party by party in code order (or in the parties' table order), and
///   within a party in voucher order (the family may give its own order), the slots of one row in
///   slot order.
///
/// `convertFamily` answers as the family procedures do: true when there was nothing to convert or
/// it was converted, false when rows existed but the owner has no party, or there is no nature or
/// no bank to join them with. Nothing is appended then.

#include "conversion/conversion_run.h"
#include "tables/release35_rows.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace drf::conversion {

namespace v35 = tables::v35;

/// Which of the side's rows a family takes.
enum class RowKind
{
    Invoices,         ///< `reglt` other than 9: invoices and calls
    IsolatedPayments, ///< `reglt` 9: payments with no invoice
};

/// One row of the work cursor `tcompta_cli`.
template <class Party> struct WorkRow
{
    const v35::Compta* row = nullptr;       ///< the V35 row
    v35::PaymentSlot slot;                  ///< a payment family's slot; slot 1 of the row otherwise
    const Party* party = nullptr;           ///< the tenant or supplier `codcf`
    const tables::Nature* nature = nullptr; ///< the nature `codcharg`
    const tables::Banque* bank = nullptr; ///< the slot's bank (`banqdefaut` when it has none); may be missing
    Side side = Side::Debit;              ///< the side that `dc` names

    const v35::Compta& operator*() const { return *row; }
    const v35::Compta* operator->() const { return row; }
};

template <class Party> struct Family
{
    std::string_view stem; ///< the family's name, as in `chg_compta`
    v35::PartySide side = v35::PartySide::Supplier;
    RowKind rows = RowKind::Invoices;
    bool paymentSlots = false; ///< one work row per paid slot, kept by the slot's date
    /// The parties in the order of their rows in the table, as the payment families take them;
    /// in code order otherwise.
    bool partiesInTableOrder = false;
    /// Further conditions on the V35 rows; all rows of the kind when empty.
    std::function<bool(const v35::Compta&)> selects = {};
    /// Conditions on the natures; every nature when empty.
    std::function<bool(const tables::Nature&)> natures = {};
    /// The order of a party's rows; voucher order when empty. Must be a strict weak order.
    std::function<bool(const WorkRow<Party>&, const WorkRow<Party>&)> before = {};
    /// Builds the entries of one work row through `run.ledger`.
    std::function<void(const WorkRow<Party>&, ConversionRun&)> insert;
};

namespace detail {

inline const std::vector<tables::Client>& partiesOf(const ConversionRun& run, const tables::Client*)
{
    return run.tenants;
}
inline const std::vector<tables::Fourniss>& partiesOf(const ConversionRun& run, const tables::Fourniss*)
{
    return run.suppliers;
}

/// By code, the last row of each code in table order.
template <class Row, class Keep>
std::unordered_map<int, const Row*> lastByCode(const std::vector<Row>& rows, Keep keep)
{
    std::unordered_map<int, const Row*> byCode;
    for (const auto& row : rows)
        if (keep(row))
            byCode[row.code] = &row;
    return byCode;
}

} // namespace detail

/// The fields that every line of an entry from `row` shares: owner, building, lot, journal, date,
/// kind of entry and the voucher `piecev35`; everything else empty.
tables::Mvtecr entryFields(const v35::Compta& row, std::string_view journal, Date date,
                           tables::EntryKind kind);
/// The account of a nature line: the nature's, or `fallback` when the nature's is blank or "0".
std::string natureAccount(const tables::Nature& nature, std::string_view fallback);

/// The bank of a payment slot: its own, or `banqdefaut` when it names none; nullptr when missing.
const tables::Banque* slotBank(const ConversionRun& run, const v35::PaymentSlot& slot);

template <class Party> bool convertFamily(ConversionRun& run, const Family<Party>& family)
{
    run.ledger.discardStaged();

    std::vector<WorkRow<Party>> work;
    for (const auto& row : run.compta) {
        if (row.cf != static_cast<int>(family.side) ||
            row.isIsolatedPayment() != (family.rows == RowKind::IsolatedPayments) ||
            (family.selects && !family.selects(row)))
            continue;
        if (!family.paymentSlots) {
            if (inConversionPeriod(run.tparam.period, row.dat3))
                work.push_back({.row = &row, .slot = row.slot(1)});
            continue;
        }
        for (const auto& slot : row.paymentSlots())
            if (slot.paid() && inConversionPeriod(run.tparam.period, slot.date))
                work.push_back({.row = &row, .slot = slot});
    }
    if (work.empty())
        return true;

    const auto& natureTable = family.side == v35::PartySide::Tenant ? run.revenues : run.charges;
    auto parties = detail::lastByCode(detail::partiesOf(run, static_cast<const Party*>(nullptr)),
                                      [](const Party&) { return true; });
    auto natures = detail::lastByCode(natureTable, [](const tables::Nature&) { return true; });
    // The last row of a code is that code's nature, so the family's conditions apply to it alone:
    // an earlier row of the code must not join invoices that another family converts.
    std::erase_if(natures,
                  [&](const auto& byCode) { return family.natures && !family.natures(*byCode.second); });
    if (parties.empty() || natures.empty() || (family.paymentSlots && run.banks.empty()))
        return false;

    std::vector<WorkRow<Party>> joined;
    joined.reserve(work.size());
    for (auto& w : work) {
        auto party = parties.find(w.row->codcf);
        auto nature = natures.find(w.row->codcharg);
        auto side = sideOf(w.row->dc);
        if (party == parties.end() || nature == natures.end() || !side)
            continue;
        w.party = party->second;
        w.nature = nature->second;
        w.side = *side;
        if (family.paymentSlots)
            w.bank = slotBank(run, w.slot);
        joined.push_back(w);
    }
    if (joined.empty())
        return true;

    std::ranges::stable_sort(joined, [&](const WorkRow<Party>& a, const WorkRow<Party>& b) {
        if (a.party != b.party)
            return family.partiesInTableOrder ? std::less<>{}(a.party, b.party)
                                              : a.party->code < b.party->code;
        if (family.before)
            return family.before(a, b);
        return a.row->piece < b.row->piece;
    });
    for (const auto& w : joined)
        family.insert(w, run);
    run.ledger.validtempmvtecr();
    return true;
}

} // namespace drf::conversion
