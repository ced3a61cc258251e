#pragma once
/// The shape that every list toolbar of the declaration and ledger lists follows (`clstbbase`):
/// a border-less container above the list (below it when the tab bars are at the top), holding
/// the ten-button group `cmdgroup` (`clscmdgroupstd`) and, for some, a notice.
///
/// A toolbar lives from one list fill to the next and keeps no state between clicks: each action
/// reads the window's list context, selection and settings at the moment of the click. An action
/// that fills the list again replaces its own toolbar while it runs, so an action captures the
/// window and the services, never the toolbar. Buttons are hidden, never disabled; the spare
/// buttons 7 to 9 are never shown.
///
/// Buttons 5, 6 and 10 are arrows: 6 sits to the right of button 1, 10 to the right of button 3.

#include "output/ui/toolbars/toolbar_services.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QHBoxLayout;
class QToolButton;

namespace drf::toolbars {

/// The number of buttons of `clscmdgroupstd`.
constexpr int buttonCount = 10;

/// `HMSG116`: an action that needs a building or a lot, asked at the owner level.
inline constexpr std::string_view HMSG116 = "(MSG116) - Veuillez sélectionner un immeuble ou un lot.";
/// `HMSG900`: an action that the module does not offer.
inline constexpr std::string_view HMSG900 = "(MSG900) - Cette fonction n'est pas disponible dans ce module.";
/// `HMSG115`: an action on a row, asked while no row is selected.
inline constexpr std::string_view HMSG115 = "(MSG115) - Veuillez sélectionner une ligne de la liste.";

/// The owner, building and lot of the selected tree node (see `explorer::treeKeys`) with the
/// node's level; all 0 when the tree pane is hidden.
struct TreeKeys
{
    int level = 0;
    int owner = 0;
    int building = 0;
    int lot = 0;
};
TreeKeys nodeKeys(const explorer::ExplorerControl& explorer);

/// The list on display, trimmed: the list being filled while its toolbar is created.
std::string listName(explorer::ListWindow& window);

/// `zcopyright`: `hcopyright` - `happli` - `hversion`.
std::string copyrightLine(const tables::Installation& installation);

class GroupToolbar : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    /// A toolbar with the ten buttons in their default looks and the default actions, each
    /// button shown.
    GroupToolbar(explorer::ListWindow& window, ToolbarServices& services, QWidget* parent);

    explorer::ListWindow& window() const { return window_; }
    ToolbarServices& services() const { return services_; }

    QToolButton* button(int number) const;
    /// The group's value: the number of the button last pressed, 0 before any.
    int value() const { return value_; }

    /// Replaces the action of a button; an empty action does nothing.
    void setAction(int number, Action action);
    /// Shows exactly the buttons listed.
    void showOnly(std::initializer_list<int> numbers);
    void setCaption(int number, const QString& caption);
    void setPicture(int number, const std::string& picture);
    /// Puts the buttons listed first on the bar, in that order; the others follow in their places.
    void arrange(std::initializer_list<int> first);
    /// Adds a text after the buttons.
    void addNotice(const QString& text);
    /// Hides the arrow `number` when the menu `name` that it opens has no entry, so that no
    /// arrow leads nowhere. A menu table that cannot be read keeps the arrow: its click says why.
    void hideEmptyMenu(int number, PopupMenu menu, std::string_view name);

    /// A click of the group with `number` as its value: runs that button's action under the
    /// window's guard.
    void click(int number);
    /// `lvitemdblclick`: a double click on a row performs button 2, shown or not, unless the
    /// toolbar ignores double clicks.
    void lvitemdblclick();
    void ignoreDoubleClicks() { doubleClicks_ = false; }
    /// `mepbarre`: mode 1 shows buttons 1 to 5; any other mode changes nothing.
    void mepbarre(int mode);
    /// `txresized`: the width of the list pane, above the list with the tab bars at the foot,
    /// below it with the tab bars at the top; the list keeps the toolbar's height free.
    void place();

private:
    explorer::ListWindow& window_;
    ToolbarServices& services_;
    QHBoxLayout* buttons_ = nullptr;
    std::array<QToolButton*, buttonCount> button_{};
    std::array<Action, buttonCount> action_{};
    int value_ = 0;
    bool doubleClicks_ = true;
};

/// The default actions of `clscmdgroupstd` on `toolbar`; `frmchoix` is the suffix of the period
/// dialog of button 4, none for the full list.
void setDefaultActions(GroupToolbar& toolbar, std::optional<PeriodDialogKind> frmchoix = std::nullopt);

/// Fills the list again with the result of a choice dialog; nothing for "CANCEL".
void applyChoice(explorer::ListWindow& window, std::string_view result);

} // namespace drf::toolbars
