#pragma once
/// The nodes of the explorer's tree, as one compact model for the tree view. Nodes are numbered
/// from 1 in the order they were appended, and keep their number for as long as the tree is
/// not cleared; node 0 stands for the root (and for no node at all). Like the list's rows, a
/// node is its ";"-separated text split once into cells, with its cargo, number and looks.
///
/// A node of level n + 1 becomes a child of the last node of level n appended before it.

#include "explorer/cell_text.h"

#include <QAbstractItemModel>
#include <QSortFilterProxyModel>

#include <memory>
#include <vector>

namespace drf::explorer {

class PictureList;

class TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    /// The role by which the view's proxy sorts a column: numbers and days as numbers.
    static constexpr int sortRole = Qt::UserRole + 1;

    TreeModel(std::shared_ptr<const PictureList> pictures, QObject* parent = nullptr);

    void clearColumns();
    int addColumn(const QString& caption);
    int columns() const { return static_cast<int>(columns_.size()); }
    ColumnType columnType(int column) const;
    void setColumnType(int column, ColumnType type);
    int columnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    bool columnSortable(int column) const;
    void setColumnSortable(int column, bool sortable);

    void clearNodes();
    /// Appends a node at `level` (1: under the root); returns its number. Throws when no node
    /// of the level above exists to hold it.
    int addNode(const QString& text, int level, int picture, int pictureOffset);
    int nodes() const { return static_cast<int>(nodes_.size()); }
    bool hasNode(int node) const { return node >= 1 && node <= nodes(); }

    int level(int node) const;
    int parentNode(int node) const;
    int childCount(int node) const;
    QString cellText(int node, int cell) const;
    QString cargo(int node) const;
    void setCargo(int node, const QString& cargo);
    double nodeData(int node) const;
    void setNodeData(int node, double data);
    bool expanded(int node) const;
    void setExpanded(int node, bool expanded);
    bool bold(int node) const;
    void setBold(int node, bool bold);
    int colour(int node) const;
    void setColour(int node, int colour);

    QModelIndex indexOf(int node, int column = 0) const;
    static int nodeOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Column
    {
        QString caption;
        ColumnType type = ColumnType::Text;
        int alignment = 0;
        bool sortable = false;
    };
    struct Node
    {
        CellText cells;
        int parent = 0;
        int level = 1;
        int row = 0; ///< place among its parent's children
        std::vector<int> children;
        QString cargo;
        double data = 0;
        int colour = -1; ///< -1: the palette's
        int picture = 0;
        int pictureOffset = 0;
        bool expanded = false;
        bool bold = false;
    };

    Node& nodeAt(int node);
    const std::vector<int>& childrenOf(int node) const;
    void nodeChanged(int node);
    Column& columnAt(int column);

    std::shared_ptr<const PictureList> pictures_;
    std::vector<Column> columns_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<int> lastOfLevel_; ///< by level, the last node appended at it
};

/// The order in which the tree view shows the nodes: as appended until the user sorts a
/// sortable column.
class TreeSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace drf::explorer
