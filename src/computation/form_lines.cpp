/*
 * Turns the paid rows of one owner into amounts for the lines of a form. A mapping object first
 * converts the form's table rows into dense numbers, so that an evaluation works on arrays. Each
 * evaluation groups the owner's rows by rate, fills the summed, percentage and flat lines, and
 * derives the totals last, because they read the amounts the earlier steps left. Amounts gather in
 * two places, one for the whole owner and one per rate, and "no amount" is kept distinct from zero
 * throughout. The mapping is not changed by an evaluation, so one can serve many calls.
 */
#include "computation/form_lines.h"

#include "base/error.h"
#include "computation/cerfa_expansion.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace drf {

namespace {

/// Codes of owners, buildings and lots have at most three digits; 21 bits each is ample.
std::uint64_t tripleKey(int propr, int imm, int lot)
{
    // Three fields of 21 bits fill 63 bits, so (12, 3, 5) becomes 12<<42 | 3<<21 | 5. A code of
    // 2^21 or more would lose its high bits and could share a key with another triple.
    constexpr std::uint64_t mask = (1u << 21) - 1;
    return (static_cast<std::uint64_t>(propr) & mask) << 42 | (static_cast<std::uint64_t>(imm) & mask) << 21 |
           (static_cast<std::uint64_t>(lot) & mask);
}

// The casts through 32 unsigned bits keep a negative `crl` in the low half; widened directly, its
// sign bits would overwrite `regroup`.
std::uint64_t pairKey(int regroup, int crl)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(regroup)) << 32 |
           static_cast<std::uint32_t>(crl);
}

// The match is exact after trimming, so an empty, longer or lower-case type gives ' '. Such a line
// gets no terms and no flat amount, but can still receive sums through a `cerfar` row, since those
// go by identifier and not by kind.
char kindOf(std::string_view type)
{
    const std::string_view kind = trimRight(type);
    if (kind == "R" || kind == "P" || kind == "C" || kind == "F")
        return kind.front();
    return ' ';
}

/// The number that the `calcul` of a line of kind "F" begins with.
Decimal amountPerDwelling(const tables::Cerfa& line)
{
    // The number parser does not know which line it reads, so the form and line identifiers are
    // added to its error here.
    try {
        return leadingNumber(line.calcul);
    } catch (const Error& error) {
        throw error.withContext("CERFA " + std::string(trimRight(line.cerfa)) + " ligne " +
                                std::string(trimRight(line.ordre)));
    }
}

/// Numbers for line identifiers, so that the evaluation indexes arrays instead of comparing texts.
class Keys
{
public:
    // Numbers run from 0 in order of first sight, and trailing blanks do not count: "101" and "101
    // " get the same number. A repeated identifier leaves the count unchanged.
    int of(std::string_view identifier)
    {
        const auto [it, added] = numbers_.try_emplace(std::string(trimRight(identifier)), count_);
        if (added)
            ++count_;
        return it->second;
    }
    int count() const { return count_; }

private:
    std::unordered_map<std::string, int> numbers_;
    int count_ = 0;
};

/// Amounts by line identifier, with a mark for the identifiers that have one at all.
struct Amounts
{
    std::vector<Decimal> value;
    // Needed beside `value` because a sum that cancels to 0 is still an amount, which can open a
    // rate block or feed a total.
    std::vector<bool> present;

    explicit Amounts(int keys)
        : value(keys)
        , present(keys, false)
    {}
    void add(int key, Decimal amount)
    {
        value[key] += amount;
        present[key] = true;
    }
};

// `taux` must be one of `rates`: for another value this gives the place of the next higher rate,
// or one past the end.
std::size_t rateIndex(const std::vector<Decimal>& rates, Decimal taux)
{
    return static_cast<std::size_t>(std::lower_bound(rates.begin(), rates.end(), taux) - rates.begin());
}

// Inserting each new rate at its sorted place keeps the list ready for binary search: rows at 30,
// 0 and 30 give {0, 30}. An empty result means that no row belongs to the owner.
std::vector<Decimal> distinctRates(int mpropr, std::span<const tables::Foncier> rows)
{
    std::vector<Decimal> rates;
    for (const tables::Foncier& row : rows) {
        if (row.propr != mpropr)
            continue;
        const auto at = std::lower_bound(rates.begin(), rates.end(), row.taux);
        if (at == rates.end() || *at != row.taux)
            rates.insert(at, row.taux);
    }
    return rates;
}

} // namespace

