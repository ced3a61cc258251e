#include "computation/allocation.h"

#include "base/error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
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
Decimal paymentAmount(const LedgerLine& line)
{
    return onTenantSide(line.lineKind()) ? creditFirst(line.mtdebt, line.mtcrdt)
                                         : debitFirst(line.mtdebt, line.mtcrdt);
}

/// A call line's part of the group's called total: a tenant is called on the debit.
Decimal callAmount(const LedgerLine& line)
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

bool isPaymentLine(const LedgerLine& line, Period fiscal)
{
    return isThirdParty(line.lineKind()) &&
           (line.natureKind() == NatureKind::Payment || line.natureKind() == NatureKind::PaymentLike) &&
           fiscal.contains(line.date) && !isBlank(line.lettrage);
}

bool isCallLine(const LedgerLine& line, const AllocationSettings& settings)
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

using LineSpan = std::span<const LedgerLine*>;

/// A matching group (account, key) of the owner that holds payment lines of the period.
struct Group
{
    GroupKey key;
    LineSpan payments; ///< in ledger order
    LineSpan calls;    ///< in ledger order
    Decimal total;     ///< `rappelT`: the signed sum of its call lines
};

/// The owner's matching groups, in the order of their first payment line. Their lines are held in
/// two arrays for all groups: an owner has hundreds of groups, and a few lines in each.
struct Groups
{
    std::vector<Group> list;
    std::vector<const LedgerLine*> payments, calls; ///< group after group
};

/// (group, line) pairs, in ledger order.
using GroupLines = std::vector<std::pair<std::uint32_t, const LedgerLine*>>;

/// Puts the lines of `tagged` into `lines` by their tag, 0 to `tags` - 1, keeping their order
/// within a tag: a counting sort. Returns where each tag's lines start, and their end last.
std::vector<std::uint32_t> gatherByTag(const GroupLines& tagged, std::size_t tags,
                                       std::vector<const LedgerLine*>& lines)
{
    std::vector<std::uint32_t> start(tags + 1);
    for (const auto& [tag, line] : tagged)
        ++start[tag + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    lines.resize(tagged.size());
    for (const auto& [tag, line] : tagged)
        lines[next[tag]++] = line;
    return start;
}

/// Puts the lines of `tagged` into `lines` group after group, keeping their order, and points
/// each group's `member` to its part.
void gatherByGroup(const GroupLines& tagged, std::vector<Group>& list, std::vector<const LedgerLine*>& lines,
                   LineSpan Group::*member)
{
    auto start = gatherByTag(tagged, list.size(), lines);
    for (std::size_t g = 0; g < list.size(); ++g)
        list[g].*member = LineSpan(lines.data() + start[g], start[g + 1] - start[g]);
}

/// The group number of each key, in a table of open addressing sized for the owner's payment
/// lines: an owner has hundreds of groups, which a map of nodes would allocate one by one.
class GroupIndex
{
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    GroupIndex(std::size_t most, const std::vector<Group>& groups)
        : slots_(std::bit_ceil(2 * most + 1), none)
        , groups_(groups)
    {}

    /// The slot of `key`: its group number, or `none` where its number goes.
    std::uint32_t& operator[](const GroupKey& key)
    {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = GroupKeyHash{}(key)&mask;; i = (i + 1) & mask)
            if (slots_[i] == none || groups_[slots_[i]].key == key)
                return slots_[i];
    }

private:
    std::vector<std::uint32_t> slots_;
    const std::vector<Group>& groups_;
};

Groups matchingGroups(const OwnerBooks& books, const AllocationSettings& settings)
{
    std::vector<const LedgerLine*> paymentLines;
    for (const auto& line : books.ledger)
        if (isPaymentLine(line, settings.fiscal))
            paymentLines.push_back(&line);
    Groups groups;
    GroupIndex index(paymentLines.size(), groups.list);
    GroupLines payments, calls;
    payments.reserve(paymentLines.size());
    for (const LedgerLine* line : paymentLines) {
        GroupKey key{line->compte, line->lettrage};
        std::uint32_t& group = index[key];
        if (group == GroupIndex::none) {
            group = static_cast<std::uint32_t>(groups.list.size());
            groups.list.push_back({.key = key});
        }
        payments.emplace_back(group, line);
    }
    for (const auto& line : books.ledger) {
        if (!isCallLine(line, settings))
            continue;
        std::uint32_t group = index[{line.compte, line.lettrage}];
        if (group == GroupIndex::none)
            continue;
        calls.emplace_back(group, &line);
        groups.list[group].total += callAmount(line);
    }
    gatherByGroup(payments, groups.list, groups.payments, &Group::payments);
    gatherByGroup(calls, groups.list, groups.calls, &Group::calls);
    return groups;
}

