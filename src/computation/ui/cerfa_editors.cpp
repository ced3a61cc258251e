/*
 * Holds the constant descriptions of four record editors, on the tables `cerfa`, `cerfar`,
 * `cerfap` and `cerfac`, and hands them out as one span. The first editor also carries a command
 * that saves the form shown, reads its current row and passes that row's `cerfa` value to
 * `prepacerfa`.
 */
#include "computation/ui/cerfa_editors.h"

#include "computation/cerfa_expansion.h"
#include "explorer/forms/record_form.h"
#include "explorer/list_window.h"

#include <QApplication>
#include <QScopeGuard>

namespace drf {

namespace {

using enum explorer::ControlKind;
using explorer::FormDescription;
using explorer::FormField;
using TableFolder = explorer::FormFolder;

// The four tables share this key field and the label field below, so their descriptions all use
// both constants.
constexpr FormField cerfaKey = {"cerfa", "CERFA", Line, 5};
constexpr FormField ordreLabel = {"ordre", "Ordre :", Line, 5};

constexpr FormField cerfaFields[] = {
    {"groupe", "Groupe", Line, 1}, {"type", "Type", Line, 1},
    {"rub", "Rubrique", Line, 3},  {"srub", "Sous Rubr", Line, 1},
    {"texte", "Texte", Line, 120}, {"ncol", "Nb Col.", Number},
    {"t", "T", Line, 1},           {"bold", "Bold", Line, 1},
    {"calcul", "Calcul", Lines},
};

constexpr FormField cerfarFields[] = {
    {"groupe", "Groupe", Number},
    {"crl", "CRL", Number},
    {"special", "Special", Line, 3},
};

// `cerfap` and `cerfac` are edited through the same fields, so one list serves both.
constexpr FormField termFields[] = {
    {"sens", "Sens", Number},      {"crl", "CRL", Number},        {"special", "Spécial", Line, 3},
    {"ccerfa", "CCerfa", Line, 5}, {"cordre", "COrdre", Line, 5},
};

/// "Créer R,C,P": expands the formulas of the form shown into its term tables.
void expandShownForm(explorer::RecordForm& form)
{
    // The expansion gets the table folder and not the form, so pending input has to be saved
    // first; if that does not succeed, nothing is expanded.
    if (!form.saveBeforeCommand())
        return;
    const auto row = form.currentRow();
    if (!row)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the pointer also when `prepacerfa` throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    auto& window = form.window();
    prepacerfa(window.installation().velmdrfd, row->at("cerfa"), window.feedback());
}

constexpr explorer::FormCommand cerfaCommands[] = {{"Créer R,C,P", &expandShownForm}};

// Copy values are given as text even for a number field, hence "0" for `groupe`.
constexpr FormDescription editors[] = {
    {.name = "frmcerfa",
     .caption = "CERFA",
     .folder = TableFolder::ModuleData,
     .table = "cerfa.dbf",
     .order = "ordre",
     .key = cerfaKey,
     .label = ordreLabel,
     .fields = cerfaFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "ordre", .value = ""},
     .commands = cerfaCommands},
    {.name = "frmcerfar",
     .caption = "CERFAR",
     .folder = TableFolder::ModuleData,
     .table = "cerfar.dbf",
     .order = "ordre",
     .key = cerfaKey,
     .label = ordreLabel,
     .fields = cerfarFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "groupe", .value = "0"}},
    {.name = "frmcerfap",
     .caption = "CERFAP",
     .folder = TableFolder::ModuleData,
     .table = "cerfap.dbf",
     .order = "ordre",
     .key = cerfaKey,
     .label = ordreLabel,
     .fields = termFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "cordre", .value = ""}},
    {.name = "frmcerfac",
     .caption = "CERFAC",
     .folder = TableFolder::ModuleData,
     .table = "cerfac.dbf",
     .order = "ordre",
     .key = cerfaKey,
     .label = ordreLabel,
     .fields = termFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "cordre", .value = ""}},
};

} // namespace

std::span<const FormDescription> cerfaEditors()
{
    // The array has static storage, so the span stays valid as long as the program runs.
    return editors;
}

} // namespace drf
