/*
 * A numeric line edit that swaps between a masked text and a plain one as the focus comes and
 * goes. Each entry calls `entered` with the old value and the matching exit calls `validated`, so
 * an owner can take the value out of a sum and put it back.
 */
#include "explorer/share_counts/number_box.h"

#include <QFocusEvent>
#include <QTimer>

namespace drf::explorer {

QString editedText(Decimal value)
{
    const Decimal rounded = value.round(3);
    int decimals = 3;
    // The division leaves thousandths: 12.5 gives 500, whose two trailing zeros bring the decimals
    // from 3 to 1. For a whole number the rest stays 0, and only the test on `decimals` ends the
    // loop.
    const std::int64_t thousandths = (rounded.units() / 1000) % 1000;
    for (std::int64_t rest = thousandths; decimals > 0 && rest % 10 == 0; rest /= 10)
        --decimals;
    return QString::fromStdString(rounded.toLocalString(decimals, false));
}

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    showMasked();
}

void NumberBox::setValue(Decimal value)
{
    value_ = value;
    readable_ = true;
    if (editing_)
        setText(editedText(value_));
    else
        showMasked();
}

void NumberBox::showMasked()
{
    setText(QString::fromStdString(value_.toLocalString(3, true)));
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (editing_)
        return;
    editing_ = true;
    if (entered)
        entered(value_);
    setText(editedText(value_));
    // Deferred until the event loop runs again, because the mouse press that gave the focus would
    // otherwise place the cursor and undo the selection.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!editing_)
        return;
    editing_ = false;
    QString typed = text().trimmed();
    // Strips the plain, narrow no-break and no-break spaces that can group the digits. An empty
    // text then counts as zero, not as unreadable.
    typed.remove(QChar(' ')).remove(QChar(0x202F)).remove(QChar(0xA0));
    typed.replace('.', ',');
    const auto number =
        typed.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parseLocal(typed.toStdString());
    readable_ = number.has_value();
    if (number) {
        value_ = *number;
        showMasked();
    }
    // Called for an unreadable text too, with the former value, so that what `entered` took away
    // is given back.
    if (validated)
        validated(value_);
}

} // namespace drf::explorer
