/*
 * Builds the two declaration views in memory, without any file access. Both views take the address
 * choice in force, run the form engine once on the node's rows and once for each address column
 * that has rows, then merge the column results line by line. `drf` selects rows by building and
 * lot, while `drfassoc` always starts from the whole owner and applies an associate's share to the
 * amounts. A default choice made on the way is returned in `newChoice` for the caller to store.
 */
#include "computation/declaration_views.h"

#include "base/text.h"

#include <algorithm>
#include <map>
#include <memory>

namespace drf {

namespace {

constexpr std::string_view noShareCount =
    "(MSG907) - Compléter le nombre de parts dans la fiche du propriétaire.";

/// The owner's `lot` records by (building, code).
class LotIndex
{
public:
    // The index holds pointers into `lots`, so the caller's records must outlive it. When two lots
    // have the same key, `try_emplace` keeps the first.
    explicit LotIndex(std::span<const tables::Lot> lots)
    {
        for (const auto& lot : lots)
            byKey_.try_emplace({lot.imm, lot.code}, &lot);
    }

    // Null is a normal answer: a saved choice can name a lot that is not among the owner's
    // records, and the callers skip such rows.
    const tables::Lot* find(int imm, int code) const
    {
        auto it = byKey_.find({imm, code});
        return it == byKey_.end() ? nullptr : it->second;
    }

private:
    std::map<std::pair<int, int>, const tables::Lot*> byKey_;
};

// An address is either an isolated lot, which has building 0, or the general record that stands
// for a whole building.
bool isAddress(const tables::Lot& lot)
{
    return lot.imm == 0 || lot.general == 1;
}

/// True when `row` is one of the rows that the saved address `record` puts into its column:
/// for a building the rows of its lots (lot 0 stays out), for an isolated lot its own rows.
bool belongsToSavedAddress(const tables::Foncier& row, const tables::Lot& record)
{
    if (row.imm != record.imm)
        return false;
    // A saved general record of building 3 takes the rows of lots 1, 2 and so on of building 3,
    // but not lot 0. A saved isolated lot 12 (building 0) takes only the rows with building 0 and
    // lot 12.
    return record.general == 1 ? row.lot != 0 : row.lot == record.code;
}

// Several addresses may share one column, so this returns a list. Choice rows without a matching
// lot are left out.
std::vector<const tables::Lot*> savedAddresses(std::span<const tables::Cmodeselect> choice,
                                               const LotIndex& lots, int column)
{
    std::vector<const tables::Lot*> addresses;
    for (const auto& row : choice)
        if (row.col == column)
            if (const auto* record = lots.find(row.imm, row.lot))
                addresses.push_back(record);
    return addresses;
}

std::vector<tables::Foncier> rowsOfColumn(std::span<const tables::Foncier> foncier,
                                          std::span<const tables::Cmodeselect> choice, const LotIndex& lots,
                                          int column, int meuble)
{
    auto addresses = savedAddresses(choice, lots, column);
    std::vector<tables::Foncier> rows;
    if (addresses.empty())
        return rows;
    for (const auto& row : foncier)
        if (row.meuble == meuble && std::ranges::any_of(addresses, [&](const tables::Lot* address) {
                return belongsToSavedAddress(row, *address);
            }))
            rows.push_back(row);
    return rows;
}

// The conditions add up with depth: level 1 keeps all the owner's rows of this `meuble`, level 2
// also requires the building `child`, and level 3 the lot as well. With child 4 and lot 2, level 3
// keeps only rows of building 4, lot 2.
std::vector<tables::Foncier> rowsOfNode(std::span<const tables::Foncier> foncier, const TreeNode& node,
                                        int meuble)
{
    std::vector<tables::Foncier> rows;
    for (const auto& row : foncier) {
        bool inNode = row.meuble == meuble && (node.level < 2 || row.imm == node.child) &&
                      (node.level < 3 || row.lot == node.lot);
        if (inNode)
            rows.push_back(row);
    }
    return rows;
}

// Width is counted in bytes, and a longer text is returned uncut.
std::string pad(std::string_view text, std::size_t width)
{
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

/// "CERFA - 2044  Modèle 1   Revenus de 2011", from the node's own lines.
std::string titleOf(const FormLines& lines, int modelNumber)
{
    std::string title = "CERFA";
    // Without lines the title stays the bare "CERFA", since form code and year are taken from the
    // first line.
    if (!lines.hasOwnerRows || lines.cerfat2.empty())
        return title;
    const auto& first = lines.cerfat2.front();
    title += " - " + pad(first.cerfa, 5) + " Modèle " + std::to_string(modelNumber);
    if (first.annee > 0)
        title += "   Revenus de " + std::to_string(first.annee);
    return title;
}

// Only the identifying fields are compared. Amount, year and wording are ignored, so the same form
// line matches across columns.
bool sameLine(const FormLine& a, const FormLine& b)
{
    return a.propr == b.propr && sameKey(a.cerfa, b.cerfa) && sameKey(a.ordre, b.ordre) &&
           sameKey(a.rub, b.rub) && sameKey(a.srub, b.srub);
}

// A line that the column does not have counts as zero, which lets `combine` add up all columns
// without special cases.
Decimal amountOf(const std::vector<FormLine>& column, const FormLine& line)
{
    auto it = std::ranges::find_if(column, [&](const FormLine& other) { return sameLine(other, line); });
    return it == column.end() ? Decimal() : it->montant;
}

/// The steps shared by both views once the node's rows and the coefficient are known.
struct ViewRun
{
    // Owner and engine are held by reference, so a run must not outlive the call of the view that
    // creates it.
    const OwnerDeclaration& owner;
    int meuble = 0;
    const FormEngine& engine;
    std::string formCode;

    /// The owner's choice, or the default one when none of its rows counts.
    std::vector<tables::Cmodeselect> choiceInForce(DeclarationView& view) const
    {
        if (!selectionvide(owner.choice, owner.lots))
            return owner.choice;
        // Filling `newChoice` is also the signal to `runView` that there is something to store; it
        // stays empty when the saved choice is used.
        view.newChoice = creerselection(owner.owner.code, owner.lots);
        return *view.newChoice;
    }

    // Column k is stored at index k - 1. An empty list means that the column is not filled, and
    // `combine` relies on this.
    std::array<std::vector<FormLine>, addressColumns> columns(std::span<const tables::Cmodeselect> choice,
                                                              const LotIndex& lots) const
    {
        std::array<std::vector<FormLine>, addressColumns> result;
        for (int k = 1; k <= addressColumns; ++k) {
            auto rows = rowsOfColumn(owner.foncier, choice, lots, k, meuble);
            if (rows.empty())
                continue;
            auto lines = engine(owner.owner.code, formCode, rows);
            if (lines.hasOwnerRows)
                result[k - 1] = std::move(lines.cerfat2);
        }
        return result;
    }

    /// `Resultatadr` from the columns: the lines of the highest filled column, and each column's
    /// amount, or the associate's share of it rounded to cents.
    void combine(DeclarationView& view, const std::array<std::vector<FormLine>, addressColumns>& columns,
                 std::optional<Share> share) const
    {
        // The search runs from the last column backwards. With columns 1 and 3 filled it stops at
        // column 3, whose lines are then looked up in every column.
        auto highest =
            std::find_if(columns.rbegin(), columns.rend(), [](const auto& c) { return !c.empty(); });
        if (highest == columns.rend()) {
            view.shape = ColumnsShape::WithoutFilledColumn;
            return;
        }
        view.shape = ColumnsShape::Full;
        for (const auto& line : *highest) {
            AddressColumnsLine combined;
            combined.line = line;
            for (int k = 0; k < addressColumns; ++k) {
                auto amount = amountOf(columns[k], line);
                // The share is rounded per column and the total adds the rounded values, so the
                // total agrees with the amounts shown. With a share of 1/3 and two columns of
                // 100.00, each gives 33.33 and the total is 66.66, not the 66.67 that a third of
                // 200.00 would give.
                combined.montant[k] = share ? share->of(amount, 2) : amount;
                combined.total += combined.montant[k];
            }
            view.resultatadr.push_back(std::move(combined));
        }
    }
};

} // namespace

FormEngine formEngine(const CerfaTables& mapping, std::span<const tables::Lot> lots)
{
    struct Engine
    {
        FormMapping form2044, form2072;
        Dwellings dwellings;
    };
    // The returned function owns the mappings and dwellings through this shared pointer, so copies
    // of it share one set. Both forms are prepared here because the form code is known only at
    // each call.
    auto engine = std::make_shared<const Engine>(
        Engine{FormMapping("2044", mapping), FormMapping("2072", mapping), Dwellings(lots)});
    return [engine](int owner, std::string_view formCode, std::span<const tables::Foncier> rows) {
        // Any code other than "2072" uses the mapping of form 2044.
        const auto& form = sameKey(formCode, "2072") ? engine->form2072 : engine->form2044;
        return bouclelecture(form, owner, rows, engine->dwellings);
    };
}

std::string Nometat(const tables::Propr& owner)
{
    return std::string(owner.formCode());
}

// A choice counts as empty when it has no rows, and also when none of its rows finds a lot. A
// single row that still matches is enough to keep the saved choice.
bool selectionvide(std::span<const tables::Cmodeselect> choice, std::span<const tables::Lot> lots)
{
    LotIndex index(lots);
    return std::ranges::none_of(choice,
                                [&](const auto& row) { return index.find(row.imm, row.lot) != nullptr; });
}

std::vector<tables::Cmodeselect> creerselection(int owner, std::span<const tables::Lot> lots)
{
    std::vector<const tables::Lot*> addresses;
    for (const auto& lot : lots)
        if (isAddress(lot))
            addresses.push_back(&lot);
    // Names are compared trimmed and in upper case; the stable sort keeps addresses with equal
    // names in the order of `lots`.
    std::ranges::stable_sort(addresses, [](const tables::Lot* a, const tables::Lot* b) {
        return toUpper(trim(a->nom)) < toUpper(trim(b->nom));
    });
    std::vector<tables::Cmodeselect> choice;
    // Each address gets its own column, starting at 1. Addresses beyond the last column get no row
    // and do not appear in the default choice.
    for (std::size_t i = 0; i < addresses.size() && i < addressColumns; ++i)
        choice.push_back({.propr = owner,
                          .imm = addresses[i]->imm,
                          .lot = addresses[i]->code,
                          .col = static_cast<int>(i) + 1});
    return choice;
}

std::array<std::string, addressColumns> enteteadr(std::span<const tables::Cmodeselect> choice,
                                                  std::span<const tables::Lot> lots)
{
    std::array<std::string, addressColumns> headers;
    for (int k = 1; k <= addressColumns; ++k)
        headers[k - 1] = "Immeuble " + std::to_string(k) + ":";
    std::vector<tables::Cmodeselect> byColumn(choice.begin(), choice.end());
    // The stable sort keeps the names within one column in the order of the choice.
    std::ranges::stable_sort(byColumn, {}, &tables::Cmodeselect::col);
    LotIndex index(lots);
    for (const auto& row : byColumn) {
        const auto* record = index.find(row.imm, row.lot);
        // The range test must come before the header is indexed, since `col` comes from stored
        // data.
        if (!record || row.col < 1 || row.col > addressColumns)
            continue;
        auto& header = headers[row.col - 1];
        // A header that still ends with its colon takes a space before the first name, and later
        // names take a comma: "Immeuble 1: Foch,Gare".
        header += header.ends_with(':') ? " " : ",";
        header += trim(record->nom);
    }
    return headers;
}

// This uses the saved choice as it stands and makes no default, so an owner without a usable
// choice gets no rows.
std::vector<tables::Foncier> columnRows(const OwnerDeclaration& owner, int column, int meuble)
{
    return rowsOfColumn(owner.foncier, owner.choice, LotIndex(owner.lots), column, meuble);
}

DeclarationView drf(const OwnerDeclaration& owner, const TreeNode& node, int meuble, const FormEngine& engine)
{
    DeclarationView view;
    if (owner.foncier.empty() || node.level < 1 || node.level > 3)
        return view;
    ViewRun run{owner, meuble, engine, Nometat(owner.owner)};
    LotIndex lots(owner.lots);
    auto choice = run.choiceInForce(view);
    // Only these lines follow the selected node. The address columns below are built from all the
    // owner's rows, whichever building or lot is selected.
    view.node = engine(owner.owner.code, run.formCode, rowsOfNode(owner.foncier, node, meuble));
    run.combine(view, run.columns(choice, lots), std::nullopt);
    view.title = titleOf(view.node, owner.modelNumber);
    return view;
}

DeclarationView drfassoc(const OwnerDeclaration& owner, const TreeNode& node, int meuble,
                         const FormEngine& engine)
{
    DeclarationView view;
    if (owner.foncier.empty() || node.level < 1 || node.level > 2)
        return view;
    Share share;
    if (node.level == 2) {
        // The number of parts is what the associate's parts are divided by, so zero ends the view
        // with a message before any share is made.
        if (owner.owner.nbparts.isZero()) {
            view.message = std::string(noShareCount);
            return view;
        }
        // At level 2 of this tree `child` is an associate's code, not a building as in `drf`. An
        // unknown associate gives a view with nothing built.
        auto associate = std::ranges::find(owner.associates, node.child, &tables::Associndiv::code);
        if (associate == owner.associates.end())
            return view;
        share = {associate->quotepart, owner.owner.nbparts};
    }
    ViewRun run{owner, meuble, engine, Nometat(owner.owner)};
    LotIndex lots(owner.lots);
    auto choice = run.choiceInForce(view);
    // The selected node must not be passed on here, because `rowsOfNode` would take the
    // associate's code for a building number. The owner number 0 has no effect, as `rowsOfNode`
    // does not look at it.
    view.node =
        engine(owner.owner.code, run.formCode, rowsOfNode(owner.foncier, TreeNode::ownerNode(0), meuble));
    run.combine(view, run.columns(choice, lots), share);
    view.title = titleOf(view.node, owner.modelNumber);
    // One share is added per line, in the same order, because `linesCursor` pairs lines and shares
    // by index.
    for (const auto& line : view.node.cerfat2)
        view.cerfat2Share.push_back(share.of(line.montant, 2));
    for (const auto& line : view.node.cerfaT2TX)
        view.cerfaT2TXShare.push_back(share.of(line.montant, 2));
    return view;
}

} // namespace drf
