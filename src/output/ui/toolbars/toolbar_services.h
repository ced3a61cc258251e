#pragma once
/// What the list toolbars call beyond the window that shows them: the computation of one owner,
/// the print procedures and form writers, the period dialogs, the pop-up menus, the report runs
/// and the record forms. The toolbars see them through this interface, so that a test drives a
/// toolbar against a recorder; `InstallationServices` binds them to the program's own.

#include "explorer/list_window.h"
#include "output/ui/print/print_dispatch.h"

#include <span>
#include <string>
#include <string_view>

namespace drf::toolbars {

/// The pop-up menus of the list toolbars, served by the explorer's menus.
enum class PopupMenu
{
    Filter,  ///< `menucontextuel2`: the list's filter menu ("b01" rows)
    Print,   ///< `menucontextuelimp`: the list's print menu ("Imp" rows)
    Command, ///< `menucontextuelcmd`: a command menu ("cmd" rows) by menu name
};

/// The period dialogs by the suffix that follows "frmchoix" in their names.
enum class PeriodDialogKind
{
    Period,        ///< `frmchoix`
    PeriodAndFees, ///< `frmchoix2`, with "Sans les honoraires"
};

class ToolbarServices
{
public:
    virtual ~ToolbarServices() = default;

    /// `AUTOC` is on: every declaration is computed at start-up.
    virtual bool autoCalculation(explorer::ListWindow& window) = 0;
    /// `calculdrf` of owner `propr` with the window's declaration settings; an `Error` when it fails.
    virtual void calculdrf(explorer::ListWindow& window, int propr) = 0;
    virtual void imprimpdf(explorer::ListWindow& window, int propr, int meuble, PdfMode mode) = 0;
    virtual void imprimpdfassoc(explorer::ListWindow& window, int propr, int associate, int meuble) = 0;
    /// `PDF2072SAN1` in mode 3: annex 1 of one building or isolated lot, opened in the reader.
    virtual void PDF2072SAN1(explorer::ListWindow& window, int propr, int building, int lot) = 0;
    /// `PDF2072SAN2`: annex 2 of one associate, every page opened in the reader.
    virtual void PDF2072SAN2(explorer::ListWindow& window, int propr, int associate) = 0;
    /// A choice-dialog result: "CANCEL", or the title padded to 256 characters and the filter.
    virtual std::string periodDialog(explorer::ListWindow& window, PeriodDialogKind kind) = 0;
    virtual void popupMenu(explorer::ListWindow& window, PopupMenu menu, std::string_view name) = 0;
    /// The menu `name` has an entry to show, so that its arrow leads somewhere.
    virtual bool menuHasEntries(explorer::ListWindow& window, PopupMenu menu, std::string_view name) = 0;
    /// Runs the layout `layout` with a preview over the cursor it names, with `variables` set
    /// only while it runs.
    virtual void printReport(explorer::ListWindow& window, std::string_view layout,
                             std::span<const HeaderVariable> variables) = 0;
    /// The record-form opening protocol: option 0, the key, the create flag and three keys.
    virtual void openForm(explorer::ListWindow& window, std::string_view form, int key, bool create,
                          int first, int second, int third) = 0;
};

/// The program's own services; reports go where the window sends them.
class InstallationServices : public ToolbarServices
{
public:
    bool autoCalculation(explorer::ListWindow& window) override;
    void calculdrf(explorer::ListWindow& window, int propr) override;
    void imprimpdf(explorer::ListWindow& window, int propr, int meuble, PdfMode mode) override;
    void imprimpdfassoc(explorer::ListWindow& window, int propr, int associate, int meuble) override;
    void PDF2072SAN1(explorer::ListWindow& window, int propr, int building, int lot) override;
    void PDF2072SAN2(explorer::ListWindow& window, int propr, int associate) override;
    std::string periodDialog(explorer::ListWindow& window, PeriodDialogKind kind) override;
    void popupMenu(explorer::ListWindow& window, PopupMenu menu, std::string_view name) override;
    bool menuHasEntries(explorer::ListWindow& window, PopupMenu menu, std::string_view name) override;
    void printReport(explorer::ListWindow& window, std::string_view layout,
                     std::span<const HeaderVariable> variables) override;
    void openForm(explorer::ListWindow& window, std::string_view form, int key, bool create, int first,
                  int second, int third) override;
};

} // namespace drf::toolbars
