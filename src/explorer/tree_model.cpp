/*
 * Keeps the explorer's tree as a flat vector of nodes numbered from 1, linked by number to parent
 * and children, and presents it to Qt's views. Each QModelIndex carries its node's number as
 * internal id, and nodeOf and indexOf convert between the two. Nodes are appended one by one and
 * removed all together, so a number stays good until clearNodes. For an unknown node or column the
 * getters answer a neutral value, while the setters throw. TreeSortProxy orders the rows on
 * display without touching the numbers.
 */
#include "explorer/tree_model.h"

#include "base/decimal.h"
#include "base/error.h"
#include "explorer/picture_list.h"

#include <QCollator>
#include <QFont>

namespace drf::explorer {

namespace {

[[noreturn]] void noSuchNode(int node)
{
    throw Error("L'arbre de l'explorateur n'a pas de nœud " + std::to_string(node));
}

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TreeModel::TreeModel(std::shared_ptr<const PictureList> pictures, QObject* parent)
    : QAbstractItemModel(parent)
    , pictures_(std::move(pictures))
{}

// The nodes keep their cells, so columns added afterwards show them again.
void TreeModel::clearColumns()
{
    beginResetModel();
    columns_.clear();
    endResetModel();
}

int TreeModel::addColumn(const QString& caption)
{
    const int at = columns();
    beginInsertColumns({}, at, at);
    columns_.push_back({caption});
    endInsertColumns();
    // Callers count columns from 1 and Qt counts sections from 0: the first column is section 0
    // and is returned as 1.
    return at + 1;
}

TreeModel::Column& TreeModel::columnAt(int column)
{
    if (column < 1 || column > columns())
        throw Error("L'arbre de l'explorateur n'a pas de colonne " + std::to_string(column));
    return columns_[column - 1];
}

ColumnType TreeModel::columnType(int column) const
{
    return column >= 1 && column <= columns() ? columns_[column - 1].type : ColumnType::Text;
}

void TreeModel::setColumnType(int column, ColumnType type)
{
    columnAt(column).type = type;
}

int TreeModel::columnAlignment(int column) const
{
    return column >= 1 && column <= columns() ? columns_[column - 1].alignment : 0;
}

void TreeModel::setColumnAlignment(int column, int alignment)
{
    columnAt(column).alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

bool TreeModel::columnSortable(int column) const
{
    return column >= 1 && column <= columns() && columns_[column - 1].sortable;
}

void TreeModel::setColumnSortable(int column, bool sortable)
{
    columnAt(column).sortable = sortable;
}

void TreeModel::clearNodes()
{
    beginResetModel();
    nodes_.clear();
    roots_.clear();
    lastOfLevel_.clear();
    endResetModel();
}

// The new node goes under the latest node of the level above. Levels 1, 2, 3, 1, 2 added in turn
// give nodes 1 to 5 the parents 0, 1, 2, 0 and 4.
int TreeModel::addNode(const QString& text, int level, int picture, int pictureOffset)
{
    // Checked before beginInsertRows, so that a refused node leaves the model unchanged and no
    // insertion half announced.
    if (level < 1 ||
        (level > 1 && (level - 1 > static_cast<int>(lastOfLevel_.size()) || lastOfLevel_[level - 2] == 0)))
        throw Error("L'arbre de l'explorateur n'a pas de nœud de niveau " + std::to_string(level - 1) +
                    " pour y placer le nœud « " + text.toStdString() + " »");
    const int parent = level == 1 ? 0 : lastOfLevel_[level - 2];
    const int number = nodes() + 1;
    // Taken before the insertion: the current number of children is the row that the new node will
    // have.
    const int row = childCount(parent);
    beginInsertRows(indexOf(parent), row, row);
    Node node{.cells = CellText(text), .parent = parent, .level = level, .row = row};
    node.picture = picture;
    node.pictureOffset = pictureOffset;
    nodes_.push_back(std::move(node));
    (parent == 0 ? roots_ : nodes_[parent - 1].children).push_back(number);
    if (static_cast<int>(lastOfLevel_.size()) < level)
        lastOfLevel_.resize(level, 0);
    lastOfLevel_[level - 1] = number;
    endInsertRows();
    return number;
}

TreeModel::Node& TreeModel::nodeAt(int node)
{
    if (!hasNode(node))
        noSuchNode(node);
    return nodes_[node - 1];
}

// The node must be 0, for the roots, or exist; callers check this first.
const std::vector<int>& TreeModel::childrenOf(int node) const
{
    return node == 0 ? roots_ : nodes_[node - 1].children;
}

// Without columns there is no cell index to announce.
void TreeModel::nodeChanged(int node)
{
    if (!columns_.empty())
        emit dataChanged(indexOf(node, 0), indexOf(node, columns() - 1));
}

int TreeModel::level(int node) const
{
    return hasNode(node) ? nodes_[node - 1].level : 0;
}

int TreeModel::parentNode(int node) const
{
    return hasNode(node) ? nodes_[node - 1].parent : 0;
}

// Node 0 stands for the invisible root, so its count is the number of nodes at level 1.
int TreeModel::childCount(int node) const
{
    return node == 0 || hasNode(node) ? static_cast<int>(childrenOf(node).size()) : 0;
}

QString TreeModel::cellText(int node, int cell) const
{
    return hasNode(node) ? nodes_[node - 1].cells.cell(cell).toString() : QString();
}

QString TreeModel::cargo(int node) const
{
    return hasNode(node) ? nodes_[node - 1].cargo : QString();
}

void TreeModel::setCargo(int node, const QString& cargo)
{
    nodeAt(node).cargo = cargo;
}

double TreeModel::nodeData(int node) const
{
    return hasNode(node) ? nodes_[node - 1].data : 0;
}

void TreeModel::setNodeData(int node, double data)
{
    nodeAt(node).data = data;
}

bool TreeModel::expanded(int node) const
{
    return hasNode(node) && nodes_[node - 1].expanded;
}

void TreeModel::setExpanded(int node, bool expanded)
{
    nodeAt(node).expanded = expanded;
}

bool TreeModel::bold(int node) const
{
    return hasNode(node) && nodes_[node - 1].bold;
}

void TreeModel::setBold(int node, bool bold)
{
    nodeAt(node).bold = bold;
    nodeChanged(node);
}

int TreeModel::colour(int node) const
{
    // A negative stored colour means that the node has none of its own. Callers see 0 for it,
    // while data() returns no brush and leaves the view's default.
    return hasNode(node) ? std::max(nodes_[node - 1].colour, 0) : 0;
}

void TreeModel::setColour(int node, int colour)
{
    nodeAt(node).colour = colour;
    nodeChanged(node);
}

QModelIndex TreeModel::indexOf(int node, int column) const
{
    if (!hasNode(node))
        return {};
    // The row is the position among siblings, not the node's number, which travels as the id.
    return createIndex(nodes_[node - 1].row, column, quintptr(node));
}

// An invalid index is Qt's way to name the root, and becomes node 0.
int TreeModel::nodeOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<int>(index.internalId()) : 0;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const int holder = nodeOf(parent);
    if (holder != 0 && !hasNode(holder))
        return {};
    const auto& children = childrenOf(holder);
    if (row < 0 || row >= static_cast<int>(children.size()) || column < 0 || column >= columns())
        return {};
    return createIndex(row, column, quintptr(children[row]));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    // A node at level 1 has parent 0, for which indexOf gives the invalid index that Qt expects
    // for a top-level item.
    return indexOf(parentNode(nodeOf(child)));
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column's cells have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return childCount(nodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return columns();
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    const int number = nodeOf(index);
    if (!hasNode(number))
        return {};
    const auto& node = nodes_[number - 1];
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(node.cells.cell(column), columnType(column));
    case sortRole:
        // Text that is no number takes the lowest decimal value, so blank cells sort before every
        // number. The result is a double, which is how lessThan recognises a numeric column.
        if (isNumeric(columnType(column)))
            return Decimal::parseLocal(node.cells.cell(column).trimmed().toString().toStdString())
                .value_or(Decimal::fromUnits(INT64_MIN))
                .toDouble();
        return node.cells.cell(column).trimmed().toString();
    case Qt::TextAlignmentRole:
        // A numeric type is shown at the right whatever alignment the column was given; headerData
        // follows the same rule.
        return QVariant::fromValue(isNumeric(columnType(column)) ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : alignmentOf(columnAlignment(column)));
    case Qt::ForegroundRole:
        return node.colour < 0 ? QVariant() : QVariant(storedColour(node.colour));
    case Qt::FontRole:
        if (node.bold) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::DecorationRole:
        // The picture belongs to the node, so it is drawn in the first column only; number 0 is no
        // picture.
        if (column == 1 && node.picture != 0)
            return pictures_->icon(node.picture);
        return {};
    default:
        return {};
    }
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(isNumeric(columns_[section].type)
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : alignmentOf(columns_[section].alignment));
    return {};
}

bool TreeSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto a = left.data(TreeModel::sortRole);
    const auto b = right.data(TreeModel::sortRole);
    // Numbers compare by value, so 9 comes before 10; as text it would not.
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    // Built once, since a sort makes many comparisons. French collation puts "Émile" next to
    // "Emile", where a comparison by character code would put it after "Z".
    static const QCollator french = [] {
        QCollator collator(QLocale(QLocale::French, QLocale::France));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return french.compare(a.toString(), b.toString()) < 0;
}

} // namespace drf::explorer
