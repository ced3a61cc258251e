/*
 * Builds a bar of ten numbered buttons for a list window and supplies the behaviour that each
 * list's own toolbar starts from. The constructor wires every button to `click(number)`, which
 * runs whatever action is stored under that number, so replacing an action never touches the
 * signal connections. The default actions read the list name, layout, selected row and tree node
 * only when they run. Methods that can change the bar's height or its set of buttons mostly end in
 * `place()`, which sizes and positions the bar again.
 */
#include "output/ui/toolbars/list_toolbar.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/bars/graphics.h"
#include "explorer/bars/help_image.h"
#include "explorer/bars/placement.h"
#include "explorer/bars/record_opening.h"
#include "explorer/bars/report_headings.h"
#include "explorer/explorer_control.h"
#include "explorer/selection.h"
#include "output/ui/dialogs/period_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace drf::toolbars {

namespace {

// One row of `looks`, found by button number minus 1. For an arrow only the tooltip is used: the
// constructor reads neither its caption nor its picture.
struct ButtonLook
{
    const char* caption;
    const char* picture;
    const char* tooltip;
    bool arrow;
};

/// The ten buttons of `clscmdgroupstd`, by number from 1.
constexpr std::array<ButtonLook, buttonCount> looks = {{
    {" Créer", "creer.bmp", "", false},
    {" Ouvrir", "ouvrir.bmp", "", false},
    {" Imprimer", "imprimer.bmp", "", false},
    {"", "rechercher.bmp", "Afficher la liste complète (aucun filtre)", false},
    {"", "", "Afficher avec un filtre", true},
    {"", "", "", true},
    {"", "", "", false},
    {"", "", "", false},
    {"", "", "", false},
    {"", "", "", true},
}};

/// The order of the buttons on the bar: each arrow to the right of the button it completes.
constexpr std::array<int, buttonCount> placeOrder = {1, 6, 2, 3, 10, 4, 5, 7, 8, 9};

} // namespace

TreeKeys nodeKeys(const explorer::ExplorerControl& explorer)
{
    if (!explorer.trdisplay())
        return {};
    const auto node = explorer::selectedNode(explorer, explorer.trlistindex());
    const auto keys = explorer::treeKeys(node);
    return {node.level, keys.owner, keys.building, keys.lot};
}

// Returns an own copy, so the name does not depend on the window's list state while the list is
// filled again.
std::string listName(explorer::ListWindow& window)
{
    return std::string(trim(window.state().list.lvtabname));
}

std::string copyrightLine(const tables::Installation& installation)
{
    return installation.hcopyright + " - " + installation.happli + " - " + installation.hversion;
}

