#include "computation/allocation.h"

#include "base/error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace drf {
namespace {

using tables::LineKind;
using tables::NatureKind;

constexpr int revenue = static_cast<int>(NatureKind::Revenue);
constexpr int charge = static_cast<int>(NatureKind::Charge);

__extension__ using Wide = __int128; // products of two amounts before the division

// ---- Signed amounts -------------------------------------------------------------------------

/// The debit when above 0, else minus the credit when above 0, else 0.
Decimal debitFirst(Decimal debit, Decimal credit)
{
    if (debit > 0)
        return debit;
    if (credit > 0)
        return -credit;
    return {};
}

/// The credit when above 0, else minus the debit when above 0, else 0.
Decimal creditFirst(Decimal debit, Decimal credit)
{
    if (credit > 0)
        return credit;
    if (debit > 0)
        return -debit;
    return {};
}

bool onTenantSide(LineKind kind)
{
    return kind == LineKind::Tenant || kind == LineKind::TenantLike;
}

/// `regltmt`: a tenant pays on the credit, a supplier is paid on the debit.
Decimal paymentAmount(const tables::Mvtecr& line)
{
    return onTenantSide(line.lineKind()) ? creditFirst(line.mtdebt, line.mtcrdt)
                                         : debitFirst(line.mtdebt, line.mtcrdt);
}

/// A call line's part of the group's called total: a tenant is called on the debit.
Decimal callAmount(const tables::Mvtecr& line)
{
    return onTenantSide(line.lineKind()) ? debitFirst(line.mtdebt, line.mtcrdt)
                                         : creditFirst(line.mtdebt, line.mtcrdt);
}

/// The value rounded to cents; the ledger's amounts are whole cents already, and stay as they are.
Decimal cents(Decimal value)
{
    constexpr std::int64_t unitsPerCent = Decimal::scale / 100;
    return value.units() % unitsPerCent == 0 ? value : value.round(2);
}

/// numerator / denominator rounded to a whole number of cents, halves away from zero, in 128 bits.
std::int64_t roundedCents(Wide numerator, Wide denominator)
{
    bool negative = (numerator < 0) != (denominator < 0);
    numerator = numerator < 0 ? -numerator : numerator;
    denominator = denominator < 0 ? -denominator : denominator;
    Wide rounded = (2 * numerator + denominator) / (2 * denominator);
    if (rounded > std::numeric_limits<std::int64_t>::max() / (Decimal::scale / 100))
        throw Error("Montant trop grand : dépassement de capacité dans la répartition d'un règlement");
    return static_cast<std::int64_t>(negative ? -rounded : rounded);
}

/// amount × paid / total, rounded once to cents, halves away from zero. Amounts of whole cents,
/// the usual case, are worked in 64 bits.
Decimal proportion(Decimal amount, Decimal paid, Decimal total)
{
    constexpr std::int64_t unitsPerCent = Decimal::scale / 100;
    constexpr std::int64_t limit = std::int64_t{1} << 30; // 10 million euros in cents
    std::int64_t a = amount.units() / unitsPerCent, p = paid.units() / unitsPerCent,
                 t = total.units() / unitsPerCent;
    bool wholeCents = a * unitsPerCent == amount.units() && p * unitsPerCent == paid.units() &&
                      t * unitsPerCent == total.units();
    if (wholeCents && a < limit && a > -limit && p < limit && p > -limit) {
        std::int64_t numerator = a * p;
        bool negative = (numerator < 0) != (t < 0);
        std::uint64_t n = numerator < 0 ? -numerator : numerator;
        std::uint64_t d = t < 0 ? -t : t;
        auto centsCount = static_cast<std::int64_t>((2 * n + d) / (2 * d));
        return Decimal::fromUnits((negative ? -centsCount : centsCount) * unitsPerCent);
    }
    Wide numerator = Wide{amount.units()} * paid.units();
    return Decimal::fromUnits(roundedCents(numerator, Wide{total.units()} * unitsPerCent) * unitsPerCent);
}

// ---- Which lines take part ----------------------------------------------------------------

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool isThirdParty(LineKind kind)
{
    return kind == LineKind::Tenant || kind == LineKind::Supplier || kind == LineKind::TenantLike;
}

bool isPaymentLine(const tables::Mvtecr& line, Period fiscal)
{
    return isThirdParty(line.lineKind()) &&
           (line.natureKind() == NatureKind::Payment || line.natureKind() == NatureKind::PaymentLike) &&
           fiscal.contains(line.date) && !isBlank(line.lettrage);
}

bool isCallLine(const tables::Mvtecr& line, const AllocationSettings& settings)
{
    LineKind kind = line.lineKind();
    bool called = kind == LineKind::Tenant || kind == LineKind::Supplier ||
                  (kind == LineKind::TenantLike && settings.callsOfKind5);
    return called && line.natureKind() == NatureKind::Call && !isBlank(line.lettrage);
}

// ---- Look-ups ------------------------------------------------------------------------------

/// The distinct grouping codes of each (typnature, nature code), as `rrevcharg` holds them.
class NatureGroups
{
public:
    explicit NatureGroups(const SharedTables& shared)
    {
        add(revenue, shared.revenus);
        add(charge, shared.charg);
    }

