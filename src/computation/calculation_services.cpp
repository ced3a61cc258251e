/*
 * Answers the calculation dialogs from the tables of one installation. Owner names come from the
 * host's `propr` table, the runs are handed to the paid ledger's functions along with the stored
 * conversions, and the automatic-calculation switch is read and written through the code-list
 * functions. The class itself keeps no table data from one call to the next.
 */
#include "computation/calculation_services.h"

#include "computation/host_books.h"
#include "tables/code_lists.h"
#include "tables/host_rows.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <algorithm>

namespace drf {

namespace {

constexpr std::string_view autoCalculationList = "AUTOC";
constexpr int autoCalculationCode = 1;

} // namespace

// Holds a reference to `installation`, not a copy, so the caller's object must outlive this one.
InstallationCalculation::InstallationCalculation(const tables::Installation& installation,
                                                 OwnerConversion convert, OwnersConversion convertAll)
    : installation_(installation)
    , convert_(std::move(convert))
    , convertAll_(std::move(convertAll))
{}

std::string InstallationCalculation::ownerName(int propr)
{
    auto table = xbase::Table::open(tableFile(installation_.velmdata, "propr"), xbase::OpenMode::ReadOnly);
    auto owners = tables::readAll<tables::Propr>(table, {"code", "nom"});
    auto found = std::find_if(owners.begin(), owners.end(), [&](const auto& o) { return o.code == propr; });
    return found == owners.end() ? std::string() : found->nom;
}

void InstallationCalculation::calculdrf(int propr, const CalculationSettings& settings)
{
    drf::calculdrf(installation_, propr, settings, convert_);
}

void InstallationCalculation::calculdrftspropr(const CalculationSettings& settings, Feedback& progress)
{
    // Without `convertAll_`, a host that needs conversion also takes this branch, and `convert_`
    // goes along to serve the owners one by one.
    if (!needsConversion(installation_) || !convertAll_) {
        drf::calculdrftspropr(installation_, settings, progress, convert_);
        return;
    }
    std::vector<int> owners;
    for (const auto& owner :
         tables::readFile<tables::Propr>(tableFile(installation_.velmdata, "propr"), {"code"}))
        owners.push_back(owner.code);
    convertAll_(owners, settings);
    // `convert_` is left out because the call above has already handed over every owner listed in
    // `propr`.
    drf::calculdrftspropr(installation_, settings, progress);
}

Decimal InstallationCalculation::AUTOC()
{
    auto rows = tables::codeList(installation_, autoCalculationList);
    auto row = tables::findCode(rows, autoCalculationList, autoCalculationCode);
    return row ? row->vali : Decimal();
}

void InstallationCalculation::activerautoc()
{
    tables::setAutoCalculation(installation_, true);
}

void InstallationCalculation::desactiverautoc()
{
    tables::setAutoCalculation(installation_, false);
}

} // namespace drf
