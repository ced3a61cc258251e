// The declaration and ledger toolbars in the program's own main window, on the demonstration
// host: the road of a return from the choice of an owner to the form that the PDF reader receives,
// and every shipped list and menu entry run once.

#include "shell/main_window.h"

#include "base/text.h"
#include "computation/ui/calculation_dialog.h"
#include "explorer/explorer_control.h"
#include "explorer/list_bar.h"
#include "output/ui/toolbars/list_toolbar.h"
#include "tables/layouts.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace drf::toolbars {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The module folder as the build lays it out, with its demonstration host, and a stand-in PDF
/// reader that keeps a copy of every file it is given.
class Module
{
public:
    Module()
    {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("drf-toolbars-" + std::to_string(seed()));
        fs::create_directories(root_ / "received");
        fs::copy(DRF_MODULE_TREE, root_ / "DRF", fs::copy_options::recursive);
        installation = tables::Installation::withDemonstrationHost(root_ / "DRF");
        const auto reader = root_ / "reader.sh";
        std::ofstream(reader) << "#!/bin/sh\ncp \"$1\" \"" << (root_ / "received").string() << "/\"\n";
        fs::permissions(reader, fs::perms::owner_all);
        auto ini = readText(settingsFile());
        replace(ini, "\nPDFModeAuto=1", "\nPDFModeAuto=0");
        replace(ini, "\nPDFReader=", "\nPDFReader=" + reader.string());
        std::ofstream(settingsFile(), std::ios::binary) << ini;
    }
    ~Module() { fs::remove_all(root_); }

    fs::path settingsFile() const { return installation.velmdrf / "drf.ini"; }

    /// The file of that name that the reader received, once it has; empty after 5 s.
    std::string received(const std::string& name) const
    {
        const auto file = root_ / "received" / name;
        const bool arrived =
            QTest::qWaitFor([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 5000);
        return arrived ? readText(file) : std::string();
    }
    fs::path receivedFolder() const { return root_ / "received"; }

    tables::Installation installation;

private:
    static void replace(std::string& text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    fs::path root_;
};

/// What the user does in the menus and dialogs that the next steps open: menus take the positions
/// queued (0 closes one), the calculation dialog is validated, every other dialog is closed.
class StandInUser : public QObject
{
public:
    StandInUser()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &StandInUser::answer);
        timer_.start();
    }

    void choose(int position) { choices_.push_back(position); }

    std::vector<std::string> dialogs; ///< class names of the dialogs closed
    int menus = 0;                    ///< menus shown
    int lastMenuSize = 0;             ///< items of the last menu shown, separators included

private:
    void answer()
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus;
            lastMenuSize = static_cast<int>(menu->actions().size());
            const int position = choices_.empty() ? 0 : choices_.front();
            if (!choices_.empty())
                choices_.pop_front();
            const auto actions = menu->actions();
            if (position < 1 || position > actions.size()) {
                menu->close();
                return;
            }
            menu->setActiveAction(actions[position - 1]);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogs.push_back(dialog->metaObject()->className());
            if (auto* calculation = qobject_cast<CalculationDialog*>(dialog))
                QTest::mouseClick(calculation->validateButton(), Qt::LeftButton);
            else
                dialog->reject();
        }
    }

    QTimer timer_;
    std::deque<int> choices_;
};

struct Started
{
    explicit Started(Module& module)
        : temporary(fs::temp_directory_path())
        , window({.installation = module.installation,
                  .settings = shell::loadSettings(module.settingsFile()),
                  .settingsFile = module.settingsFile(),
                  .temporary = temporary,
                  .askPassword = [](QWidget*, std::optional<int>) { return false; },
                  .askHostFolder = [](QWidget*,
                                      const shell::HostFolderQuestion&) { return std::optional<fs::path>(); },
                  .autoCalculationDelay = 3600 * 1000,
                  .feedback = &feedback})
    {
        window.resize(1000, 700);
        window.initdefaut(shell::StartMode::HostFound);
    }

    explorer::ExplorerControl& explorer() { return window.explorer(); }
    const std::string& list() { return window.state().list.lvtabname; }

