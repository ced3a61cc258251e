#pragma once
/// The explorer control: the main window's four panes and caption bar.
///
///   caption bar
///   list bar | tree (its tab bar at the top or foot) | list (tab bar, title, toolbar margins)
///                                                    | document pane
///
/// Its members keep the names that the stored lines use, and number as they do: list-bar
/// groups and items, tabs and tree nodes from 1 (node 0 is the root, and no node); list rows
/// from 0 (-1 is no row); columns and cells from 1. A node's or row's text carries all its cells
/// separated by ";". A date column holds day numbers counted from 30/12/1899 and shows them as
/// dd/mm/yyyy; number columns are right-aligned.
///
/// Events are the signals in capitals. A member function that raises one raises it at once:
/// the handlers run to their end before the function returns, so one list-bar click runs the
/// whole chain (tree tab, tree fill, node change, list tab, list fill) nested inside itself. What
/// the user does with the mouse or keys raises the same events once the input is handled.
///
/// Reading a member of a node, row, group or item that does not exist gives the empty value, as
/// node 0 does; writing one throws an `Error`. Stored lines reach every member by name through
/// `member`, `setMember` and `callMember` (see explorer_members.h).

#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QHeaderView;
class QKeyEvent;
class QLabel;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace drf::explorer {

class CaptionBar;
class ElidedLabel;
class ListBar;
class ListModel;
class PictureList;
class TabStrip;
class TreeModel;
class TreeSortProxy;

/// The colours that the explorer's colour lines set, each a number red + 256 x green + 65536 x blue.
enum class ExplorerColour
{
    ListBarBack,
    ListBarText,
    GroupBack,
    GroupText,
    TreeBack,
    TreeText,
    ListBack,
    ListText,
    ListAlternate,
    ListHeaderBack,
    TabBack,
    CaptionBack,
    CaptionText,
};

class ExplorerControl : public QWidget
{
    Q_OBJECT
public:
    /// The panes, as `controlposition` and `ControlFocus` number them.
    enum Pane
    {
        NoPane = 0,
        ListBarPane = 1,
        TreePane = 2,
        ListPane = 3,
        DocumentPane = 4,
    };

    explicit ExplorerControl(QWidget* parent = nullptr);
    ~ExplorerControl() override;

    // List bar
    void lbclearlists();
    QString lbbartext(int group) const;
    void setLbbartext(int group, const QString& caption);
    int lbaddlist(const QString& caption);
    int lbaddimageitem(int group, const QString& caption, int image);
    QString lbitemcargo(int group, int item) const;
    void setLbitemcargo(int group, int item, const QString& cargo);
    int lbactivelist() const;
    void setLbactivelist(int group);
    /// Acts as a click on the item: raises `LbItemClick`.
    void lbitemclick(int group, int item);
    bool lbdisplay() const { return lbDisplay_; }
    void setLbdisplay(bool shown);
    bool lbvisible() const { return lbVisible_; }
    void setLbvisible(bool shown);

    // Tree
    void trclearnodes();
    void trclearcolumns();
    int traddcolumn(const QString& caption, int width);
    int trcolumndatatype(int column) const;
    void setTrcolumndatatype(int column, int type);
    int trcolumntextalign(int column) const;
    /// 0 left, 1 right, 2 centred.
    void setTrcolumntextalign(int column, int alignment);
    bool trcolumnsortable(int column) const;
    void setTrcolumnsortable(int column, bool sortable);
    /// Appends a node at `level` (1: under the root); `relative` is always 0. Returns its number.
    int traddnode(const QString& text, int relative, int level);
    /// The same with pictures: normal, selected, expanded (the system passes one number thrice).
    int traddpicturenode(const QString& text, int relative, int level, int image, int selectedImage,
                         int expandedImage);
    int trnodelevel(int node) const;
    int trnodeparent(int node) const;
    QString trcelltext(int node, int cell) const;
    QString trnodecargo(int node) const;
    void setTrnodecargo(int node, const QString& cargo);
    double trnodedata(int node) const;
    void setTrnodedata(int node, double number);
    bool trnodeexpanded(int node) const;
    void setTrnodeexpanded(int node, bool expanded);
    int trnodefontbold(int node) const;
    /// Any value but 0 makes the node bold; the system writes 2.
    void setTrnodefontbold(int node, int bold);
    int trnodeforecolor(int node) const;
    void setTrnodeforecolor(int node, int colour);
    /// Children of a node; of the root for node 0.
    int trchildren(int node) const;
    int trpicturetype() const { return trPictureType_; }
    void setTrpicturetype(int type) { trPictureType_ = type; }
    /// Horizontal offset of the pictures of nodes appended from now on, in pixels.
    int trpicxoffset() const { return trPicXOffset_; }
    void setTrpicxoffset(int offset) { trPicXOffset_ = offset; }
    int trselected() const;
    /// Selects a node (0: none) and raises nothing.
    void setTrselected(int node);
    /// Selects a node and raises `TrChange` for it; for 0 (or a node that the tree does not hold)
    /// selects nothing and raises nothing.
    void trchange(int node);
    int trlistindex() const { return trselected(); }
    QString trtitletext() const;
    void setTrtitletext(const QString& title);
    int trtabsamount() const;
    void setTrtabsamount(int amount);
    QString trtabstext() const;
    void setTrtabstext(const QString& captions);
    int trtabstype() const;
    /// 0 no tab bar, 1 at the top, 2 at the foot.
    void setTrtabstype(int type);
    int trtabsselected() const;
    void setTrtabsselected(int tab);
    /// Selects a tab and raises `TrTabChange`, also when no tab bar is shown.
    void trtabchange(int tab);
    bool trdisplay() const { return trDisplay_; }
    void setTrdisplay(bool shown);
    bool trvisible() const { return trVisible_; }
    void setTrvisible(bool shown);

