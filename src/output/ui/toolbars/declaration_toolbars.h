#pragma once
/// The toolbars of the declaration lists: the lines of form 2044 or 2072 of the selected owner,
/// building or lot, the annex-1 list of form 2072-S and the associates' lists.
///
/// From them the user computes the owner of the current selection (" Préparer", and the command
/// menu beside it), opens the ledger detail of a summing form line (button 2, and a double click
/// on the line), writes the form and opens it in the PDF reader (" Imprimer"), and opens the
/// command menu of the list's prints (the arrow beside it). The eight toolbars are one mechanism
/// and a table of their differences (`declarationBars`).
///
/// The completion message follows only a computation that ran without error: after " Préparer"
/// when `calculdrf` returned, after the command menu when one of its entries computed an owner
/// (the procedure `calculdrf` leaves the public `calculfait` true).

#include "output/ui/toolbars/toolbar_services.h"

#include <span>
#include <string_view>

namespace drf::toolbars {

class GroupToolbar;

/// `HMSG803`: after a computation, where to print the return from.
inline constexpr std::string_view HMSG803 =
    "(MSG803) - Pour imprimer la déclaration, cliquer sur Imprimer, ou sur la flèche à sa droite et "
    "choisir Déclaration fiscale ou Déclaration PDF avec sélection des adresses.";

/// What " Imprimer" writes.
enum class DeclarationPrint
{
    Return,          ///< `imprimpdf`(owner, 0, mode): mode 2 on the list by address, else 0
    FurnishedReturn, ///< `imprimpdf`(owner, `fiscmeuble`, 0)
    Annex1,          ///< annex 1 of the selected building or isolated lot
    Associate,       ///< `imprimpdfassoc` of the selected associate (0 at the owner level)
    Annex2,          ///< annex 2 of the selected associate
};

/// One declaration toolbar, as it differs from the others.
struct DeclarationBar
{
    std::string_view name;
    /// Buttons 1 and 6 compute (and hide while the automatic calculation is on); otherwise both
    /// are hidden.
    bool prepares = true;
    std::string_view prepareCaption = " Préparer";
    /// The caption of button 2; hidden when empty, the double click still opens the detail.
    std::string_view detailCaption = {};
    /// The detail list of a form line; empty for the list's name followed by "1"; none when
    /// `prepares` is false.
    std::string_view detailList = {};
    DeclarationPrint print = DeclarationPrint::Return;
    /// After the command menu of button 6: the message before the list is filled again.
    bool messageFirst = false;
    /// The command menu of button 10; empty for the list's name followed by `printMenuSuffix`.
    std::string_view printMenu = {};
    std::string_view printMenuSuffix = "1";
};

/// The declaration toolbars by class name.
std::span<const DeclarationBar> declarationBars();

/// Sets up `toolbar` as the declaration toolbar `bar`.
void makeDeclarationToolbar(GroupToolbar& toolbar, const DeclarationBar& bar);

/// The completion message of a computation under the host release, none for an unknown release.
std::string completionMessage(tables::HostRelease release);

} // namespace drf::toolbars
