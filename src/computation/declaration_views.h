#pragma once
/// Declaration views: an owner's return as the declaration lists show it.
///
/// A view gives two things at once: the form lines of the selected tree node (the owner, one of
/// its buildings or one of its lots), and the same lines split over the eight address columns of
/// the declaration, each column holding the amounts of the addresses chosen for it, with their
/// total. The associates' view scales the columns by the associate's share of the company.
///
/// Addresses are the owner's isolated lots (`imm` 0) and buildings (through their own record,
/// `general` 1). Which address goes into which column is the owner's choice in `cmodeselect`;
/// an owner without a usable choice gets the default one, the first eight addresses by name.
///
/// The views read values and return values: the tree node arrives as its keys, and the title
/// and the default choice to store come back in the result, for the caller to show and write.
/// After a view, the node's own form lines are what the title, the associate's amounts and the
/// report by rate are built from, whatever the address columns hold.

#include "computation/form_lines.h"
#include "tables/host_rows.h"
#include "tables/module_rows.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drf {

/// The keys of the selected tree node, as the list producers read them: the number that the
/// first cell of the node, of its parent and of its grandparent begins with.
struct TreeNode
{
    int level = 0; ///< 1, 2 or 3
    int owner = 0; ///< level 1: the node; level 2: the parent; level 3: the grandparent
    int child = 0; ///< level 2: the node; level 3: the parent (a building, an associate or a tenant)
    int lot = 0;   ///< level 3: the node

    static TreeNode ownerNode(int owner) { return {1, owner, 0, 0}; }
    static TreeNode childNode(int owner, int child) { return {2, owner, child, 0}; }
    static TreeNode lotNode(int owner, int building, int lot) { return {3, owner, building, lot}; }
};

/// The number of address columns of a declaration.
constexpr int addressColumns = 8;

/// Runs the form-line engine over the given rows of one owner, for one form.
using FormEngine =
    std::function<FormLines(int owner, std::string_view formCode, std::span<const tables::Foncier> rows)>;

/// The form-line engine over the mapping tables, for owners whose `lot` records are given.
FormEngine formEngine(const CerfaTables& mapping, std::span<const tables::Lot> lots);

/// An associate's part of a company: `quotepart` shares out of the owner's `nbparts`.
struct Share
{
    Decimal held = 1;
    Decimal total = 1;

    /// amount × held / total, rounded once to `places` decimals, halves away from zero.
    Decimal of(Decimal amount, int places) const { return Decimal::mulDiv(amount, held, total, places); }
};

/// What a view reads of one owner.
struct OwnerDeclaration
{
    tables::Propr owner;
    std::vector<tables::Lot> lots;              ///< the owner's `lot` records
    std::vector<tables::Foncier> foncier;       ///< the owner's paid rows, every furnished code
    std::vector<tables::Cmodeselect> choice;    ///< the owner's `cmodeselect` rows
    std::vector<tables::Associndiv> associates; ///< the owner's associates
    int modelNumber = 0;                        ///< `ModeleDRF` of the owner's form
};

/// `Nometat`: the owner's form code, "2072" for a company (`sci` 1 or 2), else "2044".
std::string Nometat(const tables::Propr& owner);

/// `selectionvide`: true when none of the owner's `cmodeselect` rows names an existing address.
bool selectionvide(std::span<const tables::Cmodeselect> choice, std::span<const tables::Lot> lots);

/// `creerselection`: the default choice, the owner's isolated lots and buildings ordered by name
/// (blanks around ignored, case-blind), the first eight in columns 1 to 8.
std::vector<tables::Cmodeselect> creerselection(int owner, std::span<const tables::Lot> lots);

/// `enteteadr`: the headers of the eight address columns, "Immeuble 1:" followed by the names of
/// the column's addresses ("Immeuble 2: Les Lilas,Le Port").
std::array<std::string, addressColumns> enteteadr(std::span<const tables::Cmodeselect> choice,
                                                  std::span<const tables::Lot> lots);

/// The rows of the owner's `foncier` that fill address column `column` under the saved choice:
/// for a building its rows on a lot other than 0, for an isolated lot its own rows; each row once.
std::vector<tables::Foncier> columnRows(const OwnerDeclaration& owner, int column, int meuble);

/// A line of `Resultatadr`: a shown form line with its eight column amounts and their total.
struct AddressColumnsLine
{
    FormLine line; ///< of the highest filled column; `montant` unscaled
    std::array<Decimal, addressColumns> montant{};
    Decimal total;
};

/// The three shapes of `Resultatadr`, which the list definitions tell apart by their columns.
enum class ColumnsShape
{
    Initial,             ///< the view stopped before the columns (no paid rows, checks failed)
    WithoutFilledColumn, ///< no address column has rows
    Full,                ///< the lines of the highest filled column, with every column's amount
};

struct DeclarationView
{
    /// `cerfat2` and `cerfaT2TX` of the node (the associate's view: with `montant2`); for `drf`
    /// also `cerfat2_1`.
    FormLines node;
    /// `montant2` of each line of `node.cerfat2` and of `node.cerfaT2TX`, in order (associates).
    std::vector<Decimal> cerfat2Share, cerfaT2TXShare;
    ColumnsShape shape = ColumnsShape::Initial;
    std::vector<AddressColumnsLine> resultatadr;
    /// The list title; nothing when it stays as it was.
    std::optional<std::string> title;
    /// The default choice that the view made because the owner had none; the caller stores it
    /// in place of the owner's rows of `cmodeselect`.
    std::optional<std::vector<tables::Cmodeselect>> newChoice;
    /// A message for the user (the associate's view of a company without a share count).
    std::optional<std::string> message;
};

/// `drf`: the view of a node of the owners' property tree (levels 1 owner, 2 building, 3 lot),
/// for the paid rows of furnished code `meuble`.
DeclarationView drf(const OwnerDeclaration& owner, const TreeNode& node, int meuble,
                    const FormEngine& engine);

/// `drfassoc`: the view of a node of the associates' tree (levels 1 owner, 2 associate), every
/// column amount multiplied by the associate's `quotepart` / the owner's `nbparts` and rounded
/// to cents.
DeclarationView drfassoc(const OwnerDeclaration& owner, const TreeNode& node, int meuble,
                         const FormEngine& engine);

} // namespace drf
