/*
 * A tab bar driven by an amount, a caption list, a placement and a selected tab, which may be set
 * in any order. Each setter stores its value and rebuild applies them all; tabs count from 1, and
 * only a change from outside rebuild emits `picked`.
 */
#include "explorer/tab_strip.h"

namespace drf::explorer {

TabStrip::TabStrip(QWidget* parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    hide();
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (rebuilding_ || index < 0)
            return;
        selected_ = index + 1;
        emit picked(selected_);
    });
}

void TabStrip::setAmount(int amount)
{
    amount_ = std::max(amount, 0);
    rebuild();
}

void TabStrip::setCaptions(const QString& captions)
{
    captions_ = captions;
    rebuild();
}

void TabStrip::setPlacement(int placement)
{
    const int was = placement_;
    placement_ = placement == Top || placement == Foot ? placement : None;
    setShape(placement_ == Foot ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    rebuild();
    if (placement_ != was)
        emit placementChanged();
}

void TabStrip::setSelected(int tab)
{
    selected_ = tab;
    rebuild();
}

void TabStrip::rebuild()
{
    // Adding, removing and selecting tabs raise currentChanged, which would overwrite selected_
    // and emit `picked` without this flag.
    rebuilding_ = true;
    const auto names = captions_.split(u';');
    while (count() > amount_)
        removeTab(count() - 1);
    while (count() < amount_)
        addTab(QString());
    // Captions "A;B" with three tabs leave the third blank; surplus captions are ignored.
    for (int tab = 0; tab < amount_; ++tab)
        setTabText(tab, tab < names.size() ? names[tab].trimmed() : QString());
    // An out-of-range selection is kept, so tab 3 set before the amount takes effect once three
    // tabs exist.
    if (selected_ >= 1 && selected_ <= amount_)
        setCurrentIndex(selected_ - 1);
    setVisible(placement_ != None && amount_ > 0);
    rebuilding_ = false;
}

} // namespace drf::explorer
