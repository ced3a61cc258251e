#pragma once
/// The start-up check that the module folder can be written, which the module needs for its own
/// tables and form files.
///
/// The check runs only when the module folder holds "txtdrf.txt", which the installation puts
/// there: the file is renamed "txtdrf2.txt", a new empty "txtdrf.txt" is created and "txtdrf2.txt"
/// is removed. Without "txtdrf.txt" nothing is checked, so a read-only installation without it
/// still starts. A "txtdrf2.txt" left by an earlier run counts as a refusal.

#include "tables/installation.h"

#include <optional>
#include <string>

namespace drf::shell {

/// The message with which the start ends when the module folder refuses the check: "<happli>
/// <hversion> nécessite les privilèges administrateurs." for a denied access or a "txtdrf2.txt"
/// already there, "<happli> <hversion> a rencontré une erreur." for any other failure. Nothing when
/// the check passes or does not run.
std::optional<std::string> probeModuleFolder(const tables::Installation& installation);

} // namespace drf::shell
