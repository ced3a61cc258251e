#pragma once
/// Row copies by field name between tables of different layouts, as the conversion copies a V35
/// host's tables into the module's copy: every field of the target whose name the source also has
/// takes the source's value, converted to the target's type; the other fields stay blank, and the
/// record identifier `code_fic` is the target's own.

#include "xbase/table.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace drf::conversion {

/// The live records of `source` for which `keep` is true (every one when empty).
using RecordFilter = std::function<bool(const xbase::RecordView&)>;

/// Appends to `target`, in `source`'s record order, a copy by field name of each kept live record;
/// returns the new record numbers.
std::vector<std::uint32_t> appendByFieldName(const xbase::Table& source, xbase::Table& target,
                                             const RecordFilter& keep = {});

/// Marks every live record of `table` deleted.
void markAllDeleted(xbase::Table& table);

} // namespace drf::conversion
