/*
 * Combines a shortcut bar, a tree, a list and a document view under a caption line, and exposes
 * them through numbered properties and signals. Models hold the nodes and rows, views show them,
 * and the tree has a sorting proxy in between, so tree indexes must be mapped both ways. User
 * input is mostly passed on through `afterInput`, once Qt has finished with the event, while
 * changes made by code run under `Quiet` so that they are not reported as input. Groups, tree
 * nodes and columns count from 1, list rows from 0.
 */
#include "explorer/explorer_control.h"

#include "base/error.h"
#include "explorer/caption_bar.h"
#include "explorer/list_bar.h"
#include "explorer/list_model.h"
#include "explorer/picture_list.h"
#include "explorer/tab_strip.h"
#include "explorer/tree_model.h"
#include "explorer/windows_keys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace drf::explorer {

/// Marks a change that the control makes to its own views, which raises no event.
class ExplorerControl::Quiet
{
public:
    explicit Quiet(ExplorerControl& control)
        : control_(control)
    {
        // A counter rather than a flag, so that guards can nest: the inner one ending leaves the
        // control quiet until the outer one ends too.
        ++control_.quiet_;
    }
    ~Quiet() { --control_.quiet_; }
    // A copy would lower the counter a second time without having raised it.
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    ExplorerControl& control_;
};

namespace {

QTreeView* newItemView(QWidget* parent)
{
    auto* view = new QTreeView(parent);
    // Lets the view take one row's height for all of them instead of measuring each, which holds
    // as long as no row needs to be taller.
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    // With single selection of whole rows, the view's current index can stand for the selected
    // row, as `trselected` and `lvListIndex` assume.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    view->header()->setSectionsClickable(true);
    return view;
}

ElidedLabel* newPaneTitle(QWidget* parent)
{
    auto* title = new ElidedLabel(parent);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setContentsMargins(4, 2, 4, 2);
    return title;
}

QWidget* newMargin(QWidget* parent)
{
    auto* margin = new QWidget(parent);
    // Starts as a hidden strip without height; `setLvmargintop` and `setLvmarginbottom` give it a
    // height to keep room free for a toolbar.
    margin->setFixedHeight(0);
    margin->hide();
    return margin;
}

} // namespace

ExplorerControl::ExplorerControl(QWidget* parent)
    : QWidget(parent)
    , pictures_(std::make_shared<PictureList>())
{
    // The models come first because `buildPanes` hands them to the views, and `connectInput` comes
    // after that because a view gets its selection model from `setModel`.
    treeModel_ = new TreeModel(pictures_, this);
    treeOrder_ = new TreeSortProxy(this);
    treeOrder_->setSourceModel(treeModel_);
    // The tree is then sorted on request, in `sortTree`, and not again at each change of a node.
    treeOrder_->setDynamicSortFilter(false);
    listModel_ = new ListModel(pictures_, this);
    buildPanes();
    connectInput();
    showPanes();
}

ExplorerControl::~ExplorerControl() = default;

void ExplorerControl::buildPanes()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new CaptionBar(this);
    layout->addWidget(caption_);
    // The help button is a child of the caption bar and sits at its right end, held there by the
    // stretch in the row.
    tipshelp_ = new QToolButton(caption_);
    tipshelp_->setObjectName("tipshelp");
    tipshelp_->setAutoRaise(true);
    tipshelp_->setFocusPolicy(Qt::NoFocus);
    tipshelp_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    auto* captionRow = new QHBoxLayout(caption_);
    captionRow->setContentsMargins(0, 0, 2, 0);
    captionRow->addStretch(1);
    captionRow->addWidget(tipshelp_, 0, Qt::AlignVCenter);
    // The right margin grows by the button's width so that a long caption is shortened before it
    // runs under the button: a button 24 wide gives a margin of 32.
    caption_->setContentsMargins(8, 3, 8 + tipshelp_->sizeHint().width(), 3);

    panes_ = new QSplitter(Qt::Horizontal, this);
    // Dragging a splitter handle cannot shrink a pane to nothing; panes are hidden through their
    // display and visible flags.
    panes_->setChildrenCollapsible(false);
    listBar_ = new ListBar(pictures_, panes_);
    panes_->addWidget(listBar_);
    treePane_ = buildTreePane();
    panes_->addWidget(treePane_);
    rightPanes_ = new QSplitter(Qt::Vertical, panes_);
    rightPanes_->setChildrenCollapsible(false);
    listPane_ = buildListPane();
    rightPanes_->addWidget(listPane_);
    documentView_ = new QTextBrowser(rightPanes_);
    documentView_->setObjectName("documentPane");
    documentView_->setOpenExternalLinks(false);
    rightPanes_->addWidget(documentView_);
    panes_->addWidget(rightPanes_);
    // Extra width goes to the tree and the right-hand panes at about 1 to 3, while the shortcut
    // bar keeps its width: 400 more pixels give the tree about 100.
    panes_->setStretchFactor(0, 0);
    panes_->setStretchFactor(1, 1);
    panes_->setStretchFactor(2, 3);
    panes_->setSizes({120, 190, 375});
    layout->addWidget(panes_, 1);

    // Deliberately in no layout: it floats above the panes, and whoever fills it sets its size and
    // position. It is raised because it must lie over widgets created earlier.
    containernav_ = new QWidget(this);
    containernav_->setObjectName("containernav");
    containernav_->raise();

    setTabOrder(listBar_, treeView_);
    setTabOrder(treeView_, listView_);
    setTabOrder(listView_, documentView_);
}

