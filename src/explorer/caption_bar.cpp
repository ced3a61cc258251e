/*
 * Shows text shortened to the width at hand. The full text lives in `text_`, while the underlying
 * label holds the shortened form, worked out again at each new text or resize.
 */
#include "explorer/caption_bar.h"

namespace drf::explorer {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text keeps a "<" in a title from being read as markup.
    setTextFormat(Qt::PlainText);
    // The ignored width stops a long title from widening its pane.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    // The getter returns this full text, not what is drawn.
    text_ = text;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, std::max(room, 0));
    QLabel::setText(shown);
    // The tooltip is cleared when the text fits, so an old one does not linger.
    setToolTip(shown == text_ ? QString() : text_);
}

CaptionBar::CaptionBar(QWidget* parent)
    : ElidedLabel(parent)
{
    setObjectName("captionBar");
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    setFont(font);
    setBackgroundRole(QPalette::Dark);
    setForegroundRole(QPalette::BrightText);
    setAutoFillBackground(true);
    setContentsMargins(8, 3, 8, 3);
}

} // namespace drf::explorer
