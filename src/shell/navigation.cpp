/*
 * Fills the explorer's list bar, tree and list from the records of ztab.dbf, and answers the
 * control's events. A click on a bar item runs the command stored in its record. `TRMEPGEN` sets
 * up the tree's tabs, a tab change fills the tree, and a node change shows a document or leads
 * through `LVMEPGEN` to the list's tabs, whose change fills the list with `LVMEPLIST`. The names
 * of the current bars, kept here and in the shared window state, link these steps, so they are
 * stored before the tab change that reads them.
 */
#include "shell/navigation.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/selection.h"
#include "platform/path.h"
#include "shell/explorer_object.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

namespace drf::shell {

namespace {

// The number by which the control reports focus on the list and by which `paneShown` is told of
// it; the tree is 2.
constexpr int listPane = 3;
// The Windows virtual-key code of F5, 0x74.
constexpr int keyF5 = 116;

bool isSystemRecord(const tables::Ztab& row)
{
    return trim(row.filtredef) == "SYSTEM";
}

// Table fields may be padded with blanks, so both sides are trimmed. Case still counts: "LBB" and
// "lbb" differ.
bool sameName(std::string_view a, std::string_view b)
{
    return trim(a) == trim(b);
}

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Shows the wait pointer while it lives.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so nested waits, such as `treeChanged` leading to
    // `LVMEPLIST`, each remove their own, also when an exception leaves the scope. A copy would
    // remove one too many, hence the deleted copy operations.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Reads the table again at each call and keeps nothing, so a changed record counts from the next
// lookup.
std::vector<tables::Ztab> ztabRecords(const tables::Installation& installation, std::string_view type)
{
    const auto path =
        platform::findNoCase(installation.velmdrfs, "ztab.dbf").value_or(installation.velmdrfs / "ztab.dbf");
    auto rows = tables::readFile<tables::Ztab>(path);
    std::erase_if(rows, [&](const tables::Ztab& row) { return !sameName(row.type, type); });
    return rows;
}

// The captions are what stands before the first "$" of `lfiltre`: "A;B$C" gives "A;B". Without a
// "$" there are no captions.
std::string tabCaptions(const tables::Ztab& bar)
{
    const auto dollar = bar.lfiltre.find('$');
    return dollar == std::string::npos ? std::string() : bar.lfiltre.substr(0, dollar);
}

// Collects the trimmed lines that start with a dot, from the line after the first "[GLOBAL]" (in
// any case) to the end of the memo. For "[Global]", ".x=1", "note" the result is ".x=1"; without
// the marker it is empty.
std::vector<std::string> colourCommands(std::string_view memo)
{
    std::vector<std::string> commands;
    bool inGlobal = false;
    const std::string text = replaceAll(memo, "\r\n", "\n");
    for (const auto raw : split(text, '\n')) {
        const auto line = trim(raw);
        if (!inGlobal)
            inGlobal = toUpper(line).find("[GLOBAL]") != std::string::npos;
        else if (line.starts_with('.'))
            commands.emplace_back(line);
    }
    return commands;
}

// Joins groups (type LBB) to items (type LBL) through an equal `workarea`. Groups are ordered by
// `workarea` and items by `rang`; the stable sorts leave ties in table order. Items of a hidden
// system group vanish with it, and two groups with the same `workarea` both receive the same
// items. The pointers refer into `ztab`, which must stay unchanged meanwhile.
std::vector<ListBarGroup> listBarGroups(const std::vector<tables::Ztab>& ztab, bool system,
                                        std::string_view hdrf)
{
    auto shown = [system](const tables::Ztab& row) { return system || !isSystemRecord(row); };
    std::vector<const tables::Ztab*> groups;
    for (const auto& row : ztab)
        if (sameName(row.type, "LBB") && shown(row))
            groups.push_back(&row);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const tables::Ztab* a, const tables::Ztab* b) { return a->workarea < b->workarea; });

    std::vector<ListBarGroup> bar;
    for (const auto* group : groups) {
        // The caption may carry the run's `hdrf`: with "2024", the alias "Liste HDRF" becomes
        // "Liste 2024".
        ListBarGroup entry{replaceAll(group->alias, "HDRF", trim(hdrf)), std::string(trim(group->bname)), {}};
        std::vector<const tables::Ztab*> items;
        for (const auto& row : ztab)
            if (sameName(row.type, "LBL") && row.workarea == group->workarea && shown(row))
                items.push_back(&row);
        std::stable_sort(items.begin(), items.end(),
                         [](const tables::Ztab* a, const tables::Ztab* b) { return a->rang < b->rang; });
        for (const auto* item : items)
            entry.items.push_back(
                {std::string(trim(item->alias)), item->amount, std::string(trim(item->bname))});
        bar.push_back(std::move(entry));
    }
    return bar;
}

