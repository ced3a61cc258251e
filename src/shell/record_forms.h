#pragma once
/// The record forms that stored commands and list toolbars open by name (`DO FORM name WITH ...`):
/// the metadata editors, the form-line editors and the framework's own forms. Each is opened with
/// the record-form opening protocol: the calling window, the option number, the row's key
/// `code_fic` (0 for a new row), the create flag, and the owner, building and lot of a new row.

#include "script/procedures.h"

namespace drf::shell {

class MainWindow;

void registerRecordForms(Procedures& forms, MainWindow& window);

} // namespace drf::shell
