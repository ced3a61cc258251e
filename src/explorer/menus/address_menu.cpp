/*
 * Turns a click on a list header into a change of the owner's rows in `cmodeselect`.
 * `LvHeaderClick` filters the clicks and hands column k to `menuchxadr`, which reads the
 * addresses, shows them and passes the chosen position to `chooseAddress`. The same vector serves
 * the menu and the choice, so a position names the same address in both; it must not be sorted or
 * filtered in between. The rewrite is one transaction, and the list is filled again after it.
 */
#include "explorer/menus/address_menu.h"

#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "explorer/menus/menus.h"
#include "platform/path.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <algorithm>

namespace drf::explorer {

namespace {

constexpr int firstAddressColumn = 3;
constexpr int lastAddressColumn = 10;

// The name found on disk wins whatever its case; when none matches, the plain path is returned and
// the failure is left to the opening of the table.
std::filesystem::path tablePath(const std::filesystem::path& folder, std::string_view table)
{
    const std::string file = std::string(table) + ".dbf";
    return platform::findNoCase(folder, file).value_or(folder / file);
}

bool hasAddressColumns(std::string_view listName)
{
    const auto name = trim(listName);
    return name == LVTAB1512 || name == LVTAB1513 || name == LVTAB1612 || name == LVTAB1613;
}

/// Marks deleted the owner's rows of `cmodeselect` that `matches`.
template <class Matches> void deleteChoices(xbase::Table& table, int propr, Matches matches)
{
    const tables::Binding<tables::Cmodeselect> binding(table, tables::layoutOf<tables::Cmodeselect>(),
                                                       {"propr", "imm", "lot", "col"});
    // Record numbers are gathered first and marked in one call after the scan, so the reader never
    // walks a table that is being changed.
    std::vector<std::uint32_t> chosen;
    xbase::RecordReader reader(table);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        const auto row = binding.read(*record);
        if (row.propr == propr && matches(row))
            chosen.push_back(record->recno());
    }
    table.setDeleted(chosen, true);
}

} // namespace

std::vector<OwnerAddress> ownerAddresses(const tables::Installation& installation, int propr)
{
    auto lots = xbase::Table::open(tablePath(installation.velmdata, "lot"), xbase::OpenMode::ReadOnly);
    // An isolated lot has `imm` 0; a building is represented by its record with `general` 1. The
    // other lots of a building are not offered.
    const auto places = tables::readWhere<tables::Lot>(
        lots, {"propr", "imm", "code", "general", "nom"},
        [&](const tables::Lot& lot) { return lot.propr == propr && (lot.imm == 0 || lot.general == 1); });
    auto choices =
        xbase::Table::open(tablePath(installation.velmdrfd, "cmodeselect"), xbase::OpenMode::ReadOnly);
    const auto choice = tables::readWhere<tables::Cmodeselect>(
        choices, {}, [&](const tables::Cmodeselect& row) { return row.propr == propr; });

    std::vector<OwnerAddress> addresses;
    for (const auto& place : places) {
        OwnerAddress address{std::string(trim(place.nom)), place.imm, place.code, 0};
        // The first matching row gives the column; an address without a row keeps 0, which equals
        // no column from 1 to 8 and so is never ticked.
        const auto held = std::find_if(choice.begin(), choice.end(), [&](const tables::Cmodeselect& row) {
            return row.imm == place.imm && row.lot == place.code;
        });
        if (held != choice.end())
            address.col = held->col;
        addresses.push_back(std::move(address));
    }
    // The sort is stable, so addresses with the same name keep their table order.
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const OwnerAddress& a, const OwnerAddress& b) { return a.nom < b.nom; });
    return addresses;
}

void chooseAddress(const tables::Installation& installation, int propr, int colonne,
                   const std::vector<OwnerAddress>& addresses, int position)
{
    auto table = xbase::Table::open(tablePath(installation.velmdrfd, "cmodeselect"), xbase::OpenMode::Shared);
    xbase::Transaction transaction({&table});
    if (position >= 1 && position <= static_cast<int>(addresses.size())) {
        const auto& address = addresses[static_cast<std::size_t>(position - 1)];
        // Two kinds of row go: what the column held, and this address wherever it stood. If column
        // 2 holds A and B stands in column 5, choosing B for column 2 deletes both rows, then
        // appends B with column 2.
        deleteChoices(table, propr, [&](const tables::Cmodeselect& row) {
            return row.col == colonne || (row.imm == address.imm && row.lot == address.code);
        });
        // `address.col` is the column read before the menu opened. When it equals `colonne` the
        // address was ticked, and the deletion above is the whole change.
        if (address.col != colonne) {
            const tables::Cmodeselect chosen{propr, address.imm, address.code, colonne};
            tables::appendAll<tables::Cmodeselect>(table, std::span(&chosen, 1));
        }
    } else {
        // Every position outside the addresses lands here, 0 included, so a caller must drop a
        // menu closed without a choice before calling.
        deleteChoices(table, propr, [](const tables::Cmodeselect&) { return true; });
    }
    transaction.commit();
}

void menuchxadr(ListWindow& window, int colonne)
{
    const int propr = window.state().selection.ecpropr;
    const auto addresses = ownerAddresses(window.installation(), propr);
    std::vector<PopupItem> items;
    items.reserve(addresses.size() + 2);
    for (const auto& address : addresses)
        items.push_back({.caption = address.nom, .checked = address.col == colonne});
    items.push_back({.separator = true});
    items.push_back({.caption = "Rétablir par défaut"});
    const int chosen = window.popup(items);
    // With three addresses the separator is position 4 and the default entry 5; a closed menu and
    // the separator change nothing.
    if (chosen < 1 || chosen == static_cast<int>(addresses.size()) + 1)
        return;
    chooseAddress(window.installation(), propr, colonne, addresses, chosen);
    refillList(window);
}

void LvHeaderClick(ListWindow& window, int column)
{
    if (!hasAddressColumns(window.state().list.lvtabname) || column < firstAddressColumn ||
        column > lastAddressColumn)
        return;
    // The click is claimed before the menu opens, so it stays taken even when the user closes the
    // menu without choosing.
    window.explorer().takeHeaderClick();
    // List column 3 becomes address column 1, and 10 becomes 8.
    window.guarded([&] { menuchxadr(window, column - 2); });
}

} // namespace drf::explorer
