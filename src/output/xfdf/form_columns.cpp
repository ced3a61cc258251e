/*
 * Turns an owner's declaration into the columns that the form writers print, and handles the start
 * and end of a written file. addressList finds the address records that rows of one furnished code
 * lead to, savedColumns reduces a list to its column numbers, and addressRows fetches the rows of
 * one address. A writer starts with newDocument, fills its fields and ends with finish, which
 * takes an empty optional as the order to delete. The lists hold pointers into `owner.lots`, so
 * the owner must outlive them unchanged.
 */
#include "output/xfdf/form_columns.h"

#include "base/text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace drf::xfdf {

namespace {

// Form code "2072" reads the list "D2072"; padding around the code is dropped first.
std::string listName(std::string_view formCode)
{
    return "D" + std::string(trim(formCode));
}

/// The `lot` record that stands for the address of a paid row: an isolated lot's own record, or
/// the building's.
const tables::Lot* addressOf(const tables::Foncier& row,
                             const std::map<std::pair<int, int>, const tables::Lot*>& lots,
                             const std::map<int, const tables::Lot*>& buildings)
{
    // Building 0 marks an isolated lot, found by its own number. For other rows the lot is ignored
    // and the building's record is used. A row without a matching record gives null, and
    // addressList skips it.
    if (row.imm == 0) {
        auto it = lots.find({0, row.lot});
        return it == lots.end() ? nullptr : it->second;
    }
    auto it = buildings.find(row.imm);
    return it == buildings.end() ? nullptr : it->second;
}

bool byBuildingThenLot(const ListedAddress& a, const ListedAddress& b)
{
    return std::tie(a.record->imm, a.record->code) < std::tie(b.record->imm, b.record->code);
}

} // namespace

Document newDocument(const FormSources& sources, std::string_view formCode, FileKind kind)
{
    auto name = listName(formCode);
    std::vector<CodeListRow> rows;
    for (const auto& row : sources.codeliste)
        if (trim(row.table) == name)
            rows.push_back({row.code, row.charac});
    // frameFrom raises an `Error` when the list has no trailer row, so a writer fails here before
    // any field is written.
    return Document(frameFrom(rows, name, kind.headerFirst, kind.headerLast, kind.trailer));
}

std::optional<std::filesystem::path> finish(const FormSources& sources, const std::string& name,
                                            std::optional<Document> document)
{
    auto path = sources.folder / name;
    // Removing the file matters as much as saving it: otherwise the result of an earlier run would
    // remain under the same name.
    if (!document) {
        discard(path);
        return std::nullopt;
    }
    save(path, *document);
    return path;
}

std::vector<ListedAddress> addressList(const OwnerDeclaration& owner, int meuble, bool savedChoice)
{
    std::map<std::pair<int, int>, const tables::Lot*> lots;
    std::map<int, const tables::Lot*> buildings;
    // The first record wins when a key occurs twice. Only a record with `general` 1 can stand for
    // a building, and its lot number is then the one that a saved choice must hold.
    for (const auto& lot : owner.lots) {
        lots.try_emplace({lot.imm, lot.code}, &lot);
        if (lot.imm != 0 && lot.general == 1)
            buildings.try_emplace(lot.imm, &lot);
    }
    // The set merges the rows of one address: three rows on lots of building 4 give one entry. It
    // is ordered by pointer, so both branches below must sort.
    std::set<const tables::Lot*> carrying;
    for (const auto& row : owner.foncier)
        if (row.meuble == meuble && row.regroup > 0)
            if (const auto* address = addressOf(row, lots, buildings))
                carrying.insert(address);

    std::vector<ListedAddress> list;
    if (!savedChoice) {
        for (const auto* address : carrying)
            list.push_back({address, 0});
        std::ranges::sort(list, byBuildingThenLot);
        return list;
    }
    // An address saved in two columns is listed twice, and a saved address without a qualifying
    // row is left out.
    for (const auto& saved : owner.choice)
        for (const auto* address : carrying)
            if (address->imm == saved.imm && address->code == saved.lot)
                list.push_back({address, saved.col});
    // The order of the two sorts matters: the stable sort by column comes last and keeps building
    // and lot order within each column.
    std::ranges::stable_sort(list, byBuildingThenLot);
    std::ranges::stable_sort(list, {}, &ListedAddress::col);
    return list;
}

std::vector<int> savedColumns(const std::vector<ListedAddress>& list)
{
    std::set<int> columns;
    for (const auto& address : list)
        columns.insert(address.col);
    return {columns.begin(), columns.end()};
}

std::vector<tables::Foncier> addressRows(const OwnerDeclaration& owner, const tables::Lot& address,
                                         int meuble)
{
    std::vector<tables::Foncier> rows;
    for (const auto& row : owner.foncier) {
        bool ofAddress = address.imm != 0 ? row.imm == address.imm : row.imm == 0 && row.lot == address.code;
        if (ofAddress && row.meuble == meuble)
            rows.push_back(row);
    }
    return rows;
}

int dwellingCount(const OwnerDeclaration& owner, std::span<const tables::Foncier> rows)
{
    // Rows are counted by the lot they name, so two rows on one lot count once, and rows on lot 0
    // or a building's record count only if such a key exists with `general` 0.
    std::set<std::pair<int, int>> dwellings;
    for (const auto& lot : owner.lots)
        if (lot.general == 0)
            dwellings.insert({lot.imm, lot.code});
    std::set<std::pair<int, int>> counted;
    for (const auto& row : rows)
        if (dwellings.contains({row.imm, row.lot}))
            counted.insert({row.imm, row.lot});
    return static_cast<int>(counted.size());
}

std::string lineNumber(std::string_view rub)
{
    auto number = std::string(trim(rub));
    // The size test also guards the unsigned subtraction; a longer number is returned whole.
    return number.size() < 3 ? std::string(3 - number.size(), '0') + number : number;
}

std::string digits(int n, int width)
{
    auto text = std::to_string(n);
    // The width is a minimum: 7 in three digits gives "007", but 1234 stays "1234".
    return text.size() < static_cast<std::size_t>(width) ? std::string(width - text.size(), '0') + text
                                                         : text;
}

std::string addressText(const tables::Lot& address)
{
    // The parts are passed as views; the temporary postcode string lives until the call returns,
    // which is long enough because joinedText copies it.
    return joinedText({address.adr1, address.adr2, address.adr3, postcodeText(address.codp), address.ville});
}

} // namespace drf::xfdf
