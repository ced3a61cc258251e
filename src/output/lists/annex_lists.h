#pragma once
/// The producers of the annex and detail lists of a declaration: loan interest, works, paid
/// revenues and charges by grouping code, and the paid rows behind each form line.
///
/// Each reads the selected tree node's keys and the owner's tables as values, and leaves its rows
/// in a cursor named `resultat`, whose columns the list definitions and report layouts name. A
/// producer asked for a node level it does not handle builds no cursor (the list keeps what it
/// had). None writes a table.

#include "computation/cerfa_tables.h"
#include "computation/declaration_views.h"
#include "script/cursor.h"
#include "tables/host_rows.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"
#include "tables/module_rows.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::lists {

/// A producer's `resultat`, for the workspace to keep; null when the producer built none.
using CursorPtr = std::shared_ptr<Cursor>;

/// What the producers read: one owner's rows and the shared tables they join.
struct ListSources
{
    tables::Propr owner;
    std::vector<tables::Foncier> foncier;       ///< the owner's paid rows, every furnished code
    std::vector<tables::Lot> lots;              ///< the owner's lots and buildings
    std::vector<tables::Mvtecr> mvtecr;         ///< the owner's ledger lines
    std::vector<tables::Annuite> annuite;       ///< the owner's loan instalments
    std::vector<tables::Echeancier> echeancier; ///< the owner's loan schedules
    std::vector<tables::Fourniss> fourniss;     ///< the owner's suppliers
    std::vector<tables::Nature> charg;          ///< charge natures
    std::vector<tables::Civilite> civilite;     ///< titles
    std::vector<tables::Codeliste> codeliste;   ///< the code lists: column models, lot types
    CerfaTables mapping;                        ///< the form lines and their grouping codes
};

/// `drf2004int`: the owner's loan interest (grouping code 340) of furnished code `meuble`, one row
/// per payment year, lot and loan, with the lender and the loan's start `datepret`. `total` is the
/// debit less the credit of the interest lines paid, each ledger line counted once in a row.
CursorPtr drf2004int(const ListSources& sources, int meuble);
/// `drfint`: the same for the node, ordered by owner, then `datepret`.
CursorPtr drfint(const ListSources& sources, const TreeNode& node, int meuble);

/// `drf2004travaux`: the owner's paid charges with their lot's address, the charge's name and the
/// supplier of the entry (one row per supplier line), kept where `filter` holds; a blank filter
/// or "NO FILTER" keeps them all. The filter's other names are read from `scope`.
CursorPtr drf2004travaux(const ListSources& sources, int meuble, std::string_view filter,
                         Scope* scope = nullptr);
/// `drftravaux`: the same for the node, ordered by owner, then payment date.
CursorPtr drftravaux(const ListSources& sources, const TreeNode& node, int meuble, std::string_view filter,
                     Scope* scope = nullptr);

/// What a list of paid revenues or charges gives besides its rows.
struct PaidList
{
    CursorPtr resultat;
    /// `zCOL` + column number and the title of that column, for the report layouts.
    std::map<std::string, std::string> headings;
    /// The list's column titles that the revenue lists write (list column number, title).
    std::map<int, std::string> columnTitles;
};

/// `etatdrf`: the owner's paid rows of `meuble`, one per payment line, with one amount column
/// `COL` + n per row of the column model `model` ("ETDR1", "ETDR2", "ETDR3"), the other deductible
/// and non-deductible amounts, VAT and total, the owner's and the lot's address. No rows of the
/// model: no cursor. A missing title or lot type leaves that text blank.
PaidList etatdrf(const ListSources& sources, std::string_view model, int meuble);

/// `etatdrfRimm`, `etatdrfCimm`: paid revenues or charges of an owner, building or lot node.
/// The host release chooses the revenue model: "ETDR3" for V40 and V50, "ETDR1" for V35.
PaidList etatdrfRimm(const ListSources& sources, const TreeNode& node, int meuble,
                     tables::HostRelease release);
PaidList etatdrfCimm(const ListSources& sources, const TreeNode& node, int meuble);
/// `etatdrfRlocat`, `etatdrfClocat`: the same for an owner or tenant node (`child` the tenant).
PaidList etatdrfRlocat(const ListSources& sources, const TreeNode& node, int meuble,
                       tables::HostRelease release);
PaidList etatdrfClocat(const ListSources& sources, const TreeNode& node, int meuble);

/// `etatdetail`: every paid row of the node and `meuble` that feeds an "R" line of the owner's
/// form, once per line that it feeds, with that line's number `rub`.
CursorPtr etatdetail(const ListSources& sources, const TreeNode& node, int meuble);

/// What the producers read of owner `propr` in the installation; an `Error` when the owner is
/// not in `propr`.
ListSources readListSources(const tables::Installation& installation, int propr);

} // namespace drf::lists
