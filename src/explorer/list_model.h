#pragma once
/// The rows of the explorer's list, as one compact model for the list view: each row is its
/// ";"-separated text split once into cells, with the few values kept beside it (key, form
/// name, colour, pictures). No object exists for a cell, so a list of 100,000 rows costs one
/// text and a few numbers per row.
///
/// The model's own functions number as the control does: rows from 0, columns from 1. Sorting
/// reorders the rows themselves, so that a row number always means the row shown at that place.

#include "explorer/cell_text.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace drf::explorer {

class PictureList;

class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ListModel(std::shared_ptr<const PictureList> pictures, QObject* parent = nullptr);

    void clearColumns();
    /// Appends a column; returns its number.
    int addColumn(const QString& caption);
    int columns() const { return static_cast<int>(columns_.size()); }
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString& caption);
    ColumnType columnType(int column) const;
    void setColumnType(int column, ColumnType type);

    void clearRows();
    /// Appends a row; returns its number.
    int addRow(const QString& text);
    int rows() const { return static_cast<int>(rows_.size()); }
    bool hasRow(int row) const { return row >= 0 && row < rows(); }

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    int cellPicture(int row, int column) const;
    void setCellPicture(int row, int column, int picture);
    double rowData(int row) const;
    void setRowData(int row, double data);
    QString rowCargo(int row) const;
    void setRowCargo(int row, const QString& cargo);
    /// The stored colour of a row's text; nothing when the row keeps the palette's.
    std::optional<int> rowColour(int row) const;
    void setRowColour(int row, int colour);
    bool rowBold(int row) const;
    void setRowBold(int row, bool bold);

    /// Sorts the rows by one column, as its type compares (texts as French words, numbers by
    /// value, dates by day); equal rows keep their order. Returns the new place of `row`.
    int sortBy(int column, Qt::SortOrder order, int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Column
    {
        QString caption;
        ColumnType type = ColumnType::Text;
    };
    struct Row
    {
        CellText cells;
        double data = 0;
        QString cargo;
        int colour = -1; ///< -1: the palette's
        bool bold = false;
        std::vector<std::pair<int, int>> pictures; ///< (column, picture); rare, so a short list
    };

    Row& rowAt(int row);
    void rowChanged(int row);
    std::vector<int> sortedOrder(int column, Qt::SortOrder order) const;
    void reorder(const std::vector<int>& order);

    std::shared_ptr<const PictureList> pictures_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
};

} // namespace drf::explorer
