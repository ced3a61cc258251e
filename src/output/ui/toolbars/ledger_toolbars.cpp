/*
 * Builds the toolbars of the ledger lists from a table of differences, and the deposit guarantees'
 * toolbar from a set-up of its own. Their actions read the window's state when clicked: the layout
 * and form names kept for the list, the ZSQL cursor behind it, and the selected row or tree node.
 * Printing, dialogs, forms and menus go through the shared ToolbarServices. Sorted prints work on
 * a temporary cursor that exists only while the report runs.
 */
#include "output/ui/toolbars/ledger_toolbars.h"

#include "base/text.h"
#include "explorer/bars/record_opening.h"
#include "explorer/bars/report_headings.h"
#include "explorer/explorer_control.h"
#include "explorer/selection.h"
#include "explorer/tree_names.h"
#include "output/ui/toolbars/list_toolbar.h"
#include "tables/layouts.h"

#include <QToolButton>

#include <array>

namespace drf::toolbars {

namespace {

// `sorted` has to agree with the layouts of the list: a sorted bar provides ZSQL2 for the report,
// while the others provide nothing beyond the list's own ZSQL.
constexpr std::array bars = {
    LedgerBar{.name = "clstbdrfcharges",
              .heading = "ECRITURES DE CHARGES",
              .sorted = true,
              .filter = LedgerFilter::Period},
    LedgerBar{.name = "clstbdrfpret"},
    LedgerBar{.name = "clstbdrftravaux", .filter = LedgerFilter::LastFilter, .filterMenu = true},
    LedgerBar{.name = "clstbdrfrevenus",
              .heading = "ECRITURES DE REVENUS",
              .sorted = true,
              .filter = LedgerFilter::Period,
              .period = PeriodDialogKind::PeriodAndFees},
    LedgerBar{.name = "clstbdrfdetail", .heading = "ECRITURES DE REVENUS", .sorted = true, .goesBack = true},
};

/// The cursor of a sorted print; the layouts of the entry lists name it.
constexpr std::string_view sortedCursor = "ZSQL2";

std::vector<HeaderVariable> printHeadings(explorer::ListWindow& window, const LedgerBar& bar)
{
    // A bar with a heading yields three variables, beginning with zlibetat; a bar without one
    // yields two and leaves zlibetat out altogether.
    std::vector<HeaderVariable> headings;
    if (!bar.heading.empty())
        headings.push_back({"zlibetat", std::string(bar.heading)});
    headings.push_back({"zlibfiltre", window.explorer().lvtitletext().toStdString()});
    headings.push_back({"zcopyright", copyrightLine(window.installation())});
    return headings;
}

/// `ZSQL2`: the rows of `ZSQL` in the order owner, building, lot, payment date.
std::shared_ptr<Cursor> sortedCopy(const Cursor& zsql)
{
    // The copy takes the same columns in the same order, so a column index found in one cursor is
    // valid in the other. Only visible rows are copied, and the list's own cursor keeps its order.
    auto copy = std::make_shared<Cursor>(std::string(sortedCursor), zsql.columnList());
    for (const auto row : zsql.visibleRows()) {
        std::vector<Value> values;
        values.reserve(zsql.columnList().size());
        for (int column = 0; column < static_cast<int>(zsql.columnList().size()); ++column)
            values.push_back(zsql.value(row, column));
        copy->append(values);
    }
    // A column that the list lacks is passed over: without `lot`, the rows are sorted by propr,
    // imm and regltdate.
    std::vector<Cursor::SortKey> keys;
    for (const char* name : {"propr", "imm", "lot", "regltdate"})
        if (const auto column = zsql.columnIndex(name))
            keys.push_back({*column, false});
    copy->sort(keys);
    return copy;
}

void print(explorer::ListWindow& window, ToolbarServices& services, const LedgerBar& bar)
{
    // The null test stands before size(), so a list without a cursor ends here quietly, like an
    // empty one.
    const auto zsql = window.workspace().cursor("ZSQL");
    if (!window.explorer().trdisplay() || zsql == nullptr || zsql->size() == 0)
        return;
    // A list without a layout name has no report, and the button does nothing.
    const std::string layout(trim(window.state().list.reportopenname));
    if (layout.empty())
        return;
    const auto headings = printHeadings(window, bar);
    if (!bar.sorted) {
        services.printReport(window, layout, headings);
        return;
    }
    // The sorted cursor must be in the workspace before the report starts, because the layout
    // finds it by name.
    window.workspace().putCursor(sortedCopy(*zsql));
    // ZSQL2 is closed on success and on failure alike, so no stale copy stays in the workspace;
    // the exception still reaches the caller.
    try {
        services.printReport(window, layout, headings);
    } catch (...) {
        window.workspace().closeCursor(sortedCursor);
        throw;
    }
    window.workspace().closeCursor(sortedCursor);
}

void printMenu(explorer::ListWindow& window, ToolbarServices& services, const LedgerBar& bar)
{
    if (trim(window.state().list.reportopenname).empty())
        return;
    // The print menu reads them when an entry is chosen; they stay set after it.
    for (const auto& heading : printHeadings(window, bar))
        window.publics().set(heading.name, Value(heading.value));
    services.popupMenu(window, PopupMenu::Print, listName(window));
}

void lastFilter(explorer::ListWindow& window)
{
    // When the list has no such entry, it is shown again with an empty filter and an empty title.
    const auto entry = lastFilterEntry(window.installation(), listName(window));
    window.LVMEPLIST(listName(window), entry ? entry->filter : "", entry ? entry->caption : "");
}

/// Buttons 1 to 8 of the deposit guarantees' toolbar, in their own looks.
void guaranteeLooks(GroupToolbar& toolbar)
{
    struct Look
    {
        int number;
        const char* caption;
        const char* picture;
        const char* tooltip;
    };
    constexpr Look looks[] = {
        {1, " Encaisser", "trésorerie16.bmp", "Encaissement du dépôt de garantie"},
        {6, " Rembourser", "banque16.bmp", ""},
        {7, " Compenser", "comptabilité16.bmp", ""},
        {8, " Lettrer", "système16.bmp", ""},
    };
    // Clearing the arrow and the width limits turns a narrow arrow button into one with room for
    // its text. QWIDGETSIZE_MAX is Qt's own default maximum, so setting it lifts an earlier limit.
    for (const auto& look : looks) {
        auto* button = toolbar.button(look.number);
        button->setArrowType(Qt::NoArrow);
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(QString::fromUtf8(look.tooltip));
        toolbar.setCaption(look.number, QString::fromUtf8(look.caption));
        toolbar.setPicture(look.number, look.picture);
    }
    // Buttons 9 and 10 are left out of both lists, since this toolbar shows only the first eight.
    toolbar.arrange({1, 2, 3, 4, 5, 6, 7, 8});
    toolbar.showOnly({1, 2, 3, 4, 5, 6, 7, 8});
}

/// The owner and tenant of the tree on display for a new deposit: both 0 when the node does not
/// give them.
std::pair<int, int> depositKeys(explorer::ListWindow& window)
{
    auto& explorer = window.explorer();
    const auto node = explorer::selectedNode(explorer, explorer.trlistindex());
    const auto& tree = window.state().tree.trtabname;
    // In the owners' tree a single code serves as both owner and tenant, so owner 12 gives {12,
    // 12}.
    if (tree == explorer::trees::owners && node.level >= 1) {
        const int owner = explorer::cellNumber(node.cell);
        return {owner, owner};
    }
    // The same pair sits at a different depth in each tree. Here the tenant is the node and the
    // owner its parent: tenant 340 under owner 12 gives {12, 340}.
    if (tree == explorer::trees::ownerTenants && node.level == 2)
        return {explorer::cellNumber(node.parentCell), explorer::cellNumber(node.cell)};
    // One level lies between owner and tenant in this tree, so the owner is read two levels up.
    if (tree == explorer::trees::buildingTenants && node.level == 3)
        return {explorer::cellNumber(node.grandparentCell), explorer::cellNumber(node.cell)};
    // This tree gives the owner through the node's data and not through a parent's cell.
    if (tree == explorer::trees::allTenants && node.level == 2)
        return {node.data, explorer::cellNumber(node.cell)};
    return {0, 0};
}

/// The selected row's key, or nothing after `HMSG115` when no row is selected.
std::optional<int> selectedKey(explorer::ListWindow& window)
{
    auto& explorer = window.explorer();
    // Both the selection and the current row are required. The message is shown here, so a caller
    // that gets nothing back just stops.
    if (explorer.lvselected() < 0 || explorer.lvListIndex() < 0) {
        window.feedback().monmessage(HMSG115);
        return std::nullopt;
    }
    return static_cast<int>(explorer.lvlistdata(explorer.lvListIndex()));
}

} // namespace

std::span<const LedgerBar> ledgerBars()
{
    return bars;
}

std::optional<FilterEntry> lastFilterEntry(const tables::Installation& installation, std::string_view list)
{
    // Keeps the row with the highest nbar among the "b01" rows of the list. The negated comparison
    // lets a later row win a tie: with nbar 1, 3 and 3, the third row is taken.
    std::optional<tables::Tmenu> last;
    for (auto& row : tables::readFile<tables::Tmenu>(installation.velmdrfs / "tmenu.dbf",
                                                     {"nomform", "type", "nbar", "filtre", "libelle"}))
        if (trim(row.nomform) == trim(list) && trim(row.type) == "b01" && (!last || !(row.nbar < last->nbar)))
            last = std::move(row);
    // The optional tells a missing entry from one whose filter is merely blank.
    if (!last)
        return std::nullopt;
    return FilterEntry{std::string(trim(last->filtre)), std::string(trim(last->libelle))};
}

void makeLedgerToolbar(GroupToolbar& toolbar, const LedgerBar& bar)
{
    auto& window = toolbar.window();
    auto& services = toolbar.services();
    // Clears the buttons first, so that those the bar does not use keep no action; 3 and 10 are
    // set for every ledger bar.
    for (int none : {1, 2, 4, 5, 6, 7, 8, 9})
        toolbar.setAction(none, {});
    toolbar.setAction(3, [&window, &services, &bar] { print(window, services, bar); });
    toolbar.setAction(10, [&window, &services, &bar] { printMenu(window, services, bar); });
    switch (bar.filter) {
    case LedgerFilter::Period:
        // `period` is copied into the action, and the dialog's answer goes straight to
        // applyChoice.
        toolbar.setAction(4, [&window, &services, period = bar.period] {
            applyChoice(window, services.periodDialog(window, period));
        });
        toolbar.button(4)->setToolTip("Afficher une période");
        break;
    case LedgerFilter::LastFilter:
        toolbar.setAction(4, [&window] { lastFilter(window); });
        toolbar.button(4)->setToolTip("Afficher avec le dernier filtre du menu");
        break;
    case LedgerFilter::None:
        break;
    }
    if (bar.filterMenu)
        toolbar.setAction(
            5, [&window, &services] { services.popupMenu(window, PopupMenu::Filter, listName(window)); });
    if (bar.goesBack) {
        // Button 6 is given text, picture and free width in place of its arrow, then moved behind
        // the print buttons.
        auto* back = toolbar.button(6);
        back->setArrowType(Qt::NoArrow);
        back->setMinimumWidth(0);
        back->setMaximumWidth(QWIDGETSIZE_MAX);
        back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toolbar.setCaption(6, " Retour");
        toolbar.setPicture(6, "precedent.bmp");
        toolbar.arrange({3, 10, 6});
        toolbar.setAction(6, [&window] {
            // The name is the one stored when a declaration line was opened in detail. When none
            // is stored, the button does nothing.
            const std::string remembered(trim(window.state().list.lvtabnamep));
            if (!remembered.empty())
                window.LVMEPLIST(remembered);
        });
    }
    // The condition mirrors the actions set above: clstbdrftravaux shows 4 and 5 beside 3 and 10.
    // A new action needs its case here too, or its button stays hidden.
    for (int number = 1; number <= buttonCount; ++number) {
        const bool acts = number == 3 || number == 10 || (number == 4 && bar.filter != LedgerFilter::None) ||
                          (number == 5 && bar.filterMenu) || (number == 6 && bar.goesBack);
        toolbar.button(number)->setVisible(acts);
    }
    toolbar.button(10)->setToolTip("Autres impressions");
    // Must follow the loop, whose setVisible would bring back an arrow hidden for an empty menu.
    toolbar.hideEmptyMenu(10, PopupMenu::Print, listName(window));
    if (bar.filterMenu)
        toolbar.hideEmptyMenu(5, PopupMenu::Filter, listName(window));
    toolbar.place();
}

void makeGuaranteeToolbar(GroupToolbar& toolbar)
{
    auto& window = toolbar.window();
    auto& services = toolbar.services();
    guaranteeLooks(toolbar);
    toolbar.setAction(1, [&window, &services] {
        if (!window.explorer().trdisplay())
            return;
        // A new deposit needs both codes, so a node that gives {0, 0} gets the message and no form
        // opens.
        const auto [owner, tenant] = depositKeys(window);
        if (owner == 0 || tenant == 0) {
            window.feedback().monmessage(HMSG115);
            return;
        }
        // No row is needed for a new deposit: the key is 0 and the form name comes from the list's
        // state, whereas openRow takes it from the selected row.
        services.openForm(window, trim(window.state().list.frmopenname), 0, true, owner, tenant, 0);
    });
    // Shared by three buttons: 2 opens the row's record with (false, 0), 6 creates with kind 1 and
    // 7 creates with kind 2. Owner and tenant are passed as 0, since the row's key identifies the
    // deposit.
    const auto openRow = [&window, &services](bool create, int kind) {
        if (const auto key = selectedKey(window))
            services.openForm(
                window, trim(window.explorer().lvlistcargo(window.explorer().lvListIndex()).toStdString()),
                *key, create, 0, 0, kind);
    };
    toolbar.setAction(2, [openRow] { openRow(false, 0); });
    toolbar.setAction(3, [&window, &services] {
        const std::string layout(trim(window.state().list.reportopenname));
        if (layout.empty())
            return;
        // The headings are put in place here before the run, which is why printReport receives an
        // empty list of them.
        explorer::setReportHeadings(window);
        services.printReport(window, layout, {});
    });
    // The deposit period dialog is not part of the system.
    toolbar.setAction(4, [&window] { window.feedback().monmessage(HMSG900); });
    toolbar.setAction(
        5, [&window, &services] { services.popupMenu(window, PopupMenu::Filter, listName(window)); });
    // The actions copy openRow, which itself holds references to the window and the services, so
    // it may outlast this function.
    toolbar.setAction(6, [openRow] { openRow(true, 1); });
    toolbar.setAction(7, [openRow] { openRow(true, 2); });
    // Both outcomes are messages: a node above level 2 gets HMSG116, a deeper one HMSG900.
    toolbar.setAction(8, [&window] {
        // The matching toolbar is not part of the system.
        window.feedback().monmessage(nodeKeys(window.explorer()).level < 2 ? HMSG116 : HMSG900);
    });
    for (int other : {9, 10})
        toolbar.setAction(other, [&window] { window.feedback().monmessage(HMSG900); });
}

} // namespace drf::toolbars