Dwellings::Dwellings(std::span<const tables::Lot> lots)
{
    for (const tables::Lot& lot : lots)
        if (lot.general == 0)
            keys_.insert(tripleKey(lot.propr, lot.imm, lot.code));
}

bool Dwellings::contains(int propr, int imm, int lot) const
{
    return keys_.contains(tripleKey(propr, imm, lot));
}

// Identifiers are numbered while lines, terms and sums are read, so the count is taken at the very
// end. A term or sum may name an identifier that has no line; it still gets a number, which keeps
// every array index valid.
FormMapping::FormMapping(std::string_view nometat, const CerfaTables& tables)
    : nometat_(trimRight(nometat))
{
    Keys keys;
    for (const tables::Cerfa& row : tables.cerfa) {
        if (!sameKey(row.cerfa, nometat_))
            continue;
        Line line;
        line.row = row;
        line.key = keys.of(row.ordre);
        line.kind = kindOf(row.type);
        line.shown = sameKey(row.groupe, "A");
        if (line.kind == 'F')
            line.perDwelling = amountPerDwelling(row);
        lines_.push_back(std::move(line));
    }
    // The order is that of texts, not numbers: "100" comes before "20". Lines with equal
    // identifiers keep their table order.
    std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
        return trimRight(a.row.ordre) < trimRight(b.row.ordre);
    });

    // Both ends of a term must belong to this form; a row that takes in a line of another form is
    // dropped. Any `sens` other than 0 means subtract.
    auto termsOf = [&](const Line& line, const std::vector<tables::CerfaTerm>& rows) {
        std::vector<Term> terms;
        for (const tables::CerfaTerm& row : rows)
            if (sameKey(row.cerfa, nometat_) && sameKey(row.ordre, line.row.ordre) &&
                sameKey(row.ccerfa, nometat_))
                terms.push_back({.key = keys.of(row.cordre), .subtract = row.sens != 0});
        return terms;
    };
    for (Line& line : lines_) {
        if (line.kind == 'P')
            line.terms = termsOf(line, tables.terms.cerfap);
        else if (line.kind == 'C')
            line.terms = termsOf(line, tables.terms.cerfac);
    }

    // Rows naming the same pair share one slot, so a paid row is added once to the slot and the
    // slot then feeds every line that catches it. The search is linear because the slots are not
    // yet sorted.
    for (const tables::Cerfar& row : tables.terms.cerfar) {
        if (!sameKey(row.cerfa, nometat_))
            continue;
        const std::uint64_t pair = pairKey(row.groupe, row.crl);
        auto at =
            std::find_if(slots_.begin(), slots_.end(), [&](const auto& slot) { return slot.first == pair; });
        const int slot = at != slots_.end() ? at->second : static_cast<int>(slots_.size());
        if (at == slots_.end())
            slots_.emplace_back(pair, slot);
        sums_.push_back({.key = keys.of(row.ordre), .slot = slot});
    }
    // Sorted for the binary search in `slotOf`. Each slot number moves with its pair, so the
    // numbers already stored in `sums_` stay right.
    std::sort(slots_.begin(), slots_.end());
    keyCount_ = keys.count();
}

