/*
 * Builds the button bar of a list window and carries out its commands. Three constant kinds map
 * button numbers to actions, and the registry creates a bar from the kind registered under its
 * class name. A button click and a double click on a row take the same path: the number is stored
 * as the bar's value, `click` looks up the action of that value, and `act` runs it under the
 * window's guard. The value must therefore be set before `click` is called.
 */
#include "explorer/bars/command_bar.h"

#include "base/text.h"
#include "explorer/bars/filter_dialog.h"
#include "explorer/bars/graphics.h"
#include "explorer/bars/help_image.h"
#include "explorer/bars/placement.h"
#include "explorer/bars/record_opening.h"
#include "explorer/bars/report_headings.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "explorer/menus/menus.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace drf::explorer {

namespace {

using enum BarAction;

// Position n - 1 holds the action of button n. `NotAvailable` keeps button 3 on screen and answers
// it with a message, whereas `None` leaves button 6 out altogether.
constexpr CommandBarKind browserBar{
    .className = "clsbarnavbrowser",
    .openCaption = " Ouvrir",
    .initsHelp = false,
    .actions = {CreateWithKeys, Open, NotAvailable, FullList, FilterMenu, None},
};
constexpr CommandBarKind explorerBar{
    .className = "clsbarnavexplorer",
    .openCaption = "Ouvrir",
    .initsHelp = true,
    .actions = {CreateWithKeys, Open, PrintWithHeadings, FullList, FilterMenu, PrintMenu},
};
constexpr CommandBarKind ztabBar{
    .className = "clsbarnavztab",
    .openCaption = "Ouvrir",
    .initsHelp = true,
    .actions = {CreateWithoutKeys, Open, Print, FreeFilter, FilterMenu, None},
};

/// How a button looks.
struct ButtonLook
{
    std::string_view caption;
    std::string_view picture;
    std::string_view toolTip;
    bool arrow = false;
};

// Buttons 5 and 6 are bare arrows, so their tooltip is the only text they have. The default case
// serves 6, the one remaining number in `screenOrder`.
ButtonLook lookOf(const CommandBarKind& kind, int number)
{
    switch (number) {
    case 1:
        return {" Créer", "creer.bmp", {}};
    case 2:
        return {kind.openCaption, "ouvrir.bmp", {}};
    case 3:
        return {" Imprimer", "imprimer.bmp", {}};
    case 4:
        return {{}, "rechercher.bmp", "Afficher la liste complète (aucun filtre)"};
    case 5:
        return {{}, {}, "Afficher avec un filtre", true};
    default:
        return {{}, {}, "Imprimer avec un modèle", true};
    }
}

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The order of the buttons on screen: each arrow beside the button whose choices it offers.
constexpr int screenOrder[] = {1, 2, 3, 6, 4, 5};

} // namespace

CommandBar::CommandBar(const CommandBarKind& kind, ListWindow& window, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , window_(window)
{
    setObjectName("barnav");
    setAutoFillBackground(true);
    addButtons();
    if (kind_.initsHelp)
        initTipshelp(window_);
    connect(&window_.explorer(), &ExplorerControl::LvItemDblClick, this, [this] {
        // The signal still arrives while the bar is hidden, and a hidden bar must not open the
        // record.
        if (!isHidden())
            lvitemdblclick();
    });
    // Qt keeps a child hidden when it is added to a parent already on screen, hence the explicit
    // show before the placement.
    show();
    txresized(window_, *this);
}

void CommandBar::addButtons()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    group_ = new QButtonGroup(this);
    for (int number : screenOrder) {
        if (kind_.actions[static_cast<std::size_t>(number - 1)] == None)
            continue;
        const ButtonLook look = lookOf(kind_, number);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("command%1").arg(number));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        if (look.arrow) {
            button->setArrowType(Qt::DownArrow);
            button->setAccessibleName(qtext(look.toolTip));
        } else {
            button->setText(qtext(look.caption));
            button->setIcon(graphicsPicture(window_.installation(), look.picture));
            button->setToolButtonStyle(look.caption.empty() ? Qt::ToolButtonIconOnly
                                                            : Qt::ToolButtonTextBesideIcon);
        }
        if (!look.toolTip.empty())
            button->setToolTip(qtext(look.toolTip));
        // The number is the button's id in the group, which both the click handler and `button`
        // rely on, whatever the order on screen.
        group_->addButton(button, number);
        row->addWidget(button);
    }
    row->addStretch(1);
    connect(group_, &QButtonGroup::idClicked, this, [this](int number) {
        setValue(number);
        click();
    });
}

