#include "shell/explorer_object.h"

#include "base/error.h"
#include "explorer/explorer_control.h"
#include "explorer/selection.h"

#include <QVariant>

namespace drf::shell {

namespace {

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant toVariant(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return {};
    case Value::Type::Number: {
        const Decimal number = value.number();
        if (number.units() % Decimal::scale == 0)
            return QVariant::fromValue(static_cast<qlonglong>(number.truncated()));
        return number.toDouble();
    }
    case Value::Type::Text:
        return qtext(value.text());
    case Value::Type::Logical:
        return value.logical();
    case Value::Type::Date:
        return qtext(value.date().french());
    case Value::Type::Object:
        break;
    }
    throw Error("Un objet ne peut pas être donné à l'explorateur");
}

Value fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return Value(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Value(Decimal::fromInteger(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(Decimal::fromDouble(value.toDouble()));
    default:
        return Value(value.toString().toStdString());
    }
}

QVariantList toVariants(const std::vector<Value>& values)
{
    QVariantList list;
    for (const auto& value : values)
        list.append(toVariant(value));
    return list;
}

} // namespace

ExplorerObject::ExplorerObject(explorer::ExplorerControl& control)
    : control_(&control)
{}

explorer::ExplorerControl& ExplorerObject::control() const
{
    if (control_ == nullptr)
        throw Error("L'explorateur n'existe plus");
    return *control_;
}

Value ExplorerObject::property(std::string_view name) const
{
    return fromVariant(control().member(qtext(name)));
}

void ExplorerObject::setProperty(std::string_view name, const Value& value)
{
    control().setMember(qtext(name), {}, toVariant(value));
}

Value ExplorerObject::indexedProperty(std::string_view name, const std::vector<Value>& index) const
{
    return fromVariant(control().member(qtext(name), toVariants(index)));
}

void ExplorerObject::setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                                        const Value& value)
{
    control().setMember(qtext(name), toVariants(index), toVariant(value));
}

Value ExplorerObject::call(std::string_view name, std::vector<Value>& arguments)
{
    return fromVariant(control().callMember(qtext(name), toVariants(arguments)));
}

explorer::SelectedNode selectedNode(const explorer::ExplorerControl& control)
{
    explorer::SelectedNode node;
    const int current = control.trlistindex();
    if (current <= 0)
        return node;
    const int parent = control.trnodeparent(current);
    const int grandparent = parent > 0 ? control.trnodeparent(parent) : 0;
    node.level = control.trnodelevel(current);
    node.cell = control.trcelltext(current, 1).toStdString();
    node.thirdCell = control.trcelltext(current, 3).toStdString();
    node.parentCell = parent > 0 ? control.trcelltext(parent, 1).toStdString() : std::string();
    node.grandparentCell = grandparent > 0 ? control.trcelltext(grandparent, 1).toStdString() : std::string();
    node.data = static_cast<int>(control.trnodedata(current));
    node.cargo = control.trnodecargo(current).toStdString();
    return node;
}

TreeNode declarationNode(const explorer::ExplorerControl& control)
{
    const auto node = selectedNode(control);
    const int own = explorer::cellNumber(node.cell);
    const int parent = explorer::cellNumber(node.parentCell);
    switch (node.level) {
    case 1:
        return TreeNode::ownerNode(own);
    case 2:
        return TreeNode::childNode(parent, explorer::buildingCode(node.cell));
    case 3:
        return TreeNode::lotNode(explorer::cellNumber(node.grandparentCell),
                                 explorer::buildingCode(node.parentCell), own);
    default:
        return {};
    }
}

ExplorerListPane::ExplorerListPane(explorer::ExplorerControl& control, std::shared_ptr<ExplorerObject> object,
                                   ToolbarFactory toolbars)
    : control_(control)
    , object_(std::move(object))
    , toolbars_(std::move(toolbars))
{}

void ExplorerListPane::setTitle(const std::string& text)
{
    control_.setLvtitletext(QString::fromStdString(text));
}

void ExplorerListPane::setCaption(const std::string& text)
{
    control_.setTxcaption(QString::fromStdString(text));
}

void ExplorerListPane::clearRows()
{
    control_.lvclearlist();
}

void ExplorerListPane::clearColumns()
{
    control_.lvclearcolumns();
}

void ExplorerListPane::showSortArrows()
{
    control_.setLvsortarrows(true);
}

void ExplorerListPane::addColumn(const std::string& caption, int width)
{
    control_.lvaddcolumn(QString::fromStdString(caption), width);
}

int ExplorerListPane::addRow(const std::string& text)
{
    return control_.lvadditem(QString::fromStdString(text));
}

void ExplorerListPane::setCellPicture(int row, int column, int picture)
{
    control_.setLvcellpicture(row, column, picture);
}

void ExplorerListPane::setRowKey(int row, int key)
{
    control_.setLvlistdata(row, key);
}

void ExplorerListPane::setRowForm(int row, const std::string& form)
{
    control_.setLvlistcargo(row, QString::fromStdString(form));
}

void ExplorerListPane::setRowColour(int row, int red, int green, int blue)
{
    control_.setLvlistforecolor(row, red + green * 256 + blue * 65536);
}

int ExplorerListPane::selectedRow() const
{
    return control_.lvselected();
}

void ExplorerListPane::setSelectedRow(int row)
{
    control_.setLvselected(row);
}

void ExplorerListPane::raiseRowChange(int row)
{
    control_.lvchange(row);
}

explorer::SelectedNode ExplorerListPane::selectedNode() const
{
    return shell::selectedNode(control_);
}

void ExplorerListPane::replaceToolbar(const std::string& className)
{
    if (toolbars_)
        toolbars_(className);
}

} // namespace drf::shell
