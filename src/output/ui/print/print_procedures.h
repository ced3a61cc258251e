#pragma once
/// The print procedures and dialogs by the names that the commands of the menus call: the print
/// dispatch, the report runs, the look-ups, the address count, the period dialogs, and the two
/// print dialogs among the forms.
///
/// A procedure that receives the main window (`ofrmref`) works on the window that registered it
/// and ignores the argument. The reports go where the window sends them: its preview, as a rule.

#include "explorer/list_window.h"
#include "script/procedures.h"

namespace drf {

/// `imprimpdf`, `imprimpdfassoc`, `imprimreportdrf`, `imprimreportdrfname`,
/// `imprimreportdrftaux`, `imprimreportdrfassoc`, `imprimreportdrftauxassoc`, `nomimm`,
/// `nomlot`, `nomassoc`, `Nometat`, `nblotdrf`, `frmchoix` and `frmchoix2`.
void registerPrinting(Procedures& procedures, explorer::ListWindow& window);

/// `frmimprimdrf` and `frmimprimassoc`, opened under the record-form opening protocol with the
/// furnished-letting code (and, for the declaration, the selection flag) after it.
void registerPrintForms(Procedures& forms, explorer::ListWindow& window);

} // namespace drf