    std::span<const int> of(int typnature, int code) const
    {
        auto found = groups_.find(key(typnature, code));
        return found == groups_.end() ? std::span<const int>{} : std::span<const int>{found->second};
    }

private:
    static std::int64_t key(int typnature, int code)
    {
        return std::int64_t{typnature} << 32 | std::uint32_t(code);
    }

    void add(int typnature, const std::vector<tables::Nature>& natures)
    {
        for (const auto& n : natures) {
            auto& codes = groups_[key(typnature, n.code)];
            if (std::find(codes.begin(), codes.end(), n.regroup) == codes.end())
                codes.push_back(n.regroup);
        }
    }

    std::unordered_map<std::int64_t, std::vector<int>> groups_;
};

/// One key for two codes: (building, lot) or (entry, line).
std::int64_t pairKey(int first, int second)
{
    return std::int64_t{first} << 32 | std::uint32_t(second);
}

/// Deduction rates by code; the first row of a code counts.
class Rates
{
public:
    explicit Rates(const std::vector<tables::Reduc>& reduc)
    {
        for (const auto& r : reduc)
            rates_.try_emplace(r.code, r.taux);
    }
    Decimal of(std::optional<int> code) const
    {
        if (!code)
            return {};
        auto found = rates_.find(*code);
        return found == rates_.end() ? Decimal{} : found->second;
    }

private:
    std::unordered_map<int, Decimal> rates_;
};

class Tenancies
{
public:
    explicit Tenancies(const std::vector<tables::Client>& tenants)
    {
        for (const auto& t : tenants) {
            byLot_[pairKey(t.imm, t.lot)].push_back(&t);
            byCode_.try_emplace(t.code, &t);
        }
    }

    /// The tenant in place in the lot on `day`: of several, the one who came last (latest
    /// `entree`, then the later row); 0 when none.
    int inPlace(int imm, int lot, Date day) const
    {
        auto found = byLot_.find(pairKey(imm, lot));
        if (found == byLot_.end())
            return 0;
        const tables::Client* chosen = nullptr;
        for (const tables::Client* t : found->second)
            if (t->presentOn(day) && (chosen == nullptr || t->entree >= chosen->entree))
                chosen = t;
        return chosen == nullptr ? 0 : chosen->code;
    }

    /// The tenant row of an owner's tenant code (the first row of that code).
    const tables::Client* byCode(int code) const
    {
        auto found = byCode_.find(code);
        return found == byCode_.end() ? nullptr : found->second;
    }

