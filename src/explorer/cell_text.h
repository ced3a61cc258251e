#pragma once
/// The texts of tree nodes and list rows: one text per node or row holding all its cells,
/// separated by ";", split once into cell boundaries so that a cell is read without copying.
/// Cells are numbered from 1; a cell past the last one is empty.

#include <QColor>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace drf::explorer {

class CellText
{
public:
    CellText() = default;
    explicit CellText(QString text);

    const QString& text() const { return text_; }
    int cellCount() const { return static_cast<int>(ends_.size()); }
    QStringView cell(int cell) const;
    /// Replaces one cell, adding empty cells before it when the text has fewer. A ";" in the
    /// new text becomes ",", as in every cell, so that it cannot split the cell.
    void setCell(int cell, QStringView text);

private:
    void splitCells();

    QString text_;
    QVarLengthArray<int, 8> ends_; ///< offset just past each cell
};

/// Kinds of data of a column, as the list and tree take them.
enum class ColumnType
{
    Text = 0,
    Number = 1,
    Amount = 2,
    Date = 3, ///< a day number counted from 30/12/1899
};

ColumnType columnTypeOf(int code);
bool isNumeric(ColumnType type);

/// The text shown for a cell of that type: numbers trimmed, day numbers as dd/mm/yyyy,
/// a blank date cell as nothing; text as stored.
QString displayText(QStringView cell, ColumnType type);

/// A colour as the stored lines write it, red + 256 × green + 65536 × blue.
QColor storedColour(int packed);

} // namespace drf::explorer