QWidget* ExplorerControl::buildTreePane()
{
    // Created without a parent; adding it to the splitter in `buildPanes` gives it one, and with
    // it an owner.
    auto* pane = new QWidget;
    pane->setObjectName("treePane");
    treeLayout_ = new QVBoxLayout(pane);
    treeLayout_->setContentsMargins(0, 0, 0, 0);
    treeLayout_->setSpacing(0);
    // The strip is not put in the layout here. `placeTabs` does that when the strip reports its
    // placement.
    treeTabs_ = new TabStrip(pane);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 2, 0);
    treeTitle_ = newPaneTitle(pane);
    titleRow->addWidget(treeTitle_, 1);
    treeClose_ = new QToolButton(pane);
    treeClose_->setObjectName("treeTitleButton");
    treeClose_->setAutoRaise(true);
    treeClose_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    treeClose_->setToolTip(tr("Masquer la liste hiérarchique"));
    // Without focus of its own, the button leaves the keyboard focus where it was when clicked.
    treeClose_->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(treeClose_);
    treeLayout_->addLayout(titleRow);

    treeView_ = newItemView(pane);
    treeView_->setModel(treeOrder_);
    treeView_->setRootIsDecorated(true);
    treeView_->setIndentation(14);
    treeLayout_->addWidget(treeView_, 1);
    return pane;
}

QWidget* ExplorerControl::buildListPane()
{
    auto* pane = new QWidget;
    pane->setObjectName("listPane");
    listLayout_ = new QVBoxLayout(pane);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    listTabs_ = new TabStrip(pane);
    marginTop_ = newMargin(pane);
    // The top margin goes in before the title, so the space kept for a toolbar lies above the
    // title as well as the rows.
    listLayout_->addWidget(marginTop_);
    listTitle_ = newPaneTitle(pane);
    listLayout_->addWidget(listTitle_);
    listView_ = newItemView(pane);
    listView_->setModel(listModel_);
    listView_->setRootIsDecorated(false);
    listView_->setItemsExpandable(false);
    // Undoes the stretching set in `newItemView`, so that the last column too keeps the width it
    // is given.
    listView_->header()->setStretchLastSection(false);
    listView_->header()->setSortIndicatorShown(true);
    // Section -1 means that no column carries the sort arrow.
    listView_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    listLayout_->addWidget(listView_, 1);
    marginBottom_ = newMargin(pane);
    listLayout_->addWidget(marginBottom_);
    return pane;
}

void ExplorerControl::afterInput(std::function<void()> step)
{
    // The step runs when control is back in the event loop, so a handler may clear or refill the
    // very view that raised the event. Having `this` as context cancels the step if the control is
    // destroyed first. What a step needs from the event must be captured by value.
    QTimer::singleShot(0, this, std::move(step));
}

