#pragma once
/// The explorer's list bar: the module's entry points, as groups of items with pictures. Groups
/// and items are numbered from 1. The bar always holds at least one group, so that group 1 can
/// take a caption before anything is appended.

#include <QToolBox>

class QListWidget;

#include <memory>

namespace drf::explorer {

class PictureList;

class ListBar : public QToolBox
{
    Q_OBJECT
public:
    ListBar(std::shared_ptr<const PictureList> pictures, QWidget* parent = nullptr);

    /// Leaves one empty group, group 1.
    void clearGroups();
    int groups() const { return count(); }
    bool hasGroup(int group) const { return group >= 1 && group <= groups(); }
    bool hasItem(int group, int item) const;
    QString groupCaption(int group) const;
    void setGroupCaption(int group, const QString& caption);
    int addGroup(const QString& caption);
    int addEntry(int group, const QString& caption, int picture);
    QString itemCargo(int group, int item) const;
    void setItemCargo(int group, int item, const QString& cargo);
    int activeGroup() const { return currentIndex() + 1; }
    /// Shows a group without raising anything.
    void setActiveGroup(int group);

signals:
    /// The user clicked an item, or pressed Enter on it.
    void itemPicked(int group, int item);
    /// The user opened another group.
    void groupPicked(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* itemsOf(int group) const;
    QListWidget* newGroupPage();

    std::shared_ptr<const PictureList> pictures_;
    bool quiet_ = false;
};

} // namespace drf::explorer
