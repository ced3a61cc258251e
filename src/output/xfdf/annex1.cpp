/// Annex 1 of form 2072-S, one file per building or isolated lot: "AN1" + owner, building, lot.

#include "output/xfdf/form_columns.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace drf::xfdf {

namespace {

/// A building (its own record, lot code 0 in the file name) or an isolated lot.
struct Annex1Address
{
    // Points into the owner's `lots`, so an address is valid only while that declaration exists
    // and its lots are not added to or removed.
    const tables::Lot* record = nullptr;
    int imm = 0;
    int lot = 0;
};

// A record with `imm` 0 is an isolated lot and counts by its own code. A building counts once,
// through its first record with `general` 1; its other records are passed over.
std::vector<Annex1Address> everyAddress(const OwnerDeclaration& owner)
{
    std::vector<Annex1Address> addresses;
    for (const auto& lot : owner.lots) {
        if (lot.imm == 0)
            addresses.push_back({&lot, 0, lot.code});
        else if (lot.general == 1 &&
                 std::ranges::none_of(addresses, [&](const auto& a) { return a.imm == lot.imm; }))
            addresses.push_back({&lot, lot.imm, 0});
    }
    // Sorting fixes the annex numbers. Isolated lots come first because their `imm` is 0:
    // addresses 2/0, 0/7 and 1/0 become 0/7, 1/0, 2/0.
    std::ranges::sort(addresses, {}, [](const Annex1Address& a) { return std::tie(a.imm, a.lot); });
    return addresses;
}

// A building other than 0 decides alone and the lot is ignored: 3 and 5 select building 3 with lot
// 0 in the result. Only with building 0 is the lot code looked up, among the isolated lots.
Annex1Address oneAddress(const OwnerDeclaration& owner, int building, int lot)
{
    auto it = std::ranges::find_if(owner.lots, [&](const tables::Lot& record) {
        return building != 0 ? record.imm == building && record.general == 1
                             : record.imm == 0 && record.code == lot;
    });
    if (it == owner.lots.end())
        throw Error("Propriétaire " + digits(owner.owner.code, 3) + " : l'adresse " + digits(building, 3) +
                    "/" + digits(lot, 3) + " n'existe pas dans la table lot.");
    return {&*it, building, building != 0 ? 0 : lot};
}

/// "1 /  3", "2 / 12": number and total in two characters each, the whole trimmed.
std::string annexNumber(int number, int total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%2d / %2d", number, total);
    return std::string(trim(text));
}

// Fills one annex, or returns nothing when the address has no rows for this `meuble`; the fields
// already set are then dropped with the document.
std::optional<Document> annex1(const FormSources& sources, std::string_view formCode, int meuble,
                               const Annex1Address& address, int number, int total)
{
    auto document = newDocument(sources, formCode, annex1File);
    document.field("san1num", annexNumber(number, total));
    document.field("immnum", countText(number));
    const auto& record = *address.record;
    document.field("I1adr1", nameText(record.adr1));
    document.field("I1adr2", nameText(record.adr2));
    document.field("I1adr3", nameText(record.adr3));
    auto postcode = std::to_string(record.codp);
    // Pads on the left with spaces to five characters: 1000 becomes " 1000", 75001 stays as it is.
    // The size test keeps the unsigned subtraction from wrapping for longer values.
    document.field("I1codep", std::string(postcode.size() < 5 ? 5 - postcode.size() : 0, ' ') + postcode);
    document.field("I1ville", nameText(record.ville));
    auto rows = addressRows(sources.owner, record, meuble);
    if (rows.empty())
        return std::nullopt;
    // The engine gets this address's rows alone, so the amounts belong to this annex and not to
    // the whole owner.
    for (const auto& line : sources.engine(sources.owner.owner.code, formCode, rows).cerfat2)
        document.field("r" + lineNumber(line.rub) + "01", amountText(line.montant));
    return document;
}

std::string fileName(const OwnerDeclaration& owner, const Annex1Address& address)
{
    return "AN1" + digits(owner.owner.code, 3) + digits(address.imm, 3) + digits(address.lot, 3) + ".xfdf";
}

} // namespace

std::vector<std::filesystem::path> PDF2072SAN1(const FormSources& sources, std::string_view formCode,
                                               int meuble, Annex1Mode mode, int building, int lot)
{
    auto addresses = mode == Annex1Mode::EveryAddress ? everyAddress(sources.owner)
                                                      : std::vector{oneAddress(sources.owner, building, lot)};
    std::vector<std::filesystem::path> written;
    // The total counts addresses, not files written. An address without rows still uses up its
    // number: if the second of three has none, the others read "1 /  3" and "3 /  3". A single
    // requested address is numbered 1 of 1, whatever its place in the full list.
    int total = static_cast<int>(addresses.size());
    for (int k = 1; k <= total; ++k) {
        const auto& address = addresses[k - 1];
        auto document = annex1(sources, formCode, meuble, address, k, total);
        // `finish` is also called for an empty document; only the paths it returns are reported to
        // the caller.
        if (auto path = finish(sources, fileName(sources.owner, address), std::move(document)))
            written.push_back(*path);
    }
    return written;
}

} // namespace drf::xfdf