bool byLine(const LedgerLine* a, const LedgerLine* b)
{
    return a->ligne < b->ligne;
}

/// By entry, then line; of two lines of one number, the first in the ledger.
bool byEntryAndLine(const LedgerLine* a, const LedgerLine* b)
{
    return std::tie(a->ecriture, a->ligne) < std::tie(b->ecriture, b->ligne) ||
           (a->ecriture == b->ecriture && a->ligne == b->ligne && a < b);
}

/// The lines of one called entry, by kind, and the call lines of the computation that it holds.
struct Entry
{
    int number = 0;
    std::span<const LedgerLine* const> natures;  ///< by line
    std::span<const LedgerLine* const> vats;     ///< in ledger order
    std::span<const LedgerLine* const> calls;    ///< by line
    std::uint32_t accounts = 0, accountsEnd = 0; ///< its details by account (see `CalledEntries`)
};

/// `rdetail`: one called amount of a nature line (or of one distribution share of it).
struct Detail
{
    const LedgerLine* line = nullptr;
    int imm = 0, lot = 0, code = 0;
    Decimal montantht, mttva;
    Decimal repbase;
    Date repdeb, repfin;
    Decimal quotepart;
};

/// Distribution shares by the ledger line that they distribute, in the order of the table.
class SharesByLine
{
public:
    explicit SharesByLine(const OwnerBooks& books)
    {
        shares_.reserve(books.shares.size());
        for (const auto& s : books.shares)
            shares_.push_back(&s);
        std::ranges::stable_sort(shares_, {},
                                 [](const tables::Repartition* s) { return pairKey(s->ecriture, s->ligne); });
    }

    std::span<const tables::Repartition* const> of(const LedgerLine& line) const
    {
        auto [first, last] = std::ranges::equal_range(
            shares_, pairKey(line.ecriture, line.ligne), {},
            [](const tables::Repartition* s) { return pairKey(s->ecriture, s->ligne); });
        return {first, last};
    }

private:
    std::vector<const tables::Repartition*> shares_; ///< by (entry, line)
};

/// `mttva` of a VAT line, signed as its nature line is.
Decimal vatAmount(const LedgerLine& vat)
{
    return cents(vat.typnature == revenue ? creditFirst(vat.mtdebt, vat.mtcrdt)
                                          : debitFirst(vat.mtdebt, vat.mtcrdt));
}

/// The VAT amounts of the VAT lines that point to a nature line, into `amounts`; {0} when it has
/// none. Two VAT lines of one amount give one row, as the detail rows are a set.
void vatAmountsOf(const Entry& entry, const LedgerLine& natureLine, std::vector<Decimal>& amounts)
{
    amounts.clear();
    for (const LedgerLine* vat : entry.vats)
        if (vat->refligne == natureLine.ligne) {
            Decimal amount = vatAmount(*vat);
            if (std::find(amounts.begin(), amounts.end(), amount) == amounts.end())
                amounts.push_back(amount);
        }
    if (amounts.empty())
        amounts.push_back(Decimal{});
}

/// HT called amount of an undistributed line: a revenue line loses its housing-benefit part.
Decimal undistributedAmount(const LedgerLine& line)
{
    if (line.typnature != revenue)
        return cents(debitFirst(line.mtdebt, line.mtcrdt));
    if (line.mtcrdt > 0)
        return cents(line.mtcrdt - line.repbase);
    if (line.mtdebt > 0)
        return cents(-(line.mtdebt - line.repbase));
    return {};
}

Decimal benefitAmount(const LedgerLine& line)
{
    if (line.mtcrdt > 0)
        return cents(line.repbase);
    if (line.mtdebt > 0)
        return cents(-line.repbase);
    return {};
}

Detail shareDetail(const LedgerLine& line, const tables::Repartition& share)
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