void ExplorerControl::connectInput()
{
    // Clicks go through `lbitemclick`, the same function that code calls to imitate one, so both
    // raise the same signal.
    connect(listBar_, &ListBar::itemPicked, this,
            [this](int group, int item) { afterInput([=, this] { lbitemclick(group, item); }); });
    connect(listBar_, &ListBar::groupPicked, this,
            [this](int group) { afterInput([=, this] { emit LbListChange(group); }); });

    connect(treeTabs_, &TabStrip::picked, this,
            [this](int tab) { afterInput([=, this] { trtabchange(tab); }); });
    connect(treeTabs_, &TabStrip::placementChanged, this, [this] { placeTabs(treeTabs_, treeLayout_); });
    connect(treeClose_, &QToolButton::clicked, this,
            [this] { afterInput([this] { emit TrTitleButtonClick(); }); });
    // This selection model belongs to the view's present model: calling `setModel` again would
    // replace it and leave this connection behind.
    connect(treeView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The check is made when the selection changes, not in the delayed step, because
                // the `Quiet` guard has ended by then.
                if (quiet_ > 0)
                    return;
                // The view's index belongs to the sorting proxy and has to be mapped back before
                // the model can name its node.
                const int node = TreeModel::nodeOf(treeOrder_->mapToSource(current));
                if (node > 0)
                    afterInput([=, this] { emit TrChange(node); });
            });
    connect(treeView_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Records in the model what the user opened or closed, so that `trnodeexpanded` answers
        // for clicks as well as for `setTrnodeexpanded`.
        treeModel_->setExpanded(TreeModel::nodeOf(treeOrder_->mapToSource(index)), true);
    });
    connect(treeView_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        treeModel_->setExpanded(TreeModel::nodeOf(treeOrder_->mapToSource(index)), false);
    });
    connect(treeView_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { sortTree(section + 1); });
    treeView_->header()->setSortIndicatorShown(true);
    treeView_->header()->setSortIndicator(-1, Qt::AscendingOrder);

    connect(listTabs_, &TabStrip::picked, this,
            [this](int tab) { afterInput([=, this] { lvtabchange(tab); }); });
    connect(listTabs_, &TabStrip::placementChanged, this, [this] { placeTabs(listTabs_, listLayout_); });
    connect(listView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index means that the current row was cleared, which is not reported
                // as a choice.
                if (quiet_ > 0 || !current.isValid())
                    return;
                afterInput([this, row = current.row()] { emit LvChange(row); });
            });
    connect(listView_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row and column are copied now, as the index could be out of date when the step runs.
        // The row stays 0-based while the column becomes 1-based.
        afterInput(
            [this, row = index.row(), column = index.column() + 1] { emit LvItemDblClick(row, column); });
    });
    connect(listView_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { afterInput([this, column = section + 1] { headerClicked(column); }); });
    connect(listView_->header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        // Widths set by code arrive here too; the quiet counter filters them out so that the
        // user's own drags are what is reported.
        if (quiet_ == 0)
            afterInput([=, this] { emit LvColumnResize(section + 1, width); });
    });

    // The views are watched for key presses, the two panes below for moves, resizes, showing and
    // hiding.
    for (QWidget* pane : {static_cast<QWidget*>(treeView_), static_cast<QWidget*>(listView_),
                          static_cast<QWidget*>(documentView_)})
        pane->installEventFilter(this);
    listBar_->widget(0)->installEventFilter(this);
    treePane_->installEventFilter(this);
    listPane_->installEventFilter(this);
}

void ExplorerControl::placeTabs(TabStrip* tabs, QVBoxLayout* pane)
{
    // The strip is taken out of the layout first so that it can go back in at its new place: last
    // for the foot, otherwise at index 0, above the title.
    pane->removeWidget(tabs);
    if (tabs->placement() == TabStrip::Foot)
        pane->addWidget(tabs);
    else
        pane->insertWidget(0, tabs);
}

void ExplorerControl::showPanes()
{
    // Each pane has two independent switches and shows when both are on: a pane with display on
    // and visible off stays hidden, and turning display off and on again does not bring it back.
    listBar_->setVisible(lbDisplay_ && lbVisible_);
    treePane_->setVisible(trDisplay_ && trVisible_);
    listPane_->setVisible(lvDisplay_ && lvVisible_);
    documentView_->setVisible(brDisplay_ && brVisible_);
    // `isVisibleTo` asks whether a pane would show if the splitter did. Plain `isVisible` is false
    // for everything inside a hidden splitter, so once hidden the splitter could not come back.
    rightPanes_->setVisible(listPane_->isVisibleTo(rightPanes_) || documentView_->isVisibleTo(rightPanes_));
}

// List bar

void ExplorerControl::lbclearlists()
{
    listBar_->clearGroups();
    // Clearing the groups may change what stands at index 0, so the key filter is put on it again.
    // Qt does not run a filter twice for being installed twice on one object.
    listBar_->widget(0)->installEventFilter(this);
}

QString ExplorerControl::lbbartext(int group) const
{
    return listBar_->groupCaption(group);
}

void ExplorerControl::setLbbartext(int group, const QString& caption)
{
    listBar_->setGroupCaption(group, caption);
}

int ExplorerControl::lbaddlist(const QString& caption)
{
    const int group = listBar_->addGroup(caption);
    // Group 1 is widget 0. Each new group needs the filter for its key presses to be reported.
    listBar_->widget(group - 1)->installEventFilter(this);
    return group;
}

int ExplorerControl::lbaddimageitem(int group, const QString& caption, int image)
{
    return listBar_->addEntry(group, caption, image);
}

QString ExplorerControl::lbitemcargo(int group, int item) const
{
    return listBar_->itemCargo(group, item);
}

void ExplorerControl::setLbitemcargo(int group, int item, const QString& cargo)
{
    listBar_->setItemCargo(group, item, cargo);
}

int ExplorerControl::lbactivelist() const
{
    return listBar_->activeGroup();
}

void ExplorerControl::setLbactivelist(int group)
{
    listBar_->setActiveGroup(group);
}

