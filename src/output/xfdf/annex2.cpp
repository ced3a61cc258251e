/// Annex 2 of form 2072-S, an associate's part of the company's result: the paginated files
/// "AN2" + owner, associate, page (four columns a page, totals on the last) and the one-file
/// version "2072S-AN2.xfdf" (up to eight columns).

#include "output/xfdf/form_columns.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <map>

namespace drf::xfdf {

namespace {

/// The lines of form 2072 that annex 2 carries, and their totals' fields on the last page.
constexpr std::array<std::string_view, 4> carriedLines = {"28", "29", "31", "17"};
constexpr int columnsPerPage = 4;
constexpr int totalsPosition = 5;

void identity(Document& document, const tables::Associndiv& associate, const tables::Propr& owner)
{
    // The family name fills both "j4" and "j5", so the two fields must change together.
    document.field("j4", nameText(associate.nom));
    document.field("j7", nameText(associate.pnom));
    document.field("j5", nameText(associate.nom));
    document.field("j14", shareCountText(associate.quotepart));
    // A company without shares gets an empty percentage, because the division below would
    // otherwise have zero as its divisor. With 3 shares of 200 the value is 3 * 100 / 200 = 1.5.
    document.field("j16", owner.nbparts.isZero()
                              ? std::string()
                              : percentageText(Decimal::mulDiv(associate.quotepart, 100, owner.nbparts)));
    document.field("j8", dateText(associate.naissdate));
    document.field("j9", joinedText({associate.naissdep, associate.naissville}));
    // joinedText puts a space before each part after the first even when the part is empty, so an
    // address with only `adr1` would end in two spaces without this outer trim.
    document.field("j10", std::string(trim(joinedText({associate.adr1, associate.adr2, associate.adr3}))));
    document.field("j11", joinedText({postcodeText(associate.codp), associate.ville}));
}

bool carried(std::string_view rub)
{
    // Both sides are compared without padding, so a `rub` stored as "28 " still matches "28".
    return std::ranges::find(carriedLines, trim(rub)) != carriedLines.end();
}

/// The company's amount of each carried line of a column, in the engine's order; nothing for a
/// column without rows.
std::vector<std::pair<std::string, std::optional<Decimal>>>
columnAmounts(const FormSources& sources, std::string_view formCode, std::span<const tables::Foncier> rows)
{
    std::vector<std::pair<std::string, std::optional<Decimal>>> amounts;
    // The engine is not run for a column without rows. The absent amounts still make the caller
    // write each field, with an empty text that differs from a computed 0.
    if (rows.empty()) {
        for (auto line : carriedLines)
            amounts.emplace_back(std::string(line), std::nullopt);
        return amounts;
    }
    // The engine works on the whole column and returns more lines than the annex carries, so the
    // others are dropped here. The amounts are the company's; the associate's part is taken by the
    // caller.
    for (const auto& line : sources.engine(sources.owner.owner.code, formCode, rows).cerfat2)
        if (carried(line.rub))
            amounts.emplace_back(std::string(trim(line.rub)), line.montant);
    return amounts;
}

/// The text of the associate's part of a company's amount: the exact part, rounded once to a whole
/// number.
std::string partText(const Share& share, std::optional<Decimal> amount)
{
    // An absent amount must stay absent up to amountText, which then gives an empty text instead
    // of "0".
    return amountText(amount ? std::optional(share.of(*amount, 0)) : std::nullopt);
}

std::vector<const tables::Associndiv*> associatesToPrint(const OwnerDeclaration& owner, int code)
{
    // The map prints associates by ascending code and keeps the first record when a code occurs
    // twice. Code 0 selects every associate; a code that matches none gives an empty list and so
    // no file. The pointers refer into `owner.associates`, which must stay unchanged while they
    // are used.
    std::map<int, const tables::Associndiv*> byCode;
    for (const auto& associate : owner.associates)
        if (code == 0 || associate.code == code)
            byCode.try_emplace(associate.code, &associate);
    std::vector<const tables::Associndiv*> associates;
    associates.reserve(byCode.size());
    for (const auto& [key, associate] : byCode)
        associates.push_back(associate);
    return associates;
}

/// The pages of one associate: column of rank k (from 0) on page k / 4 + 1 at position k % 4 + 1.
std::vector<std::filesystem::path> associatePages(const FormSources& sources, std::string_view formCode,
                                                  int meuble, const tables::Associndiv& associate, int number,
                                                  int pages)
{
    const auto& owner = sources.owner.owner;
    // Without company shares the part becomes 0 of 1, which keeps a zero denominator out of Share.
    // Columns with rows then show 0 instead of stopping the annex.
    Share share = owner.nbparts.isZero() ? Share{0, 1} : Share{associate.quotepart, owner.nbparts};
    auto columns = savedColumns(addressList(sources.owner, meuble, true));
    std::map<std::string, Decimal> totals; // the company's, of which the part is taken once
    std::vector<std::filesystem::path> written;
    for (int page = 1; page <= pages; ++page) {
        auto document = newDocument(sources, formCode, annex2PageFile);
        document.field("j2", countText(page));
        document.field("j3", countText(pages));
        document.field("j1", countText(number));
        identity(document, associate, owner);
        for (int q = 1; q <= columnsPerPage; ++q) {
            // Page 2, position 3 gives rank (2 - 1) * 4 + 3 - 1 = 6, the seventh saved column.
            std::size_t rank = static_cast<std::size_t>((page - 1) * columnsPerPage + q - 1);
            // The pages can offer more positions than there are columns with addresses; the
            // remaining positions get no field at all.
            if (rank >= columns.size())
                break;
            int c = columns[rank];
            // The position `q` names the field while the saved column number `c` is its value, so
            // the first position of page 2 is "AN2I01" whatever column it shows.
            document.field("AN2I" + digits(q, 2), countText(c));
            for (const auto& [line, amount] :
                 columnAmounts(sources, formCode, columnRows(sources.owner, c, meuble))) {
                document.field("AN2" + lineNumber(line) + digits(q, 2), partText(share, amount));
                // The sum runs over all pages and adds the company's unrounded amounts, with an
                // absent one counted as zero. For a third of two amounts of 10, the columns show 3
                // and 3 but the total shows 7, since 20 / 3 is rounded once.
                totals[line] += amount.value_or(Decimal());
            }
        }
        // The totals are complete only once the last page's columns are added, so this must stay
        // after the column loop. A carried line that the engine did not return gets a total of 0.
        if (page == pages)
            for (auto line : carriedLines)
                document.field("AN2" + lineNumber(line) + digits(totalsPosition, 2),
                               partText(share, totals[std::string(line)]));
        // Owner 12, associate 3, page 1 gives "AN201200301.xfdf".
        auto name = "AN2" + digits(owner.code, 3) + digits(associate.code, 3) + digits(page, 2) + ".xfdf";
        // finish returns nothing only when it gets no document, and one is passed here on every
        // page, so the result can be dereferenced.
        written.push_back(*finish(sources, name, std::move(document)));
    }
    return written;
}

std::optional<Document> oneFile(const FormSources& sources, std::string_view formCode, int code, int meuble)
{
    const auto& owner = sources.owner.owner;
    auto document = newDocument(sources, formCode, annex2File);
    document.field("d10060", shareCountText(owner.nbparts));
    document.field("d10070", countText(static_cast<long long>(sources.owner.associates.size())));
    // The first associate with this exact code is taken; 0 has no special meaning here, unlike in
    // associatesToPrint.
    auto found = std::ranges::find(sources.owner.associates, code, &tables::Associndiv::code);
    bool known = found != sources.owner.associates.end();
    // An unknown associate is replaced by a blank record so that `found` is not dereferenced at
    // the end of the list.
    identity(document, known ? *found : tables::Associndiv{}, owner);
    for (int c : savedColumns(addressList(sources.owner, meuble, true))) {
        auto rows = columnRows(sources.owner, c, meuble);
        // One column without rows, a company without shares or an unknown associate abandons the
        // whole document, and finish then removes the file. The test must come before the share is
        // built, which dereferences `found`.
        if (rows.empty() || owner.nbparts.isZero() || !known)
            return std::nullopt;
        const Share share{found->quotepart, owner.nbparts};
        for (const auto& [line, amount] : columnAmounts(sources, formCode, rows))
            document.field("AN2" + lineNumber(line) + digits(c, 2), partText(share, amount));
    }
    return document;
}

} // namespace

std::vector<std::filesystem::path> PDF2072SAN2(const FormSources& sources, std::string_view formCode,
                                               int associate, int meuble)
{
    int saved = static_cast<int>(sources.owner.choice.size());
    // Rounds up to whole pages: 4 saved choices give 1 page and 5 give (5 + 3) / 4 = 2.
    int pages = (saved + columnsPerPage - 1) / columnsPerPage;
    std::vector<std::filesystem::path> written;
    if (pages == 0)
        return written;
    // The number counts the associates printed in this run and stays the same on all pages of one
    // associate. A single associate is therefore number 1 whatever its code.
    int number = 0;
    for (const auto* each : associatesToPrint(sources.owner, associate))
        for (auto& path : associatePages(sources, formCode, meuble, *each, ++number, pages))
            written.push_back(std::move(path));
    return written;
}

std::optional<std::filesystem::path> PDFassoc(const FormSources& sources, std::string_view formCode,
                                              int associate, int meuble)
{
    return finish(sources, "2072S-AN2.xfdf", oneFile(sources, formCode, associate, meuble));
}

} // namespace drf::xfdf
