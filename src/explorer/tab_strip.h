#pragma once
/// A pane's tab bar as the explorer's members describe it: a number of tabs, their captions in
/// one ";"-separated text, a placement (0 no bar, 1 at the top of the pane, 2 at its foot) and
/// the selected tab, counted from 1. The state is kept even when no bar is shown, since a tab
/// change is raised the same way with or without one.

#include <QTabBar>

namespace drf::explorer {

class TabStrip : public QTabBar
{
    Q_OBJECT
public:
    enum Placement
    {
        None = 0,
        Top = 1,
        Foot = 2,
    };

    explicit TabStrip(QWidget* parent = nullptr);

    int amount() const { return amount_; }
    void setAmount(int amount);
    const QString& captions() const { return captions_; }
    void setCaptions(const QString& captions);
    int placement() const { return placement_; }
    void setPlacement(int placement);
    int selected() const { return selected_; }
    /// Selects a tab without raising anything.
    void setSelected(int tab);

signals:
    /// The user picked a tab (from 1).
    void picked(int tab);
    void placementChanged();

private:
    void rebuild();

    int amount_ = 0;
    QString captions_;
    int placement_ = None;
    int selected_ = 1;
    bool rebuilding_ = false;
};

} // namespace drf::explorer