    /// Item `item` of list-bar group `group`.
    void open(int group, int item)
    {
        explorer().setLbactivelist(group);
        explorer().lbitemclick(group, item);
    }

    /// The node of the tree whose first cell is `code` at `level`; 0 when there is none.
    int node(int level, std::string_view code)
    {
        for (int node = 1; explorer().trnodelevel(node) != 0; ++node)
            if (explorer().trnodelevel(node) == level &&
                trim(explorer().trcelltext(node, 1).toStdString()) == code)
                return node;
        return 0;
    }

    GroupToolbar& toolbar()
    {
        auto* bar = qobject_cast<GroupToolbar*>(window.toolbar().barnav());
        EXPECT_NE(bar, nullptr) << window.toolbar().className();
        return *bar;
    }
    void press(int button) { QTest::mouseClick(toolbar().button(button), Qt::LeftButton); }

    /// The first row whose first cell is `text`; -1 when there is none.
    int row(std::string_view text)
    {
        for (int row = 0; row < explorer().lvlistcount(); ++row)
            if (trim(explorer().lvcelltext(row, 1).toStdString()) == text)
                return row;
        return -1;
    }
    void doubleClick(int row)
    {
        explorer().setLvListIndex(row);
        emit explorer().LvItemDblClick(row, 1);
    }

    RecordingFeedback feedback;
    platform::TemporaryFolder temporary;
    shell::MainWindow window;
};

/// Whether a message is one of the program's own, not an error.
bool isNotice(const std::string& message)
{
    return message.starts_with("(MSG") || message.starts_with(calculationDone);
}

/// The value of the field `name` of an XFDF text; empty when it has none.
std::string field(const std::string& xfdf, const std::string& name)
{
    const std::string open = "<field name=\"" + name + "\"><value>";
    const auto at = xfdf.find(open);
    if (at == std::string::npos)
        return {};
    const auto start = at + open.size();
    return xfdf.substr(start, xfdf.find("</value>", start) - start);
}

/// Whether an independent XML reader accepts the file.
bool wellFormed(const fs::path& file)
{
    return std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}

/// The road of one owner's return: the owner `code` in the tree of list-bar item `item` of the
/// first group, showing `list`; " Préparer"; a double click on form line `line` shows its
/// payments in `detail`; " Retour"; " Imprimer". The text of the form that the reader receives
/// as `form`, and the amount of the line as the list showed it.
struct Road
{
    std::string form;
    std::string lineAmount;
};
Road walk(Module& module, Started& started, int item, std::string_view code, std::string_view list,
          std::string_view line, std::string_view detail, const std::string& form)
{
    started.open(1, item);
    const int owner = started.node(1, code);
    EXPECT_NE(owner, 0);
    started.explorer().trchange(owner);
    EXPECT_EQ(started.list(), list);

    started.press(1);
    EXPECT_THAT(started.feedback.messages, ::testing::ElementsAre(HasSubstr(std::string(calculationDone))));
    const int row = started.row(line);
    EXPECT_GE(row, 0) << "line " << line;
    Road road{.lineAmount = started.explorer().lvcelltext(row, 3).toStdString()};

    started.doubleClick(row);
    EXPECT_EQ(started.list(), detail);
    EXPECT_EQ(started.window.toolbar().className(), "clstbdrfdetail");
    EXPECT_GT(started.explorer().lvlistcount(), 0) << "the payments behind line " << line;
    EXPECT_THAT(started.explorer().lvtitletext().toStdString(), HasSubstr(" - Ligne " + std::string(line)));

    started.press(6);
    EXPECT_EQ(started.list(), list) << "Retour";
    started.press(3);
    road.form = module.received(form);
    EXPECT_TRUE(wellFormed(module.receivedFolder() / form)) << form;
    return road;
}