// `listPane_` takes its steps from the member `hooks_`, since the parameter has been moved from.
// Members are initialised in declaration order, so `hooks_` and `object_` must be declared before
// `listPane_`.
Navigation::Navigation(explorer::ExplorerControl& control, explorer::WindowState& state,
                       const tables::Installation& installation, CommandEnvironment environment,
                       Feedback& feedback, NavigationHooks hooks)
    : control_(control)
    , state_(state)
    , installation_(installation)
    , environment_(std::move(environment))
    , feedback_(feedback)
    , hooks_(std::move(hooks))
    , object_(std::make_shared<ExplorerObject>(control))
    , listPane_(std::make_unique<explorer::ControlListPane>(
          control,
          explorer::ControlListPane::ToolbarSteps{.replace = hooks_.replaceToolbar,
                                                  .showShareTotals = hooks_.showShareTotals},
          object_))
{
    connectEvents();
}

Navigation::~Navigation() = default;

// The control is the context of the connections, so they last as long as it does: it must not emit
// these events once this object is gone.
void Navigation::connectEvents()
{
    using explorer::ExplorerControl;
    QObject::connect(&control_, &ExplorerControl::LbItemClick, &control_,
                     [this](int group, int item) { guarded([&] { itemClicked(group, item); }); });
    QObject::connect(&control_, &ExplorerControl::LbListChange, &control_, [this](int group) {
        // Groups count from 1 and the array from 0: group 3 reads slot 2. Beyond the 20 slots the
        // name is empty.
        lbtabsbarname =
            group >= 1 && group <= 20 ? modulename[static_cast<std::size_t>(group - 1)] : std::string();
    });
    QObject::connect(&control_, &ExplorerControl::TrTabChange, &control_,
                     [this](int tab) { guarded([&] { treeTabChanged(tab); }); });
    QObject::connect(&control_, &ExplorerControl::TrChange, &control_,
                     [this](int node) { guarded([&] { treeChanged(node); }); });
    QObject::connect(&control_, &ExplorerControl::LvTabChange, &control_,
                     [this](int tab) { guarded([&] { listTabChanged(tab); }); });
    QObject::connect(&control_, &ExplorerControl::LvColumnResize, &control_,
                     [this](int, int) { guarded([&] { saveColumnWidths(); }); });
    QObject::connect(&control_, &ExplorerControl::KeyDown, &control_,
                     [this](int key, int shift) { guarded([&] { keyPressed(key, shift); }); });
    QObject::connect(&control_, &ExplorerControl::TrTitleButtonClick, &control_,
                     [this] { control_.setTrdisplay(false); });
    QObject::connect(&control_, &ExplorerControl::FirstDraw, &control_,
                     [this](bool, bool, bool, bool) { guarded([&] { firstDrawn(); }); });
}

// Turns an `Error` into one message and lets the window go on; other exception types pass through.
void Navigation::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& error) {
        feedback_.monmessage(error.what());
    }
}

void Navigation::LBMEPLIST(bool system)
{
    modulename.fill({});
    control_.lbclearlists();
    auto records = ztabRecords(installation_, "LBB");
    const auto items = ztabRecords(installation_, "LBL");
    records.insert(records.end(), items.begin(), items.end());
    int number = 0;
    for (const auto& group : listBarGroups(records, system, installation_.hdrf)) {
        ++number;
        // The first group takes over list 1 by renaming it, and later ones are added, so `number`
        // stays equal to the control's list number. Three groups mean one renaming and two
        // additions.
        if (number == 1)
            control_.setLbbartext(1, qtext(group.caption));
        else
            control_.lbaddlist(qtext(group.caption));
        // Groups after the twentieth are still shown, but their names are not kept.
        if (number <= 20)
            modulename[static_cast<std::size_t>(number - 1)] = group.name;
        for (const auto& item : group.items) {
            const int added = control_.lbaddimageitem(number, qtext(item.caption), item.image);
            // The cargo is the record's `bname`, by which `itemClicked` finds the command again.
            control_.setLbitemcargo(number, added, qtext(item.cargo));
        }
    }
}

