/*
 * Gathers the code-list rows that a conversion uses and turns them into its parameter block.
 * Lookups all go through `find`, a scan in table order; `text`, `trimmedText` and `number` fall
 * back to an empty value, while `require` throws. `parametre` reads rows through `require` alone,
 * so a block is returned complete or not at all. The last two functions decide whether a day falls
 * within the conversion period.
 */
#include "conversion/parameters.h"

#include "base/error.h"
#include "base/text.h"
#include "tables/code_lists.h"

#include <algorithm>

namespace drf::conversion {

namespace {

// `read` loads these lists and no others: a lookup in a list not named here finds nothing, and
// `require` then refuses the conversion.
constexpr std::string_view conversionLists[] = {"CONVS", "LOYER", "TRESO", "CHARG", "EMPR"};

std::string trimmed(std::string_view text)
{
    return std::string(trim(text));
}

int whole(Decimal value)
{
    return static_cast<int>(value.truncated());
}

} // namespace

ConversionCodes::ConversionCodes(std::vector<tables::Codeliste> rows)
    : rows_(std::move(rows))
{}

ConversionCodes ConversionCodes::read(const tables::Installation& installation)
{
    std::vector<tables::Codeliste> rows;
    for (auto list : conversionLists)
        std::ranges::move(tables::codeList(installation, list), std::back_inserter(rows));
    return ConversionCodes(std::move(rows));
}

const tables::Codeliste* ConversionCodes::find(std::string_view list, int code) const
{
    // The stored list name is trimmed but `list` is not, so callers pass it without blanks. The
    // pointer returned leads into `rows_` and must not outlive this object.
    for (const auto& row : rows_)
        if (row.code == code && trimmed(row.table) == list)
            return &row;
    return nullptr;
}

std::string ConversionCodes::text(std::string_view list, int code) const
{
    auto* row = find(list, code);
    return row ? row->charac : std::string();
}

std::string ConversionCodes::trimmedText(std::string_view list, int code) const
{
    return trimmed(text(list, code));
}

int ConversionCodes::number(std::string_view list, int code) const
{
    auto* row = find(list, code);
    // A missing row and a stored 0 look the same here; a caller that must tell them apart uses
    // `find` or `require`.
    return row ? whole(row->vali) : 0;
}

const tables::Codeliste& ConversionCodes::require(std::string_view list, int code) const
{
    if (auto* row = find(list, code))
        return *row;
    throw Error("(" + std::string(list) + " " + std::to_string(code) +
                ") : paramètre de conversion manquant dans codeliste, la conversion est refusée.");
}

ConversionParameters parametre(const ConversionCodes& codes, Period period)
{
    // These two hide the lenient lookups of the same names, so that a missing row throws instead
    // of giving 0 or an empty text.
    auto number = [&](std::string_view list, int code) { return whole(codes.require(list, code).vali); };
    auto text = [&](std::string_view list, int code) { return trimmed(codes.require(list, code).charac); };

    ConversionParameters p;
    p.rentNature = number("CONVS", 18);
    p.provisionLabel = text("CONVS", 17);
    p.rentVatLabel = text("LOYER", 19);
    p.provisionVatLabel = text("LOYER", 21);
    p.provisionNature = number("CONVS", 19);
    p.benefitPayerAccount = text("CONVS", 11);
    p.contributionAccount = text("CONVS", 12);
    p.paymentPrefix = text("CONVS", 13);
    p.vatLabel = text("CONVS", 15);
    p.nonDeductibleNature = number("CONVS", 1);
    p.householdWasteNature = number("CONVS", 2);
    p.propertyTaxNature = number("CONVS", 3);
    p.propertyTaxWithWasteNature = number("CONVS", 4);
    p.loanInterestNature = number("CONVS", 5);
    p.loanCapitalNature = number("CONVS", 6);
    p.coOwnershipInvoiceNature = number("CONVS", 7);
    p.period = period;
    p.coOwnershipAdjustmentNature = number("CONVS", 8);
    p.caretakerNature = number("CONVS", 9);
    p.recoverableCoOwnershipNature = number("CONVS", 10);
    p.rentLabel = text("CONVS", 16);
    for (int i = 0; i < 4; ++i)
        p.otherAmountNatures[static_cast<std::size_t>(i)] = number("CONVS", 20 + i);
    p.agentFeeNature = number("CONVS", 24);
    p.depositNature = number("CONVS", 27);
    p.depositCallNature = number("CONVS", 29);
    // Set here rather than read from a row, like the two modes that keep their defaults.
    p.accountOption = 1;
    return p;
}

bool restricts(const Period& period)
{
    // A period of one day restricts, since its ends may be equal; one with an empty end, or with
    // its ends reversed, does not.
    return !period.from.isEmpty() && !period.to.isEmpty() && !(period.to < period.from);
}

bool inConversionPeriod(const Period& period, Date day)
{
    // `contains` is asked only about a period with two ordered ends; with a start of 1 March and
    // no end, a day in February is kept.
    return !restricts(period) || period.contains(day);
}

} // namespace drf::conversion
