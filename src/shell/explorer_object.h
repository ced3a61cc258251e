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

/// The keys of the selected node as the declaration views and list producers read them.
TreeNode declarationNode(const explorer::ExplorerControl& control);

} // namespace drf::shell
