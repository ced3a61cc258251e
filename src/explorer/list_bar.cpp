/*
 * Shows groups of picture items in a tool box and reports the user's choices by signal. Callers
 * number groups and items from 1 while Qt counts from 0, so the conversion is made at each
 * boundary between the two. Changes of page made by the code itself are wrapped in `quiet_`, which
 * keeps `groupPicked` for the user's own choices. Each page is a list widget from `newGroupPage`,
 * and clicks and Enter on it end in the same `itemPicked` signal.
 */
#include "explorer/list_bar.h"

#include "base/error.h"
#include "explorer/picture_list.h"

#include <QKeyEvent>
#include <QListWidget>

namespace drf::explorer {

namespace {

constexpr int cargoRole = Qt::UserRole;

[[noreturn]] void noSuchGroup(int group)
{
    throw Error("La barre de raccourcis de l'explorateur n'a pas de groupe " + std::to_string(group));
}

} // namespace

ListBar::ListBar(std::shared_ptr<const PictureList> pictures, QWidget* parent)
    : QToolBox(parent)
    , pictures_(std::move(pictures))
{
    setObjectName("listBar");
    setMinimumWidth(96);
    // An index of -1, which Qt reports when the box has no page left, is ignored as well as
    // changes made under `quiet_`.
    connect(this, &QToolBox::currentChanged, this, [this](int index) {
        if (!quiet_ && index >= 0)
            emit groupPicked(index + 1);
    });
    clearGroups();
}

QListWidget* ListBar::newGroupPage()
{
    auto* items = new QListWidget;
    items->setViewMode(QListView::IconMode);
    items->setFlow(QListView::TopToBottom);
    items->setWrapping(false);
    items->setMovement(QListView::Static);
    items->setResizeMode(QListView::Adjust);
    items->setIconSize(QSize(32, 32));
    items->setWordWrap(true);
    items->setSpacing(4);
    items->setFrameShape(QFrame::NoFrame);
    // The group number is looked up at the moment of the click, not stored when the page is made,
    // so it follows the page's present position.
    connect(items, &QListWidget::itemClicked, this, [this, items](QListWidgetItem* item) {
        emit itemPicked(indexOf(items) + 1, items->row(item) + 1);
    });
    items->installEventFilter(this);
    return items;
}

void ListBar::clearGroups()
{
    quiet_ = true;
    while (count() > 0) {
        // `removeItem` takes the page out of the box without destroying it, so the page is fetched
        // first and deleted here; otherwise it would linger as a child widget.
        auto* page = widget(0);
        removeItem(0);
        delete page;
    }
    addItem(newGroupPage(), QString());
    quiet_ = false;
}

QListWidget* ListBar::itemsOf(int group) const
{
    if (!hasGroup(group))
        noSuchGroup(group);
    // The cast holds because pages are added solely through `newGroupPage`; adding another kind of
    // widget would break it.
    return static_cast<QListWidget*>(widget(group - 1));
}

bool ListBar::hasItem(int group, int item) const
{
    return hasGroup(group) && item >= 1 && item <= itemsOf(group)->count();
}

QString ListBar::groupCaption(int group) const
{
    return hasGroup(group) ? itemText(group - 1) : QString();
}

void ListBar::setGroupCaption(int group, const QString& caption)
{
    if (!hasGroup(group))
        noSuchGroup(group);
    setItemText(group - 1, caption);
}

int ListBar::addGroup(const QString& caption)
{
    quiet_ = true;
    addItem(newGroupPage(), caption);
    quiet_ = false;
    return count();
}

int ListBar::addEntry(int group, const QString& caption, int picture)
{
    auto* items = itemsOf(group);
    // Giving the list to the item's constructor inserts the item, so the count returned below is
    // already its number.
    auto* item = new QListWidgetItem(pictures_->icon(picture), caption, items);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return items->count();
}

QString ListBar::itemCargo(int group, int item) const
{
    if (!hasItem(group, item))
        return {};
    return itemsOf(group)->item(item - 1)->data(cargoRole).toString();
}

void ListBar::setItemCargo(int group, int item, const QString& cargo)
{
    if (!hasItem(group, item))
        throw Error("La barre de raccourcis de l'explorateur n'a pas d'élément " + std::to_string(item) +
                    " dans le groupe " + std::to_string(group));
    itemsOf(group)->item(item - 1)->setData(cargoRole, cargo);
}

void ListBar::setActiveGroup(int group)
{
    if (!hasGroup(group))
        noSuchGroup(group);
    quiet_ = true;
    setCurrentIndex(group - 1);
    quiet_ = false;
}

} // namespace drf::explorer

namespace drf::explorer {

bool ListBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* items = qobject_cast<QListWidget*>(watched);
    if (items && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && items->currentRow() >= 0) {
            emit itemPicked(indexOf(items) + 1, items->currentRow() + 1);
            // The key is consumed so that the list does not act on Enter a second time.
            return true;
        }
    }
    return QToolBox::eventFilter(watched, event);
}

} // namespace drf::explorer