void ExplorerControl::lbitemclick(int group, int item)
{
    emit LbItemClick(group, item);
}

void ExplorerControl::setLbdisplay(bool shown)
{
    lbDisplay_ = shown;
    showPanes();
}

void ExplorerControl::setLbvisible(bool shown)
{
    lbVisible_ = shown;
    showPanes();
}

// Tree

void ExplorerControl::trclearnodes()
{
    // Emptying the model moves the view's current index, which would otherwise be reported as a
    // change of node.
    Quiet quiet(*this);
    treeModel_->clearNodes();
}

void ExplorerControl::trclearcolumns()
{
    Quiet quiet(*this);
    treeModel_->clearColumns();
}

int ExplorerControl::traddcolumn(const QString& caption, int width)
{
    Quiet quiet(*this);
    // The column has to exist in the model before the header has a section to size; column 1 is
    // section 0.
    const int column = treeModel_->addColumn(caption);
    treeView_->header()->resizeSection(column - 1, width);
    return column;
}

int ExplorerControl::trcolumndatatype(int column) const
{
    return static_cast<int>(treeModel_->columnType(column));
}

void ExplorerControl::setTrcolumndatatype(int column, int type)
{
    // A code other than 1, 2 or 3 makes a text column.
    treeModel_->setColumnType(column, columnTypeOf(type));
}

int ExplorerControl::trcolumntextalign(int column) const
{
    return treeModel_->columnAlignment(column);
}

void ExplorerControl::setTrcolumntextalign(int column, int alignment)
{
    treeModel_->setColumnAlignment(column, alignment);
}

bool ExplorerControl::trcolumnsortable(int column) const
{
    return treeModel_->columnSortable(column);
}

void ExplorerControl::setTrcolumnsortable(int column, bool sortable)
{
    treeModel_->setColumnSortable(column, sortable);
}

int ExplorerControl::traddnode(const QString& text, int relative, int level)
{
    return traddpicturenode(text, relative, level, 0, 0, 0);
}

int ExplorerControl::traddpicturenode(const QString& text, int, int level, int image, int, int)
{
    // The unnamed parameters are accepted and ignored, so the `relative` passed by `traddnode` has
    // no effect: the model gets the level, not a neighbour.
    Quiet quiet(*this);
    return treeModel_->addNode(text, level, image, trPicXOffset_);
}

int ExplorerControl::trnodelevel(int node) const
{
    return treeModel_->level(node);
}

int ExplorerControl::trnodeparent(int node) const
{
    return treeModel_->parentNode(node);
}

QString ExplorerControl::trcelltext(int node, int cell) const
{
    return treeModel_->cellText(node, cell);
}

QString ExplorerControl::trnodecargo(int node) const
{
    return treeModel_->cargo(node);
}

void ExplorerControl::setTrnodecargo(int node, const QString& cargo)
{
    treeModel_->setCargo(node, cargo);
}

double ExplorerControl::trnodedata(int node) const
{
    return treeModel_->nodeData(node);
}

void ExplorerControl::setTrnodedata(int node, double number)
{
    treeModel_->setNodeData(node, number);
}

bool ExplorerControl::trnodeexpanded(int node) const
{
    return treeModel_->expanded(node);
}

void ExplorerControl::setTrnodeexpanded(int node, bool expanded)
{
    Quiet quiet(*this);
    // Model and view are both set: the model holds the answer for `trnodeexpanded`, the view does
    // the drawing and needs the node's index in the sorted order.
    treeModel_->setExpanded(node, expanded);
    treeView_->setExpanded(treeOrder_->mapFromSource(treeModel_->indexOf(node)), expanded);
}

int ExplorerControl::trnodefontbold(int node) const
{
    return treeModel_->bold(node) ? 1 : 0;
}

void ExplorerControl::setTrnodefontbold(int node, int bold)
{
    treeModel_->setBold(node, bold != 0);
}

int ExplorerControl::trnodeforecolor(int node) const
{
    return treeModel_->colour(node);
}

void ExplorerControl::setTrnodeforecolor(int node, int colour)
{
    treeModel_->setColour(node, colour);
}

int ExplorerControl::trchildren(int node) const
{
    return treeModel_->childCount(node);
}

int ExplorerControl::trselected() const
{
    // Takes the view's current index back through the proxy, so the node number does not depend on
    // how the tree is sorted.
    return TreeModel::nodeOf(treeOrder_->mapToSource(treeView_->currentIndex()));
}

void ExplorerControl::selectNodeQuietly(int node)
{
    Quiet quiet(*this);
    const auto index = treeOrder_->mapFromSource(treeModel_->indexOf(node));
    // A node that has no index clears the selection and the current node instead of leaving the
    // old one in place.
    if (!index.isValid()) {
        treeView_->selectionModel()->clear();
        return;
    }
    treeView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    treeView_->scrollTo(index);
}