// The ZSQL cursor of the previous item is closed before the new command runs. The first record
// with the clicked name wins; if there is none, nothing runs.
void Navigation::itemClicked(int group, int item)
{
    lbtabname = control_.lbitemcargo(group, item).toStdString();
    environment_.workspace.closeCursor("ZSQL");
    for (const auto& record : ztabRecords(installation_, "LBL"))
        if (sameName(record.bname, lbtabname)) {
            runCommand(trim(record.filtre), "ztab « " + lbtabname + " »");
            return;
        }
}

void Navigation::runCommand(std::string_view command, std::string_view origin)
{
    CommandContext context{.self = object_,
                           .mainWindow = environment_.mainWindow,
                           .publics = &environment_.publics,
                           .workspace = &environment_.workspace,
                           .procedures = &environment_.procedures,
                           .forms = &environment_.forms};
    Interpreter(context).run(command, origin);
}

// Returns the first match. Without one, the callers leave the pane with no tabs and no content.
std::optional<tables::Ztab> Navigation::barRecord(std::string_view type, std::string_view name) const
{
    for (auto& record : ztabRecords(installation_, type))
        if (sameName(record.bname, name))
            return record;
    return std::nullopt;
}

void Navigation::TRMEPGEN(std::string_view bar)
{
    // Must be read before `trclearnodes` empties the tree.
    state_.tree.trnouvelindex = control_.trselected();
    state_.tree.trtabsbarname = std::string(bar);
    control_.setTrtabsamount(0);
    control_.setTrtabstype(0);
    control_.trclearnodes();
    control_.trclearcolumns();
    control_.setTrtitletext({});
    control_.setTrdisplay(true);
    control_.setTrvisible(true);
    if (hooks_.paneShown)
        hooks_.paneShown(2, control_.trdisplay());
    control_.setTrtabstext({});
    if (const auto record = barRecord("TRB", bar)) {
        control_.setTrtabsamount(record->amount);
        control_.setTrtabstext(qtext(tabCaptions(*record)));
        // A single tab needs no tab strip, so the type stays 0 unless there are at least two.
        if (record->amount > 1)
            control_.setTrtabstype(tabstype);
    }
    control_.setTrtabsselected(1);
    // Hands over to the tab-change path, where `treeTabChanged` fills the tree.
    control_.trtabchange(1);
    control_.setEnabled(true);
    control_.setVisible(true);
}

// `fieldsname` holds a tree name for each tab, and `SuiteTexte` picks the one of `tab`. Without a
// bar record just the title changes.
void Navigation::treeTabChanged(int tab)
{
    control_.setTrtitletext(qtext(TabsTexte(tab, control_.trtabstext().toStdString())));
    if (const auto record = barRecord("TRB", state_.tree.trtabsbarname))
        TRMEPLIST(trim(SuiteTexte(tab, record->fieldsname)), false);
}

void Navigation::TRMEPLIST(std::string_view treeName, bool expanded)
{
    explorer::TreeEnvironment environment{
        .installation = installation_,
        .window = state_,
        .showListTabs = [this](const std::string& listTabs) { LVMEPGEN(listTabs); },
        .showToolbar = {},
        .dropToolbar =
            [this] {
                // Hooks are optional, and calling an empty `std::function` would throw. The empty
                // name asks for no toolbar.
                if (hooks_.replaceToolbar)
                    hooks_.replaceToolbar({});
            }};
    explorer::trmeplist(control_, environment, treeName, expanded);
}

void Navigation::treeChanged(int node)
{
    (void)node;
    WaitCursor wait;
    const auto selected = explorer::selectedNode(control_, control_.trlistindex());
    // The selection is updated before the list is built, because `LVMEPLIST` passes the same state
    // to the filling step.
    explorer::applyNodeChange(state_.tree.trtabname, selected, state_.selection);
    const auto shows = explorer::nodeShows(state_.tree.trtabname, state_.tree.trtabsbarname, selected);
    if (shows.kind == explorer::NodeShows::Kind::Document) {
        // A document node leaves the list pane as it was.
        if (hooks_.showDocument)
            hooks_.showDocument(selected.data);
        return;
    }
    LVMEPGEN(shows.name);
    // Comes after `LVMEPGEN`, so that it acts on the toolbar in place once the list has been set
    // up.
    if (shows.firstButton)
        listPane_->enableFirstButton(*shows.firstButton);
}

