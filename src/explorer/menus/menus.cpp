/*
 * Builds the pop-up menus of a list from its `tmenu` rows and carries out the choice. Each menu
 * function reads its rows, makes one item per row so that positions match the rows, and waits for
 * the choice. The filter menu fills the list directly with a new filter; the command and print
 * menus go through `thenRefill`, which fills the list after the action with the filter and title
 * that it has by then. Placeholder words are replaced in the captions before display and in the
 * commands just before they run.
 */
#include "explorer/menus/menus.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/bars/graphics.h"
#include "explorer/bars/report_headings.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "explorer/menus/menu_rows.h"
#include "explorer/menus/placeholders.h"

namespace drf::explorer {

namespace {

/// The command menu as its stored commands see it (`this`): its name and mode, and the window.
class MenuObject final : public Object
{
public:
    // The window's object is shared, so it stays alive as long as a command holds this menu
    // object.
    MenuObject(std::string nomform, std::shared_ptr<Object> oform)
        : nomform_(std::move(nomform))
        , oform_(std::move(oform))
    {}

    std::string objectName() const override { return "le menu « " + nomform_ + " »"; }

    // Names are matched exactly, in lower case; any other name is left to the base class.
    Value property(std::string_view name) const override
    {
        if (name == "nomform")
            return nomform_;
        if (name == "nomprg")
            return std::string("menucontextuelcmd");
        if (name == "oform")
            return Value(oform_);
        return Object::property(name);
    }

private:
    std::string nomform_;
    std::shared_ptr<Object> oform_;
};

// The result refers to the window's own selection and settings, so it must not outlive the window;
// only the year is a copy.
PlaceholderValues placeholderValues(ListWindow& window)
{
    return {.selection = window.state().selection,
            .declaration = window.declaration(),
            .currentYear = Date::today().year()};
}

PopupItem menuItem(ListWindow& window, const std::string& caption, const tables::Tmenu& row)
{
    if (isSeparator(caption))
        return {.separator = true};
    // A level of 0 in the row counts as 1, the flush level.
    return {.caption = std::string(trim(caption)),
            .picture = numberedPicture(window.installation(), row.image),
            .level = row.level == 0 ? 1 : row.level};
}

/// Runs `step`, showing its error once, then fills the list again.
void thenRefill(ListWindow& window, const std::function<void()>& step)
{
    // Only `Error` is caught here: any other exception leaves the function and the list is not
    // filled again.
    try {
        step();
    } catch (const Error& error) {
        window.feedback().monmessage(error.what());
    }
    refillList(window);
}

void runCommands(ListWindow& window, std::string_view menuName, const std::vector<tables::Tmenu>& rows,
                 int position)
{
    // The context is this function's own, so setting its `self` gives the commands the menu as
    // `this`.
    CommandContext context = window.commandContext();
    context.self = std::make_shared<MenuObject>(std::string(trim(menuName)), window.commandObject());
    const auto values = placeholderValues(window);
    for (const auto& row : rows)
        if (nbarValue(row) == position && !trim(row.filtre).empty())
            Interpreter(context).run(trim(menuCommand(row.filtre, values)),
                                     "tmenu « " + std::string(trim(menuName)) + " », entrée " +
                                         std::string(trim(row.nbar)));
}

} // namespace

void refillList(ListWindow& window)
{
    const auto& list = window.state().list;
    // The title on display is read before the fill and handed back to it, so the list keeps its
    // caption.
    const std::string title = window.explorer().lvtitletext().toStdString();
    window.LVMEPLIST(trim(list.lvtabname), list.ecfiltre, title);
}

bool menucontextuel2(std::string_view listName, ListWindow& window)
{
    const auto rows = menuRows(window.installation(), listName, filterMenu);
    if (rows.empty())
        return false;
    std::vector<PopupItem> items;
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(isSeparator(row.libelle) ? PopupItem{.separator = true}
                                                 : PopupItem{.caption = std::string(trim(row.libelle))});
    const int chosen = window.popup(items);
    // The position counts separators, so it indexes `rows` directly once 1 is taken off. A closed
    // menu still returns true, because true means that the menu had rows.
    if (chosen < 1 || isSeparator(rows[static_cast<std::size_t>(chosen - 1)].libelle))
        return true;
    const auto& row = rows[static_cast<std::size_t>(chosen - 1)];
    // The row's filter replaces the current one instead of adding to it.
    window.LVMEPLIST(window.state().list.lvtabname, trim(row.filtre), trim(row.libelle));
    return true;
}

bool menucontextuelcmd(std::string_view menuName, ListWindow& window)
{
    const auto rows = menuRows(window.installation(), menuName, commandMenu);
    if (rows.empty())
        return false;
    const auto values = placeholderValues(window);
    std::vector<PopupItem> items;
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(menuItem(window, menuCaption(row.libelle, values), row));
    const int chosen = window.popup(items);
    if (chosen < 1)
        return true;
    thenRefill(window, [&] { runCommands(window, menuName, rows, chosen); });
    return true;
}

bool menucontextuelimp(std::string_view listName, ListWindow& window)
{
    const auto rows = menuRows(window.installation(), listName, printMenu);
    if (rows.empty())
        return false;
    std::vector<PopupItem> items;
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(menuItem(window, row.libelle, row));
    const int chosen = window.popup(items);
    if (chosen < 1)
        return true;
    // The position completes the layout name: "etat" and the third item give "etat3". Separators
    // count too, so inserting a row shifts the layouts of the items after it.
    const std::string layout = std::string(trim(window.state().list.reportopenname)) + std::to_string(chosen);
    thenRefill(window, [&] { printReport(window, layout); });
    return true;
}

} // namespace drf::explorer
