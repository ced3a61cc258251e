#pragma once
/// Reads what the payment allocation needs from the host's tables: the ledger, distribution rows,
/// tenants and lots of one owner or of every owner, and the tables shared by all.
///
/// Each table is read once, whatever the number of owners (the ledger of all owners a second time,
/// quickly, to count each owner's lines first), and only the fields and lines that the
/// allocation can use are kept: payment lines of the period, matched call lines, nature and VAT
/// lines, and the lines of loan repayments of the period. A bank line of an ordinary payment, for
/// one, never takes part, so it is dropped as it is read.

#include "base/error.h"
#include "computation/allocation.h"
#include "tables/installation.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace drf {

/// The file of a host or module table in `folder`, whatever the case of its name on disk.
std::filesystem::path tableFile(const std::filesystem::path& folder, std::string_view name);

/// The error of an owner code that the host's `propr` table does not hold.
Error unknownOwner(int propr);

/// `revenus`, `charg` and `reduc` of the host, and the code list "DRF03".
SharedTables readSharedTables(const tables::Installation& installation);

/// The books of one owner (all owners when `propr` is empty), by owner code, with the lines that
/// can take part in an allocation over `settings`.
std::map<int, OwnerBooks> readBooks(const tables::Installation& installation,
                                    const AllocationSettings& settings, std::optional<int> propr);

/// True when a ledger line can take part in an allocation over `settings`.
bool takesPart(const LedgerLine& line, const AllocationSettings& settings);

} // namespace drf
