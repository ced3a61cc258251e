#pragma once
/// The module beside a host of the oldest release (V35): its owners copied at start-up, and each
/// owner converted again before each of its calculations.

#include "base/feedback.h"
#include "computation/calculation_services.h"
#include "computation/paid_ledger.h"
#include "explorer/list_window.h"
#include "script/procedures.h"
#include "tables/installation.h"

#include <optional>
#include <string>

namespace drf::shell {

/// `initpropr` at start-up, with a V35 host that this build accepts; the message of a failure,
/// which does not stop the start-up.
std::optional<std::string> copyRelease35Owners(const tables::Installation& installation);

/// `convertir` with the settings of a calculation: the conversion of one owner of a V35 host.
void convertRelease35Owner(const tables::Installation& installation, Feedback& feedback, int propr,
                           const CalculationSettings& settings);

/// The conversion that the calculations run before an owner of a V35 host, telling the user
/// through the window's messages.
OwnerConversion release35Conversion(const tables::Installation& installation, explorer::ListWindow& window);
/// The same for the calculation of all owners, which converts them all in one run.
OwnersConversion release35Conversions(const tables::Installation& installation, explorer::ListWindow& window);

class MainWindow;

/// The conversion's operations that stored commands run by name: `convertir`, `initpropr`, the
/// deletions (`supprimerpropr`, `supprimerloc`, `supprimerfourn`, `supprimerbanque` over the fiscal
/// period of the window, `supprimerexe`), `copie_fournisseur`, `copie_banque`, `packer`, `RAZALL`,
/// and the matching-key forms
/// `modifstructmvtecr`, `modifstructFONCIER4` and `modifstructFONCIER2`.
void registerConversionProcedures(Procedures& procedures, MainWindow& window);

} // namespace drf::shell
