#pragma once
/// Row copies by field name between tables of different layouts, as the conversion copies a V35
/// host's tables into the module's copy: every field of the target whose name the source also has
/// takes the source's value, converted to the target's type; the other fields stay blank, and the
/// record identifier `code_fic` is the target's own.

#include "xbase/table.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace drf::conversion {

/// The live records of `source` for which `keep` is true (every one when empty).
using RecordFilter = std::function<bool(const xbase::RecordView&)>;

/// What to change in a copied record before it is appended.
using RecordChange = std::function<void(xbase::RecordBuffer&)>;

/// Appends to `target`, in `source`'s record order, a copy by field name of each kept live record,
/// changed by `change`, all in one transaction; returns the new record numbers.
std::vector<std::uint32_t> appendByFieldName(const xbase::Table& source, xbase::Table& target,
                                             const RecordFilter& keep = {}, const RecordChange& change = {});

/// As `appendByFieldName`, within a transaction of the caller's that holds `target`, so that the
/// rows of several copies are written together.
std::vector<std::uint32_t> appendCopies(const xbase::Table& source, xbase::Table& target,
                                        const RecordFilter& keep = {}, const RecordChange& change = {});

/// True when the live records of `target` are, in order, the copies by field name of those of
/// `source`, leaving out the field `ignored`.
bool holdsCopy(const xbase::Table& source, const xbase::Table& target, std::string_view ignored = {});

/// Marks every live record of `table` deleted, in one transaction.
void markAllDeleted(xbase::Table& table);

} // namespace drf::conversion
