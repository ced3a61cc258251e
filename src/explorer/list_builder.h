#pragma once
/// The list builder: fills the explorer's list pane from a list definition of `ztab` (a record of
/// type "LVL"), the selected tree node and the user's filter.
///
/// One fill, in order: the list is cleared and the definition read; the toolbar is replaced;
/// the definition's "[GLOBAL]" lines run, its columns are laid out and its "[LV]" lines set
/// them up; the tree clause and the user filter are worked out; the "[SQL]" lines may build
/// the rows themselves (the cursor `ZSQL`), else the definition's table is filtered; each row
/// becomes a line of cells with its pictures; the row of the current selection is selected.
///
/// The user filter is joined to the tree clause in parentheses, so that an "OR" of the user's
/// cannot reach the rows of another owner. A fill that fails on a stored line, a filter, a
/// missing list, table or field shows one message naming it and leaves an empty list; a filter
/// that failed is not stored as the list's filter.

#include "base/feedback.h"
#include "explorer/list_cells.h"
#include "explorer/selection.h"
#include "explorer/window_state.h"
#include "script/interpreter.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::explorer {

/// What the list builder needs of the explorer control, and of the toolbar it holds.
class ListPane
{
public:
    virtual ~ListPane() = default;

    /// The control as the stored lines address it (`this`).
    virtual std::shared_ptr<Object> commandObject() = 0;

    virtual void setTitle(const std::string& text) = 0;   ///< `lvtitletext`
    virtual void setCaption(const std::string& text) = 0; ///< `txcaption`
    virtual void clearRows() = 0;                         ///< `lvclearlist`
    virtual void clearColumns() = 0;                      ///< `lvclearcolumns`
    virtual void showSortArrows() = 0;                    ///< `lvsortarrows`
    virtual void addColumn(const std::string& caption, int width) = 0;
    /// `lvadditem`: the new row's index, from 0.
    virtual int addRow(const std::string& text) = 0;
    virtual void setCellPicture(int row, int column, int picture) = 0;
    virtual void setRowKey(int row, int key) = 0;                         ///< `lvlistdata`
    virtual void setRowForm(int row, const std::string& form) = 0;        ///< `lvlistcargo`
    virtual void setRowColour(int row, int red, int green, int blue) = 0; ///< `lvlistforecolor`
    virtual int selectedRow() const = 0;                                  ///< `lvselected`, -1 for none
    virtual void setSelectedRow(int row) = 0;
    virtual void raiseRowChange(int row) = 0; ///< `lvchange`

    /// The selected tree node (`trlistindex`), with the cells of its parent and grandparent;
    /// level 0 when none is selected.
    virtual SelectedNode selectedNode() const = 0;

    /// Replaces the list toolbar `barnav` with one of the class `className` (empty: none).
    virtual void replaceToolbar(const std::string& className) = 0;
    /// Enables or disables the toolbar's first button (`command1`).
    virtual void enableFirstButton(bool enabled) = 0;
    /// The share-count totals `e1`..`e5` of the toolbar of the list "Tantiemes".
    virtual void showShareTotals(const std::array<Decimal, 5>& totals) = 0;
};

/// What a fill reaches beyond the pane.
struct ListEnvironment
{
    const tables::Installation& installation;
    WindowState& window;
    Workspace& workspace; ///< where `ZSQL` lives after a fill
    Variables& publics;   ///< the public variables (`sqlclausetr`, ...)
    const Procedures* procedures = nullptr;
    const Procedures* forms = nullptr;
    std::shared_ptr<Object> mainWindow; ///< `ofrmref`, `thisform`
    Feedback& feedback;
};

/// `LVMEPLIST`: fills the list pane with the list `listName`. An empty filter means the list's
/// stored filter and label; "NO FILTER" the full-list filter with the label "Liste complète".
/// Returns false when the fill failed (its message was shown). The texts may be views of the
/// window's own state: the fill copies them before it rewrites that state.
bool fillList(ListPane& pane, ListEnvironment& environment, std::string_view listName,
              std::string_view filter = {}, std::string_view label = {});

