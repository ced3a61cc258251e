#pragma once
/// The window that shows a list toolbar, as the toolbar, its menus and the dialogs that it opens
/// reach it: the main window `ofrmref`, its list context, its public variables and its services.
/// The main window implements it; a test implements it over a recorder.

#include "base/feedback.h"
#include "explorer/menus/popup.h"
#include "explorer/window_state.h"
#include "report/run_report.h"
#include "script/interpreter.h"
#include "script/procedures.h"
#include "tables/installation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace drf::explorer {

class ExplorerControl;

class ListWindow
{
public:
    virtual ~ListWindow() = default;

    /// The window itself, as the parent of dialogs and menus.
    virtual QWidget* widget() = 0;
    virtual ExplorerControl& explorer() = 0;
    /// The selection, the tree and the list context (`lvtabname`, `lvtabnamep`, `ecfiltre`,
    /// `frmopenname`, `reportopenname`).
    virtual WindowState& state() = 0;
    /// `fiscannee`, `fiscdeb`, `fiscfin`, `cdeb`, `cfin`, `fischonor`, `fischonorttc`, `fiscmeuble`.
    virtual const DeclarationSettings& declaration() const = 0;
    virtual const tables::Installation& installation() const = 0;
    virtual Feedback& feedback() = 0;
    /// The public variables: the captions, the report header variables, `monfiltre`.
    virtual Variables& publics() = 0;
    /// Where the list's cursor `ZSQL` lives after a fill.
    virtual Workspace& workspace() = 0;
    /// Runs a stored command in the window's context (`ofrmref` and `thisform` are the window).
    virtual void run(std::string_view commands, std::string_view origin) = 0;
    /// The context of a stored command of the window, for a caller that gives it another `this`.
    virtual CommandContext commandContext() = 0;
    /// Calls a procedure (or, with `Procedures::Kind::Form`, opens a form) that the program
    /// registers for the stored commands, with `arguments` as they come. An `Error` for a name that nobody
    /// registered.
    virtual Value call(Procedures::Kind kind, std::string_view name, std::vector<Value> arguments) = 0;
    /// The window as stored commands see it (`ofrmref`).
    virtual std::shared_ptr<Object> commandObject() = 0;

    /// `LVMEPLIST`: fills the list pane with `listName` (see `fillList`); false when it failed.
    virtual bool LVMEPLIST(std::string_view listName, std::string_view filter = {},
                           std::string_view label = {}) = 0;
    /// `Open_PDF_File`: starts the PDF reader on `file`, without waiting.
    virtual void openPdf(const std::filesystem::path& file) = 0;
    /// Runs `step` under the guard of one user action: an error is shown once, and the window goes on.
    virtual void guarded(const std::function<void()>& step) = 0;

    /// `tabstype`: 2 with the tab bars at the foot of the panes, 1 at the top.
    virtual int tabstype() const = 0;
    /// `clshelp`: sets the help page of the current list.
    virtual void setClshelp(const std::string& page) = 0;

    /// Shows a pop-up menu at the mouse cursor: the position chosen, from 1, or 0 for none.
    virtual int popup(const std::vector<PopupItem>& items) = 0;
    /// Where a report run goes: the preview with its printer prompt, as a rule.
    virtual report::ReportOutput reportOutput() const = 0;
};

} // namespace drf::explorer
