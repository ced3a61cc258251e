/*
 * Carries out the toolbars' requests by passing each to the matching part of the program: the
 * installation's settings, procedures and forms called by name through the window, the PDF
 * writers, the dialogs, the explorer's menus and the report runner. It keeps no state of its own,
 * so everything comes from the window and the arguments of the call.
 */
#include "output/ui/toolbars/toolbar_services.h"

#include "explorer/menus/menu_rows.h"
#include "explorer/menus/menus.h"
#include "output/ui/dialogs/period_dialogs.h"
#include "output/xfdf/return_forms.h"
#include "tables/code_lists.h"

namespace drf::toolbars {

namespace {

// Opens the files in the order the writer returned them; an empty list opens nothing.
void openEach(explorer::ListWindow& window, const std::vector<std::filesystem::path>& files)
{
    for (const auto& file : files)
        window.openPdf(file);
}

} // namespace

bool InstallationServices::autoCalculation(explorer::ListWindow& window)
{
    return tables::autoCalculation(window.installation());
}

void InstallationServices::calculdrf(explorer::ListWindow& window, int propr)
{
    window.call(Procedures::Kind::Procedure, "calculdrf", {Value(propr)});
}

void InstallationServices::imprimpdf(explorer::ListWindow& window, int propr, int meuble, PdfMode mode)
{
    // The `drf::` prefix is essential: without it the name would resolve to this member, which
    // takes the same arguments, and the call would recurse without end. The same holds for
    // `imprimpdfassoc`.
    drf::imprimpdf(window, propr, meuble, mode);
}

void InstallationServices::imprimpdfassoc(explorer::ListWindow& window, int propr, int associate, int meuble)
{
    drf::imprimpdfassoc(window, propr, associate, meuble);
}

void InstallationServices::PDF2072SAN1(explorer::ListWindow& window, int propr, int building, int lot)
{
    // The sources are read again on each call, so the annex reflects the tables at that moment. An
    // address that is not in the lot table ends in an `Error` from the form writer, before
    // anything is opened.
    const auto sources = xfdf::readFormSources(window.installation(), propr);
    openEach(window, xfdf::PDF2072SAN1(sources, "2072", 0, xfdf::Annex1Mode::OneAddress, building, lot));
}

void InstallationServices::PDF2072SAN2(explorer::ListWindow& window, int propr, int associate)
{
    const auto sources = xfdf::readFormSources(window.installation(), propr);
    openEach(window, xfdf::PDF2072SAN2(sources, "2072", associate, 0));
}

std::string InstallationServices::periodDialog(explorer::ListWindow& window, PeriodDialogKind kind)
{
    return kind == PeriodDialogKind::PeriodAndFees ? frmchoix2(window) : frmchoix(window);
}

void InstallationServices::popupMenu(explorer::ListWindow& window, PopupMenu menu, std::string_view name)
{
    // There is no default case: a new `PopupMenu` value would open nothing until it gets its own
    // case here, and would count as a command menu in `menuHasEntries`.
    switch (menu) {
    case PopupMenu::Filter:
        explorer::menucontextuel2(name, window);
        return;
    case PopupMenu::Print:
        explorer::menucontextuelimp(name, window);
        return;
    case PopupMenu::Command:
        explorer::menucontextuelcmd(name, window);
        return;
    }
}

bool InstallationServices::menuHasEntries(explorer::ListWindow& window, PopupMenu menu, std::string_view name)
{
    // This choice of row kind must match the menu that `popupMenu` opens for the same value;
    // otherwise an arrow could be hidden although its menu has entries.
    const std::string_view kind = menu == PopupMenu::Filter  ? explorer::filterMenu
                                  : menu == PopupMenu::Print ? explorer::printMenu
                                                             : explorer::commandMenu;
    return !explorer::menuRows(window.installation(), name, kind).empty();
}

void InstallationServices::printReport(explorer::ListWindow& window, std::string_view layout,
                                       std::span<const HeaderVariable> variables)
{
    runWindowReport(window, layout, variables, window.reportOutput());
}

void InstallationServices::openForm(explorer::ListWindow& window, std::string_view form, int key, bool create,
                                    int first, int second, int third)
{
    // The arguments are positional: command object, option 0, key, create flag, then the three
    // keys. Their order must not change.
    window.call(Procedures::Kind::Form, form,
                {Value(window.commandObject()), Value(0), Value(key), Value(create), Value(first),
                 Value(second), Value(third)});
}

} // namespace drf::toolbars