    bool hasFurnishedLetting(const PaidRow& row, int vmeuble) const
    {
        auto found = byLot_.find(pairKey(row.imm, row.lot));
        if (found == byLot_.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(), [&](const tables::Client* t) {
            return t->code == row.code && t->common == vmeuble;
        });
    }

private:
    std::unordered_map<std::int64_t, std::vector<const tables::Client*>> byLot_;
    std::unordered_map<int, const tables::Client*> byCode_;
};

// ---- Groups and called entries ------------------------------------------------------------

/// A matching group (account, key) of the owner that holds payment lines of the period.
struct Group
{
    std::vector<const tables::Mvtecr*> payments;
    std::vector<const tables::Mvtecr*> calls;
    Decimal total; ///< `rappelT`: the signed sum of its call lines
};

struct GroupKey
{
    std::string_view compte, lettrage;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

/// FNV-1a over the two short keys: several times cheaper than the library's hash of each, and as
/// well spread for account numbers and matching keys.
struct GroupKeyHash
{
    std::size_t operator()(const GroupKey& k) const
    {
        std::uint64_t hash = 14695981039346656037u;
        auto add = [&](std::string_view text) {
            for (char c : text)
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
            hash = (hash ^ 0xFF) * 1099511628211u; // ends the first key, so "AB"+"C" differs from "A"+"BC"
        };
        add(k.compte);
        add(k.lettrage);
        return static_cast<std::size_t>(hash);
    }
};

using Groups = std::unordered_map<GroupKey, Group, GroupKeyHash>;

Groups matchingGroups(const OwnerBooks& books, const AllocationSettings& settings)
{
    Groups groups;
    for (const auto& line : books.ledger)
        if (isPaymentLine(line, settings.fiscal))
            groups[{line.compte, line.lettrage}].payments.push_back(&line);
    for (const auto& line : books.ledger) {
        if (!isCallLine(line, settings))
            continue;
        auto found = groups.find({line.compte, line.lettrage});
        if (found == groups.end())
            continue;
        found->second.calls.push_back(&line);
        found->second.total += callAmount(line);
    }
    return groups;
}

/// The lines of one entry, by kind, and the call lines of the computation that it holds.
struct Entry
{
    std::vector<const tables::Mvtecr*> natures;
    std::vector<const tables::Mvtecr*> vats;
    std::vector<const tables::Mvtecr*> calls;
};

bool byLine(const tables::Mvtecr* a, const tables::Mvtecr* b)
{
    return a->ligne < b->ligne;
}

/// The called entries: every entry that holds a call line of a group with payments.
std::unordered_map<int, Entry> calledEntries(const OwnerBooks& books, const Groups& groups)
{
    std::unordered_map<int, Entry> entries;
    for (const auto& [key, group] : groups)
        for (const tables::Mvtecr* call : group.calls)
            entries[call->ecriture].calls.push_back(call);
    for (const auto& line : books.ledger) {
        auto found = entries.find(line.ecriture);
        if (found == entries.end())
            continue;
        if (line.lineKind() == LineKind::Nature)
            found->second.natures.push_back(&line);
        else if (line.lineKind() == LineKind::Vat)
            found->second.vats.push_back(&line);
    }
    for (auto& [number, entry] : entries) {
        std::sort(entry.natures.begin(), entry.natures.end(), byLine);
        std::sort(entry.calls.begin(), entry.calls.end(), byLine);
    }
    return entries;
}

/// `rdetail`: one called amount of a nature line (or of one distribution share of it).
struct Detail
{
    const tables::Mvtecr* line = nullptr;
    int imm = 0, lot = 0, code = 0;
    Decimal montantht, mttva;
    Decimal repbase;
    Date repdeb, repfin;
    Decimal quotepart;
};

/// Distribution shares by the ledger line that they distribute.
using SharesByLine = std::unordered_map<std::int64_t, std::vector<const tables::Repartition*>>;

SharesByLine sharesByLine(const OwnerBooks& books)
{
    SharesByLine shares;
    for (const auto& s : books.shares)
        shares[pairKey(s.ecriture, s.ligne)].push_back(&s);
    return shares;
}

/// `mttva` of a VAT line, signed as its nature line is.
Decimal vatAmount(const tables::Mvtecr& vat)
{
    return cents(vat.typnature == revenue ? creditFirst(vat.mtdebt, vat.mtcrdt)
                                          : debitFirst(vat.mtdebt, vat.mtcrdt));
}

/// The VAT amounts of the VAT lines that point to a nature line, into `amounts`; {0} when it has
/// none. Two VAT lines of one amount give one row, as the detail rows are a set.
void vatAmountsOf(const Entry& entry, const tables::Mvtecr& natureLine, std::vector<Decimal>& amounts)
{
    amounts.clear();
    for (const tables::Mvtecr* vat : entry.vats)
        if (vat->refligne == natureLine.ligne) {
            Decimal amount = vatAmount(*vat);
            if (std::find(amounts.begin(), amounts.end(), amount) == amounts.end())
                amounts.push_back(amount);
        }
    if (amounts.empty())
        amounts.push_back(Decimal{});
}

/// HT called amount of an undistributed line: a revenue line loses its housing-benefit part.
Decimal undistributedAmount(const tables::Mvtecr& line)
{
    if (line.typnature != revenue)
        return cents(debitFirst(line.mtdebt, line.mtcrdt));
    if (line.mtcrdt > 0)
        return cents(line.mtcrdt - line.repbase);
    if (line.mtdebt > 0)
        return cents(-(line.mtdebt - line.repbase));
    return {};
}

Decimal benefitAmount(const tables::Mvtecr& line)
{
    if (line.mtcrdt > 0)
        return cents(line.repbase);
    if (line.mtdebt > 0)
        return cents(-line.repbase);
    return {};
}

Detail shareDetail(const tables::Mvtecr& line, const tables::Repartition& share)
{
    Detail d;
    d.line = &line;
    d.imm = share.imm;
    d.lot = share.lot;
    d.code = share.code;
    d.montantht = cents(debitFirst(share.mtdebtht, share.mtcrdtht));
    if (share.mtdebtht > 0)
        d.mttva = cents(share.mtdebtva);
    else if (share.mtcrdtht > 0)
        d.mttva = cents(-share.mtcrdtva);
    d.repbase = line.repbase;
    d.repdeb = share.repdeb;
    d.repfin = share.repfin;
    d.quotepart = share.quotepart;
    return d;
}

Detail lineDetail(const tables::Mvtecr& line, int code, Decimal montantht, Decimal mttva, Decimal repbase)
{
    Detail d;
    d.line = &line;
    d.imm = line.imm;
    d.lot = line.lot;
    d.code = code;
    d.montantht = montantht;
    d.mttva = mttva;
    d.repbase = repbase;
    d.repdeb = line.repdeb;
    d.repfin = line.repfin;
    return d;
}

/// The detail rows that the call lines on account `compte` of an entry reach:
/// a) every distribution share of its distributed lines;
/// b) through a call line other than the benefit payer's, each undistributed line, net of the
///    housing-benefit part, with the VAT of its VAT line;
/// c) through the benefit payer's call line, the housing-benefit part of each rent line.
/// Of several call lines of one role, the first gives the tenant code.
std::vector<Detail> detailsOf(const Entry& entry, std::string_view compte, const SharesByLine& shares)
{
    const tables::Mvtecr* tenantCall = nullptr;
    const tables::Mvtecr* payerCall = nullptr;
    for (const tables::Mvtecr* call : entry.calls) {
        if (call->compte != compte)
            continue;
        auto& first = call->nnature == tables::rent_line::benefitPayer ? payerCall : tenantCall;
        if (first == nullptr)
            first = call;
    }
    std::vector<Detail> details;
    std::vector<Decimal> vats;
    for (const tables::Mvtecr* line : entry.natures) {
        if (line->reptyp > 0) {
            if (auto found = shares.find(pairKey(line->ecriture, line->ligne)); found != shares.end())
                for (const tables::Repartition* share : found->second)
                    details.push_back(shareDetail(*line, *share));
        } else if (tenantCall != nullptr) {
            int code = line->typnature == revenue ? tenantCall->code : 0;
            vatAmountsOf(entry, *line, vats);
            for (Decimal vat : vats)
                details.push_back(lineDetail(*line, code, undistributedAmount(*line), vat, line->repbase));
        }
        if (payerCall != nullptr && line->typnature == revenue && line->repbase > 0)
            details.push_back(lineDetail(*line, payerCall->code, benefitAmount(*line), {}, {}));
    }
    return details;
}

// ---- Rows ----------------------------------------------------------------------------------

PaidRow paymentRow(const tables::Mvtecr& payment, const Group& group, const Detail& d, int regroup)
{
    const tables::Mvtecr& line = *d.line;
    Decimal regltmt = paymentAmount(payment);
    PaidRow row;
    row.compte = payment.compte;
    row.imm = d.imm;
    row.lot = d.lot;
    row.ecriture = line.ecriture;
    row.ligne = line.ligne;
    row.recriture = payment.ecriture;
    row.rligne = payment.ligne;
    row.regltdate = payment.date;
    row.rlibel = payment.libel;
    row.regltmt = regltmt;
    row.total = group.total;
    row.date = line.date;
    row.libel = line.libel;
    row.appht = d.montantht;
    row.apptva = d.mttva;
    row.appttc = d.montantht + d.mttva;
    row.ht = proportion(d.montantht, regltmt, group.total);
    row.tva = proportion(d.mttva, regltmt, group.total);
    row.ttc = proportion(d.montantht + d.mttva, regltmt, group.total);
    row.typnature = line.typnature;
    row.nnature = line.nnature;
    row.regroup = regroup;
    row.reguldeb = line.reguldeb;
    row.regulfin = line.regulfin;
    row.repbase = d.repbase;
    row.repdeb = d.repdeb;
    row.repfin = d.repfin;
    row.quotepart = d.quotepart;
    row.reptyp = line.reptyp;
    row.piece = payment.piece;
    row.lettrage = payment.lettrage;
    return row;
}

/// `code1`: the detail's own tenant, else for a revenue the tenant of the group's first call
/// line in the entry.
int ownTenant(const Detail& d, const tables::Mvtecr& firstCall)
{
    if (d.code > 0)
        return d.code;
    return d.line->typnature == revenue ? firstCall.code : 0;
}

class Allocation
{
public:
    Allocation(const OwnerBooks& books, const SharedTables& shared, const AllocationSettings& settings)
        : books_(books)
        , shared_(shared)
        , settings_(settings)
        , natures_(shared)
        , rates_(shared.reduc)
        , tenancies_(books.tenants)
        , crlGroups_(shared.crlGroups)
    {
        for (const auto& lot : books.lots)
            lots_.try_emplace(pairKey(lot.imm, lot.code), lot.reduc);
    }