void ExplorerControl::setTrselected(int node)
{
    selectNodeQuietly(node);
}

void ExplorerControl::trchange(int node)
{
    // Imitates a user's choice: an unknown node is ignored, a known one is selected and then
    // reported once. The signal comes straight from here, before the function returns, unlike that
    // of a real click.
    if (!treeModel_->hasNode(node))
        return;
    selectNodeQuietly(node);
    emit TrChange(node);
}

QString ExplorerControl::trtitletext() const
{
    return treeTitle_->text();
}

void ExplorerControl::setTrtitletext(const QString& title)
{
    treeTitle_->setText(title);
}

int ExplorerControl::trtabsamount() const
{
    return treeTabs_->amount();
}

void ExplorerControl::setTrtabsamount(int amount)
{
    treeTabs_->setAmount(amount);
}

QString ExplorerControl::trtabstext() const
{
    return treeTabs_->captions();
}

void ExplorerControl::setTrtabstext(const QString& captions)
{
    treeTabs_->setCaptions(captions);
}

int ExplorerControl::trtabstype() const
{
    return treeTabs_->placement();
}

void ExplorerControl::setTrtabstype(int type)
{
    treeTabs_->setPlacement(type);
}

int ExplorerControl::trtabsselected() const
{
    return treeTabs_->selected();
}

void ExplorerControl::setTrtabsselected(int tab)
{
    treeTabs_->setSelected(tab);
}

void ExplorerControl::trtabchange(int tab)
{
    // The tab is selected before the signal, so a handler that reads `trtabsselected` finds the
    // new one.
    treeTabs_->setSelected(tab);
    emit TrTabChange(tab);
}

void ExplorerControl::setTrdisplay(bool shown)
{
    trDisplay_ = shown;
    showPanes();
}

void ExplorerControl::setTrvisible(bool shown)
{
    trVisible_ = shown;
    showPanes();
}

// List