/// The sections of the stored lines of a list definition.
struct ListLines
{
    std::vector<std::string> global;          ///< "[GLOBAL]" lines
    std::optional<std::vector<int>> lettrage; ///< the numbers of "[LETTRAGE]"
    std::vector<std::string> lv;              ///< "[LV]" lines
    std::vector<std::string> sql;             ///< "[SQL]" lines
};
ListLines readListLines(std::string_view memo);

/// One "[LV]" line as statements on the control, one per column: ".lvcolumntext=a,b" gives
/// ".lvcolumntext(1)=a" and ".lvcolumntext(2)=b". A line with fewer values than columns is an error.
std::vector<std::string> lvStatements(std::string_view line, int columns);

/// The condition of the tree clause (without "SET FILTER TO "); empty when none.
std::string treeCondition(std::string_view treeName, std::string_view listName, const SelectedNode& node);

/// The combined condition: the tree clause and the user's condition in parentheses.
std::string combinedCondition(std::string_view tree, std::string_view user);

/// The condition of a filter command: without its leading "SET FILTER TO ", trimmed.
std::string conditionOf(std::string_view filter);

/// `prefiltre`: replaces the first placeholder "$/ ... /$" by the value of its content, trims
/// and drops a final "AND" written as a word of its own. `evaluate` gives the value of a
/// content (run as a command when it begins with "DO " or "SET", else as an expression).
/// A "$/" without "/$" is an `Error`.
std::string prefiltre(std::string_view text, const std::function<Value(std::string_view content)>& evaluate);

/// `prefiltre` with the contents evaluated by `interpreter`.
std::string prefiltre(std::string_view text, Interpreter& interpreter);

/// `preparegroup`: builds `ZSQL` for the list of grouping codes from the table open under the alias
/// `AREGROUPEMENT` and the host's charge and revenue natures: each group's own row first, then its
/// charges, then its revenues. Leaves nothing selected.
void preparegroup(Workspace& workspace, const std::filesystem::path& velmdata);

/// `Locateztab`: runs the command of the `ztab` record of that name and type; nothing when none.
void locateztab(Interpreter& interpreter, const std::filesystem::path& velmdrfs, std::string_view key,
                std::string_view type);

class ExplorerControl;

/// The explorer control as the list builder's pane; the toolbar belongs to the main window,
/// which gives the steps that replace it and set it up.
class ControlListPane final : public ListPane
{
public:
    struct ToolbarSteps
    {
        std::function<void(const std::string& className)> replace;
        std::function<void(bool enabled)> enableFirstButton;
        std::function<void(const std::array<Decimal, 5>& totals)> showShareTotals;
    };

    /// `commands` is the object that the list's stored lines see as `this`; by default the control's
    /// members by name (`controlCommands`).
    ControlListPane(ExplorerControl& control, ToolbarSteps toolbar,
                    std::shared_ptr<Object> commands = nullptr);

    std::shared_ptr<Object> commandObject() override;
    void setTitle(const std::string& text) override;
    void setCaption(const std::string& text) override;
    void clearRows() override;
    void clearColumns() override;
    void showSortArrows() override;
    void addColumn(const std::string& caption, int width) override;
    int addRow(const std::string& text) override;
    void setCellPicture(int row, int column, int picture) override;
    void setRowKey(int row, int key) override;
    void setRowForm(int row, const std::string& form) override;
    void setRowColour(int row, int red, int green, int blue) override;
    int selectedRow() const override;
    void setSelectedRow(int row) override;
    void raiseRowChange(int row) override;
    SelectedNode selectedNode() const override;
    void replaceToolbar(const std::string& className) override;
    void enableFirstButton(bool enabled) override;
    void showShareTotals(const std::array<Decimal, 5>& totals) override;

private:
    ExplorerControl& control_;
    ToolbarSteps toolbar_;
    std::shared_ptr<Object> commands_;
};

/// The explorer control as stored lines address it: its members by name, values converted
/// between the command language and the control.
std::shared_ptr<Object> controlCommands(ExplorerControl& control);

} // namespace drf::explorer
