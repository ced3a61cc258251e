/*
 * Splits semicolon-separated text into numbered cells and converts stored cell values and colours
 * for display. `CellText` keeps one string plus the end offset of each cell, and recomputes the
 * offsets after a change.
 */
#include "explorer/cell_text.h"

#include "base/date.h"

namespace drf::explorer {

namespace {

constexpr QChar cellSeparator = u';';
/// Julian day of 30/12/1899, the day 0 of the list's date columns.
constexpr std::int32_t dayZero = 2415019;

} // namespace

CellText::CellText(QString text)
    : text_(std::move(text))
{
    splitCells();
}

void CellText::splitCells()
{
    ends_.clear();
    // "A;;C" gives the ends 1, 2 and 4: cell 2 starts at 2 and is empty, cell 3 starts at 3 and is
    // "C". An empty string passed in counts as one empty cell.
    for (qsizetype at = 0;; ++at) {
        at = text_.indexOf(cellSeparator, at);
        if (at < 0)
            break;
        ends_.append(static_cast<int>(at));
    }
    ends_.append(static_cast<int>(text_.size()));
}

QStringView CellText::cell(int cell) const
{
    if (cell < 1 || cell > cellCount())
        return {};
    const int begin = cell == 1 ? 0 : ends_[cell - 2] + 1;
    // The view points into `text_`, so it must not be kept across a `setCell`.
    return QStringView(text_).sliced(begin, ends_[cell - 1] - begin);
}

void CellText::setCell(int cell, QStringView text)
{
    if (cell < 1)
        return;
    const QString value = text.toString().replace(cellSeparator, u',');
    if (cell > cellCount()) {
        // Setting cell 3 of "A" to "x" adds two separators and gives "A;;x".
        text_ += QString(cell - cellCount(), cellSeparator);
        text_ += value;
    } else {
        const int begin = cell == 1 ? 0 : ends_[cell - 2] + 1;
        text_.replace(begin, ends_[cell - 1] - begin, value);
    }
    splitCells();
}

ColumnType columnTypeOf(int code)
{
    switch (code) {
    case 1:
        return ColumnType::Number;
    case 2:
        return ColumnType::Amount;
    case 3:
        return ColumnType::Date;
    default:
        return ColumnType::Text;
    }
}

bool isNumeric(ColumnType type)
{
    // Dates count as numeric, as their cells hold day numbers.
    return type != ColumnType::Text;
}

QString displayText(QStringView cell, ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return cell.toString();
    case ColumnType::Number:
    case ColumnType::Amount:
        return cell.trimmed().toString();
    case ColumnType::Date: {
        const auto trimmed = cell.trimmed();
        if (trimmed.isEmpty())
            return {};
        bool isDayNumber = false;
        const int day = trimmed.toInt(&isDayNumber);
        // Text that is not a whole number is shown as it stands; "2" becomes 01/01/1900.
        if (!isDayNumber)
            return trimmed.toString();
        return QString::fromStdString(Date::fromJulian(dayZero + day).french());
    }
    }
    return cell.toString();
}

QColor storedColour(int packed)
{
    // Red is in the low byte: 255 is pure red and 65280 pure green.
    return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff);
}

} // namespace drf::explorer
