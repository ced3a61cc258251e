#pragma once
/// The numeric text box `clstextboxnum`: a number shown through its display mask, grouped with
/// three decimals, and edited as plain digits. Entering the box shows the value with only its
/// significant decimals (12,5; 12; 1,235 for 1.2345) and selects it; leaving it reads the text
/// with a point or a comma as the decimal separator, keeps the number and shows it masked again.
/// A text that is no number stays as it was typed, the box keeps its former value and says it
/// is not `readable`, so that its owner can refuse to save it.

#include "base/decimal.h"

#include <QLineEdit>

#include <functional>

namespace drf::explorer {

class NumberBox : public QLineEdit
{
public:
    explicit NumberBox(QWidget* parent = nullptr);

    Decimal value() const { return value_; }
    /// Sets the value and shows it masked; raises nothing.
    void setValue(Decimal value);
    /// Whether the text typed since the box was entered reads as a number.
    bool readable() const { return readable_; }

    /// Called when the box receives the focus, with what it held.
    std::function<void(Decimal value)> entered;
    /// Called when the user leaves the box, with the number typed.
    std::function<void(Decimal value)> validated;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showMasked();

    Decimal value_;
    bool editing_ = false;
    bool readable_ = true;
};

/// The text that a number shows while it is edited: its significant decimals only, at most three.
QString editedText(Decimal value);

} // namespace drf::explorer
