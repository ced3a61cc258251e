/*
 * Connects the shell to the conversion code in two ways: as callbacks that a calculation runs with
 * its own settings, and as procedures that stored commands call by name. The callbacks and
 * procedures keep references to the installation and the window, which must outlive them.
 * Calculations build their request through `requestOf`, whereas the `convertir` command builds one
 * from its arguments.
 */
#include "shell/release35_host.h"

#include "base/error.h"
#include "conversion/accounts.h"
#include "conversion/copies.h"
#include "conversion/deletion.h"
#include "conversion/driver.h"
#include "shell/main_window.h"

namespace drf::shell {

std::optional<std::string> copyRelease35Owners(const tables::Installation& installation)
{
    // An empty result means that there is no error to report, not that owners were copied: another
    // release returns the same as a successful copy.
    if (installation.versionvelm != tables::HostRelease::V35 || !installation.acceptsRelease())
        return std::nullopt;
    // Only an `Error` is turned into text for the caller; other exceptions pass through.
    try {
        conversion::initpropr(installation);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

namespace {

conversion::ConversionRequest requestOf(int propr, const CalculationSettings& settings)
{
    // `honorttc` counts only together with `honor`: with `honor` false and `honorttc` true the
    // request carries false for both.
    return {.propr = propr,
            .period = settings.conversion,
            .honor = settings.honor,
            .honorttc = settings.honor && settings.honorttc,
            .today = Date::today()};
}

} // namespace

void convertRelease35Owner(const tables::Installation& installation, Feedback& feedback, int propr,
                           const CalculationSettings& settings)
{
    conversion::convertir(installation, requestOf(propr, settings), feedback);
}

OwnerConversion release35Conversion(const tables::Installation& installation, explorer::ListWindow& window)
{
    return [&installation, &window](int propr, const CalculationSettings& settings) {
        convertRelease35Owner(installation, window.feedback(), propr, settings);
    };
}

OwnersConversion release35Conversions(const tables::Installation& installation, explorer::ListWindow& window)
{
    return [&installation, &window](const std::vector<int>& owners, const CalculationSettings& settings) {
        // The request names owner 0 because the owners to convert come from the list beside it;
        // the period and fee flags are shared by all of them.
        conversion::convertOwners(installation, owners, requestOf(0, settings), window.feedback());
    };
}

void registerConversionProcedures(Procedures& procedures, MainWindow& window)
{
    const auto& installation = window.installation();
    // Evaluated at each deletion, so the period follows the declaration settings of that moment,
    // from `fiscdeb` to `fiscfin`.
    auto year = [&window] {
        const auto& declaration = window.settings().declaration;
        return Period{declaration.fiscdeb, declaration.fiscfin};
    };
    // The rules are likewise read anew for each deletion, not once at registration.
    auto rules = [&installation] { return conversion::DeletionRules::read(installation); };

    procedures.add("convertir",
                   [&installation, &window](int propr, std::optional<Date> start, std::optional<Date> end,
                                            std::optional<int> honor, std::optional<int> honorttc) {
                       // Unlike `calculdrf`, arguments left out do not fall back on the window's
                       // settings: the dates become an empty `Date` and the flags false. Only the
                       // value 1 turns a flag on, so `honor` 2 is false here but true in
                       // `calculdrf`; `honor` 0 with `honorttc` 1 gives false for both.
                       conversion::convertir(installation,
                                             {.propr = propr,
                                              .period = {start.value_or(Date{}), end.value_or(Date{})},
                                              .honor = honor.value_or(0) == 1,
                                              .honorttc = honor.value_or(0) == 1 && honorttc.value_or(0) == 1,
                                              .today = Date::today()},
                                             window.feedback());
                   });
    procedures.add("initpropr", [&installation] { conversion::initpropr(installation); });
    procedures.add("supprimerpropr", [&installation, rules](int propr) {
        conversion::supprimerpropr(installation, rules(), propr);
        return std::string();
    });
    // This deletion and the next two are given the period of `year` and return their function's
    // result to the command.
    procedures.add("supprimerloc", [&installation, rules, year](int propr, int tenant) {
        return conversion::supprimerloc(installation, rules(), propr, tenant, year());
    });
    procedures.add("supprimerfourn", [&installation, rules, year](int propr, int supplier) {
        return conversion::supprimerfourn(installation, rules(), propr, supplier, year());
    });
    procedures.add("supprimerbanque", [&installation, rules, year](int propr, int bank) {
        return conversion::supprimerbanque(installation, rules(), propr, bank, year());
    });
    // The period comes from the command's two dates here, not from the declaration settings.
    procedures.add("supprimerexe", [&installation, rules](int propr, Date first, Date last) {
        conversion::supprimerexe(installation, rules(), propr, {first, last});
        return std::string();
    });
    procedures.add("copie_fournisseur", [&installation] { conversion::copie_fournisseur(installation); });
    procedures.add("copie_banque", [&installation] { conversion::copie_banque(installation); });
    procedures.add("packer", [&installation] { conversion::packer(installation); });
    procedures.add("RAZALL",
                   [&installation, &window] { conversion::RAZALL(installation, window.feedback()); });
    procedures.add("modifstructmvtecr", [&installation] { conversion::modifstructmvtecr(installation); });
    procedures.add("modifstructFONCIER4", [&installation] { conversion::modifstructFONCIER4(installation); });
    procedures.add("modifstructFONCIER2", [&installation] { conversion::modifstructFONCIER2(installation); });
}

} // namespace drf::shell
