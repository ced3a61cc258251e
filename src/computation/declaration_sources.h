#pragma once
/// The declaration views over the installation's tables: what they read of one owner, and the
/// default address choice that they store.
///
/// An owner's rows are read from the host's `propr`, `lot` and `associndiv` and the module's
/// `foncier` and `cmodeselect`, each table once, keeping only that owner's live rows.

#include "computation/declaration_views.h"
#include "tables/installation.h"

#include <span>

namespace drf {

/// Every live row of the table `name` in `folder` that belongs to owner `propr`.
template <class Row>
std::vector<Row> ownerRows(const std::filesystem::path& folder, std::string_view name, int propr);

/// The owner's row of `propr`; an `Error` naming the owner when there is none.
tables::Propr readOwner(const tables::Installation& installation, int propr);

/// What the views and the form writers read of owner `propr`. Without a `foncier` table the owner
/// has no paid rows. An owner missing from `propr` is an `Error`, and nothing is read further.
OwnerDeclaration readOwnerDeclaration(const tables::Installation& installation, int propr);

/// Replaces the owner's rows of `cmodeselect` by `choice`, all or nothing.
void storeChoice(const tables::Installation& installation, int propr,
                 std::span<const tables::Cmodeselect> choice);

/// `drf` and `drfassoc` of the node's owner as the list definitions run them: the view, with its
/// default address choice stored when it made one. A node of a level that the view does not show
/// (none selected, or deeper than levels 1 to 3 of `drf` and 1 to 2 of `drfassoc`) builds nothing.
DeclarationView drf(const tables::Installation& installation, const TreeNode& node, int meuble);
DeclarationView drfassoc(const tables::Installation& installation, const TreeNode& node, int meuble);

} // namespace drf
