#pragma once
/// The form-line engine (`bouclelecture`): from an owner's paid rows to the amounts of the lines
/// of its form, 2044 or 2072, as the CERFA mapping tables define them.
///
/// Each kind of line is made so:
/// - "R": the paid amounts before VAT (`ht`) of the rows whose grouping code and contribution
///   flag are those of one of the line's `cerfar` rows.
/// - "P": the signed sum of the "R" lines named in `cerfap`, times the deduction rate, / 100.
/// - "F": the number of dwellings times the amount per dwelling written in `calcul`.
/// - "C": the signed sum of the "R", "P" and "F" lines named in `cerfac` (a "C" named there
///   counts nothing: the expansion has already replaced it by its terms where it could).
///
/// Rows of each deduction rate are evaluated apart, so every line also has an amount per rate.
/// Rounding: nothing is rounded until output, where each line is multiplied by its `coeff` (when
/// not 0) and rounded to cents once, halves away from zero. A total adds its members' raw
/// amounts, before their coefficients. So a line's overall amount need not equal the sum of its
/// rounded amounts per rate.
///
/// Dwellings: overall, the distinct (owner, building, lot) of the rows that are dwellings of the
/// host's `lot` table (a record with `general` 0); per rate, every distinct triple of the rows,
/// each under the lowest rate among its rows, without looking at `lot`. The two counts differ when
/// rows are booked on a building's general record or on a lot without record.
///
/// A `FormMapping` indexes the mapping tables of one form once, so that the views and the form
/// writers can run the engine for a node and each address column at little cost per call.

#include "base/date.h"
#include "base/decimal.h"
#include "computation/cerfa_tables.h"
#include "tables/host_rows.h"
#include "tables/module_rows.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace drf {

class FormEvaluation;

/// The dwellings of the host: the `lot` records with `general` 0.
class Dwellings
{
public:
    Dwellings() = default;
    explicit Dwellings(std::span<const tables::Lot> lots);

    bool contains(int propr, int imm, int lot) const;

private:
    std::unordered_set<std::uint64_t> keys_;
};

/// One evaluated line: a row of `cerfat2`, or of `cerfaT2TX` with its rate.
struct FormLine
{
    int propr = 0;
    std::string cerfa, ordre, groupe, type, rub, srub, texte; ///< as in `cerfa`
    int ncol = 0;
    std::string t, bold;
    Decimal taux;    ///< the rate of the block in `cerfaT2TX`; 0 in `cerfat2`
    Decimal montant; ///< rounded to cents, after `coeff`; 0 for a line without amount
    int annee = 0;   ///< latest year among the payment dates, 0 when none has a date

    friend bool operator==(const FormLine&, const FormLine&) = default;
};

/// The two results of the engine.
struct FormLines
{
    /// False when the input held no row of the owner: `cerfat2` then has the empty shape (no
    /// rows and the reduced set of columns), and `cerfaT2TX` is empty.
    bool hasOwnerRows = false;
    /// Every shown line (`groupe` "A") of the form, in ascending `ordre`.
    std::vector<FormLine> cerfat2;
    /// The shown lines again for each rate at which some line has an amount, by rate then `ordre`.
    std::vector<FormLine> cerfaT2TX;
};

/// The lines and term tables of one form, indexed for the engine.
class FormMapping
{
public:
    /// Keeps the rows of form `nometat` ("2044" or "2072"; trailing blanks do not count).
    FormMapping(std::string_view nometat, const CerfaTables& tables);

    const std::string& nometat() const { return nometat_; }

private:
    friend class FormEvaluation;

    /// A `cerfap` or `cerfac` row: the line taken in and its sign.
    struct Term
    {
        int key = 0;
        bool subtract = false;
    };
    /// A line of the form with its terms resolved to identifier numbers.
    struct Line
    {
        tables::Cerfa row;
        int key = 0;             ///< number of its identifier
        char kind = ' ';         ///< 'R', 'P', 'C', 'F', or ' ' for any other
        bool shown = false;      ///< `groupe` "A"
        Decimal perDwelling;     ///< "F": the number that `calcul` begins with
        std::vector<Term> terms; ///< "P": its `cerfap` rows; "C": its `cerfac` rows
    };
    /// A `cerfar` row: the line that it feeds and the (grouping code, flag) pair that it catches.
    struct Sum
    {
        int key = 0;
        int slot = 0;
    };

    /// The slot of a (grouping code, contribution flag) pair that some `cerfar` row names, or -1.
    int slotOf(int regroup, int crl) const;

    std::string nometat_;
    std::vector<Line> lines_; ///< in ascending `ordre`
    std::vector<Sum> sums_;
    std::vector<std::pair<std::uint64_t, int>> slots_; ///< (pair, slot), sorted by pair
    int keyCount_ = 0;
};

/// `bouclelecture`: the lines of `mapping`'s form for the rows of `fFONCIER0` that belong to
/// owner `mpropr` (the caller chooses the rows: a node, a column, an address, one furnished code).
FormLines bouclelecture(const FormMapping& mapping, int mpropr, std::span<const tables::Foncier> fFONCIER0,
                        const Dwellings& dwellings);

/// The same, indexing the mapping tables for this one call.
FormLines bouclelecture(int mpropr, std::string_view nometat, std::span<const tables::Foncier> fFONCIER0,
                        const CerfaTables& tables, const Dwellings& dwellings);

} // namespace drf