    // List
    void lvclearlist();
    void lvclearcolumns();
    int lvaddcolumn(const QString& caption, int width);
    int lvcolumncount() const;
    int lvcolumnwidth(int column) const;
    void setLvcolumnwidth(int column, int width);
    QString lvcolumntext(int column) const;
    void setLvcolumntext(int column, const QString& caption);
    int lvcolumndatatype(int column) const;
    /// 0 text, 1 and 2 numbers, 3 dates as day numbers.
    void setLvcolumndatatype(int column, int type);
    int lvadditem(const QString& text);
    QString lvcelltext(int row, int column) const;
    void setLvcelltext(int row, int column, const QString& text);
    int lvcellpicture(int row, int column) const;
    void setLvcellpicture(int row, int column, int image);
    int lvlistforecolor(int row) const;
    void setLvlistforecolor(int row, int colour);
    /// A row drawn in bold, as totals are.
    bool lvlistfontbold(int row) const;
    void setLvlistfontbold(int row, bool bold);
    double lvlistdata(int row) const;
    void setLvlistdata(int row, double number);
    QString lvlistcargo(int row) const;
    void setLvlistcargo(int row, const QString& cargo);
    int lvlistcount() const;
    int lvListIndex() const;
    /// Moves the current row (-1: none) and raises nothing.
    void setLvListIndex(int row);
    int lvselected() const { return lvSelected_; }
    /// A row of 0 or more becomes the current row; -1 is kept and leaves the rows as they are.
    void setLvselected(int row);
    /// Raises `LvChange`.
    void lvchange(int row);
    bool lvsortarrows() const { return lvSortArrows_; }
    void setLvsortarrows(bool shown);
    QString lvtitletext() const;
    void setLvtitletext(const QString& title);
    int lvtabsamount() const;
    void setLvtabsamount(int amount);
    QString lvtabstext() const;
    void setLvtabstext(const QString& captions);
    int lvtabstype() const;
    void setLvtabstype(int type);
    int lvtabsselected() const;
    void setLvtabsselected(int tab);
    /// Selects a tab and raises `LvTabChange`, also when no tab bar is shown.
    void lvtabchange(int tab);
    bool lvdisplay() const { return lvDisplay_; }
    void setLvdisplay(bool shown);
    bool lvvisible() const { return lvVisible_; }
    void setLvvisible(bool shown);
    /// Space kept free above and below the rows, where a toolbar is placed.
    int lvmargintop() const;
    void setLvmargintop(int pixels);
    int lvmarginbottom() const;
    void setLvmarginbottom(int pixels);
    /// A header click that a `LvHeaderClick` handler answers itself (as with a menu) is taken,
    /// and the list is then not sorted by that column.
    void takeHeaderClick() { headerClickTaken_ = true; }
    /// Sorts the rows by a column as its type compares; a second sort of the same column reverses.
    void sortByColumn(int column);

    // Document pane
    bool brdisplay() const { return brDisplay_; }
    void setBrdisplay(bool shown);
    bool brvisible() const { return brVisible_; }
    void setBrvisible(bool shown);
    /// Shows a file (as a rule an HTML page, maybe with "#anchor") in the document pane.
    void brnavigateto(const QString& path);
    int brposition() const { return brPosition_; }
    void setBrposition(int position) { brPosition_ = position; }
    /// Pages load at once here, so there is never a page to stop.
    void brCancelNavigate() {}

