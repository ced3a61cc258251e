#pragma once
/// The explorer's members by name, as stored lines reach them ("lvcolumnwidth(3) = 120",
/// ".lvaddcolumn('Nom', 120)"). One table lists every member once with how many index values
/// (for a property) or arguments (for a method) it takes, and binds it to the control's
/// functions; values travel as `QVariant`. Names are compared in any case.
///
/// `ExplorerControl::member`, `setMember` and `callMember` read this table. A call of a name
/// that is a property reads that property with the arguments as its index, since a stored line
/// cannot tell `o.m(i)` the method from `o.m(i)` the indexed property.

#include <QString>
#include <QStringList>

namespace drf::explorer {

/// Every member name of the table, lower case, in the table's order.
QStringList explorerMemberNames();

} // namespace drf::explorer
