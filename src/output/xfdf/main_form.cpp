/// Form 2044, and form 2072 as the print dialog prints it: "tmp.xfdf".

#include "output/xfdf/form_columns.h"

#include "base/text.h"

#include <algorithm>

namespace drf::xfdf {

namespace {

/// The deduction rates that tick a box of form 2044, and the box they tick.
struct RateBox
{
    int percent;
    // The last character of the field name: in column 1 a rate of 40 ticks "d20011" and a rate of
    // 60 "d20012".
    char box;
};
constexpr RateBox rateBoxes[] = {{40, '1'}, {60, '2'}};

void identity(Document& document, const tables::Propr& owner, std::string_view formCode)
{
    bool form2044 = sameKey(formCode, "2044");
    // Any other form code leaves the identity out without stopping the form.
    if (!form2044 && !sameKey(formCode, "2072"))
        return;
    document.field("d10010", joinedText({owner.nom, owner.pnom}));
    document.field("d10020", joinedText({owner.adr1, owner.adr2}));
    document.field("d10030", nameText(owner.adr3));
    document.field("d10040", joinedText({postcodeText(owner.codp), owner.ville}));
    if (!form2044)
        document.field("d10050", nameText(owner.matric));
}

/// The boxes, dates and "Locataire" of an address column of form 2044 without a saved choice.
void addressDetails(Document& document, const FormSources& sources, const tables::Lot& address,
                    const std::string& prefix)
{
    // The address refers to its rate by code. An unknown code ticks no box, and so does a rate
    // other than exactly 40 or 60.
    auto rate = std::ranges::find(sources.reduc, address.reduc, &tables::Reduc::code);
    if (rate != sources.reduc.end())
        for (auto box : rateBoxes)
            if (rate->taux == Decimal(box.percent))
                document.field(prefix + box.box, "1");
    document.field(prefix + "4", dateText(address.achatd));
    document.field(prefix + "5", dateText(address.achevd));
    document.field(prefix + "6", "Locataire");
}

/// One column: its address fields, then its amounts; false when it has no paid rows.
bool column(Document& document, const FormSources& sources, std::string_view formCode,
            const std::vector<const tables::Lot*>& addresses, int c, std::vector<tables::Foncier> rows,
            bool savedChoice)
{
    bool form2044 = sameKey(formCode, "2044");
    // All address fields of a column share this prefix: column 2 gives "d2002", and its address
    // text is "d20023".
    auto prefix = "d200" + std::to_string(c);
    std::string texts;
    // Addresses that share a saved column go into one field, separated by commas.
    for (const auto* address : addresses)
        texts += (texts.empty() ? "" : ",") + addressText(*address);
    document.field(prefix + "3", texts);
    // A saved column can hold several addresses, so the rate boxes and dates of a single one are
    // not written. Without a saved choice the list holds exactly one address, which `front` needs.
    if (savedChoice)
        document.field(prefix + "6", "Locataire");
    else if (form2044)
        addressDetails(document, sources, *addresses.front(), prefix);
    // The fields written so far do no harm, because both callers drop the whole document on false.
    // The engine is not run on an empty column.
    if (rows.empty())
        return false;
    if (form2044)
        document.field("r2100" + std::to_string(c), countText(dwellingCount(sources.owner, rows)));
    auto lines = sources.engine(sources.owner.owner.code, formCode, rows);
    for (const auto& line : lines.cerfat2)
        document.field("r" + lineNumber(line.rub) + std::string(trim(line.srub)) + std::to_string(c),
                       amountText(line.montant));
    return true;
}

std::optional<Document> mainForm(const FormSources& sources, std::string_view formCode, int meuble,
                                 bool savedChoice)
{
    auto document = newDocument(sources, formCode, mainFormFile);
    identity(document, sources.owner.owner, formCode);
    auto list = addressList(sources.owner, meuble, savedChoice);
    if (!savedChoice) {
        // The column is the rank in the list plus 1, since the list itself carries 0. One address
        // without rows ends the form, while an empty list still gives a document with its
        // identity.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!column(document, sources, formCode, {list[i].record}, static_cast<int>(i) + 1,
                        addressRows(sources.owner, *list[i].record, meuble), false))
                return std::nullopt;
        return document;
    }
    // The columns keep their saved numbers, so choices in columns 1 and 3 leave column 2
    // unwritten. The addresses of a column are gathered first because its rows are evaluated
    // together.
    for (int c : savedColumns(list)) {
        std::vector<const tables::Lot*> addresses;
        for (const auto& address : list)
            if (address.col == c)
                addresses.push_back(address.record);
        if (!column(document, sources, formCode, addresses, c, columnRows(sources.owner, c, meuble), true))
            return std::nullopt;
    }
    return document;
}

} // namespace

int nblotdrf(const OwnerDeclaration& owner, int meuble)
{
    // Counting the same list that mainForm walks keeps this number equal to the columns it would
    // write.
    return static_cast<int>(addressList(owner, meuble, false).size());
}

std::optional<std::filesystem::path> PDF(const FormSources& sources, std::string_view formCode, int meuble,
                                         bool savedChoice)
{
    return finish(sources, "tmp.xfdf", mainForm(sources, formCode, meuble, savedChoice));
}

} // namespace drf::xfdf
