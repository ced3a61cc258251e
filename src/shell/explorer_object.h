#pragma once
/// The explorer control as stored commands and the list builder see it: `this` of a list-bar
/// command or a list definition, and the list pane that a list fill writes into.
///
/// Members are reached by name through the control's own table; values cross between the command
/// language and the control as numbers (exact decimals become whole numbers where they are whole),
/// texts and logicals. A date travels as its dd/mm/yyyy text, as the control shows it.

#include "computation/declaration_views.h"
#include "explorer/list_builder.h"
#include "expression/value.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace drf::explorer {
class ExplorerControl;
}

namespace drf::shell {

class ExplorerObject : public Object
{
public:
    explicit ExplorerObject(explorer::ExplorerControl& control);

    explorer::ExplorerControl& control() const;

    std::string objectName() const override { return "l'explorateur"; }
    Value property(std::string_view name) const override;
    void setProperty(std::string_view name, const Value& value) override;
    Value indexedProperty(std::string_view name, const std::vector<Value>& index) const override;
    void setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                            const Value& value) override;
    Value call(std::string_view name, std::vector<Value>& arguments) override;

private:
    QPointer<explorer::ExplorerControl> control_;
};

/// The selected tree node as the node change and the list builder read it; level 0 when none.
explorer::SelectedNode selectedNode(const explorer::ExplorerControl& control);
/// The keys of the selected node as the declaration views and list producers read them.
TreeNode declarationNode(const explorer::ExplorerControl& control);

/// Creates the list toolbar of a class name over the list; the empty class `clsvide` makes none.
using ToolbarFactory = std::function<void(const std::string& className)>;

/// The list pane of the explorer control, for the list builder.
class ExplorerListPane : public explorer::ListPane
{
public:
    ExplorerListPane(explorer::ExplorerControl& control, std::shared_ptr<ExplorerObject> object,
                     ToolbarFactory toolbars);

    std::shared_ptr<Object> commandObject() override { return object_; }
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
    explorer::SelectedNode selectedNode() const override;
    void replaceToolbar(const std::string& className) override;
    void enableFirstButton(bool) override {}
    void showShareTotals(const std::array<Decimal, 5>&) override {}

private:
    explorer::ExplorerControl& control_;
    std::shared_ptr<ExplorerObject> object_;
    ToolbarFactory toolbars_;
};

} // namespace drf::shell
