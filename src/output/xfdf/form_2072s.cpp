/// Form 2072-S of a company: "2072S.xfdf".

#include "output/xfdf/form_columns.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace drf::xfdf {

namespace {

/// The lines whose totals over every address the form shows, in the order of "zcp0101" to "zcp0105".
constexpr std::array<std::string_view, 5> totalLines = {"28", "29", "30", "31", "32"};

// The name goes out twice, joined with `pnom` in "d10010" and alone in "SOC01". The "d100" fields
// use the `adr` address and the "SOC03" fields the `sadr` one, each with its own postcode.
void identity(Document& document, const tables::Propr& owner)
{
    document.field("d10010", joinedText({owner.nom, owner.pnom}));
    document.field("d10020", joinedText({owner.adr1, owner.adr2}));
    document.field("d10030", nameText(owner.adr3));
    document.field("d10040", joinedText({postcodeText(owner.codp), owner.ville}));
    document.field("d10050", nameText(owner.matric));
    document.field("SOC01", nameText(owner.nom));
    document.field("SOC03a", nameText(owner.sadr1));
    document.field("SOC03b", nameText(owner.sadr2));
    document.field("SOC03c", nameText(owner.sadr3));
    document.field("SOC03d", joinedText({postcodeText(owner.scodp), owner.sville}));
    document.field("SOC05", nameText(owner.respons));
    document.field("SOC18a", shareCountText(owner.nbparts));
    document.field("SOC18b", nominalValueText(owner.valnomp));
}

void addressFields(Document& document, const tables::Lot& address, int c)
{
    // The column number sits inside the field name: the town of column 2 is "I2ville".
    auto prefix = "I" + std::to_string(c);
    document.field(prefix + "adr1", nameText(address.adr1));
    document.field(prefix + "adr2", nameText(address.adr2));
    document.field(prefix + "adr3", nameText(address.adr3));
    document.field(prefix + "codp", postcodeText(address.codp));
    document.field(prefix + "ville", nameText(address.ville));
}

void addTotals(std::array<Decimal, 5>& totals, const FormLines& lines)
{
    for (const auto& line : lines.cerfat2)
        for (std::size_t i = 0; i < totalLines.size(); ++i)
            if (trim(line.rub) == totalLines[i])
                totals[i] += line.montant;
}

std::optional<Document> form2072S(const FormSources& sources, std::string_view formCode, int meuble,
                                  bool savedChoice)
{
    auto document = newDocument(sources, formCode, mainFormFile);
    identity(document, sources.owner.owner);
    auto list = addressList(sources.owner, meuble, savedChoice);
    // A saved choice arrives in column order and is put back in building and lot order here. The
    // stable sort keeps an address saved in several columns in ascending column order.
    std::ranges::stable_sort(list, [](const ListedAddress& a, const ListedAddress& b) {
        return std::tie(a.record->imm, a.record->code) < std::tie(b.record->imm, b.record->code);
    });
    std::array<Decimal, 5> totals{};
    // Holds the columns already added to the totals, since several addresses can share one.
    std::set<int> evaluated;
    int next = 0;
    for (const auto& address : list) {
        // Without a saved choice the list carries column 0 throughout, so the columns are numbered
        // 1, 2, 3 in list order.
        int c = savedChoice ? address.col : ++next;
        addressFields(document, *address.record, c);
        // columnRows works by column, not by address, so a second evaluation would count its
        // amounts twice. The address fields are written before this test because each address of a
        // shared column needs them.
        if (!evaluated.insert(c).second)
            continue;
        auto rows = savedChoice ? columnRows(sources.owner, c, meuble)
                                : addressRows(sources.owner, *address.record, meuble);
        // A column without rows gives up the whole form, including the fields already written, and
        // finish removes the earlier file.
        if (rows.empty())
            return std::nullopt;
        addTotals(totals, sources.engine(sources.owner.owner.code, formCode, rows));
    }
    for (std::size_t i = 0; i < totals.size(); ++i)
        document.field("zcp010" + std::to_string(i + 1), amountText(totals[i]));
    return document;
}

} // namespace

std::optional<std::filesystem::path> PDF2072S(const FormSources& sources, std::string_view formCode,
                                              int meuble, bool savedChoice)
{
    return finish(sources, "2072S.xfdf", form2072S(sources, formCode, meuble, savedChoice));
}

} // namespace drf::xfdf
