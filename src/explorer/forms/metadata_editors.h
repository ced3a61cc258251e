#pragma once
/// The record editors of the metadata tables of the Systemdrf folder: `frmztab`, `frmztips`,
/// `frmtmenu` and `frmcodeliste`, and the framework's own forms `frmbase` and `frmbase2`, which
/// edit the calling list's table in the host's data folder.

#include "explorer/forms/form_description.h"

#include <span>

namespace drf::explorer {

/// The six descriptions, by the names the lists open them with.
std::span<const FormDescription> metadataEditors();

} // namespace drf::explorer
