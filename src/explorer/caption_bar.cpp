#include "explorer/caption_bar.h"

namespace drf::explorer {

CaptionBar::CaptionBar(QWidget* parent)
    : QLabel(parent)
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
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

} // namespace drf::explorer
