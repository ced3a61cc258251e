#pragma once
/// What the calculation dialogs need outside themselves: the owner's name, the two calculation
/// runs and the automatic-calculation switch. The dialogs see them through this interface, so a
/// test drives a dialog against a recorder; `InstallationCalculation` binds them to the host's
/// and the module's tables.
///
/// The automatic-calculation switch is the code-list record "AUTOC" code 1: its number `vali` is
/// 1 when every declaration is computed at start-up. Any other number, or no record, is off.

#include "base/decimal.h"
#include "base/feedback.h"
#include "computation/paid_ledger.h"
#include "tables/installation.h"

#include <functional>
#include <string>
#include <vector>

namespace drf {

class CalculationServices
{
public:
    virtual ~CalculationServices() = default;

    /// The name of an owner of the host; empty for a code that the host does not hold.
    virtual std::string ownerName(int propr) = 0;
    /// `calculdrf`: computes one owner.
    virtual void calculdrf(int propr, const CalculationSettings& settings) = 0;
    /// `Calculdrftspropr`: computes every owner, reporting each one to `progress`.
    virtual void calculdrftspropr(const CalculationSettings& settings, Feedback& progress) = 0;
    /// `AUTOC`: the switch's stored number, 0 when its record is missing.
    virtual Decimal AUTOC() = 0;
    /// `activerautoc`: stores 1 in the switch; nothing without its record.
    virtual void activerautoc() = 0;
    /// `desactiverautoc`: stores 0 in the switch; nothing without its record.
    virtual void desactiverautoc() = 0;
};

/// `convertir` over several owners in one run: the calculation of all owners of a release-3.5
/// host converts them all before it computes the first, which spares each owner the work that
/// serves them all.
using OwnersConversion =
    std::function<void(const std::vector<int>& owners, const CalculationSettings& settings)>;

/// The services of one installation: owner names from the host's `propr`, the runs of the paid
/// ledger, the switch in the module's `codeliste`. With a host to convert, the calculation of all
/// owners converts them through `convertAll` when it is given, else one by one through `convert`.
class InstallationCalculation : public CalculationServices
{
public:
    explicit InstallationCalculation(const tables::Installation& installation, OwnerConversion convert = {},
                                     OwnersConversion convertAll = {});

    std::string ownerName(int propr) override;
    void calculdrf(int propr, const CalculationSettings& settings) override;
    void calculdrftspropr(const CalculationSettings& settings, Feedback& progress) override;
    Decimal AUTOC() override;
    void activerautoc() override;
    void desactiverautoc() override;

private:
    const tables::Installation& installation_;
    OwnerConversion convert_;
    OwnersConversion convertAll_;
};

} // namespace drf
