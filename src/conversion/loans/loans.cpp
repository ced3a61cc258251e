/// `echeancier`: the owner's V35 loans become loan schedules with one annuity per instalment, and
/// each loan-instalment entry that the special-charge conversion wrote is tied to its annuity.
///
/// Schedules are numbered after the owner's highest number in the copy. A loan with no instalment
/// gives no schedule. A loan whose periodicity has no "EMPR" row, or 0 months, whose amount is 0 or
/// whose first due date does not exist keeps its schedule but gets no annuity; the loans after it
/// are worked out as usual.

#include "conversion/families.h"
#include "conversion/loans/loan_schedule.h"

#include "base/text.h"

#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace drf::conversion {

namespace {

std::string natureName(const ConversionRun& run, int code)
{
    std::string name;
    for (const auto& nature : run.charges)
        if (nature.code == code)
            name = nature.nom;
    return name;
}

/// Months per period of a periodicity code, "EMPR" `vali`; nothing when the list has no row for it.
std::optional<int> monthsPerPeriod(const ConversionRun& run, int periodicity)
{
    const auto* row = run.codes.find("EMPR", periodicity);
    if (row == nullptr)
        return std::nullopt;
    return static_cast<int>(row->vali.truncated());
}

tables::Echeancier scheduleOf(const ConversionRun& run, const tables::v35::Remind1& loan,
                              std::optional<int> months, int number)
{
    const auto& p = run.tparam;
    const Date debut = Date::tryYmd(loan.annee, loan.mois, loan.jourda).value_or(Date{});
    const std::string interestName = natureName(run, p.loanInterestNature);
    return {
        .propr = loan.codpropr,
        .imm = loan.imm,
        .lot = loan.lot,
        .tiers = loan.codfourn,
        .code = loan.banq,
        .typannuite = loan.type,
        .banqmvt = loan.reglt,
        .debut = debut,
        .fin = months.value_or(0) > 0 ? addMonths(debut, *months * (loan.periode - 1)) : Date{},
        .nbannuite = loan.periode,
        .echeancier = number,
        .tauxint = loan.taux,
        .totalttc = loan.montant,
        .totaltva = loan.tva,
        .mtannuite = loan.mensualite,
        .libelgen = loan.libelle,
        .libelregl = std::string(trim(p.paymentPrefix)) + " " + std::string(trim(loan.libelle)),
        .nnaturecap = p.loanCapitalNature,
        .nnatureint = p.loanInterestNature,
        .nnatureass = p.loanInterestNature,
        .libelcap = natureName(run, p.loanCapitalNature),
        .libelint = interestName,
        .libelassur = interestName,
    };
}

/// `affecter_ecriture_annuite`: the instalment entries are those with a charge line of the loan
/// capital; the supplier line of such an entry pays the annuity of the same lot, lender, amount
/// and date. A matched annuity records the entry, and every line of the entry is marked as an
/// instalment; of several entries that match one annuity, the highest numbered is recorded.
void linkInstalments(ConversionRun& run)
{
    auto& lines = run.ledger.lines();
    std::unordered_set<int> instalments;
    for (const auto& line : lines)
        if (line.propr == run.propr && line.lineKind() == tables::LineKind::Nature &&
            line.natureKind() == tables::NatureKind::Charge && line.nnature == run.tparam.loanCapitalNature)
            instalments.insert(line.ecriture);
    if (instalments.empty())
        return;

    using Key = std::tuple<int, int, int, std::int64_t, std::int32_t>; // lot, lender, amount, date
    std::map<Key, std::vector<int>> entriesByDue;
    for (const auto& line : lines)
        if (line.propr == run.propr && instalments.contains(line.ecriture) &&
            line.lineKind() == tables::LineKind::Supplier && line.natureKind() == tables::NatureKind::Call)
            entriesByDue[{line.imm, line.lot, line.code, line.mtcrdt.units(), line.date.julian()}].push_back(
                line.ecriture);

    std::map<int, const tables::Echeancier*> schedules;
    for (const auto& s : run.added.echeancier)
        if (s.propr == run.propr)
            schedules[s.echeancier] = &s;
    std::unordered_set<int> matched;
    for (auto& annuity : run.added.annuite) {
        auto schedule = schedules.find(annuity.echeancier);
        if (annuity.propr != run.propr || schedule == schedules.end())
            continue;
        const auto& s = *schedule->second;
        auto found = entriesByDue.find({s.imm, s.lot, s.tiers, s.mtannuite.units(), annuity.date.julian()});
        if (found == entriesByDue.end())
            continue;
        for (int entry : found->second) {
            annuity.ecriture = std::max(annuity.ecriture, entry);
            matched.insert(entry);
        }
    }
    for (auto& line : lines)
        if (line.propr == run.propr && matched.contains(line.ecriture))
            line.complt = static_cast<int>(tables::EntryKind::MatchedAnnuity);
}

} // namespace

void convertLoans(ConversionRun& run)
{
    if (!run.loans || run.loans->empty())
        return;
    int number = run.lastSchedule;
    for (const auto& loan : *run.loans) {
        if (loan.codpropr != run.propr || loan.periode <= 0)
            continue;
        const auto months = monthsPerPeriod(run, loan.type);
        run.added.echeancier.push_back(scheduleOf(run, loan, months, ++number));
        auto instalments = annuities(run.added.echeancier.back(), months.value_or(0));
        run.added.annuite.insert(run.added.annuite.end(), instalments.begin(), instalments.end());
    }
    linkInstalments(run);
}

} // namespace drf::conversion