    std::vector<PaidRow> run()
    {
        std::vector<PaidRow> rows;
        allocatePayments(rows);
        for (const PaidRow& row : ventilpret(books_, shared_, settings_.fiscal))
            keep(row, 0, rows);
        asSet(rows);
        for (auto& row : rows)
            applyTenancy(row);
        return rows;
    }

private:
    void allocatePayments(std::vector<PaidRow>& rows)
    {
        Groups groups = matchingGroups(books_, settings_);
        auto entries = calledEntries(books_, groups);
        auto shares = sharesByLine(books_);
        std::map<std::pair<int, std::string_view>, std::vector<Detail>> details;
        for (const auto& [key, group] : groups) {
            if (group.total == 0 || group.calls.empty())
                continue;
            for (const auto& [number, firstCall] : firstCallPerEntry(group)) {
                auto [slot, fresh] = details.try_emplace({number, key.compte});
                if (fresh)
                    slot->second = detailsOf(entries.at(number), key.compte, shares);
                for (const Detail& d : slot->second)
                    for (int regroup : natures_.of(d.line->typnature, d.line->nnature))
                        for (const tables::Mvtecr* payment : group.payments)
                            keep(paymentRow(*payment, group, d, regroup), ownTenant(d, *firstCall), rows);
            }
        }
    }