TEST(ToolbarsInTheWindow, APrivateOwnersReturnFromPreparerToTheFormThatTheReaderReceives)
{
    Module module;
    Started started(module);
    StandInUser user;
    const auto road = walk(module, started, 1, "001", "Déclaration", "211", "Déclaration1", "tmp.xfdf");
    ASSERT_FALSE(road.form.empty()) << ::testing::PrintToString(started.feedback.messages);
    EXPECT_THAT(field(road.form, "d10010"), HasSubstr("Martin"));
    int columns = 0;
    for (char column = '1'; column <= '8'; ++column)
        if (const auto value = field(road.form, std::string("r211") + column); !value.empty())
            columns += std::stoi(value);
    const auto& rents = road.lineAmount;
    EXPECT_EQ(std::to_string(columns), std::string(trim(rents.substr(0, rents.find(',')))))
        << "the address columns of line 211 add up to its whole euros";
    for (const auto& message : started.feedback.messages)
        EXPECT_TRUE(isNotice(message)) << message;
}

TEST(ToolbarsInTheWindow, PreparerFillsTheListAgainUnderTheFilterInForce)
{
    Module module;
    Started started(module);
    started.open(1, 1);
    started.explorer().trchange(started.node(1, "001"));
    ASSERT_TRUE(started.window.LVMEPLIST("Déclaration", "propr>0", "Lignes du propriétaire"));
    started.feedback.messages.clear();

    started.press(1);
    EXPECT_THAT(started.feedback.messages, ::testing::ElementsAre(HasSubstr(std::string(calculationDone))));
    EXPECT_EQ(started.window.state().list.ecfiltre, "propr>0");
    EXPECT_GE(started.row("211"), 0);
}

TEST(ToolbarsInTheWindow, ACompanyAndItsAssociatesFromPreparerToTheFormsThatTheReaderReceives)
{
    Module module;
    Started started(module);
    StandInUser user;
    const auto road = walk(module, started, 3, "002", "D2072", "1", "D20721", "2072S.xfdf");
    ASSERT_FALSE(road.form.empty());
    EXPECT_THAT(road.form, HasSubstr("SCI Horizon"));

    started.open(1, 4);
    const int owner = started.node(1, "002");
    ASSERT_NE(owner, 0);
    const int associate = owner + 1;
    ASSERT_EQ(started.explorer().trnodelevel(associate), 2);
    started.explorer().trchange(associate);
    ASSERT_EQ(started.list(), "Répartition");
    const int rows = started.explorer().lvlistcount();
    started.doubleClick(1);
    EXPECT_EQ(started.list(), "Répartition") << "an associate's line has no detail";
    EXPECT_EQ(started.explorer().lvlistcount(), rows);
    started.press(3);
    const std::string file =
        "AN2002" + std::string(trim(started.explorer().trcelltext(associate, 1).toStdString())) + "01.xfdf";
    const auto annex = module.received(file);
    ASSERT_FALSE(annex.empty()) << file;
    EXPECT_TRUE(wellFormed(module.receivedFolder() / file));
    for (const auto& message : started.feedback.messages)
        EXPECT_TRUE(isNotice(message)) << message;
}

/// The shipped rows of `tmenu` of one kind, by menu name, in entry order.
std::map<std::string, int> menuSizes(const tables::Installation& installation, std::string_view type)
{
    std::map<std::string, int> sizes;
    for (const auto& row : tables::readFile<tables::Tmenu>(installation.velmdrfs / "tmenu.dbf"))
        if (trim(row.type) == type && std::stoi(std::string(trim(row.nbar))) > 0)
            ++sizes[std::string(trim(row.nomform))];
    return sizes;
}

TEST(ToolbarsInTheWindow, TheLedgerListsOfAComputedOwnerShowTheirDatesAndColumnTitlesWhole)
{
    Module module;
    Started started(module);
    started.open(1, 1);
    started.explorer().trchange(started.node(1, "001"));
    started.press(1);
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    // The "Détails" lists, then the accounts of "Consultation".
    for (const auto& [group, item] : {std::pair{2, 1}, {2, 2}, {2, 3}, {2, 4}, {4, 8}}) {
        started.open(group, item);
        started.explorer().trchange(started.node(1, "001"));
        const auto* view = started.explorer().listView();
        const auto* model = view->model();
        const auto* header = view->header();
        SCOPED_TRACE(started.list());
        ASSERT_GT(model->rowCount(), 0);
        const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            const auto title = model->headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(header->fontMetrics().horizontalAdvance(title) + headerMargins,
                      header->sectionSize(column))
                << title.toStdString();
            for (int row = 0; row < model->rowCount(); ++row) {
                const auto cell = model->index(row, column).data().toString().trimmed();
                if (date.match(cell).hasMatch()) {
                    // The width that the view's own delegate asks to draw the cell whole.
                    QStyleOptionViewItem option;
                    option.initFrom(view);
                    const auto index = model->index(row, column);
                    EXPECT_LE(view->itemDelegateForIndex(index)->sizeHint(option, index).width(),
                              view->columnWidth(column))
                        << title.toStdString() << " " << cell.toStdString();
                }
            }
        }
    }
}

