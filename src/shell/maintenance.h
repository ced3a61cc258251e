#pragma once
/// The two table jobs of the "Outils" menu, each all or nothing.
///
/// Both change files that another program may hold. A table in use refuses the job, with a message
/// naming it, before anything changes. The new files of a table are made beside the old ones and
/// put in their place together (platform/file_swap.h): after a failure, a full disk or a crash at
/// any moment the table has all its old files or all its new ones, never a new table beside an
/// old index.

#include "tables/installation.h"

namespace drf::shell {

/// "Compression des tables": removes the deleted rows of `foncier` and `cmodeselect` for good. Both
/// are held exclusively before either is packed.
void compressTables(const tables::Installation& installation);

/// "Mise à jour des regroupements": copies every "regroup" file of the module's Datadrf folder
/// (table, memo and index) over the file of the same name in the host's data folder. An index or
/// memo file of the host's table that the copy lacks is removed with the old table.
void replaceGroupings(const tables::Installation& installation);

} // namespace drf::shell