int FormMapping::slotOf(int regroup, int crl) const
{
    const std::uint64_t pair = pairKey(regroup, crl);
    const auto at = std::lower_bound(slots_.begin(), slots_.end(), std::pair{pair, 0},
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return at != slots_.end() && at->first == pair ? at->second : -1;
}

/// One run of the engine: the steps of `bouclelecture` over the mapping's indexes.
class FormEvaluation
{
public:
    FormEvaluation(const FormMapping& mapping, int mpropr, std::span<const tables::Foncier> rows,
                   const Dwellings& dwellings)
        : mapping_(mapping)
        , mpropr_(mpropr)
        , rows_(rows)
        , dwellings_(dwellings)
        , slotCount_(mapping.slots_.size())
        , overall_(mapping.keyCount_)
    {}

    // Meant for one call per object, since the amounts and counts add up in the members. The order
    // matters: `gather` supplies the sums and counts that the next steps read, and totals are
    // taken once all other amounts are in.
    FormLines run()
    {
        FormLines result;
        rates_ = distinctRates(mpropr_, rows_);
        if (rates_.empty())
            return result;
        result.hasOwnerRows = true;
        gather();
        byRate_.assign(rates_.size(), Amounts(mapping_.keyCount_));
        for (std::size_t r = 0; r < rates_.size(); ++r)
            addSumsAndPercentages(r);
        addFlatLines();
        result.cerfat2 = output(overall_, totalsOf(overall_), Decimal{});
        for (std::size_t r = 0; r < rates_.size(); ++r) {
            const auto totals = totalsOf(byRate_[r]);
            if (hasBlock(byRate_[r], totals))
                append(result.cerfaT2TX, output(byRate_[r], totals, rates_[r]));
        }
        return result;
    }

private:
    using Line = FormMapping::Line;
    /// The amount of each line of kind "C", by its place in the mapping's lines.
    using Totals = std::vector<std::optional<Decimal>>;

    // The cells of one rate lie side by side: with 3 slots, rate 1 and slot 2 give cell 5. `slot`
    // must not be the -1 of `slotOf`.
    std::size_t cell(std::size_t rate, int slot) const
    {
        return rate * slotCount_ + static_cast<std::size_t>(slot);
    }

    /// One pass over the owner's rows: sums by rate and (grouping code, flag), triples, year.
    void gather()
    {
        sums_.assign(rates_.size() * slotCount_, Decimal{});
        caught_.assign(rates_.size() * slotCount_, false);
        std::unordered_map<std::uint64_t, std::size_t> lowestRate;
        for (const tables::Foncier& row : rows_) {
            if (row.propr != mpropr_)
                continue;
            const std::size_t r = rateIndex(rates_, row.taux);
            if (const int slot = mapping_.slotOf(row.regroup, row.crl); slot >= 0) {
                sums_[cell(r, slot)] += row.ht;
                caught_[cell(r, slot)] = true;
            }
            // The first row of a triple decides whether it counts as a dwelling, so further rows
            // do not count it again. Its rate index then sinks to the lowest seen: rows at 30 and
            // then 0 leave the triple counted under 0 alone.
            const auto [it, added] = lowestRate.try_emplace(tripleKey(row.propr, row.imm, row.lot), r);
            if (added && dwellings_.contains(row.propr, row.imm, row.lot))
                ++dwellingCount_;
            it->second = std::min(it->second, r);
            annee_ = std::max(annee_, row.regltdate.year());
        }
        triplesByRate_.assign(rates_.size(), 0);
        for (const auto& [triple, r] : lowestRate)
            ++triplesByRate_[r];
    }

    /// The "R" contributions at rate r, then the "P" lines over them.
    void addSumsAndPercentages(std::size_t r)
    {
        // Held apart from `byRate_` so that percentage lines read the caught sums alone. Read from
        // `byRate_`, one percentage line could feed another, depending on their order.
        Amounts sums(mapping_.keyCount_);
        for (const auto& sum : mapping_.sums_)
            if (caught_[cell(r, sum.slot)])
                sums.add(sum.key, sums_[cell(r, sum.slot)]);
        for (int key = 0; key < mapping_.keyCount_; ++key)
            if (sums.present[key])
                contribute(r, key, sums.value[key]);
        // With a base of 1000 at rate 30 the line gets 300. At rate 0 it gets an amount of 0,
        // which still marks it as present.
        for (const Line& line : mapping_.lines_)
            if (line.kind == 'P')
                if (const auto base = signedSum(line, sums))
                    contribute(r, line.key, Decimal::mulDiv(*base, rates_[r], 100));
    }

    void contribute(std::size_t r, int key, Decimal amount)
    {
        overall_.add(key, amount);
        byRate_[r].add(key, amount);
    }

    // The overall amount uses the dwellings found in `lot`, the amounts per rate use all triples:
    // at 20 per dwelling, three triples of which two are in `lot` give 40 overall but 60 over the
    // rates. A rate without triples is skipped, so that a flat line does not open a block for it.
    void addFlatLines()
    {
        for (const Line& line : mapping_.lines_) {
            if (line.kind != 'F')
                continue;
            overall_.add(line.key, line.perDwelling * dwellingCount_);
            for (std::size_t r = 0; r < rates_.size(); ++r)
                if (triplesByRate_[r] > 0)
                    byRate_[r].add(line.key, line.perDwelling * triplesByRate_[r]);
        }
    }

    /// The signed sum of the terms that have an amount; nothing when none has.
    static std::optional<Decimal> signedSum(const Line& line, const Amounts& amounts)
    {
        // Stays empty until a term with an amount turns up, so that "nothing to add" differs from
        // a sum of 0. Terms of 500 and a subtracted 200 give 300; the subtracted one alone gives
        // -200.
        std::optional<Decimal> sum;
        for (const auto& term : line.terms)
            if (amounts.present[term.key]) {
                const Decimal amount = amounts.value[term.key];
                sum = sum.value_or(Decimal{}) + (term.subtract ? -amount : amount);
            }
        return sum;
    }

    // Totals are returned beside the amounts instead of being added to them, so the order of the
    // lines does not affect the result.
    Totals totalsOf(const Amounts& amounts) const
    {
        Totals totals(mapping_.lines_.size());
        for (std::size_t i = 0; i < mapping_.lines_.size(); ++i)
            if (mapping_.lines_[i].kind == 'C')
                totals[i] = signedSum(mapping_.lines_[i], amounts);
        return totals;
    }

    // Lines that are not shown count too, so a block can appear with nothing but zeros in its
    // shown lines.
    bool hasBlock(const Amounts& amounts, const Totals& totals) const
    {
        for (std::size_t i = 0; i < mapping_.lines_.size(); ++i)
            if (amounts.present[mapping_.lines_[i].key] || totals[i])
                return true;
        return false;
    }

    /// The shown lines, each amount multiplied by its coefficient and rounded once, here.
    std::vector<FormLine> output(const Amounts& amounts, const Totals& totals, Decimal taux) const
    {
        std::vector<FormLine> lines;
        for (std::size_t i = 0; i < mapping_.lines_.size(); ++i) {
            const Line& line = mapping_.lines_[i];
            if (!line.shown)
                continue;
            // `totals[i]` is empty for any kind but "C". For a "C" line an amount stored under its
            // own identifier is ignored in favour of its total.
            std::optional<Decimal> amount = totals[i];
            if (line.kind != 'C' && amounts.present[line.key])
                amount = amounts.value[line.key];
            lines.push_back(formLine(line, taux, amount ? montant(*amount, line.row.coeff) : Decimal{}));
        }
        return lines;
    }

    // A coefficient of 0 means that there is none, so 33.335 gives 33.34 rather than 0. Otherwise
    // multiplying and rounding happen in one step, which avoids rounding twice.
    static Decimal montant(Decimal amount, Decimal coeff)
    {
        return coeff.isZero() ? amount.round(2) : Decimal::mulDiv(amount, coeff, 1, 2);
    }

    // `annee_` comes from all the owner's rows, so every rate block carries the same year, even if
    // its own rows are older.
    FormLine formLine(const Line& line, Decimal taux, Decimal amount) const
    {
        const tables::Cerfa& row = line.row;
        return {.propr = mpropr_,
                .cerfa = row.cerfa,
                .ordre = row.ordre,
                .groupe = row.groupe,
                .type = row.type,
                .rub = row.rub,
                .srub = row.srub,
                .texte = row.texte,
                .ncol = row.ncol,
                .t = row.t,
                .bold = row.bold,
                .taux = taux,
                .montant = amount,
                .annee = annee_};
    }

    static void append(std::vector<FormLine>& to, std::vector<FormLine> lines)
    {
        to.insert(to.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }

    // The mapping, rows and dwellings are borrowed and must outlive the evaluation.
    const FormMapping& mapping_;
    const int mpropr_;
    const std::span<const tables::Foncier> rows_;
    const Dwellings& dwellings_;
    const std::size_t slotCount_;

    std::vector<Decimal> rates_;     ///< distinct, ascending
    std::vector<Decimal> sums_;      ///< `ht` by rate and slot
    std::vector<bool> caught_;       ///< by rate and slot: at least one row joined
    int dwellingCount_ = 0;          ///< distinct triples that are dwellings of `lot`
    std::vector<int> triplesByRate_; ///< distinct triples, each under its lowest rate
    int annee_ = 0;                  ///< latest payment year

    Amounts overall_;
    std::vector<Amounts> byRate_;
};

FormLines bouclelecture(const FormMapping& mapping, int mpropr, std::span<const tables::Foncier> fFONCIER0,
                        const Dwellings& dwellings)
{
    return FormEvaluation(mapping, mpropr, fFONCIER0, dwellings).run();
}

// Builds a fresh index on each call; for repeated runs on one form, build a `FormMapping` once and
// use the other overload. The temporary mapping can go afterwards because the result holds its own
// copies of the texts.
FormLines bouclelecture(int mpropr, std::string_view nometat, std::span<const tables::Foncier> fFONCIER0,
                        const CerfaTables& tables, const Dwellings& dwellings)
{
    return bouclelecture(FormMapping(nometat, tables), mpropr, fFONCIER0, dwellings);
}

} // namespace drf
