#pragma once
/// The ledger lines that a conversion writes, and their numbering.
///
/// A conversion turns the owner's V35 accounting rows into entries of `mvtecr`, family after
/// family. A family stages the lines of its entries (`tempmvtecr`) and appends them to the
/// converted ledger when it has written them all (`validtempmvtecr`); a family that stops early
/// drops what it staged. Entries are numbered per owner and lines from 1 within their entry, in
/// the order in which they are staged across the whole conversion, by counters rather than by
/// searching the ledger: the next entry number follows the highest number of the owner, in the
/// copy before the conversion and among the entries staged since, and the next line follows its
/// entry's last line.
///
/// The conversion keeps its lines here until it writes them to the copy's `mvtecr` at its end, so
/// that the steps that follow the families (distribution, loans, matching) can still complete them.
///
/// A line is a `tables::Mvtecr` of which the conversion writes 25 fields: owner, building, lot,
/// journal, entry, line, date, `typtiers`, party code, account, label, debit, credit, matching key
/// (empty when staged), reconciliation mark, statement number, cheque number, `typnature`,
/// `nnature`, `complt`, `repbase`, `taux`, `refligne`, `groupe` (0) and the V35 voucher `piecev35`.

#include "base/date.h"
#include "base/decimal.h"
#include "tables/host_rows.h"

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace drf::conversion {

/// The side of a ledger amount.
enum class Side
{
    Debit,
    Credit,
};

/// The side that a V35 sense `dc` names: 1 debit, 2 credit; nothing for any other value.
std::optional<Side> sideOf(int dc);
Side opposite(Side side);
/// Puts `amount` on `side` of the line and 0 on the other side.
void setAmount(tables::Mvtecr& line, Side side, Decimal amount);

/// `taux` of a line that carries VAT: vat × 100 / base, unrounded; 0 over a base of 0.
Decimal vatRate(Decimal vat, Decimal base);
/// `rapproch` of a bank line: the statement number as a whole number without blanks, "0" for 0.
std::string statementText(Decimal statement);

/// The converted ledger of the conversion's owner: the lines appended by the families so far, the
/// lines staged by the running family, and the counters that number them.
class ConvertedLedger
{
public:
    /// A ledger that numbers the owner's entries after `existing`, the owner's lines that the
    /// copy's `mvtecr` still holds.
    ConvertedLedger() = default;
    explicit ConvertedLedger(std::span<const tables::Mvtecr> existing);

    /// `num_ecr`: the next entry number of the owner, counting entries staged and not yet appended.
    int num_ecr(int propr);
    /// `NUMEROTER_LIGNE`: the next line number of an entry of the owner.
    int NUMEROTER_LIGNE(int propr, int ecriture);

    /// `insert_mvtecr`: gives the line its number within its entry and stages it. Returns the number.
    int insert_mvtecr(tables::Mvtecr line);
    /// `validtempmvtecr`: appends the staged lines, in staging order.
    void validtempmvtecr();
    /// Drops the staged lines of a family that stops; their numbers are given again.
    void discardStaged();

    /// The lines appended so far, in order; the later steps complete them in place.
    std::vector<tables::Mvtecr>& lines() { return lines_; }
    const std::vector<tables::Mvtecr>& lines() const { return lines_; }
    const std::vector<tables::Mvtecr>& staged() const { return staged_; }

private:
    struct Counters
    {
        std::unordered_map<int, int> lastEntry;          ///< owner → highest entry number
        std::unordered_map<std::uint64_t, int> lastLine; ///< (owner, entry) → highest line number
    };
    static std::uint64_t entryKey(int propr, int ecriture);
    void count(Counters& counters, const tables::Mvtecr& line);

    std::vector<tables::Mvtecr> lines_;
    std::vector<tables::Mvtecr> staged_;
    Counters appended_; ///< numbers of the copy's lines and of the appended lines
    Counters current_;  ///< the same, with the staged lines counted too
};

/// An entry being staged: every line starts from the entry's common fields and takes its number
/// as it is staged, so that the lines of a new entry are numbered 1, 2, 3 ... in writing order.
///
///     Entry entry(run.ledger, common);           // a new entry number from `num_ecr`
///     auto supplier = entry.line();
///     supplier.typtiers = 2;
///     setAmount(supplier, opposite(side), total);
///     entry.stage(supplier);
class Entry
{
public:
    /// A new entry of `common.propr`, numbered by `num_ecr`; `common` gives the fields that its
    /// lines share (building, lot, journal, date, `complt`, `piecev35` ...).
    Entry(ConvertedLedger& ledger, const tables::Mvtecr& common);
    /// Lines added to the existing entry `common.ecriture`, after its last line.
    static Entry existing(ConvertedLedger& ledger, const tables::Mvtecr& common);

    int number() const { return common_.ecriture; }
    /// A new line with the entry's common fields.
    tables::Mvtecr line() const { return common_; }
    /// Stages the line in this entry; returns its line number.
    int stage(tables::Mvtecr line);
    /// Stages a nature line followed by its VAT (or contribution) line, each pointing at the other
    /// through `refligne`. Returns the nature line's number.
    int stageLinked(tables::Mvtecr nature, tables::Mvtecr linked);

private:
    Entry(ConvertedLedger& ledger, const tables::Mvtecr& common, int number);
    ConvertedLedger* ledger_;
    tables::Mvtecr common_;
};

} // namespace drf::conversion
