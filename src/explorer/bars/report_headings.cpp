/*
 * Fills the public variables that list reports print in their headers, finds the folder of a
 * layout and runs it over an open cursor. `printReport` does not set the headings itself, so a
 * caller that wants them fresh calls `setReportHeadings` first.
 */
#include "explorer/bars/report_headings.h"

#include "base/error.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "report/layout.h"

namespace drf::explorer {

namespace {

/// The public variables as the names that a layout reads.
class PublicScope final : public Scope
{
public:
    explicit PublicScope(Variables& publics)
        : publics_(publics)
    {}
    Value* variable(std::string_view name) override { return publics_.find(name); }

private:
    // Held by reference, so the variables must outlive the scope.
    Variables& publics_;
};

} // namespace

void setReportHeadings(ListWindow& window)
{
    const auto& installation = window.installation();
    Variables& publics = window.publics();
    publics.set("zfiltre", window.state().list.ecfiltre);
    publics.set("zlibfiltre", window.explorer().lvtitletext().toStdString());
    // The separators are fixed: an empty middle part still leaves both, as in "A -  - C".
    publics.set("zcopyright",
                installation.hcopyright + " - " + installation.happli + " - " + installation.hversion);
    publics.set("zpropr", window.state().selection.ecpropr);
}

std::filesystem::path reportsFolder(const tables::Installation& installation, std::string_view layoutName)
{
    // The search is for the layout's file, and the folder that contains it is the answer.
    if (auto found = tables::findModuleFile(installation.velmdrf,
                                            std::string(layoutName) + std::string(report::layoutExtension)))
        return found->parent_path();
    return installation.velmdrf / "REPORTS";
}

void printReport(ListWindow& window, std::string_view layoutName)
{
    const auto reports = reportsFolder(window.installation(), layoutName);
    // Loaded here to learn which cursor the layout names. `runReport` then gets the same folder
    // and name, so both steps use the same layout.
    const auto layout = report::loadLayout(reports, layoutName);
    const auto cursor = window.workspace().cursor(layout.cursor);
    if (cursor == nullptr)
        throw Error("Mise en page « " + std::string(layoutName) + " » : la liste n'a pas de curseur " +
                    layout.cursor + " à imprimer");
    PublicScope variables(window.publics());
    report::runReport(reports, layoutName, *cursor, variables, window.reportOutput(), window.widget());
}

} // namespace drf::explorer