    /// Each entry that the group calls, with its first call line of the group there.
    static std::map<int, const tables::Mvtecr*> firstCallPerEntry(const Group& group)
    {
        std::map<int, const tables::Mvtecr*> first;
        for (const tables::Mvtecr* call : group.calls) {
            auto [slot, fresh] = first.try_emplace(call->ecriture, call);
            if (!fresh && call->ligne < slot->second->ligne)
                slot->second = call;
        }
        return first;
    }

    /// Sets the tenant at the payment date, and keeps the row when it falls on a known lot.
    void keep(PaidRow row, int code1, std::vector<PaidRow>& rows) const
    {
        if (!lots_.contains(pairKey(row.imm, row.lot)))
            return;
        row.propr = books_.propr;
        row.code = code1 > 0 ? code1 : tenancies_.inPlace(row.imm, row.lot, row.regltdate);
        rows.push_back(row);
    }

    /// Sorts by building, lot, entry and line, and keeps one of rows identical in every column.
    /// Rows are sorted through small keys; the full comparison only breaks their ties.
    static void asSet(std::vector<PaidRow>& rows)
    {
        auto columns = [](const PaidRow& r) {
            return std::tie(r.regltdate, r.rlibel, r.regltmt, r.total, r.code, r.date, r.libel, r.appht,
                            r.apptva, r.appttc, r.ht, r.tva, r.ttc, r.typnature, r.nnature, r.regroup,
                            r.reguldeb, r.regulfin, r.repbase, r.repdeb, r.repfin, r.quotepart, r.reptyp,
                            r.piece, r.lettrage, r.compte, r.propr);
        };
        struct Key
        {
            std::array<int, 6> lines; ///< imm, lot, ecriture, ligne, recriture, rligne
            std::uint32_t index;
        };
        std::vector<Key> keys;
        keys.reserve(rows.size());
        for (std::uint32_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            keys.push_back({{r.imm, r.lot, r.ecriture, r.ligne, r.recriture, r.rligne}, i});
        }
        std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
            if (a.lines != b.lines)
                return a.lines < b.lines;
            return columns(rows[a.index]) < columns(rows[b.index]);
        });
        std::vector<PaidRow> sorted;
        sorted.reserve(rows.size());
        for (const Key& k : keys)
            if (sorted.empty() || !(sorted.back() == rows[k.index]))
                sorted.push_back(rows[k.index]);
        rows = std::move(sorted);
    }

