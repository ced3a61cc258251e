#pragma once
/// The generic list command bars `clsbarnavbrowser`, `clsbarnavexplorer` and `clsbarnavztab`:
/// one button group each, told apart by a table of what their buttons do.
///
///   1 Créer · 2 Ouvrir · 3 Imprimer [6 print menu] · 4 full list or free filter · 5 filter menu
///
/// A click sets the group's value to the button's number and runs the one click handler, which
/// dispatches on that value; a double click on a list row does what button 2 does, as Enter in
/// the list does (the list answers Enter as a double click), button 2 being the default one.
/// Each action runs under the window's guard: an error is shown once and the bar goes on.

#include "explorer/toolbars.h"

#include <QWidget>

#include <array>
#include <string_view>

class QButtonGroup;
class QToolButton;

namespace drf::explorer {

/// What a button of a generic bar does.
enum class BarAction
{
    None,              ///< no such button
    NotAvailable,      ///< message `HMSG900`
    CreateWithKeys,    ///< Créer, with the owner, building and lot of the tree node
    CreateWithoutKeys, ///< Créer, with owner, building and lot 0
    Open,              ///< Ouvrir the selected row
    PrintWithHeadings, ///< the list report, after the report header variables
    Print,             ///< the list report as it is
    FullList,          ///< the list without a user filter
    FreeFilter,        ///< the free filter dialog
    FilterMenu,        ///< the filter menu of the list
    PrintMenu,         ///< the print menu of the list, after the report header variables
};

struct CommandBarKind
{
    std::string_view className;
    std::string_view openCaption; ///< caption of button 2
    bool initsHelp;               ///< puts the help image back to the start page when created
    std::array<BarAction, 6> actions;
};

/// The message of a button without an action (`HMSG900`).
inline constexpr std::string_view HMSG900 = "Cette commande n'est pas disponible pour cette liste.";

class CommandBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int buttonCount = 6;

    /// Creates the bar in `parent` (the explorer's `containernav`), shown, and places it.
    CommandBar(const CommandBarKind& kind, ListWindow& window, QWidget* parent);

    /// The group's value: the number of the button clicked last, 0 before any.
    int value() const { return value_; }
    void setValue(int number) { value_ = number; }
    /// The group's click handler: the action of the button numbered `value`.
    void click();
    /// Button `number` (1 to 6); nullptr for a button that the bar does not have.
    QToolButton* button(int number) const;

    /// A double click on a list row (`LvItemDblClick`, or Enter in the list): button 2's action.
    void lvitemdblclick();
    /// Mode 1 shows and enables buttons 1 to 5; any other mode changes nothing.
    void mepbarre(int mode);

private:
    void addButtons();
    void act(BarAction action);

    const CommandBarKind& kind_;
    ListWindow& window_;
    QButtonGroup* group_ = nullptr;
    int value_ = 0;
};

/// Registers the three generic bars.
void registerCommandBars(ToolbarRegistry& registry);

} // namespace drf::explorer
