#pragma once
/// The two table jobs of the "Outils" menu.
///
/// Both change files that another program may hold: each step leaves whole files (a compressed
/// table is written beside the old one and renamed over it; a copied file is written to a new name
/// and renamed over the old one), and a table in use stops the job with a message naming it.

#include "tables/installation.h"

namespace drf::shell {

/// "Compression des tables": removes the deleted rows of `foncier` and `cmodeselect` for good.
void compressTables(const tables::Installation& installation);

/// "Mise à jour des regroupements": copies every "regroup" file of the module's Datadrf folder
/// (table, memo and index) over the file of the same name in the host's data folder.
void replaceGroupings(const tables::Installation& installation);

} // namespace drf::shell
