#pragma once
/// The toolbars of the lists built from the ledger of paid amounts: the charge and revenue
/// entries, the loans, the works and the entries behind one form line; and the toolbar of the
/// tenants' deposit guarantees.
///
/// Each prints its list through the layout that the list definition names (the entry lists in the
/// order owner, building, lot, payment date, over the cursor `ZSQL2`), restricts the entry lists
/// to a period, applies the works list's last filter or its filter menu, opens the print menu,
/// and on the detail list goes back to the declaration list that opened it (" Retour").

#include "output/ui/toolbars/toolbar_services.h"

#include <optional>
#include <span>
#include <string_view>

namespace drf::toolbars {

class GroupToolbar;

/// What button 4 of a ledger toolbar does. A bar shows only the buttons that have an action.
enum class LedgerFilter
{
    None,       ///< nothing: hidden
    Period,     ///< the period dialog
    LastFilter, ///< the last entry of the list's filter menu, whatever its number
};

/// One ledger toolbar, as it differs from the others.
struct LedgerBar
{
    std::string_view name;
    /// `zlibetat`, the heading of the list's prints; none for the loans and works.
    std::string_view heading = {};
    /// The rows are printed in the order owner, building, lot, payment date.
    bool sorted = false;
    LedgerFilter filter = LedgerFilter::None;
    PeriodDialogKind period = PeriodDialogKind::Period;
    /// Button 5 opens the filter menu; otherwise it is hidden.
    bool filterMenu = false;
    /// Button 6 is " Retour" to the remembered list; otherwise it is hidden.
    bool goesBack = false;
};

std::span<const LedgerBar> ledgerBars();

void makeLedgerToolbar(GroupToolbar& toolbar, const LedgerBar& bar);

/// `clstbgarantie`: the deposit guarantees' toolbar, eight buttons.
void makeGuaranteeToolbar(GroupToolbar& toolbar);

/// The filter and caption of the last "b01" entry of the list's filter menu, in the text order of
/// the entry numbers; nothing when the list has none.
struct FilterEntry
{
    std::string filter;
    std::string caption;
};
std::optional<FilterEntry> lastFilterEntry(const tables::Installation& installation, std::string_view list);

} // namespace drf::toolbars
