/*
 * Turns the text formulas of a tax form's lines into rows of terms. A formula is a list of items
 * split at commas, each item split at hyphens into sub-fields. Lines of kind "R" give sums, "P"
 * percentages and "C" totals, each in its own list; a total that names an earlier total takes over
 * that one's terms. `expandFormulas` builds the three lists for one form, and `replaceFormTerms`
 * then puts them in place of that form's rows in the full tables.
 */
#include "computation/cerfa_expansion.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace drf {

namespace {

constexpr std::size_t identifierWidth = 5; ///< width of `ordre`, `cordre`
constexpr std::size_t tagWidth = 3;        ///< width of `special`

/// One item of a formula, split into its sub-fields.
using Item = std::vector<std::string_view>;

bool isBlank(std::string_view text)
{
    return trim(text).empty();
}

// The formula "12-1, ,7" gives the items {12, 1} and {7}: an item whose first sub-field is blank
// is dropped, so callers may read `item[0]` unchecked. As the hyphen separates sub-fields, no
// number in a formula can carry a minus sign. The items are views into `calcul` and must not
// outlive it.
std::vector<Item> formulaItems(std::string_view calcul)
{
    std::vector<Item> items;
    for (std::string_view item : split(calcul, ',')) {
        Item fields = split(item, '-');
        if (!isBlank(fields.front()))
            items.push_back(std::move(fields));
    }
    return items;
}

// Trailing sub-fields may be left out: the empty view returned for them becomes 0 through
// `wholeNumber` and an empty text through `cut`.
std::string_view subField(const Item& item, std::size_t index)
{
    return index < item.size() ? item[index] : std::string_view{};
}

std::string cut(std::string_view text, std::size_t width)
{
    return std::string(leftCharacters(text, width));
}

std::string lineName(const tables::Cerfa& line)
{
    return "CERFA " + std::string(trimRight(line.cerfa)) + " ligne " + std::string(trimRight(line.ordre));
}

/// A number of a formula as the whole number that its field stores (rounded, halves away from 0).
int wholeNumber(std::string_view text, const tables::Cerfa& line)
{
    std::int64_t whole = 0;
    // `leadingNumber` knows only the text it was given, so the form and line are added to its
    // error here.
    try {
        whole = leadingNumber(text).round(0).truncated();
    } catch (const Error& error) {
        throw error.withContext(lineName(line));
    }
    // The range is checked while the value still has 64 bits, since the cast below would silently
    // change a larger one.
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        throw Error(lineName(line) + " : nombre trop grand dans la formule « " + line.calcul + " »");
    return static_cast<int>(whole);
}

/// The form's lines of one kind that carry a formula, in ascending `ordre` (ties as stored).
std::vector<const tables::Cerfa*> linesToExpand(std::string_view formCode,
                                                std::span<const tables::Cerfa> lines, std::string_view kind)
{
    std::vector<const tables::Cerfa*> selected;
    for (const tables::Cerfa& line : lines)
        if (sameKey(line.cerfa, formCode) && sameKey(line.type, kind) && !isBlank(line.calcul))
            selected.push_back(&line);
    // `expandTotals` relies on this order to find the terms of earlier totals. The comparison is
    // of text, not of numbers: "10" comes before "9".
    std::stable_sort(selected.begin(), selected.end(), [](const tables::Cerfa* a, const tables::Cerfa* b) {
        return trimRight(a->ordre) < trimRight(b->ordre);
    });
    return selected;
}

// Sub-fields are group, `crl` and tag in that order: "12-6-AB" gives `groupe` 12, `crl` 6 and
// `special` "AB".
std::vector<tables::Cerfar> expandSums(std::string_view formCode, std::span<const tables::Cerfa> lines)
{
    std::vector<tables::Cerfar> rows;
    for (const tables::Cerfa* line : linesToExpand(formCode, lines, "R"))
        for (const Item& item : formulaItems(line->calcul))
            rows.push_back({.cerfa = line->cerfa,
                            .ordre = line->ordre,
                            .groupe = wholeNumber(item[0], *line),
                            .crl = wholeNumber(subField(item, 1), *line),
                            .special = cut(subField(item, 2), tagWidth)});
    return rows;
}

// Here the sign follows the line's identifier: "A10-1-6" gives `cordre` "A10", `sens` 1, `crl` 6
// and an empty `special`. `ccerfa` repeats the line's own form, so a formula can only refer to
// lines of that form.
tables::CerfaTerm termOf(const tables::Cerfa& line, const Item& item)
{
    return {.cerfa = line.cerfa,
            .ordre = line.ordre,
            .ccerfa = line.cerfa,
            .cordre = cut(item[0], identifierWidth),
            .sens = wholeNumber(subField(item, 1), line),
            .crl = wholeNumber(subField(item, 2), line),
            .special = cut(subField(item, 3), tagWidth)};
}

std::vector<tables::CerfaTerm> expandPercentages(std::string_view formCode,
                                                 std::span<const tables::Cerfa> lines)
{
    std::vector<tables::CerfaTerm> rows;
    for (const tables::Cerfa* line : linesToExpand(formCode, lines, "P"))
        for (const Item& item : formulaItems(line->calcul))
            rows.push_back(termOf(*line, item));
    return rows;
}

/// Appends the terms of one item of a total: the terms already written for the line it names,
/// signs composed, or the plain reference when none is written yet.
void appendTotalItem(std::vector<tables::CerfaTerm>& rows, const tables::Cerfa& line, const Item& item)
{
    const tables::CerfaTerm term = termOf(line, item);
    // The count is fixed before the loop because the loop appends to `rows`. With a growing bound,
    // an item naming its own line would keep matching the rows it has just added and never end.
    const std::size_t written = rows.size();
    bool flattened = false;
    for (std::size_t i = 0; i < written; ++i) {
        if (!sameKey(rows[i].ordre, item[0]))
            continue;
        // `crl` and `special` stay those of the referring item; only the target line and the sign
        // come from the earlier row.
        tables::CerfaTerm inherited = term;
        inherited.cordre = rows[i].cordre;
        // Equal signs give 0, different ones 1. If T1 holds A with 0 and B with 1, the item "T1-1"
        // yields A with 1 and B with 0.
        inherited.sens = term.sens == rows[i].sens ? 0 : 1;
        rows.push_back(std::move(inherited));
        flattened = true;
    }
    if (!flattened)
        rows.push_back(term);
}

// Only rows of totals are searched, so an item naming a sum or percentage line, or a total sorted
// later, remains a plain reference.
std::vector<tables::CerfaTerm> expandTotals(std::string_view formCode, std::span<const tables::Cerfa> lines)
{
    std::vector<tables::CerfaTerm> rows;
    for (const tables::Cerfa* line : linesToExpand(formCode, lines, "C"))
        for (const Item& item : formulaItems(line->calcul))
            appendTotalItem(rows, *line, item);
    return rows;
}

// Rows of other forms keep their order and the new ones follow them. An empty `expanded` therefore
// just removes the form's rows.
template <typename Row>
std::vector<Row> withFormReplaced(const std::vector<Row>& rows, std::string_view formCode,
                                  const std::vector<Row>& expanded)
{
    std::vector<Row> result;
    for (const Row& row : rows)
        if (!sameKey(row.cerfa, formCode))
            result.push_back(row);
    result.insert(result.end(), expanded.begin(), expanded.end());
    return result;
}

} // namespace