    /// The lot's and the tenant's rates, the rental contribution and the furnished letting.
    void applyTenancy(PaidRow& row) const
    {
        auto lot = lots_.find(pairKey(row.imm, row.lot));
        row.taux = rates_.of(lot == lots_.end() ? std::nullopt : std::optional<int>(lot->second));
        const tables::Client* tenant = tenancies_.byCode(row.code);
        row.crl = contribution(row, tenant);
        row.tauxl = rates_.of(tenant == nullptr ? std::nullopt : std::optional<int>(tenant->ch1));
        row.meuble = settings_.vmeuble != 0 && tenancies_.hasFurnishedLetting(row, settings_.vmeuble)
                         ? settings_.vmeuble
                         : 0;
    }

    /// A grouping code of "DRF03" owes the contribution unless the tenant's letting has another
    /// tax option; a row without a known tenant owes it.
    int contribution(const PaidRow& row, const tables::Client* tenant) const
    {
        if (std::find(crlGroups_.begin(), crlGroups_.end(), row.regroup) == crlGroups_.end())
            return 0;
        if (row.code == 0 || tenant == nullptr)
            return crlDue;
        return tenant->tvaon == crlDue ? crlDue : 0;
    }

    const OwnerBooks& books_;
    const SharedTables& shared_;
    const AllocationSettings& settings_;
    NatureGroups natures_;
    Rates rates_;
    Tenancies tenancies_;
    const std::vector<int>& crlGroups_;
    std::unordered_map<std::int64_t, int> lots_; ///< reduc of each known lot
};

// ---- Loan repayments -----------------------------------------------------------------------

struct LoanEntry
{
    std::vector<const tables::Mvtecr*> natures;
    std::vector<const tables::Mvtecr*> banks;
};

/// A bank line's signed amount: what leaves the bank is positive.
Decimal bankAmount(const tables::Mvtecr& bank)
{
    return bank.mtdebt > 0 ? -bank.mtdebt : bank.mtcrdt;
}

PaidRow loanRow(const tables::Mvtecr& line, const tables::Mvtecr& bank, Decimal total, int regroup)
{
    Decimal amount = line.mtdebt > 0 ? line.mtdebt : -line.mtcrdt;
    PaidRow row;
    row.compte = bank.compte;
    row.imm = line.imm;
    row.lot = line.lot;
    row.ecriture = line.ecriture;
    row.ligne = line.ligne;
    row.recriture = line.ecriture;
    row.rligne = bank.ligne;
    row.regltdate = line.date;
    row.rlibel = bank.libel;
    row.regltmt = total;
    row.total = total;
    row.date = line.date;
    row.libel = line.libel;
    row.appht = row.appttc = row.ht = row.ttc = amount;
    row.typnature = charge;
    row.nnature = line.code;
    row.regroup = regroup;
    row.piece = bank.piece;
    return row;
}

} // namespace

std::vector<PaidRow> ventilpret(const OwnerBooks& books, const SharedTables& shared, Period fiscal)
{
    std::map<int, LoanEntry> entries;
    for (const auto& line : books.ledger) {
        if (line.entryKind() != tables::EntryKind::LoanRepayment || !fiscal.contains(line.date))
            continue;
        if (line.lineKind() == LineKind::Nature)
            entries[line.ecriture].natures.push_back(&line);
        else if (line.lineKind() == LineKind::Bank)
            entries[line.ecriture].banks.push_back(&line);
    }
    NatureGroups natures(shared);
    std::vector<PaidRow> rows;
    for (auto& [number, entry] : entries) {
        if (entry.banks.empty())
            continue;
        std::sort(entry.banks.begin(), entry.banks.end(), byLine);
        Decimal total;
        for (const tables::Mvtecr* bank : entry.banks)
            total += bankAmount(*bank);
        for (const tables::Mvtecr* line : entry.natures)
            for (int regroup : natures.of(charge, line->code)) {
                rows.push_back(loanRow(*line, *entry.banks.front(), total, regroup));
                rows.back().propr = books.propr;
            }
    }
    return rows;
}

std::vector<PaidRow> ventilreglt(const OwnerBooks& books, const SharedTables& shared,
                                 const AllocationSettings& settings)
{
    return Allocation(books, shared, settings).run();
}

} // namespace drf