    // Caption bar and the whole control
    QString txcaption() const;
    void setTxcaption(const QString& caption);
    int txheight() const;
    void setTxheight(int pixels);
    /// A coordinate of a pane in the control: item 1 top, 2 left, 3 bottom, 4 right, 5 height,
    /// 6 width; 0 for another item or pane.
    int controlposition(int pane, int item) const;
    /// The pane that holds the keyboard focus, 0 when none.
    int ControlFocus() const;

    /// A colour of the panes as last set, 0 before; setting one repaints what it colours.
    int colour(ExplorerColour which) const;
    void setColour(ExplorerColour which, int value);

    /// `containernav`: the borderless container, laid over the control, that holds the list
    /// toolbar `barnav`; the toolbar places it beside the list (`txresized`).
    QWidget* containernav() const { return containernav_; }
    /// `tipshelp`: the help image at the right of the caption bar.
    QToolButton* tipshelp() const { return tipshelp_; }

    /// The picture shown for an image number.
    void setPicture(int number, const QIcon& icon);
    PictureList& pictures() { return *pictures_; }

    // By name, for the stored lines (names in any case).
    QVariant member(const QString& name, const QVariantList& index = {});
    void setMember(const QString& name, const QVariantList& index, const QVariant& value);
    QVariant callMember(const QString& name, const QVariantList& arguments);

    QTreeView* treeView() const { return treeView_; }
    QTreeView* listView() const { return listView_; }
    QTextBrowser* documentView() const { return documentView_; }
    ListBar* listBar() const { return listBar_; }
    TabStrip* treeTabs() const { return treeTabs_; }
    TabStrip* listTabs() const { return listTabs_; }

signals:
    void LbItemClick(int group, int item);
    void LbListChange(int group);
    void TrTabChange(int tab);
    void TrChange(int node);
    /// The tree pane moved or changed size (or the list pane beside it did): where the tree is.
    void TrReSized(bool shown, int top, int left, int bottom, int right);
    void TrTitleButtonClick();
    void LvTabChange(int tab);
    void LvChange(int row);
    void LvItemDblClick(int row, int column);
    void LvHeaderClick(int column);
    void LvColumnResize(int column, int width);
    /// A key pressed in a pane: the Windows key code (116 for F5) and 1 shift, 2 control, 4 alt.
    void KeyDown(int keyCode, int shift);
    /// Once, when the control first draws itself: which panes are shown.
    void FirstDraw(bool listBar, bool tree, bool list, bool documentPane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Quiet;

    void buildPanes();
    QWidget* buildTreePane();
    QWidget* buildListPane();
    void connectInput();
    void placeTabs(TabStrip* tabs, QVBoxLayout* pane);
    void showPanes();
    void selectNodeQuietly(int node);
    void selectRowQuietly(int row);
    void afterInput(std::function<void()> step);
    void headerClicked(int column);
    void sortTree(int column);
    void keyPressed(QObject* watched, const QKeyEvent& key);
    void treePaneMoved();
    QWidget* paneWidget(int pane) const;

    std::shared_ptr<PictureList> pictures_; ///< shared with the models, which outlive the members
    TreeModel* treeModel_ = nullptr;
    TreeSortProxy* treeOrder_ = nullptr;
    ListModel* listModel_ = nullptr;

    CaptionBar* caption_ = nullptr;
    QSplitter* panes_ = nullptr;
    QSplitter* rightPanes_ = nullptr;
    ListBar* listBar_ = nullptr;
    QWidget* treePane_ = nullptr;
    QVBoxLayout* treeLayout_ = nullptr;
    ElidedLabel* treeTitle_ = nullptr;
    QToolButton* treeClose_ = nullptr;
    QTreeView* treeView_ = nullptr;
    TabStrip* treeTabs_ = nullptr;
    QWidget* listPane_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* marginTop_ = nullptr;
    ElidedLabel* listTitle_ = nullptr;
    QTreeView* listView_ = nullptr;
    QWidget* marginBottom_ = nullptr;
    TabStrip* listTabs_ = nullptr;
    QTextBrowser* documentView_ = nullptr;
    QWidget* containernav_ = nullptr;
    QToolButton* tipshelp_ = nullptr;

    bool lbDisplay_ = true, lbVisible_ = true;
    bool trDisplay_ = true, trVisible_ = true;
    bool lvDisplay_ = true, lvVisible_ = true;
    bool brDisplay_ = false, brVisible_ = false;
    bool lvSortArrows_ = true;
    int trPictureType_ = 1;
    int trPicXOffset_ = 0;
    int lvSelected_ = -1;
    int brPosition_ = 0;
    int quiet_ = 0; ///< above 0 while the control itself changes a view: no event then
    bool headerClickTaken_ = false;
    int sortedColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool drawn_ = false;
    std::array<int, 13> colours_{};
};

} // namespace drf::explorer
