#pragma once
/// The explorer's caption bar: one line of text across the top of the control, above the panes,
/// naming what the list shows. Its height can be set, so that a toolbar placed under it knows
/// where the panes begin.

#include <QLabel>

namespace drf::explorer {

class CaptionBar : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent = nullptr);
};

} // namespace drf::explorer
