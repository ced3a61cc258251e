#pragma once
/// The explorer's caption bar (one line across the top of the control, above the panes, naming
/// what the list shows) and the titles over the tree and the list. A text too long for its
/// place ends in "…" and shows whole in its tooltip, rather than being cut off. The caption
/// bar's height can be set, so that a toolbar placed under it knows where the panes begin.

#include <QLabel>

namespace drf::explorer {

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString text_;
};

class CaptionBar : public ElidedLabel
{
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent = nullptr);
};

} // namespace drf::explorer
