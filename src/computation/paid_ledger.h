#pragma once
/// The ledger of paid amounts `foncier`, and the calculation runs that rebuild it.
///
/// `foncier` holds, for every owner computed, the paid rows of its last calculation; every view,
/// form and list reads it, and only the runs here write it. A run computes first and then, in one
/// transaction, clears the owner's address-column choice (`cmodeselect`), marks the owner's old
/// rows deleted and appends the new ones: a failure at any step leaves both tables as they were.
/// A run over all owners reads each host table once and commits its owners by batches, each batch
/// all or nothing.
///
/// Deleted rows stay in the file until the tables are compressed.

#include "base/date.h"
#include "base/feedback.h"
#include "computation/allocation.h"
#include "tables/installation.h"
#include "tables/module_rows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drf {

struct TreeNode;

/// Grouping code of the revenues that an owner not subject to VAT declares tax included.
constexpr int vatFoldGroup = 310;

/// The declaration settings with which an owner is computed.
struct CalculationSettings
{
    int annee = 0;         ///< tax year; accepted and not used
    bool honor = false;    ///< the agent's fees are taken as paid (conversion only)
    bool honorttc = false; ///< those fees are reported including VAT (conversion only)
    Period conversion;     ///< conversion period of a release-3.5 host
    Period fiscal;         ///< the fiscal period, both ends included
    int vmeuble = 0;       ///< furnished-letting code, 0 none
};

/// `convertir`: converts one owner of a release-3.5 host again before its calculation.
using OwnerConversion = std::function<void(int propr, const CalculationSettings& settings)>;

/// `transfertResultatDansDRFDETAIL`: the `foncier` rows of one owner's paid rows, ordered by
/// tenant and payment date, the tenant's rate winning over the lot's. For an owner not subject to
/// VAT (`tva` 0), every row of an entry that holds a revenue of grouping code 310 is folded: tax
/// included amounts, no VAT, no tenant.
std::vector<tables::Foncier> foncierRows(const std::vector<PaidRow>& paid, bool subjectToVat);

/// What a calculation did for one owner.
struct OwnerResult
{
    int propr = 0;
    std::string nometat;  ///< form of the owner: "2072" for a company, else "2044"
    std::size_t rows = 0; ///< rows stored in `foncier`
};

/// `calculdrf`: computes one owner and replaces its rows of `foncier`. A host of a release other
/// than V40 or V50 is converted first by `convert`. An owner that the host does not know is an
/// error, and nothing is changed.
OwnerResult calculdrf(const tables::Installation& installation, int propr,
                      const CalculationSettings& settings, const OwnerConversion& convert = {});

/// `calculautodrf`: computes the owner of the selected tree node (the node at level 1, its parent
/// at level 2, its grandparent at level 3) with `settings`, the agent's fees always taken as paid
/// and tax included. A node at any other level names no owner: nothing is computed.
std::optional<OwnerResult> calculautodrf(const tables::Installation& installation, const TreeNode& node,
                                         CalculationSettings settings, const OwnerConversion& convert = {});

/// Whether the host's accounts are read from a converted copy: a host of another release than V40
/// or V50.
bool needsConversion(const tables::Installation& installation);

/// `Calculdrftspropr`: computes every owner of the host in code order, telling `feedback` of each
/// one, and replaces their rows of `foncier` by batches of owners. A failure stops the run: the
/// batches already committed stay, the others keep their old rows.
std::vector<OwnerResult> calculdrftspropr(const tables::Installation& installation,
                                          const CalculationSettings& settings, Feedback& feedback,
                                          const OwnerConversion& convert = {});

} // namespace drf
