#pragma once
/// The module's copy of a V35 host, filled from the host's files.
///
/// At every start `initpropr` copies the owners, the companies' associates, the tenants and the
/// lots of all owners from the host folder. Within the conversion of one owner the host's table
/// files are first copied whole into the snapshot (`copieV35VELMDRFC`), which is then the only
/// thing read: the owner's banks, suppliers, lots, tenants and record, the mandates, the reference
/// tables and the owner's associates are copied from it by field name and completed.
///
/// The host's files are never written: the snapshot is a real copy of them, and the agent-fee
/// adjustments are made on the owner's rows once they are read (`honorcompta`, `honorcomptattc`),
/// so that they never accumulate and the snapshot stays the host's files as they were.

#include "base/date.h"
#include "conversion/parameters.h"
#include "tables/installation.h"
#include "tables/release35_rows.h"

#include <filesystem>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace drf::conversion {

/// The snapshot folder: the DATA sub-folder of the Conversion folder `velmdrfc`.
std::filesystem::path snapshotFolder(const tables::Installation& installation);

/// The V35 tables that a conversion reads from the snapshot and must find there.
std::span<const std::string_view> requiredHostTables();
/// The tables of the module's copy that a conversion writes and must find there.
std::span<const std::string_view> requiredCopyTables();

/// `initpropr`: replaces the copy's owners, associates, tenants and lots by those of the host folder.
void initpropr(const tables::Installation& installation);

/// `copieV35VELMDRFC`: makes the snapshot the host's table, memo and index files. A file that the
/// snapshot already holds with the host's very bytes is kept as it is; the others are copied
/// again, and those that the host no longer has are removed.
void copieV35VELMDRFC(const tables::Installation& installation);

/// `honorcompta`: the owner's unpaid agent-fee invoices are taken as paid on their invoice date; an
/// invoice with a payment, or a date, in any of its three slots is left alone.
void honorcompta(std::vector<tables::v35::Compta>& rows, int propr, int feeNature);
/// `honorcomptattc`: the owner's agent-fee invoices are reported tax included, with no VAT.
void honorcomptattc(std::vector<tables::v35::Compta>& rows, int propr, int feeNature);

/// Steps of the owners' copy, in the driver's order: banks and suppliers (every one of the host's,
/// given to each owner), the owners' lots, their tenants completed (`majdaterevis`, `majcafcompt`,
/// `majvaleurloyer`, accounts), their records (`majcrlcompt`), the mandates, the reference tables
/// (`tablesannexes`) and the owners' associates. Each table is written once for all the owners.
void copyOwners(const tables::Installation& installation, const ConversionCodes& codes,
                const std::set<int>& owners, Date today);

/// `majdaterevis`'s rule: the first anniversary of the lease start, every `step` years, that is not
/// before `today`; an anniversary that its year lacks (29 February) is passed over.
Date revisionDate(Date leaseStart, int step, Date today);

} // namespace drf::conversion