Detail lineDetail(const LedgerLine& line, int code, Decimal montantht, Decimal mttva, Decimal repbase)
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
/// Of several call lines of one role, the first gives the tenant code. The rows are appended to
/// `details`; `vats` is room for the work.
void detailsOf(const Entry& entry, std::string_view compte, const SharesByLine& shares,
               std::vector<Detail>& details, std::vector<Decimal>& vats)
{
    const LedgerLine* tenantCall = nullptr;
    const LedgerLine* payerCall = nullptr;
    for (const LedgerLine* call : entry.calls) {
        if (call->compte != compte)
            continue;
        auto& first = call->nnature == tables::rent_line::benefitPayer ? payerCall : tenantCall;
        if (first == nullptr)
            first = call;
    }
    for (const LedgerLine* line : entry.natures) {
        if (line->reptyp > 0) {
            for (const tables::Repartition* share : shares.of(*line))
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
}

/// The called entries: every entry that holds a call line of a group with payments, with the
/// detail rows of each account that calls it there. All are held in a few arrays for the owner.
class CalledEntries
{
public:
    CalledEntries(const OwnerBooks& books, const Groups& groups, const SharesByLine& shares)
    {
        std::vector<int> numbers;
        numbers.reserve(groups.calls.size());
        for (const LedgerLine* call : groups.calls)
            numbers.push_back(call->ecriture);
        std::ranges::sort(numbers);
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        placeLines(books, groups, numbers);
        // Details are worked out only for the accounts of groups that allocate their payments: an
        // amount out of range in a group that allocates nothing stops no calculation.
        std::vector<const LedgerLine*> allocated;
        for (const Group& group : groups.list)
            if (group.total != 0)
                allocated.insert(allocated.end(), group.calls.begin(), group.calls.end());
        std::ranges::sort(allocated);
        std::vector<Decimal> vats;
        for (Entry& entry : entries_) {
            entry.accounts = static_cast<std::uint32_t>(accounts_.size());
            for (const LedgerLine* call : entry.calls) {
                auto known = accounts_.begin() + entry.accounts;
                if (!std::ranges::binary_search(allocated, call) ||
                    std::any_of(known, accounts_.end(),
                                [&](const Account& a) { return a.compte == call->compte; }))
                    continue;
                auto begin = static_cast<std::uint32_t>(details_.size());
                detailsOf(entry, call->compte, shares, details_, vats);
                accounts_.push_back({call->compte, begin, static_cast<std::uint32_t>(details_.size())});
            }
            entry.accountsEnd = static_cast<std::uint32_t>(accounts_.size());
        }
    }

    /// The detail rows that the call lines on `compte` of entry `number` reach.
    std::span<const Detail> details(int number, std::string_view compte) const
    {
        auto entry = std::ranges::lower_bound(entries_, number, {}, &Entry::number);
        if (entry == entries_.end() || entry->number != number)
            return {};
        for (auto a = accounts_.begin() + entry->accounts; a != accounts_.begin() + entry->accountsEnd; ++a)
            if (a->compte == compte)
                return {details_.data() + a->begin, details_.data() + a->end};
        return {};
    }

private:
    /// Sorts the nature, VAT and call lines of the entries `numbers` into `lines_`, entry after
    /// entry, and points each entry to its parts.
    void placeLines(const OwnerBooks& books, const Groups& groups, const std::vector<int>& numbers)
    {
        enum Role : std::uint32_t
        {
            nature,
            vat,
            call,
            roles
        };
        // The ledger holds its entries in ascending order, mostly: the search walks on from the
        // last entry found, and starts over only when an entry comes back.
        auto next = numbers.begin();
        auto entryOf = [&](int number) -> std::optional<std::uint32_t> {
            if (next != numbers.begin() && *std::prev(next) >= number)
                next = std::lower_bound(numbers.begin(), next, number);
            while (next != numbers.end() && *next < number)
                ++next;
            if (next == numbers.end() || *next != number)
                return std::nullopt;
            return static_cast<std::uint32_t>(next - numbers.begin());
        };
        // Each line tagged with its entry and role, in ledger order.
        GroupLines tagged;
        tagged.reserve(groups.calls.size() * 4);
        for (const auto& line : books.ledger) {
            LineKind kind = line.lineKind();
            if (kind != LineKind::Nature && kind != LineKind::Vat)
                continue;
            if (auto entry = entryOf(line.ecriture))
                tagged.emplace_back(*entry * roles + (kind == LineKind::Nature ? nature : vat), &line);
        }
        next = numbers.begin();
        for (const LedgerLine* line : groups.calls)
            tagged.emplace_back(*entryOf(line->ecriture) * roles + call, line);
        auto start = gatherByTag(tagged, numbers.size() * roles, lines_);
        auto part = [&](std::size_t entry, Role role) {
            auto tag = entry * roles + role;
            return std::span(lines_.data() + start[tag], start[tag + 1] - start[tag]);
        };
        // Lines point into the ledger: of two of one number, the lower address comes first there.
        auto byLineThenPlace = [](const LedgerLine* a, const LedgerLine* b) {
            return a->ligne < b->ligne || (a->ligne == b->ligne && a < b);
        };
        entries_.reserve(numbers.size());
        for (std::size_t e = 0; e < numbers.size(); ++e) {
            Entry& entry = entries_.emplace_back();
            entry.number = numbers[e];
            auto natures = part(e, nature), calls = part(e, call);
            std::sort(natures.begin(), natures.end(), byLineThenPlace);
            std::sort(calls.begin(), calls.end(), byLineThenPlace);
            entry.natures = natures;
            entry.vats = part(e, vat);
            entry.calls = calls;
        }
    }

    struct Account
    {
        std::string_view compte;
        std::uint32_t begin, end; ///< its part of `details_`
    };

    std::vector<const LedgerLine*> lines_; ///< entry after entry: natures, VATs, calls
    std::vector<Entry> entries_;           ///< by number
    std::vector<Account> accounts_;        ///< entry after entry, in the order of the calls
    std::vector<Detail> details_;          ///< account after account
};

// ---- Rows ----------------------------------------------------------------------------------

/// Fills `row`, a fresh one, with a payment's share of a detail row; the grouping code, owner and
/// tenant are left to the caller. Rows are filled where they are stored, as they are wide.
void fillPaymentRow(PaidRow& row, const OwnerBooks& books, const LedgerLine& payment, const Group& group,
                    const Detail& d)
{
    const LedgerLine& line = *d.line;
    Decimal regltmt = paymentAmount(payment);
    row.compte = payment.compte;
    row.imm = d.imm;
    row.lot = d.lot;
    row.ecriture = line.ecriture;
    row.ligne = line.ligne;
    row.recriture = payment.ecriture;
    row.rligne = payment.ligne;
    row.regltdate = payment.date;
    row.rlibel = books.text(payment.libel);
    row.regltmt = regltmt;
    row.total = group.total;
    row.date = line.date;
    row.libel = books.text(line.libel);
    row.appht = d.montantht;
    row.apptva = d.mttva;
    row.appttc = d.montantht + d.mttva;
    row.ht = proportion(d.montantht, regltmt, group.total);
    row.tva = proportion(d.mttva, regltmt, group.total);
    row.ttc = proportion(d.montantht + d.mttva, regltmt, group.total);
    row.typnature = line.typnature;
    row.nnature = line.nnature;
    row.reguldeb = line.reguldeb;
    row.regulfin = line.regulfin;
    row.repbase = d.repbase;
    row.repdeb = d.repdeb;
    row.repfin = d.repfin;
    row.quotepart = d.quotepart;
    row.reptyp = line.reptyp;
    row.piece = books.text(payment.piece);
    row.lettrage = payment.lettrage;
}

/// `code1`: the detail's own tenant, else for a revenue the tenant of the group's first call
/// line in the entry.
int ownTenant(const Detail& d, const LedgerLine& firstCall)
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
        applyTenancies(rows);
        return rows;
    }

private:
    void allocatePayments(std::vector<PaidRow>& rows)
    {
        Groups groups = matchingGroups(books_, settings_);
        SharesByLine shares(books_);
        CalledEntries entries(books_, groups, shares);
        for (Group& group : groups.list) {
            if (group.total == 0 || group.calls.empty())
                continue;
            // Each entry that the group calls, with its first call line of the group there.
            std::ranges::sort(group.calls, byEntryAndLine);
            for (auto call = group.calls.begin(); call != group.calls.end();) {
                const LedgerLine& firstCall = **call;
                while (call != group.calls.end() && (*call)->ecriture == firstCall.ecriture)
                    ++call;
                for (const Detail& d : entries.details(firstCall.ecriture, group.key.compte))
                    allocate(group, d, firstCall, rows);
            }
        }
    }

    /// The rows of one detail row: one for each payment of the group and each grouping code of
    /// the detail's nature, when it falls on a known lot.
    void allocate(const Group& group, const Detail& d, const LedgerLine& firstCall,
                  std::vector<PaidRow>& rows) const
    {
        auto regroups = natures_.of(d.line->typnature, d.line->nnature);
        if (regroups.empty() || !lots_.contains(pairKey(d.imm, d.lot)))
            return;
        int code1 = ownTenant(d, firstCall);
        for (const LedgerLine* payment : group.payments) {
            PaidRow& row = rows.emplace_back();
            fillPaymentRow(row, books_, *payment, group, d);
            setOwnerAndTenant(row, code1);
            row.regroup = regroups.front();
            for (int regroup : regroups.subspan(1)) {
                rows.push_back(rows.back());
                rows.back().regroup = regroup;
            }
        }
    }

    /// The owner, and the tenant: `code1` when there is one, else the tenant in place at the
    /// payment date.
    void setOwnerAndTenant(PaidRow& row, int code1) const
    {
        row.propr = books_.propr;
        row.code = code1 > 0 ? code1 : tenancies_.inPlace(row.imm, row.lot, row.regltdate);
    }

    /// Sets owner and tenant, and keeps the row when it falls on a known lot.
    void keep(PaidRow row, int code1, std::vector<PaidRow>& rows) const
    {
        if (!lots_.contains(pairKey(row.imm, row.lot)))
            return;
        setOwnerAndTenant(row, code1);
        rows.push_back(row);
    }

    /// Sorts by building, lot, entry and line, and keeps one of rows identical in every column.
    /// Rows are sorted through small keys; the full comparison then orders each run of rows of one
    /// key, which are few, so that it is not made again and again as the whole is sorted.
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
        std::ranges::sort(keys, {}, &Key::lines);
        std::vector<PaidRow> sorted;
        sorted.reserve(rows.size());
        for (auto run = keys.begin(); run != keys.end();) {
            auto end = std::find_if(run, keys.end(), [&](const Key& k) { return k.lines != run->lines; });
            std::sort(run, end, [&](const Key& a, const Key& b) {
                return columns(rows[a.index]) < columns(rows[b.index]);
            });
            std::size_t first = sorted.size();
            for (auto k = run; k != end; ++k)
                if (sorted.size() == first || !(sorted.back() == rows[k->index]))
                    sorted.push_back(rows[k->index]);
            run = end;
        }
        rows = std::move(sorted);
    }

    /// Sets the lot's and the tenant's rates, the rental contribution and the furnished letting of
    /// each row. Rows come lot after lot, with a few tenants in each: a rate is looked up again
    /// only when its lot or tenant differs from the row before.
    void applyTenancies(std::vector<PaidRow>& rows) const
    {
        const PaidRow* previous = nullptr;
        const tables::Client* tenant = nullptr;
        for (PaidRow& row : rows) {
            if (previous != nullptr && row.imm == previous->imm && row.lot == previous->lot) {
                row.taux = previous->taux;
            } else {
                auto lot = lots_.find(pairKey(row.imm, row.lot));
                row.taux = rates_.of(lot == lots_.end() ? std::nullopt : std::optional<int>(lot->second));
            }
            if (previous != nullptr && row.code == previous->code) {
                row.tauxl = previous->tauxl;
            } else {
                tenant = tenancies_.byCode(row.code);
                row.tauxl = rates_.of(tenant == nullptr ? std::nullopt : std::optional<int>(tenant->ch1));
            }
            row.crl = contribution(row, tenant);
            row.meuble = settings_.vmeuble != 0 && tenancies_.hasFurnishedLetting(row, settings_.vmeuble)
                             ? settings_.vmeuble
                             : 0;
            previous = &row;
        }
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
    std::vector<const LedgerLine*> natures;
    std::vector<const LedgerLine*> banks;
};

/// A bank line's signed amount: what leaves the bank is positive.
Decimal bankAmount(const LedgerLine& bank)
{
    return bank.mtdebt > 0 ? -bank.mtdebt : bank.mtcrdt;
}

PaidRow loanRow(const OwnerBooks& books, const LedgerLine& line, const LedgerLine& bank, Decimal total,
                int regroup)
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
    row.rlibel = books.text(bank.libel);
    row.regltmt = total;
    row.total = total;
    row.date = line.date;
    row.libel = books.text(line.libel);
    row.appht = row.appttc = row.ht = row.ttc = amount;
    row.typnature = charge;
    row.nnature = line.code;
    row.regroup = regroup;
    row.piece = books.text(bank.piece);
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
        for (const LedgerLine* bank : entry.banks)
            total += bankAmount(*bank);
        for (const LedgerLine* line : entry.natures)
            for (int regroup : natures.of(charge, line->code)) {
                rows.push_back(loanRow(books, *line, *entry.banks.front(), total, regroup));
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
