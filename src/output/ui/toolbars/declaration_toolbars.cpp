/*
 * Builds the declaration toolbars from one table: makeDeclarationToolbar reads a row of `bars` and
 * ties the buttons to the functions above it. These take the owner, building or associate from the
 * window at click time and hand them to the shared ToolbarServices, which compute, print and open
 * menus. Command menus get their headings through the window's publics, set before the menu opens,
 * and one of these publics reports back whether an owner was computed. After a computation the
 * list is filled again, so that it shows the new figures.
 */
#include "output/ui/toolbars/declaration_toolbars.h"

#include "base/text.h"
#include "computation/ui/calculation_dialog.h"
#include "explorer/explorer_control.h"
#include "output/ui/toolbars/list_toolbar.h"
#include "tables/layouts.h"

#include <QToolButton>

#include <array>
#include <optional>

namespace drf::toolbars {

namespace {

/// The declaration list with address columns (`_LVTAB1512`), printed with the saved choice.
constexpr std::string_view listByAddress = "Déclaration2";

/// The public that `calculdrf` sets once an owner was computed.
constexpr std::string_view computedFlag = "calculfait";

// Fields left out keep their defaults: `clstbdrf2072` computes, prints the plain return and
// derives its detail list and print menu from the name of the list. Toolbar actions hold
// references to these elements, so the array must keep static storage.
constexpr std::array bars = {
    DeclarationBar{.name = "clstbdrfm",
                   .prepareCaption = "Préparer",
                   .print = DeclarationPrint::FurnishedReturn,
                   .messageFirst = true},
    DeclarationBar{.name = "clstbdrf2072"},
    DeclarationBar{.name = "clstbdrf"},
    DeclarationBar{.name = "cls2044", .detailList = "Déclaration21"},
    DeclarationBar{
        .name = "cls2044d", .detailCaption = " Détail", .detailList = "Déclaration21", .printMenu = "D20441"},
    DeclarationBar{.name = "cls2072san1",
                   .detailCaption = "Voir détail",
                   .detailList = "Déclaration1",
                   .print = DeclarationPrint::Annex1,
                   .printMenu = "D2072SAN1"},
    DeclarationBar{.name = "clstbdrfrepartm",
                   .prepares = false,
                   .print = DeclarationPrint::Associate,
                   .printMenuSuffix = ""},
    DeclarationBar{.name = "clstbdrfrepart",
                   .prepares = false,
                   .print = DeclarationPrint::Annex2,
                   .printMenuSuffix = ""},
};

std::string listTitle(explorer::ListWindow& window)
{
    return window.explorer().lvtitletext().toStdString();
}

/// Fills the list on display again with its filter and title.
void refill(explorer::ListWindow& window)
{
    // The name, filter and title are read from the current state and passed back unchanged, so the
    // user stays on the same selection of lines.
    window.LVMEPLIST(listName(window), window.state().list.ecfiltre, listTitle(window));
}

void setMenuHeadings(explorer::ListWindow& window)
{
    // Both publics must be set before a menu opens. prepareMenu erases them afterwards, whereas
    // printMenu leaves them set.
    window.publics().set("zlibfiltre", Value(listTitle(window)));
    window.publics().set("zcopyright", Value(copyrightLine(window.installation())));
}

void prepare(explorer::ListWindow& window, ToolbarServices& services)
{
    if (!window.explorer().trdisplay())
        return;
    // The message comes before the refill here whatever `messageFirst` says; that field governs
    // the command menu alone. An exception from the computation skips both steps.
    services.calculdrf(window, window.state().selection.ecpropr);
    window.feedback().monmessage(completionMessage(window.installation().versionvelm));
    refill(window);
}

void prepareMenu(explorer::ListWindow& window, ToolbarServices& services, const DeclarationBar& bar)
{
    setMenuHeadings(window);
    // Reset before the menu opens, so that a true value left by an earlier computation is not
    // taken for one made from this menu.
    window.publics().set(computedFlag, Value(false));
    const auto forget = [&window] {
        window.publics().erase("zlibfiltre");
        window.publics().erase("zcopyright");
        window.publics().erase(computedFlag);
    };
    // The publics are erased on the failing path too, then the exception goes on to the caller;
    // neither message nor refill follows.
    try {
        services.popupMenu(window, PopupMenu::Command, listName(window));
    } catch (...) {
        forget();
        throw;
    }
    // Read before forget() erases the public. The type test guards logical() in case an entry of
    // the menu removed the flag or gave it another type.
    const bool computed =
        window.publics().get(computedFlag).isLogical() && window.publics().get(computedFlag).logical();
    forget();
    const auto message = [&window, computed] {
        if (computed)
            window.feedback().monmessage(completionMessage(window.installation().versionvelm));
    };
    // The list is filled again in both branches, even when no owner was computed; only the message
    // depends on `computed`.
    if (bar.messageFirst) {
        message();
        refill(window);
    } else {
        refill(window);
        message();
    }
}

/// The type of the first line of `cerfa`, of either form, whose line number is `rub`.
std::optional<std::string> lineType(const tables::Installation& installation, std::string_view rub)
{
    // The stored number is trimmed but `rub` is not, so callers must pass it without padding.
    for (const auto& line :
         tables::readFile<tables::Cerfa>(installation.velmdrfd / "cerfa.dbf", {"rub", "type"}))
        if (trim(line.rub) == rub)
            return std::string(trim(line.type));
    return std::nullopt;
}

void openDetail(explorer::ListWindow& window, const DeclarationBar& bar)
{
    auto& explorer = window.explorer();
    const int row = explorer.lvListIndex();
    // No current row and a row whose data is 0 are treated alike: there is no form line to open.
    const int key = row < 0 ? 0 : static_cast<int>(explorer.lvlistdata(row));
    if (key == 0)
        return;
    const std::string rub = std::to_string(key);
    // An unknown line gives an empty optional, which also differs from "R", so it opens nothing
    // either.
    if (lineType(window.installation(), rub) != "R")
        return;
    const std::string list = listName(window);
    // Remembered before the list changes, because the back button of the ledger detail toolbar
    // reopens the list named here.
    window.state().list.lvtabnamep = list;
    // For instance, on "Déclaration2" with no `detailList`, row key 211 opens "Déclaration21" with
    // the filter ALLTRIM(rub) == "211".
    const std::string detail = bar.detailList.empty() ? list + "1" : std::string(bar.detailList);
    window.LVMEPLIST(detail, "ALLTRIM(rub) == \"" + rub + "\"",
                     std::string(trim(listTitle(window))) + " - Ligne " + rub);
}

bool listHasRows(explorer::ListWindow& window)
{
    // A missing cursor counts as an empty list, so the print button then does nothing.
    const auto zsql = window.workspace().cursor("ZSQL");
    return zsql != nullptr && zsql->size() > 0;
}

void print(explorer::ListWindow& window, ToolbarServices& services, DeclarationPrint what)
{
    if (!window.explorer().trdisplay() || !listHasRows(window))
        return;
    const auto keys = nodeKeys(window.explorer());
    const int meuble = window.declaration().fiscmeuble;
    // In the associates' tree a level-2 node is an associate, coded like a building.
    const int associate = keys.level == 2 ? keys.building : 0;
    switch (what) {
    case DeclarationPrint::Return:
        // The list by address uses the saved choice of addresses; the other lists print directly.
        // The furnished code is 0 in both cases.
        services.imprimpdf(window, keys.owner, 0,
                           listName(window) == listByAddress ? PdfMode::SavedChoice : PdfMode::Direct);
        return;
    case DeclarationPrint::FurnishedReturn:
        services.imprimpdf(window, keys.owner, meuble, PdfMode::Direct);
        return;
    case DeclarationPrint::Annex1:
        // A building node needs a building code, and a lot node is accepted only when it belongs
        // to no building. Level 3 with building 5 and lot 2 therefore gets the message, while
        // level 3 with building 0 and lot 2 is printed.
        if ((keys.level == 2 && keys.building != 0) || (keys.level == 3 && keys.building == 0))
            services.PDF2072SAN1(window, keys.owner, keys.building, keys.lot);
        else
            window.feedback().monmessage("Ce niveau ne correspond pas à un immeuble");
        return;
    case DeclarationPrint::Associate:
        services.imprimpdfassoc(window, keys.owner, associate, meuble);
        return;
    case DeclarationPrint::Annex2:
        // The owner level is refused here, although the previous case accepts it and passes
        // associate 0.
        if (keys.level == 1)
            window.feedback().monmessage("Veuillez sélectionner un associé");
        else
            services.PDF2072SAN2(window, keys.owner, associate);
        return;
    }
}

/// The command menu of button 10.
std::string printMenuName(explorer::ListWindow& window, const DeclarationBar& bar)
{
    // A fixed menu name wins over the suffix. Otherwise "Déclaration2" with the default suffix
    // gives "Déclaration21", and an empty suffix gives the list's own name.
    return bar.printMenu.empty() ? listName(window) + std::string(bar.printMenuSuffix)
                                 : std::string(bar.printMenu);
}

void printMenu(explorer::ListWindow& window, ToolbarServices& services, const DeclarationBar& bar)
{
    setMenuHeadings(window);
    services.popupMenu(window, PopupMenu::Command, printMenuName(window, bar));
}

QString qt(std::string_view text)
{
    // A string_view need not end in a null character, so the length is passed along; the captions
    // hold accented UTF-8 text.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::span<const DeclarationBar> declarationBars()
{
    return bars;
}

std::string completionMessage(tables::HostRelease release)
{
    if (release == tables::HostRelease::V35)
        return std::string(calculationDone);
    return std::string(calculationDone) + "\r" + std::string(HMSG803);
}

void makeDeclarationToolbar(GroupToolbar& toolbar, const DeclarationBar& bar)
{
    auto& window = toolbar.window();
    auto& services = toolbar.services();
    if (bar.detailCaption.empty())
        toolbar.showOnly({1, 3, 6, 10});
    else
        toolbar.showOnly({1, 2, 3, 6, 10});
    toolbar.setCaption(1, qt(bar.prepareCaption));
    toolbar.setCaption(2, qt(bar.detailCaption));
    // Clears every button except 3 and 10, which are set just below. Buttons 1, 2 and 6 get an
    // action back only when the bar computes.
    for (int none : {1, 2, 4, 5, 6, 7, 8, 9})
        toolbar.setAction(none, {});
    toolbar.setAction(3, [&window, &services, what = bar.print] { print(window, services, what); });
    toolbar.setAction(10, [&window, &services, &bar] { printMenu(window, services, bar); });
    toolbar.button(10)->setToolTip("Autres impressions");
    // Leaving here keeps buttons 1, 2 and 6 without action, and this second showOnly narrows the
    // choice made above.
    if (!bar.prepares) {
        // Button 6 would have no action: the bar shows only what it can do.
        toolbar.showOnly({3, 10});
        toolbar.hideEmptyMenu(10, PopupMenu::Command, printMenuName(window, bar));
        return;
    }
    toolbar.button(6)->setToolTip("Autres calculs");
    toolbar.setAction(1, [&window, &services] { prepare(window, services); });
    toolbar.setAction(6, [&window, &services, &bar] { prepareMenu(window, services, bar); });
    // Set even on bars whose button 2 is hidden for want of a caption, since the double click on a
    // line needs it.
    toolbar.setAction(2, [&window, &bar] { openDetail(window, bar); });
    // Asked once, while the toolbar is built, so a change of the setting shows on the next toolbar
    // built and not on this one.
    if (services.autoCalculation(window)) {
        toolbar.button(1)->hide();
        toolbar.button(6)->hide();
        toolbar.arrange({3, 10});
    }
    // Tests the same name that printMenu opens, so that the arrow and its menu agree.
    toolbar.hideEmptyMenu(10, PopupMenu::Command, printMenuName(window, bar));
}

} // namespace drf::toolbars