TEST(ToolbarsInTheWindow, EveryShippedListAtEveryNodeLevelAndEveryMenuEntryRunWithoutError)
{
    Module module;
    Started started(module);
    StandInUser user;
    auto& explorer = started.explorer();
    std::set<std::string> listsShown;
    std::set<std::string> menusRun;
    int entriesRun = 0;
    for (int group = 1; group <= 4; ++group) {
        for (int item = 1; explorer.listBar()->hasItem(group, item); ++item) {
            started.open(group, item);
            for (int tab = 1; tab <= std::max(explorer.trtabsamount(), 1); ++tab) {
                explorer.trtabchange(tab);
                // The first node of each level of the tree.
                std::map<int, int> firstOfLevel;
                for (int node = 1; explorer.trnodelevel(node) != 0; ++node)
                    firstOfLevel.try_emplace(explorer.trnodelevel(node), node);
                for (const auto& [level, node] : firstOfLevel) {
                    explorer.trchange(node);
                    for (int list = 1; list <= explorer.lvtabsamount(); ++list) {
                        explorer.lvtabchange(list);
                        const std::string name = started.list();
                        listsShown.insert(name);
                        SCOPED_TRACE(name + " at level " + std::to_string(level));
                        for (const auto& message : started.feedback.messages)
                            EXPECT_TRUE(isNotice(message)) << message;
                        started.feedback.messages.clear();
                        // Every entry of the menus of its arrows, once for each list.
                        for (int arrow : {5, 6, 10}) {
                            auto* toolbar = qobject_cast<GroupToolbar*>(started.window.toolbar().barnav());
                            if (toolbar == nullptr || !toolbar->button(arrow)->isVisibleTo(toolbar) ||
                                !menusRun.insert(name + " " + std::to_string(arrow)).second)
                                continue;
                            user.lastMenuSize = 0;
                            user.choose(0);
                            started.press(arrow);
                            const int entries = user.lastMenuSize;
                            for (int entry = 1; entry <= entries; ++entry) {
                                user.choose(entry);
                                started.press(arrow);
                                ++entriesRun;
                            }
                            // Computing every owner opens the first list again: back to this one.
                            started.open(group, item);
                            explorer.trtabchange(tab);
                            explorer.trchange(node);
                            explorer.lvtabchange(list);
                        }
                        for (const auto& message : started.feedback.messages)
                            EXPECT_TRUE(isNotice(message)) << message;
                        started.feedback.messages.clear();
                    }
                }
            }
        }
    }
    for (const auto& message : started.feedback.messages)
        EXPECT_TRUE(isNotice(message)) << message;
    for (const char* list :
         {"Déclaration", "Déclaration2", "D2044d", "D2044", "D2072", "D2072SAN1", "Répartition", "Quote-part",
          "Meublé", "Revenus", "Revenus Locataires", "Charges", "Charges Locataires", "Emprunts", "Travaux"})
        EXPECT_TRUE(listsShown.contains(list)) << list;
    std::size_t shipped = 0;
    for (const char* kind : {"cmd", "b01", "Imp"})
        for (const auto& [menu, size] : menuSizes(module.installation, kind))
            shipped += kind == std::string("b01") && menu != "Travaux" ? 0 : static_cast<std::size_t>(size);
    EXPECT_GE(static_cast<std::size_t>(entriesRun), shipped) << "each entry of each shipped menu ran";
}

} // namespace
} // namespace drf::toolbars