// Reads the number at the start of the text and ignores what follows: "12.5x" gives 12.5, "1.2.3"
// gives 1.2, and a text without leading digits, such as "abc" or "+", gives 0.
Decimal leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        // `std::isdigit` is undefined for negative values, which a plain `char` can hold for
        // accented letters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return {};
    std::string number(text.substr(start, i - start));
    if (number.back() == '.')
        number.pop_back();
    if (const auto value = Decimal::parse(number))
        return *value;
    throw Error("nombre trop grand : « " + std::string(text) + " »");
}

CerfaTerms expandFormulas(std::string_view formCode, std::span<const tables::Cerfa> lines)
{
    return {.cerfar = expandSums(formCode, lines),
            .cerfap = expandPercentages(formCode, lines),
            .cerfac = expandTotals(formCode, lines)};
}

// Builds new tables and leaves both arguments unchanged.
CerfaTerms replaceFormTerms(const CerfaTerms& tables, std::string_view formCode, const CerfaTerms& expanded)
{
    return {.cerfar = withFormReplaced(tables.cerfar, formCode, expanded.cerfar),
            .cerfap = withFormReplaced(tables.cerfap, formCode, expanded.cerfap),
            .cerfac = withFormReplaced(tables.cerfac, formCode, expanded.cerfac)};
}

} // namespace drf
