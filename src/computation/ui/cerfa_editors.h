#pragma once
/// The record editors of the form-line tables of the Datadrf folder: `frmcerfa` for the lines of
/// `cerfa`, with "Créer R,C,P" that expands the shown form's formulas into its term tables, and
/// `frmcerfar`, `frmcerfap` and `frmcerfac` for the term tables themselves, whose rows last until
/// the next expansion of their form.

#include "explorer/forms/form_description.h"

#include <span>

namespace drf {

/// The four descriptions, by the names the lists open them with.
std::span<const explorer::FormDescription> cerfaEditors();

} // namespace drf
