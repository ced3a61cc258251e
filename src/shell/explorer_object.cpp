/*
 * Lets the command language read, set and call the explorer control's members by name. Each access
 * goes through control(), which refuses a destroyed control, then converts names and values to Qt
 * types on the way in and results back on the way out. declarationNode stands apart: it turns the
 * control's selected node into the keys of a TreeNode.
 */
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
        // A zero remainder means no decimals: 3 crosses as an integer, while 3.5 goes on as a
        // double.
        if (number.units() % Decimal::scale == 0)
            return QVariant::fromValue(static_cast<qlonglong>(number.truncated()));
        return number.toDouble();
    }
    case Value::Type::Text:
        return qtext(value.text());
    case Value::Type::Logical:
        return value.logical();
    case Value::Type::Date:
        // The type is not restored on the way back: fromVariant gives this text as a Text value,
        // not a Date.
        return qtext(value.date().french());
    case Value::Type::Object:
        break;
    }
    throw Error("Un objet ne peut pas être donné à l'explorateur");
}

Value fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    // An invalid QVariant becomes an empty Value, the counterpart of the Null case in toVariant.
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
    // QPointer turns null when the control is destroyed, so an object that outlives it throws here
    // instead of reaching freed memory.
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

TreeNode declarationNode(const explorer::ExplorerControl& control)
{
    const auto node = explorer::selectedNode(control, control.trlistindex());
    const int own = explorer::cellNumber(node.cell);
    const int parent = explorer::cellNumber(node.parentCell);
    // The level decides which cell holds which key: a level 3 node takes its owner from the
    // grandparent, its building from the parent and its lot from its own cell. A level outside 1
    // to 3 gives a default TreeNode.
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

} // namespace drf::shell