void ExplorerControl::lvclearlist()
{
    Quiet quiet(*this);
    listModel_->clearRows();
    // Forgets the sorted column along with the rows, so that the next click on a header starts in
    // ascending order.
    sortedColumn_ = 0;
    listView_->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ExplorerControl::lvclearcolumns()
{
    Quiet quiet(*this);
    listModel_->clearColumns();
    sortedColumn_ = 0;
    listView_->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

int ExplorerControl::lvaddcolumn(const QString& caption, int width)
{
    Quiet quiet(*this);
    const int column = listModel_->addColumn(caption);
    // Under `Quiet`, this width is not reported as a resize by the user.
    listView_->header()->resizeSection(column - 1, width);
    return column;
}

int ExplorerControl::lvcolumncount() const
{
    return listModel_->columns();
}

int ExplorerControl::lvcolumnwidth(int column) const
{
    // Reading the width of an unknown column gives 0, whereas setting one is an error.
    if (column < 1 || column > listModel_->columns())
        return 0;
    return listView_->header()->sectionSize(column - 1);
}

void ExplorerControl::setLvcolumnwidth(int column, int width)
{
    if (column < 1 || column > listModel_->columns())
        throw Error("La liste de l'explorateur n'a pas de colonne " + std::to_string(column));
    Quiet quiet(*this);
    listView_->header()->resizeSection(column - 1, width);
}

QString ExplorerControl::lvcolumntext(int column) const
{
    return listModel_->columnCaption(column);
}

void ExplorerControl::setLvcolumntext(int column, const QString& caption)
{
    listModel_->setColumnCaption(column, caption);
}

int ExplorerControl::lvcolumndatatype(int column) const
{
    return static_cast<int>(listModel_->columnType(column));
}

void ExplorerControl::setLvcolumndatatype(int column, int type)
{
    listModel_->setColumnType(column, columnTypeOf(type));
}

int ExplorerControl::lvadditem(const QString& text)
{
    Quiet quiet(*this);
    return listModel_->addRow(text);
}

QString ExplorerControl::lvcelltext(int row, int column) const
{
    return listModel_->cellText(row, column);
}

void ExplorerControl::setLvcelltext(int row, int column, const QString& text)
{
    listModel_->setCellText(row, column, text);
}

int ExplorerControl::lvcellpicture(int row, int column) const
{
    return listModel_->cellPicture(row, column);
}

void ExplorerControl::setLvcellpicture(int row, int column, int image)
{
    listModel_->setCellPicture(row, column, image);
}

int ExplorerControl::lvlistforecolor(int row) const
{
    // A row without a colour of its own reads as 0, the same number as black.
    return listModel_->rowColour(row).value_or(0);
}

void ExplorerControl::setLvlistforecolor(int row, int colour)
{
    listModel_->setRowColour(row, colour);
}

bool ExplorerControl::lvlistfontbold(int row) const
{
    return listModel_->rowBold(row);
}

void ExplorerControl::setLvlistfontbold(int row, bool bold)
{
    listModel_->setRowBold(row, bold);
}

double ExplorerControl::lvlistdata(int row) const
{
    return listModel_->rowData(row);
}

void ExplorerControl::setLvlistdata(int row, double number)
{
    listModel_->setRowData(row, number);
}

QString ExplorerControl::lvlistcargo(int row) const
{
    return listModel_->rowCargo(row);
}

void ExplorerControl::setLvlistcargo(int row, const QString& cargo)
{
    listModel_->setRowCargo(row, cargo);
}

int ExplorerControl::lvlistcount() const
{
    return listModel_->rows();
}

int ExplorerControl::lvListIndex() const
{
    const auto current = listView_->currentIndex();
    // With no current row the answer is -1, which callers test before using the row.
    return current.isValid() ? current.row() : -1;
}

void ExplorerControl::selectRowQuietly(int row)
{
    Quiet quiet(*this);
    // A row that does not exist, -1 included, clears the selection and the current row.
    if (!listModel_->hasRow(row)) {
        listView_->selectionModel()->clear();
        return;
    }
    const auto index = listModel_->index(row, 0);
    listView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    listView_->scrollTo(index);
}

void ExplorerControl::setLvListIndex(int row)
{
    selectRowQuietly(row);
}

void ExplorerControl::setLvselected(int row)
{
    // The number is kept even when negative, but a negative one leaves the selection alone.
    // `setLvListIndex` with -1 clears it.
    lvSelected_ = row;
    if (row >= 0)
        selectRowQuietly(row);
}

void ExplorerControl::lvchange(int row)
{
    // Raises the signal without moving the selection or checking the row.
    emit LvChange(row);
}

void ExplorerControl::setLvsortarrows(bool shown)
{
    lvSortArrows_ = shown;
    listView_->header()->setSortIndicatorShown(shown);
}

QString ExplorerControl::lvtitletext() const
{
    return listTitle_->text();
}

void ExplorerControl::setLvtitletext(const QString& title)
{
    listTitle_->setText(title);
    // An empty title gives its line back to the rows.
    listTitle_->setVisible(!title.isEmpty());
}

int ExplorerControl::lvtabsamount() const
{
    return listTabs_->amount();
}

void ExplorerControl::setLvtabsamount(int amount)
{
    listTabs_->setAmount(amount);
}

QString ExplorerControl::lvtabstext() const
{
    return listTabs_->captions();
}

void ExplorerControl::setLvtabstext(const QString& captions)
{
    listTabs_->setCaptions(captions);
}

int ExplorerControl::lvtabstype() const
{
    return listTabs_->placement();
}

void ExplorerControl::setLvtabstype(int type)
{
    listTabs_->setPlacement(type);
}

int ExplorerControl::lvtabsselected() const
{
    return listTabs_->selected();
}

void ExplorerControl::setLvtabsselected(int tab)
{
    listTabs_->setSelected(tab);
}

void ExplorerControl::lvtabchange(int tab)
{
    // As with the tree's tabs, the selection comes before the signal so that handlers read the new
    // tab.
    listTabs_->setSelected(tab);
    emit LvTabChange(tab);
}

void ExplorerControl::setLvdisplay(bool shown)
{
    lvDisplay_ = shown;
    showPanes();
}

void ExplorerControl::setLvvisible(bool shown)
{
    lvVisible_ = shown;
    showPanes();
}

int ExplorerControl::lvmargintop() const
{
    return marginTop_->height();
}

void ExplorerControl::setLvmargintop(int pixels)
{
    // A negative height counts as 0, and a margin of 0 is hidden.
    marginTop_->setFixedHeight(std::max(pixels, 0));
    marginTop_->setVisible(pixels > 0);
}

int ExplorerControl::lvmarginbottom() const
{
    return marginBottom_->height();
}

void ExplorerControl::setLvmarginbottom(int pixels)
{
    marginBottom_->setFixedHeight(std::max(pixels, 0));
    marginBottom_->setVisible(pixels > 0);
}

void ExplorerControl::headerClicked(int column)
{
    // The flag is cleared, the signal raised, and the flag read again: if it has been set by then,
    // the click has been dealt with and the built-in sort is skipped.
    headerClickTaken_ = false;
    emit LvHeaderClick(column);
    if (!headerClickTaken_)
        sortByColumn(column);
    else
        listView_->header()->setSortIndicator(sortedColumn_ - 1, sortOrder_);
    // Cleared again so that the answer to one click does not carry over to the next.
    headerClickTaken_ = false;
}

void ExplorerControl::sortByColumn(int column)
{
    if (column < 1 || column > listModel_->columns())
        return;
    // The order is worked out before `sortedColumn_` changes, because it depends on the previous
    // column. Repeated clicks on column 3 go ascending, descending, ascending; a click on another
    // column starts ascending again.
    sortOrder_ = column == sortedColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder;
    sortedColumn_ = column;
    Quiet quiet(*this);
    // Sorting moves rows, so the current row goes in and its new number comes back, to be scrolled
    // into view.
    const int current = listModel_->sortBy(column, sortOrder_, lvListIndex());
    listView_->header()->setSortIndicator(column - 1, sortOrder_);
    if (current >= 0)
        listView_->scrollTo(listModel_->index(current, 0));
}

void ExplorerControl::sortTree(int column)
{
    if (treeModel_->columnSortable(column)) {
        // The proxy itself remembers the last sort: a second click on an ascending column turns it
        // descending, and anything else sorts ascending.
        const bool again =
            treeOrder_->sortColumn() == column - 1 && treeOrder_->sortOrder() == Qt::AscendingOrder;
        treeOrder_->sort(column - 1, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // Done for unsortable columns as well, since Qt has already moved the arrow to the clicked
    // header: this puts it back on the column really sorted, or nowhere while the proxy's column
    // is -1.
    treeView_->header()->setSortIndicator(treeOrder_->sortColumn(), treeOrder_->sortOrder());
}

// Document pane

void ExplorerControl::setBrdisplay(bool shown)
{
    brDisplay_ = shown;
    showPanes();
}

void ExplorerControl::setBrvisible(bool shown)
{
    brVisible_ = shown;
    showPanes();
}

void ExplorerControl::brnavigateto(const QString& path)
{
    // "C:\doc\lots.htm#creer" becomes the file "C:/doc/lots.htm" and the anchor "creer".
    QString file = QString(path).replace(u'\\', u'/');
    QString anchor;
    if (const auto hash = file.indexOf(u'#'); hash >= 0) {
        anchor = file.mid(hash + 1);
        file.truncate(hash);
    }
    // The anchor must be split off beforehand, because `fromLocalFile` takes a "#" as part of the
    // file name.
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    documentView_->setSource(url);
}

// Caption bar and the whole control

QString ExplorerControl::txcaption() const
{
    return caption_->text();
}

void ExplorerControl::setTxcaption(const QString& caption)
{
    caption_->setText(caption);
}

int ExplorerControl::txheight() const
{
    // A height set by `setTxheight` shows up as the maximum height. Until one is set the maximum
    // is Qt's limit, and the size hint answers instead; neither needs the bar to have been laid
    // out.
    return caption_->maximumHeight() < QWIDGETSIZE_MAX ? caption_->maximumHeight()
                                                       : caption_->sizeHint().height();
}

void ExplorerControl::setTxheight(int pixels)
{
    caption_->setFixedHeight(std::max(pixels, 0));
}

QWidget* ExplorerControl::paneWidget(int pane) const
{
    switch (pane) {
    case ListBarPane:
        return listBar_;
    case TreePane:
        return treePane_;
    case ListPane:
        return listPane_;
    case DocumentPane:
        return documentView_;
    default:
        return nullptr;
    }
}

int ExplorerControl::controlposition(int pane, int item) const
{
    const QWidget* widget = paneWidget(pane);
    if (!widget)
        return 0;
    // Positions are relative to the whole control, whatever splitters lie between, so they can be
    // used directly to place its floating children.
    const QRect area(widget->mapTo(this, QPoint(0, 0)), widget->size());
    switch (item) {
    case 1:
        return area.top();
    case 2:
        return area.left();
    case 3:
        // Top plus height is the first line below the pane: a top of 10 and a height of 20 give
        // 30, where `QRect::bottom` would give 29.
        return area.top() + area.height();
    case 4:
        return area.left() + area.width();
    case 5:
        return area.height();
    case 6:
        return area.width();
    default:
        return 0;
    }
}

int ExplorerControl::ControlFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a child, such as a page inside the shortcut bar, counts for its pane. The pane
    // numbers from first to last must each have a widget, since the result of `paneWidget` is used
    // without a check.
    for (int pane = ListBarPane; pane <= DocumentPane; ++pane)
        if (focus && (focus == paneWidget(pane) || paneWidget(pane)->isAncestorOf(focus)))
            return pane;
    return NoPane;
}

namespace {

QColor colourOfNumber(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void paint(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour)
{
    // Starts from the widget's present palette, so a background set earlier survives when the text
    // colour is set next.
    QPalette palette = widget->palette();
    for (auto role : roles)
        palette.setColor(role, colour);
    widget->setPalette(palette);
    // Makes Qt fill the background from the palette, without which a plain widget may not show the
    // new colour.
    widget->setAutoFillBackground(true);
}

} // namespace

int ExplorerControl::colour(ExplorerColour which) const
{
    return colours_[static_cast<std::size_t>(which)];
}

void ExplorerControl::setColour(ExplorerColour which, int value)
{
    // The number is stored as given, so `colour` returns exactly what was set. The enumerator is
    // the array index, so a new one needs a slot there as well as a case below.
    colours_[static_cast<std::size_t>(which)] = value;
    const QColor colour = colourOfNumber(value);
    switch (which) {
    case ExplorerColour::ListBarBack:
        paint(listBar_, {QPalette::Window, QPalette::Base}, colour);
        break;
    case ExplorerColour::ListBarText:
        paint(listBar_, {QPalette::WindowText, QPalette::Text}, colour);
        break;
    case ExplorerColour::GroupBack:
        paint(listBar_, {QPalette::Button}, colour);
        break;
    case ExplorerColour::GroupText:
        paint(listBar_, {QPalette::ButtonText}, colour);
        break;
    case ExplorerColour::TreeBack:
        paint(treeView_, {QPalette::Base}, colour);
        break;
    case ExplorerColour::TreeText:
        paint(treeView_, {QPalette::Text}, colour);
        break;
    case ExplorerColour::ListBack:
        paint(listView_, {QPalette::Base}, colour);
        break;
    case ExplorerColour::ListText:
        paint(listView_, {QPalette::Text}, colour);
        break;
    case ExplorerColour::ListAlternate:
        paint(listView_, {QPalette::AlternateBase}, colour);
        break;
    case ExplorerColour::ListHeaderBack:
        paint(listView_->header(), {QPalette::Button, QPalette::Window}, colour);
        break;
    case ExplorerColour::TabBack:
        // One colour serves both tab strips.
        paint(treeTabs_, {QPalette::Window, QPalette::Button}, colour);
        paint(listTabs_, {QPalette::Window, QPalette::Button}, colour);
        break;
    case ExplorerColour::CaptionBack:
        paint(caption_, {QPalette::Window}, colour);
        break;
    case ExplorerColour::CaptionText:
        paint(caption_, {QPalette::WindowText}, colour);
        break;
    }
}

void ExplorerControl::setPicture(int number, const QIcon& icon)
{
    // The list bar and both models share this picture list, so an icon set once is available to
    // all three.
    pictures_->setIcon(number, icon);
}

// Input and drawing

bool ExplorerControl::eventFilter(QObject* watched, QEvent* event)
{
    // A key that a child widget ignores travels on to its parent. Requiring the focus keeps such a
    // key from being reported by a parent that was merely passed it.
    if (event->type() == QEvent::KeyPress && static_cast<QWidget*>(watched)->hasFocus())
        keyPressed(watched, *static_cast<QKeyEvent*>(event));
    const bool placingPane = watched == treePane_ || watched == listPane_;
    if (placingPane && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                        event->type() == QEvent::Show || event->type() == QEvent::Hide))
        afterInput([this] { treePaneMoved(); });
    // The event is not consumed, so the view still handles its own keys and resizing.
    return QWidget::eventFilter(watched, event);
}

void ExplorerControl::keyPressed(QObject* watched, const QKeyEvent& key)
{
    const int code = windowsKeyCode(key.key());
    // Code 0 means that the key has no code to report, and no `KeyDown` follows.
    if (code != 0) {
        // Read now, because the key event no longer exists when the delayed step runs.
        const int shift = windowsShiftState(key.modifiers());
        afterInput([=, this] { emit KeyDown(code, shift); });
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Enter on a current row counts as a double click on it. It comes in addition to `KeyDown`,
    // which is queued first.
    if (watched == listView_ && enter && listView_->currentIndex().isValid()) {
        const auto current = listView_->currentIndex();
        afterInput(
            [this, row = current.row(), column = current.column() + 1] { emit LvItemDblClick(row, column); });
    }
}

void ExplorerControl::treePaneMoved()
{
    // Also false while the window as a whole is hidden, not just the pane.
    const bool shown = treePane_->isVisible();
    const QRect area(treePane_->mapTo(this, QPoint(0, 0)), treePane_->size());
    emit TrReSized(shown, area.top(), area.left(), area.top() + area.height(), area.left() + area.width());
}

void ExplorerControl::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (drawn_)
        return;
    // Set before the step is queued, so that a second paint arriving in the meantime does not
    // announce a first drawing again.
    drawn_ = true;
    // Handlers run outside the paint event and may therefore change the layout. The flags are read
    // when the step runs, so they give the state at that moment.
    afterInput([this] {
        emit FirstDraw(lbDisplay_ && lbVisible_, trDisplay_ && trVisible_, lvDisplay_ && lvVisible_,
                       brDisplay_ && brVisible_);
    });
}

} // namespace drf::explorer
