#pragma once
/// Readers of the code lists and parameters kept in `codeliste` (Systemdrf folder).
///
/// A list is named by `table` (compared after trimming, case included); within it a code may occur
/// twice, and the first record in table order is the one read. A missing record gives the reader's
/// default: an empty label, a model number of 0, automatic calculation off.

#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::tables {

/// The file of `codeliste` in the installation's metadata folder.
std::filesystem::path codelistePath(const Installation& installation);

/// Every record of one list, in table order.
std::vector<Codeliste> codeList(const Installation& installation, std::string_view list);
/// The first record of (list, code) among `rows`.
std::optional<Codeliste> findCode(const std::vector<Codeliste>& rows, std::string_view list, int code);

/// `parammonetaire`: the currency label, "MONET" code 1 `charac` trimmed; empty when missing.
std::string parammonetaire(const Installation& installation);
/// `ModeleDRF`: the model number of form "2044" or "2072", "D" + form code, code 100 `vali`; 0 when missing.
Decimal ModeleDRF(const Installation& installation, std::string_view formCode);
/// "AUTOC" code 1: true when every declaration is computed at start-up.
bool autoCalculation(const Installation& installation);
/// Sets "AUTOC" code 1 `vali` to 1 or 0; does nothing when the record is missing.
void setAutoCalculation(const Installation& installation, bool on);

} // namespace drf::tables