// Showing the same bar again keeps the selected tab, so moving between nodes stays on tab 3, for
// example; another bar starts at tab 1. `max` turns a selection of 0 into 1.
void Navigation::LVMEPGEN(std::string_view bar)
{
    int tab = 1;
    if (bar != lvtabsbarname) {
        control_.setLvtabsamount(0);
        control_.setLvtabsselected(1);
    } else {
        tab = std::max(1, control_.lvtabsselected());
    }
    // `listTabChanged` looks the record up by this name, so it is set before `lvtabchange`.
    lvtabsbarname = std::string(bar);
    control_.lvclearlist();
    control_.setLvtabstext({});
    const auto record = barRecord("LVB", bar);
    if (record) {
        control_.setLvtabsamount(record->amount);
        control_.setLvtabstext(qtext(tabCaptions(*record)));
    }
    control_.setLvdisplay(true);
    control_.setLvvisible(true);
    if (hooks_.paneShown)
        hooks_.paneShown(listPane, control_.lvdisplay());
    control_.setLvtabstype(record && record->amount > 1 ? tabstype : 0);
    control_.setLvtabsselected(tab);
    control_.lvtabchange(tab);
}

void Navigation::listTabChanged(int tab)
{
    if (const auto record = barRecord("LVB", lvtabsbarname))
        LVMEPLIST(trim(SuiteTexte(tab, record->fieldsname)));
}

bool Navigation::LVMEPLIST(std::string_view listName, std::string_view filter, std::string_view label)
{
    WaitCursor wait;
    explorer::ListEnvironment environment{.installation = installation_,
                                          .window = state_,
                                          .workspace = environment_.workspace,
                                          .publics = environment_.publics,
                                          .procedures = &environment_.procedures,
                                          .forms = &environment_.forms,
                                          .mainWindow = environment_.mainWindow,
                                          .feedback = feedback_};
    return explorer::fillList(*listPane_, environment, listName, filter, label);
}

// Stores the widths as one text, such as "80,120,60", in the LVL records that share the current
// list's `modele`. If lists A and B have model M1 and C has M2, a resize in A changes A and B.
// Nothing is written when no list is shown or its record is not found.
void Navigation::saveColumnWidths()
{
    const auto& listName = state_.list.lvtabname;
    if (trim(listName).empty())
        return;
    std::string widths;
    for (int column = 1; column <= control_.lvcolumncount(); ++column)
        widths += (column > 1 ? "," : "") + std::to_string(control_.lvcolumnwidth(column));

    const auto path = platform::findNoCase(installation_.velmdrfs, "ztab.dbf")
                          .value_or(installation_.velmdrfs / "ztab.dbf");
    auto ztab = xbase::Table::open(path, xbase::OpenMode::Shared);
    const tables::Binding<tables::Ztab> keys(ztab, tables::layoutOf<tables::Ztab>(),
                                             {"type", "bname", "modele"});
    // Gathered in one pass before writing, since records of the same model may come before the one
    // that reveals it.
    std::vector<std::pair<std::uint32_t, std::string>> definitions;
    std::optional<std::string> model;
    xbase::RecordReader reader(ztab);
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        const auto row = keys.read(*record);
        if (!sameName(row.type, "LVL"))
            continue;
        definitions.emplace_back(record->recno(), std::string(trim(row.modele)));
        if (!model && sameName(row.bname, listName))
            model = std::string(trim(row.modele));
    }
    if (!model)
        return;
    xbase::Transaction transaction({&ztab});
    tables::Ztab changed;
    changed.columnw = widths;
    // Just `columnw` is named for the update, so the empty fields of `changed` do not overwrite
    // the rest of the record.
    for (const auto& [recno, definitionModel] : definitions)
        if (definitionModel == *model)
            tables::updateRow(ztab, recno, changed, {"columnw"});
    transaction.commit();
}

// Plain F5 with the focus in the list fills it again, without the filter or label of an earlier
// call.
void Navigation::keyPressed(int keyCode, int shift)
{
    if (keyCode == keyF5 && shift == 0 && control_.ControlFocus() == listPane)
        LVMEPLIST(state_.list.lvtabname);
}

// Opens the first item of the first group as a click would, so `LBMEPLIST` must have filled the
// bar before the first drawing.
void Navigation::firstDrawn()
{
    control_.setLbactivelist(1);
    control_.lbitemclick(1, 1);
}

} // namespace drf::shell
