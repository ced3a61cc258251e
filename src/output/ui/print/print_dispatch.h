#pragma once
/// The entry to every printed form of a return, and the report runs of the declaration lists.
///
/// `imprimpdf` decides which form an owner files, warns when the owner has more addresses than
/// the form has columns, and hands over to the XFDF writers (which write the file that the PDF
/// reader opens) or to the declaration print dialog. The report runs print the list's rows
/// through a named layout under a heading built from the building, lot or associate; the header
/// variables they create exist only while their layout runs.
///
/// These are the procedures that the toolbars and the commands stored in the menus call by name;
/// the owner, building, lot and associate arrive as the current selection passes them.

#include "explorer/list_window.h"
#include "report/run_report.h"
#include "tables/installation.h"

#include <span>
#include <string>
#include <string_view>

namespace drf {

/// MSG007, the warning that an owner has more addresses than the form has columns; the form is
/// written all the same.
inline constexpr std::string_view tooManyAddresses =
    "(MSG007) - Le nombre d'adresses à imprimer dépasse le nombre de colonnes disponibles sur la "
    "déclaration. L'impression sera partielle. \n\n\nPour sélectionner les adresses à imprimer, cliquer "
    "sur la flèche à droite du bouton Imprimer et choisir Déclaration PDF avec sélection des adresses.";

/// What `imprimpdf` prints; any other value does nothing.
enum class PdfMode : int
{
    Direct = 0,          ///< the owner's form, every address, after the column warning
    SelectAddresses = 1, ///< the declaration print dialog, in address selection
    SavedChoice = 2,     ///< the owner's form over the saved address choice, without warning
    Annex1 = 3,          ///< annex 1 of every address of a company; nothing for a private owner
};

/// `imprimpdf`: writes and opens the owner's form: form 2072-S for a company, form 2044 for every
/// other owner (in `PdfMode::Direct` and `PdfMode::SavedChoice`), or opens the print dialog, or
/// writes the annexes 1. `meuble` is the furnished-letting code of the ledger rows to print.
void imprimpdf(explorer::ListWindow& window, int propr, int meuble, PdfMode mode);

/// `imprimpdfassoc`: writes and opens annex 2 of associate `associate` of company `propr`; asks
/// for an associate when `associate` is 0 and refuses an owner that is not a company.
void imprimpdfassoc(explorer::ListWindow& window, int propr, int associate, int meuble);

/// The heading of a building or lot report, `zlibfiltre1`: the building's name, then, for a lot
/// above 0, " - LOT N°", the lot code, a blank and the lot's name.
std::string buildingHeading(const tables::Installation& installation, int propr, int imm, int lot);

/// The heading of an associate report, `zlibfiltre1`: "ASSOCIE " and the code (nothing for 0),
/// " - " and the associate's name ("Tous les associés" for 0).
std::string associateHeading(const tables::Installation& installation, int propr, int associate);

/// `zcopyright` as the associate reports print it: `hcopyright` - `happli` - `hversion`, from the
/// window's public variables.
std::string reportCopyright(explorer::ListWindow& window);

/// `imprimreportdrf`: the declaration list on display through "RPTDRF" (lists "Déclaration",
/// "D2044d", "D2072SAN1") or "RPTDRFADR" (lists "Déclaration2", "D2044"), under the building or
/// lot heading; any other list prints nothing and says nothing.
void imprimreportdrf(explorer::ListWindow& window, int propr, int imm, int lot,
                     const report::ReportOutput& output = report::Preview{});

/// `imprimreportdrfname`: the same heading over the layout `layout`.
void imprimreportdrfname(explorer::ListWindow& window, int propr, int imm, int lot, std::string_view layout,
                         const report::ReportOutput& output = report::Preview{});

/// `imprimreportdrftaux`: the report by deduction rate, "RPTDRFTAUX", under the building or lot
/// heading.
void imprimreportdrftaux(explorer::ListWindow& window, int propr, int imm, int lot,
                         const report::ReportOutput& output = report::Preview{});

/// `imprimreportdrfassoc`: the associate's declaration, "RPTDRFADRASSOC", under the associate
/// heading and `zcopyright`.
void imprimreportdrfassoc(explorer::ListWindow& window, int propr, int associate,
                          const report::ReportOutput& output = report::Preview{});

/// `imprimreportdrftauxassoc`: the associate's report by deduction rate, "RPTDRFTAUXASSOC".
void imprimreportdrftauxassoc(explorer::ListWindow& window, int propr, int associate,
                              const report::ReportOutput& output = report::Preview{});

/// A report header variable that exists only while one layout runs.
struct HeaderVariable
{
    std::string name;
    std::string value;
};

/// Runs the layout `layout` of the module's REPORTS folder over the window's cursor that the
/// layout names, with `variables` created among the window's public variables just before and
/// removed right after (also when the run fails). A missing or faulty layout raises an `Error`
/// that names it.
void runWindowReport(explorer::ListWindow& window, std::string_view layout,
                     std::span<const HeaderVariable> variables, const report::ReportOutput& output);

/// Runs a declaration report of owner `propr` through `layout`: `heading` as `zlibfiltre1`, the
/// report's title as `zlibetat` (form, year and owner), `zcopyright` as its footer, and `extra`.
void runDeclarationReport(explorer::ListWindow& window, int propr, std::string_view layout,
                          std::string heading, const report::ReportOutput& output,
                          std::span<const HeaderVariable> extra = {});

/// `nomimm`: the trimmed name of the owner's building `imm` (its own record, `general` 1); empty
/// when there is none.
std::string nomimm(const tables::Installation& installation, int propr, int imm);

/// `nomlot`: the trimmed name of the owner's lot `lot` of building `imm`; empty when there is
/// none.
std::string nomlot(const tables::Installation& installation, int propr, int imm, int lot);

/// `nomassoc`: the trimmed name of the owner's associate `associate`; "Tous les associés" for 0,
/// empty when there is none.
std::string nomassoc(const tables::Installation& installation, int propr, int associate);

/// `Nometat`: the form code of owner `propr`, "2072" for a company, else "2044"; an `Error` naming
/// the owner when it is not in `propr`.
std::string Nometat(const tables::Installation& installation, int propr);

} // namespace drf
