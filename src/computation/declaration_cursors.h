#pragma once
/// The cursors that a declaration view leaves for the list definitions and report layouts, in
/// the shapes that they tell apart by their columns.
///
/// - `cerfat2`: the node's lines, in the normal shape (`propr`, `cerfa`, `ordre`, ... `montant`,
///   `annee`), or in the empty shape (`propr`, `texte`, `montant`, `annee`, `ordre`, `rub`,
///   `groupe`, no rows) when the node has no paid rows; the associates' view adds `montant2`.
/// - `cerfaT2TX`: the node's lines per deduction rate (with `taux`), always in the normal shape.
/// - `cerfat2_1`: a copy of `cerfat2`, left by the property view only.
/// - `Resultatadr`: full (the lines with `montant1` to `montant8` and `total`), without filled
///   column, or initial; every shape holds `rub`, `texte`, `montant1` to `montant8` and `total`.

#include "computation/declaration_views.h"
#include "script/cursor.h"

#include <memory>

namespace drf {

/// Which view made the result.
enum class ViewKind
{
    Property,   ///< `drf`
    Associates, ///< `drfassoc`
};

struct ViewCursors
{
    std::shared_ptr<Cursor> cerfat2;
    std::shared_ptr<Cursor> cerfaT2TX;
    std::shared_ptr<Cursor> cerfat2_1; ///< null after the associates' view
    std::shared_ptr<Cursor> resultatadr;
};

ViewCursors viewCursors(const DeclarationView& view, ViewKind kind);

} // namespace drf