// Buttons are created in the order of `placeOrder` but stored by number. The second one created is
// number 6: it stands second on the bar and goes into `button_[5]`, so `button(6)` finds it
// wherever `arrange` later puts it.
GroupToolbar::GroupToolbar(explorer::ListWindow& window, ToolbarServices& services, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , services_(services)
{
    setObjectName("barnav");
    setAutoFillBackground(true);
    buttons_ = new QHBoxLayout(this);
    buttons_->setContentsMargins(2, 2, 2, 2);
    buttons_->setSpacing(1);
    for (int number : placeOrder) {
        const auto& look = looks[static_cast<std::size_t>(number - 1)];
        auto* button = new QToolButton(this);
        button->setObjectName(QString("Command%1").arg(number));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolTip(QString::fromUtf8(look.tooltip));
        if (look.arrow) {
            button->setArrowType(Qt::DownArrow);
            button->setFixedWidth(16);
        } else {
            button->setText(QString::fromUtf8(look.caption));
            button->setIcon(explorer::graphicsPicture(window.installation(), look.picture));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        button->setVisible(number < 7);
        connect(button, &QToolButton::clicked, this, [this, number] { click(number); });
        buttons_->addWidget(button);
        button_[static_cast<std::size_t>(number - 1)] = button;
    }
    // The stretch pushes the buttons to the left and must stay the last layout item, because
    // `addNotice` inserts just before the last item.
    buttons_->addStretch(1);

    explorer::initTipshelp(window);
    setDefaultActions(*this);
    auto& explorer = window.explorer();
    // Passing `this` as the context object makes Qt drop the connection when the toolbar is
    // destroyed, so a double click cannot reach a replaced bar that is gone.
    connect(&explorer, &explorer::ExplorerControl::LvItemDblClick, this, [this] {
        if (!isHidden())
            lvitemdblclick();
    });
}

// Gives null outside 1 to 10. The other methods here use the result unchecked, so their callers
// must pass a number in that range.
QToolButton* GroupToolbar::button(int number) const
{
    return number >= 1 && number <= buttonCount ? button_[static_cast<std::size_t>(number - 1)] : nullptr;
}

void GroupToolbar::setAction(int number, Action action)
{
    if (number >= 1 && number <= buttonCount)
        action_[static_cast<std::size_t>(number - 1)] = std::move(action);
}

void GroupToolbar::showOnly(std::initializer_list<int> numbers)
{
    for (int number = 1; number <= buttonCount; ++number)
        button(number)->setVisible(std::find(numbers.begin(), numbers.end(), number) != numbers.end());
    place();
}

void GroupToolbar::setCaption(int number, const QString& caption)
{
    button(number)->setText(caption);
}

void GroupToolbar::setPicture(int number, const std::string& picture)
{
    button(number)->setIcon(explorer::graphicsPicture(window_.installation(), picture));
}

// Each button is taken out and put back at the next slot from the left. From 1, 6, 2, 3, 10, a
// call with {3, 1} gives first 3, 1, 6, 2, 10, and the second step leaves 1 in slot 1.
void GroupToolbar::arrange(std::initializer_list<int> first)
{
    int slot = 0;
    for (int number : first) {
        buttons_->removeWidget(button(number));
        buttons_->insertWidget(slot++, button(number));
    }
}

void GroupToolbar::addNotice(const QString& text)
{
    // A stretch of 4 against the closing stretch of 1 gives the text most of the spare width. A
    // second notice lands to the right of the first.
    auto* notice = new QLabel(text, this);
    notice->setObjectName("notice");
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    // Beside the buttons, before the stretch that ends the bar.
    buttons_->insertWidget(buttons_->count() - 1, notice, 4);
    place();
}

void GroupToolbar::hideEmptyMenu(int number, PopupMenu menu, std::string_view name)
{
    bool empty = false;
    try {
        empty = !services_.menuHasEntries(window_, menu, name);
    } catch (const Error&) {
        // Left shown: opening the menu reads the table again and reports the error.
    }
    if (empty) {
        button(number)->hide();
        place();
    }
}

// The value is stored before the action starts and no member is touched after `guarded`, since the
// toolbar may no longer exist by then. Keep the guarded call last.
void GroupToolbar::click(int number)
{
    value_ = number;
    if (number < 1 || number > buttonCount)
        return;
    // The action may fill the list again, which replaces this toolbar: it is taken by value.
    const Action action = action_[static_cast<std::size_t>(number - 1)];
    if (action)
        window_.guarded(action);
}

// Goes through `click`, so `value()` becomes 2 and the action runs under the same guard as a real
// press.
void GroupToolbar::lvitemdblclick()
{
    if (doubleClicks_)
        click(2);
}

void GroupToolbar::mepbarre(int mode)
{
    if (mode != 1)
        return;
    for (int number = 1; number <= 5; ++number) {
        button(number)->setVisible(true);
        button(number)->setEnabled(true);
    }
}

// The height is fixed first because the positioning works with the bar's size; `raise` then puts
// the bar above its sibling widgets. Call this after a change to what the bar shows.
void GroupToolbar::place()
{
    setFixedHeight(sizeHint().height());
    explorer::txresized(window_, *this);
    raise();
}

// The result string holds the title first, while `LVMEPLIST` takes the filter before the title.
void applyChoice(explorer::ListWindow& window, std::string_view result)
{
    if (const auto choice = splitChoice(result))
        window.LVMEPLIST(listName(window), choice->filter, choice->title);
}

// The lambdas hold references to the window and the services, not to the toolbar, so both must
// outlive any action still running. Calling this again overwrites all ten actions, including those
// a toolbar has set itself; specific actions must therefore be set afterwards.
void setDefaultActions(GroupToolbar& toolbar, std::optional<PeriodDialogKind> frmchoix)
{
    auto& window = toolbar.window();
    auto& services = toolbar.services();
    toolbar.setAction(1,
                      [&window] { explorer::createRecord(window, explorer::treeKeys(window.explorer())); });
    toolbar.setAction(2, [&window] { explorer::openSelectedRow(window); });
    // Shared by button 3 (direct print) and button 10 (print menu). A list without a layout name
    // stops both, so the menu does not open either.
    const auto listPrint = [&window, &services](bool menu) {
        const std::string layout(trim(window.state().list.reportopenname));
        if (layout.empty())
            return;
        explorer::setReportHeadings(window);
        auto& explorer = window.explorer();
        const int row = explorer.lvListIndex();
        // The selected row's data is cut to an integer and passed as text: data 42 gives "42", and
        // no selection gives "0".
        const std::string key = row < 0 ? "0" : std::to_string(static_cast<int>(explorer.lvlistdata(row)));
        if (menu) {
            // The print menu reads the headings when an entry is chosen; `zcle` lives while it is open.
            window.publics().set("zcle", Value(key));
            services.popupMenu(window, PopupMenu::Print, window.state().list.lvtabname);
            window.publics().erase("zcle");
            return;
        }
        // The direct print hands the key over as a header variable instead of a window public. The
        // span points at this local, which lives until `printReport` returns.
        const HeaderVariable zcle{"zcle", key};
        services.printReport(window, layout, std::span(&zcle, 1));
    };
    toolbar.setAction(3, [listPrint] { listPrint(false); });
    toolbar.setAction(10, [listPrint] { listPrint(true); });
    // `frmchoix` is captured by value because the parameter is gone when the button is pressed.
    // Without a dialog kind the button asks for the unfiltered list straight away.
    toolbar.setAction(4, [&window, &services, frmchoix] {
        if (!frmchoix) {
            window.LVMEPLIST(listName(window), "NO FILTER", "(Aucun filtrage)");
            return;
        }
        applyChoice(window, services.periodDialog(window, *frmchoix));
    });
    toolbar.setAction(5, [&window, &services] {
        services.popupMenu(window, PopupMenu::Filter, window.state().list.lvtabname);
    });
    // An empty action makes `click` record the number and do nothing more, so arrow 6 has no
    // effect until a toolbar gives it an action.
    for (int spare : {6, 7, 8})
        toolbar.setAction(spare, {});
    // Level 0 or 1 asks for a building or lot, level 2 and deeper reports the function as
    // unavailable. A hidden tree counts as level 0, so it gets the first message.
    toolbar.setAction(9, [&window] {
        // The matching toolbar is not part of the system.
        window.feedback().monmessage(nodeKeys(window.explorer()).level < 2 ? HMSG116 : HMSG900);
    });
}

} // namespace drf::toolbars