QToolButton* CommandBar::button(int number) const
{
    // Null when the kind has no such button, for example 6 on the browser bar, so callers must
    // test the result.
    return static_cast<QToolButton*>(group_->button(number));
}

void CommandBar::click()
{
    // A value outside the buttons becomes `None` instead of indexing past the actions. On the
    // explorer bar, value 3 reads `actions[2]`, which is `PrintWithHeadings`.
    const bool known = value_ >= 1 && value_ <= buttonCount;
    const BarAction action = known ? kind_.actions[static_cast<std::size_t>(value_ - 1)] : None;
    window_.guarded([&] { act(action); });
}

void CommandBar::act(BarAction action)
{
    auto& list = window_.state().list;
    switch (action) {
    case None:
    case NotAvailable:
        window_.feedback().monmessage(HMSG900);
        return;
    case CreateWithKeys:
        createRecord(window_, treeKeys(window_.explorer()));
        return;
    case CreateWithoutKeys:
        createRecord(window_, {});
        return;
    case Open:
        openSelectedRow(window_);
        return;
    case PrintWithHeadings:
        if (trim(list.reportopenname).empty())
            return;
        // The headings are set before the report is printed, and the test above leaves them
        // untouched when the list has no report.
        setReportHeadings(window_);
        printReport(window_, trim(list.reportopenname));
        return;
    case Print:
        if (!trim(list.reportopenname).empty())
            printReport(window_, trim(list.reportopenname));
        return;
    case FullList:
        window_.LVMEPLIST(list.lvtabname, "NO FILTER", "(Aucun filtrage)");
        return;
    case FreeFilter:
        // "CANCEL" is the dialog's answer for giving up and leaves the list as it is; other text,
        // even empty, is passed on as the filter.
        if (const std::string typed = frmchoixfiltre(window_); typed != "CANCEL")
            window_.LVMEPLIST(list.lvtabname, typed, typed);
        return;
    case FilterMenu:
        menucontextuel2(list.lvtabname, window_);
        return;
    case PrintMenu:
        if (trim(list.reportopenname).empty())
            return;
        setReportHeadings(window_);
        menucontextuelimp(list.lvtabname, window_);
        return;
    }
}

// Acts as button 2, which is `Open` in all three kinds, and leaves the bar's value at 2.
void CommandBar::lvitemdblclick()
{
    setValue(2);
    click();
}

// Modes other than 1 change nothing. Mode 1 shows and enables buttons 1 to 5 and leaves button 6
// in its current state.
void CommandBar::mepbarre(int mode)
{
    if (mode != 1)
        return;
    for (int number = 1; number <= 5; ++number)
        if (auto* shown = button(number)) {
            shown->setVisible(true);
            shown->setEnabled(true);
        }
}

void registerCommandBars(ToolbarRegistry& registry)
{
    // The lambda keeps a pointer to a namespace-scope constant, so it remains valid whenever the
    // registry creates a bar later.
    for (const CommandBarKind* kind : {&browserBar, &explorerBar, &ztabBar})
        registry.add(kind->className, [kind](ListWindow& window, QWidget* parent) {
            return new CommandBar(*kind, window, parent);
        });
}

} // namespace drf::explorer
