/*
 * Checks how a list definition, a tree selection and a filter become the rows, columns and title
 * of the explorer's list pane. The fixture writes the definitions into a scratch folder of its
 * own, and a fill reads them back together with sample tables that are written once and shared.
 * The outcome is read in three places: the recording pane, the window state and the definition
 * record as it stands on disk afterwards. A test therefore changes the definitions first, then
 * calls writeMetadata, sets the tree and node, and fills last. The final tests call the helpers
 * for conditions, placeholders and stored lines directly, without tables.
 */
#include "explorer/list_builder.h"

#include "base/error.h"
#include "explorer/explorer_control.h"
#include "explorer_fixture.h"
#include "samplehost/sample_host.h"
#include "script/table_source.h"
#include "tables/layouts.h"
#include "tables/scratch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace drf::explorer {
namespace {

using namespace drf::literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// The explorer control as the stored lines see it: keeps what they set.
class RecordingControl : public Object
{
public:
    // One entry per assignment, as name=value or name(index)=value, kept in the order made so that
    // a test can compare the order too.
    std::vector<std::string> statements;

    void setProperty(std::string_view name, const Value& value) override
    {
        statements.push_back(std::string(name) + "=" + value.text());
    }
    void setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                            const Value& value) override
    {
        // Only the first index is recorded. An empty index list makes at() throw, so such a write
        // fails loudly instead of being recorded.
        statements.push_back(std::string(name) + "(" + index.at(0).number().toString() + ")=" + value.text());
    }
};

// Keeps what a fill sends to the pane, in order of arrival, so that tests can compare it
// afterwards. The methods with empty bodies accept calls whose effect is not inspected here. The
// member node works the other way round: a test sets it as input before the fill.
class RecordingPane : public ListPane
{
public:
    // Held by its concrete type so that tests can read the statements, while commandObject hands
    // out the same object as a plain Object.
    std::shared_ptr<RecordingControl> control = std::make_shared<RecordingControl>();
    std::string title, caption, toolbar;
    std::vector<std::pair<std::string, int>> columns;
    std::vector<std::string> rows;
    std::vector<int> keys;
    std::vector<std::string> forms;
    // Row indexes, not keys, of the rows coloured pure red; calls with another colour leave no
    // trace.
    std::vector<int> red;
    int selected = -1;
    std::vector<int> changes;
    SelectedNode node;

    std::shared_ptr<Object> commandObject() override { return control; }
    void setTitle(const std::string& text) override { title = text; }
    void setCaption(const std::string& text) override { caption = text; }
    // Empties the row vectors together, because forms and keys are appended in step with the rows
    // and would no longer line up if one of them survived. The selection and the recorded changes
    // stay.
    void clearRows() override
    {
        rows.clear();
        keys.clear();
        forms.clear();
        red.clear();
    }
    void clearColumns() override { columns.clear(); }
    void showSortArrows() override {}
    void addColumn(const std::string& text, int width) override { columns.emplace_back(text, width); }
    int addRow(const std::string& text) override
    {
        rows.push_back(text);
        // The index of the new row counts from 0: after the first push_back the size is 1 and the
        // result 0.
        return static_cast<int>(rows.size()) - 1;
    }
    void setCellPicture(int, int, int) override {}
    // The row number is ignored and the key appended, so keys match rows only if the caller sets
    // one key per row in row order. The same holds for setRowForm.
    void setRowKey(int, int key) override { keys.push_back(key); }
    void setRowForm(int, const std::string& form) override { forms.push_back(form); }
    void setRowColour(int row, int r, int g, int b) override
    {
        if (r == 255 && g == 0 && b == 0)
            red.push_back(row);
    }
    int selectedRow() const override { return selected; }
    /// As the control: -1 leaves the selection as it is.
    void setSelectedRow(int row) override
    {
        if (row != -1)
            selected = row;
    }
    void raiseRowChange(int row) override { changes.push_back(row); }
    SelectedNode selectedNode() const override { return node; }
    void replaceToolbar(const std::string& className) override { toolbar = className; }
    void enableFirstButton(bool) override {}
    void showShareTotals(const std::array<Decimal, 5>&) override {}
};

/// Martin owns the building Les Tilleuls with lots A, B and C; Azur owns Le Port with lots Quai
/// and Digue. Written once for every test, which only read it.
const std::filesystem::path& hostFolder()
{
    // Local statics are initialised on the first call and in this order, so the folder exists
    // before the lambda writes into it and the tables are written once per process. The lambda
    // returns true only to give the second static a value.
    static tables::testing::Scratch folder;
    static const bool written = [] {
        samplehost::SampleHost host;
        // The tests rely on the order of these calls for the numbers: Martin becomes propr=1, Les
        // Tilleuls imm=1, and lots A, B and C get the codes 1, 2 and 3. Petit is the tenant with a
        // leaving date, which the test of the red rows needs.
        auto tilleuls = host.owner("Martin").building("Les Tilleuls");
        tilleuls.lot("Lot A");
        tilleuls.lot("Lot B").tenant("Petit").leaves("30/06/2011");
        tilleuls.lot("Lot C").tenant("Grand");
        auto port = host.owner("Azur").building("Le Port");
        port.lot("Quai");
        port.lot("Digue");
        host.write(folder.path());
        return true;
    }();
    (void)written;
    return folder.path();
}

/// The metadata hold the lists "Lots" and "Clients" over the host of `hostFolder`.
class ListBuilderTest : public ::testing::Test
{
protected:
    // Prepares the definitions in memory only. Nothing reaches the table before writeMetadata, so
    // a test can still change them.
    ListBuilderTest()
    {
        // The data folder is shared and only read. The metadata folder lies in the scratch of this
        // one test, because a fill writes the filter back into it.
        installation.velmdata = hostFolder();
        installation.velmdrfs = scratch / "sys";
        installation.velmdrfd = scratch / "sys";
        installation.hdrf = "2011";
        std::filesystem::create_directories(installation.velmdrfs);

        tables::Ztab lots;
        lots.bname = "Lots";
        lots.type = "LVL";
        lots.title = "Lots HDRF";
        lots.table = "lot";
        lots.alias = "ALOT";
        // Two columns, with one entry each in fieldsname and columnw: code is 50 wide and nom 200.
        lots.amount = 2;
        lots.fieldsname = "code,nom";
        lots.columnw = "50,200";
        lots.form = "frmlot";
        lots.classe = "clslots";
        // The default condition is joined to the tree clause, giving propr=1 AND imm=1 AND
        // general=0 for Les Tilleuls.
        lots.filtredef = "general=0";
        tables::Ztab clients = lots;
        clients.bname = "Clients";
        clients.table = "client";
        clients.alias = "ACLIENT";
        clients.fieldsname = "code,nom";
        // The copy brought general=0 along, so it has to be emptied again.
        clients.filtredef = "";
        // "Lots" must stay first: writeMetadata puts its memo into definitions[0], and tests
        // change the entries by index.
        definitions = {lots, clients};
    }

    /// Writes the list definitions, `memo` as the stored lines of "Lots".
    void writeMetadata(std::string memo = {})
    {
        // The memo is replaced on each call, by an empty one if none is given; the other fields
        // keep what the test has set.
        definitions[0].memo = std::move(memo);
        auto path = installation.velmdrfs / "ztab.dbf";
        // The table and its memo file both go first, so that no old text remains beside the new
        // table. Removing a file that does not exist is no error, as on the first call.
        std::filesystem::remove(path);
        std::filesystem::remove(installation.velmdrfs / "ztab.fpt");
        auto table = xbase::Table::create(path, tables::fieldInfos(tables::layoutOf<tables::Ztab>()));
        tables::appendAll<tables::Ztab>(table, definitions);
    }

    // Reads the record from disk instead of from definitions, so it shows what a fill has written
    // back. Names must match exactly, the first match wins, and an unknown name throws, which
    // fails the test.
    tables::Ztab stored(std::string_view name)
    {
        auto rows = tables::readFile<tables::Ztab>(installation.velmdrfs / "ztab.dbf");
        for (auto& row : rows)
            if (row.bname == name)
                return row;
        throw Error("no list " + std::string(name));
    }

    // Runs fillList with the fixture's state and returns its result. What a fill leaves in window
    // and in the stored record carries over to the next call in the same test.
    bool fill(std::string_view list, std::string_view filter = {}, std::string_view label = {})
    {
        ListEnvironment environment{installation, window,  workspace, publics,
                                    &procedures,  nullptr, nullptr,   feedback};
        return fillList(pane, environment, list, filter, label);
    }

    /// Selects the building Les Tilleuls in the tree "PIL".
    void selectTilleuls()
    {
        window.tree.trtabname = "PIL";
        // Level 2, cell 001 under parent 001, which the tree clause turns into propr=1 AND imm=1.
        pane.node = {2, "001", "001", "", "", 0, "Lots"};
    }

    // Declared first and so destroyed last, after the workspace and whatever else may use the
    // files in it.
    tables::testing::Scratch scratch;
    tables::Installation installation;
    std::vector<tables::Ztab> definitions;
    WindowState window;
    Workspace workspace;
    Variables publics;
    Procedures procedures;
    RecordingFeedback feedback;
    RecordingPane pane;
};

// An OR typed by the user must not widen the list beyond the selected building. AND binds tighter
// than OR, so without brackets around the filter, code=2 alone would let in lots of other
// buildings.
TEST_F(ListBuilderTest, AUserFilterWithOrStaysInsideTheTreeClause)
{
    writeMetadata();
    selectTilleuls();
    // Owner 1, building 1, lot 2. That lot stands in the second row, so the fill is expected to
    // select row 1.
    window.selection = {1, 1, 2, ""};

    ASSERT_TRUE(fill("Lots", "code=1 OR code=2", "Deux lots"));

    EXPECT_THAT(pane.rows, ElementsAre("  1 ;Lot A", "  2 ;Lot B"));
    EXPECT_THAT(feedback.messages, IsEmpty());
    EXPECT_EQ(pane.title, "Deux lots");
    EXPECT_EQ(pane.caption, "Lots 2011");
    EXPECT_EQ(pane.toolbar, "clslots");
    // Without stored lines the headings stay empty and only the widths come from the definition.
    EXPECT_THAT(pane.columns,
                ElementsAre(std::pair<std::string, int>("", 50), std::pair<std::string, int>("", 200)));
    EXPECT_THAT(pane.forms, ElementsAre("frmlot", "frmlot"));
    EXPECT_EQ(pane.selected, 1); // lot 2 of the current selection
    EXPECT_EQ(window.list.lvtabname, "Lots");
    EXPECT_EQ(window.list.frmopenname, "frmlot");
    EXPECT_EQ(window.list.ecfiltre, "code=1 OR code=2");
    // The tree clause with the default condition is kept apart from the user's filter, which goes
    // to ecfiltre.
    EXPECT_EQ(window.list.sqlclausetr, "propr=1 AND imm=1 AND general=0");
    EXPECT_EQ(stored("Lots").filtre, "code=1 OR code=2");
    EXPECT_EQ(stored("Lots").lfiltre, "Deux lots");
}

// Both views point into strings of window.list that the fill assigns. Used after that assignment,
// they could show overwritten or released text, so the rows and both copies of the filter are
// checked after the second call.
TEST_F(ListBuilderTest, RefillingWithTheWindowsOwnFilterKeepsIt)
{
    writeMetadata();
    selectTilleuls();
    ASSERT_TRUE(fill("Lots", "code=1 OR code=2", "Deux lots"));

    // A refill passes views of the state that the fill itself rewrites.
    ASSERT_TRUE(fill(window.list.lvtabname, window.list.ecfiltre, "Deux lots"));

    EXPECT_THAT(feedback.messages, IsEmpty());
    EXPECT_THAT(pane.rows, ElementsAre("  1 ;Lot A", "  2 ;Lot B"));
    EXPECT_EQ(window.list.ecfiltre, "code=1 OR code=2");
    EXPECT_EQ(stored("Lots").filtre, "code=1 OR code=2");
}

// NO FILTER drops the user's condition but not the default one: general=0 is what gets stored, and
// the label passed in gives way to "Liste complète". The tree adds no clause here, so the three
// lots of Les Tilleuls and the two of Le Port all appear. With no current lot set, the first row
// is selected.
TEST_F(ListBuilderTest, NoFilterShowsTheFullListAndStoresIt)
{
    writeMetadata();
    window.tree.trtabname = "Vide";

    ASSERT_TRUE(fill("Lots", "NO FILTER", "(Aucun filtrage)"));

    EXPECT_THAT(pane.rows, SizeIs(5));
    EXPECT_EQ(pane.title, "Liste complète");
    EXPECT_EQ(stored("Lots").filtre, "general=0");
    EXPECT_EQ(stored("Lots").lfiltre, "Liste complète");
    EXPECT_EQ(pane.selected, 0);
}

TEST_F(ListBuilderTest, WithoutAFilterTheStoredOneApplies)
{
    // Must come before writeMetadata, which carries these values into the table that the fill
    // reads.
    definitions[0].filtre = "code=3";
    definitions[0].lfiltre = "Le lot C";
    writeMetadata();
    selectTilleuls();

    ASSERT_TRUE(fill("Lots"));

    EXPECT_THAT(pane.rows, ElementsAre("  3 ;Lot C"));
    EXPECT_EQ(pane.title, "Le lot C");
}

// The four filters fail in different ways: an operand is missing, a text is compared with a
// number, a placeholder is not closed, and a field does not exist. Each must give exactly one
// message and no rows, and must leave the stored record and the window's filter empty.
TEST_F(ListBuilderTest, AFaultyFilterShowsOneMessageAndIsNotStored)
{
    writeMetadata();
    selectTilleuls();
    for (std::string_view filter : {"code=", "nom=1", "code=$/1+1", "inconnu=2"}) {
        SCOPED_TRACE(filter);
        // Cleared on each turn so that the count below covers this filter alone.
        feedback.messages.clear();

        EXPECT_FALSE(fill("Lots", filter, "Mauvais"));

        EXPECT_THAT(feedback.messages, SizeIs(1));
        EXPECT_THAT(pane.rows, IsEmpty());
        EXPECT_THAT(stored("Lots").filtre, IsEmpty());
        EXPECT_THAT(window.list.ecfiltre, IsEmpty());
    }
    // Only the first placeholder is replaced in the stored text: 1+1 gives 2, while the second
    // stays as typed. The fill still finds lot 2, so the leftover empty value adds no condition.
    EXPECT_TRUE(fill("Lots", "code=$/1+1/$ AND $/''/$", "Lot B"));
    EXPECT_THAT(pane.rows, ElementsAre("  2 ;Lot B"));
    EXPECT_EQ(stored("Lots").filtre, "code=2 AND $/''/$");
}

// Two separate failures: "Inconnue" has no definition, while "Clients" has one whose table has no
// file. The first message must name the list, the second the table.
TEST_F(ListBuilderTest, AMissingListOrTableIsNamedInItsMessage)
{
    definitions[1].table = "absente";
    writeMetadata();

    EXPECT_FALSE(fill("Inconnue"));
    EXPECT_FALSE(fill("Clients"));

    // Asserted rather than expected, because the indexing below needs both messages.
    ASSERT_THAT(feedback.messages, SizeIs(2));
    EXPECT_THAT(feedback.messages[0], HasSubstr("Inconnue"));
    EXPECT_THAT(feedback.messages[1], HasSubstr("absente"));
}

// The [SQL] lines build a cursor and name it in sql1, and the list then shows that cursor: Lot B
// comes before Lot A because of the DESC order. Lines after $$ do not run, otherwise sql1 would
// end up naming something else than ZSQL. The fill's own condition replaces &sqlclausewhere, so
// code<3 leaves the lots 1 and 2.
TEST_F(ListBuilderTest, StoredLinesSetUpTheColumnsAndMayBuildTheRows)
{
    writeMetadata(
        "[GLOBAL]\n"
        ".lvtitletext = \"Lots du jour\"\n"
        "[LETTRAGE]\n"
        "3,1\n"
        "[LV]\n"
        ".lvcolumntext=\"Code\",\"Nom\"\n"
        "[SQL]\n"
        "SELECT code_fic, code, nom FROM alot WHERE &sqlclausewhere ORDER BY code DESC INTO CURSOR ZSQL\n"
        "sql1 = \"ZSQL\"\n"
        "$$\n"
        "sql1 = 'never run'\n");
    selectTilleuls();

    EXPECT_TRUE(fill("Lots", "code<3", "Sauf C"));

    EXPECT_THAT(feedback.messages, IsEmpty());
    // The [GLOBAL] assignment comes before those of [LV]. The single line with two values becomes
    // two indexed assignments, with columns counted from 1.
    EXPECT_THAT(pane.control->statements,
                ElementsAre("lvtitletext=Lots du jour", "lvcolumntext(1)=Code", "lvcolumntext(2)=Nom"));
    EXPECT_THAT(pane.rows, ElementsAre("  2 ;Lot B", "  1 ;Lot A"));
    // The numbers 3,1 fill letcol and letval1 in turn; a value that is not given stays 0.
    EXPECT_EQ(window.list.letcol, 3);
    EXPECT_EQ(window.list.letval1, 1);
    EXPECT_EQ(window.list.letval2, 0);
    // The cursor is still in the workspace after the fill. The assertion protects the dereference
    // that follows.
    ASSERT_NE(workspace.cursor("ZSQL"), nullptr);
    EXPECT_EQ(workspace.cursor("ZSQL")->size(), 2u);
}

// Ordering by nom puts Grand first although its code is higher. The 1 in red is a row index and
// means Petit, the tenant given a leaving date in hostFolder.
TEST_F(ListBuilderTest, TenantsComeInTheOrderOfTheTagAndThoseWhoLeftAreRed)
{
    definitions[1].order = "nom";
    writeMetadata();
    window.tree.trtabname = "Propriétaires";
    pane.node = {1, "001", "", "", "", 1, "Clients"};

    ASSERT_TRUE(fill("Clients"));

    EXPECT_THAT(pane.rows, ElementsAre("    2 ;Grand", "    1 ;Petit"));
    EXPECT_THAT(pane.red, ElementsAre(1));
}

// Fills the real control instead of the recorder, so that the stored lines are followed down to
// the control's own getters. Rows count from 0 and columns from 1, hence the name of the first lot
// is at (0, 2).
TEST_F(ListBuilderTest, OnTheControlStoredLinesReachItsMembers)
{
    writeMetadata("[LV]\n.lvcolumntext=\"Code\",\"Nom\"\n");
    ExplorerControl control;
    std::vector<std::string> toolbars;
    // Only the first of the three callbacks is given. It refers to toolbars, which is declared
    // earlier and so outlives the pane.
    ControlListPane controlPane(control,
                                {[&](const std::string& name) { toolbars.push_back(name); }, {}, {}});
    window.tree.trtabname = "Vide";
    ListEnvironment environment{installation, window,  workspace, publics,
                                &procedures,  nullptr, nullptr,   feedback};

    ASSERT_TRUE(fillList(controlPane, environment, "Lots", "NO FILTER"));

    EXPECT_THAT(feedback.messages, IsEmpty());
    EXPECT_EQ(control.lvcolumntext(1), "Code");
    EXPECT_EQ(control.lvcolumntext(2), "Nom");
    EXPECT_EQ(control.lvlistcount(), 5);
    EXPECT_EQ(control.lvcelltext(0, 2), "Lot A");
    EXPECT_EQ(control.lvlistcargo(0), "frmlot");
    EXPECT_EQ(control.lvtitletext(), "Liste complète");
    EXPECT_THAT(toolbars, ElementsAre("clslots"));
}

TEST_F(ListBuilderTest, TheGroupingListShowsEachGroupThenItsChargesThenItsRevenues)
{
    auto regroup = xbase::Table::open(hostFolder() / "regroup.dbf", xbase::OpenMode::ReadOnly);
    TableSource groups(regroup, "AREGROUPEMENT");
    // Has to precede preparegroup, which gets only the workspace and the folder. Its result is
    // left in the workspace as the cursor ZSQL.
    workspace.attach(groups);

    preparegroup(workspace, hostFolder());

    auto zsql = workspace.cursor("ZSQL");
    ASSERT_NE(zsql, nullptr);
    std::vector<std::pair<std::string, int>> group101;
    // Collects the rows of group 101 in cursor order, so front() is the group's own row, with no
    // text and the number 0.
    for (std::size_t i = 0; i < zsql->size(); ++i)
        if (zsql->value(i, 1).number() == 101_dec)
            group101.emplace_back(zsql->value(i, 3).text(),
                                  static_cast<int>(zsql->value(i, 4).number().truncated()));
    ASSERT_FALSE(group101.empty());
    EXPECT_EQ(group101.front(), std::make_pair(std::string(), 0));
    EXPECT_THAT(group101, ::testing::Contains(std::make_pair(std::string("Revenu"), 1)));
    // The workspace is a fixture member and outlives the local groups, so the source is taken out
    // before the function ends.
    workspace.detach("AREGROUPEMENT");
}

// A record is found by name and type together. With "CMD" the text in filtre runs as a command and
// sets resultat to 5; with "LVL" no record matches, and the call must return without an error.
TEST_F(ListBuilderTest, LocateztabRunsTheCommandOfARecord)
{
    tables::Ztab command;
    command.bname = "Calcul";
    command.type = "CMD";
    command.filtre = "resultat = 2 + 3";
    definitions.push_back(command);
    writeMetadata();
    // Works on the fixture's publics, so the variable set by the command can be read back from
    // there.
    Interpreter interpreter(
        CommandContext{nullptr, nullptr, nullptr, &publics, &workspace, &procedures, nullptr, {}});

    locateztab(interpreter, installation.velmdrfs, "Calcul", "CMD");
    locateztab(interpreter, installation.velmdrfs, "Calcul", "LVL");

    EXPECT_EQ(publics.get("resultat").number(), 5_dec);
}

// Builds a node from the parts that the cases vary; the two remaining texts are left empty.
SelectedNode at(int level, std::string cell, std::string parent, std::string grandparent, int data)
{
    return {level, std::move(cell), std::move(parent), std::move(grandparent), "", data, ""};
}

TEST(ListBuilder, TheTreeClauseFollowsTheTreeAndTheNode)
{
    struct Case
    {
        std::string_view tree;
        std::string_view list;
        SelectedNode node;
        std::string_view condition;
    };
    // The propr number comes from the cell at level 1, the parent at level 2 and the grandparent
    // at level 3, without leading zeros or blanks: 002 under 003 under 005 gives propr=5 AND imm=3
    // AND lot=2. Under Tous-Locataires the parent is 000 and the number comes from the node's
    // data, here 9. Accounts stay quoted text, in double quotes when they contain an apostrophe.
    // An empty result means that the tree sets no condition.
    const Case cases[] = {
        {"Propriétaires", "Immeubles", at(1, "005", "", "", 0), "propr=5 AND general=1"},
        {"Propriétaires", "Lots", at(1, "005", "", "", 0), "propr=5 AND general=1 and code=0"},
        {"Prop-Immeubles", "Tantiemes", at(1, "005", "", "", 0), "propr=5 and imm=0 and general=1"},
        {"Prop-Immeubles", "Tantiemes", at(2, "", "005", "", 0),
         "propr=5 AND imm=0 AND general=0 and code=0"},
        {"Prop-Immeubles", "Immeubles", at(2, "003", "005", "", 0), "propr=5 AND imm=3"},
        {"PIL", "Ecritures", at(3, "002", "003", "005", 0), "propr=5 AND imm=3 AND lot=2"},
        {"Prop-Immeubles-Locataires", "Clients", at(3, "   12", "003", "005", 0), "propr=5 AND code=12"},
        {"Prop-Fournisseurs", "Factures", at(2, "    7", "005", "", 0), "propr=5 AND CODE=7"},
        {"Prop-Fournisseurs", "Détail CHG1", at(2, "    7", "005", "", 0), "propr=5"},
        {"Tous-Locataires", "Clients", at(1, "000", "", "", 0), ""},
        {"Tous-Locataires", "Clients", at(2, "   12", "000", "", 9), "propr=9 AND CODE=12"},
        {"Prop-P.C", "Grand Livre", at(2, "411001", "005", "", 0), "propr=5 AND compte='411001'"},
        {"Prop-P.C", "Grand Livre", at(2, "4'11", "005", "", 0), "propr=5 AND compte=\"4'11\""},
        {"Prop-Journaux", "Ecritures", at(2, "VE", "005", "", 0), ""},
        {"PIL", "Lots", at(0, "", "", "", 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + std::string(c.list));
        EXPECT_EQ(treeCondition(c.tree, c.list, c.node), c.condition);
    }
    // Brackets are added only when there are two parts to join; a single part comes back
    // unchanged.
    EXPECT_EQ(combinedCondition("propr=5", "code=1 OR code=2"), "propr=5 and (code=1 OR code=2)");
    EXPECT_EQ(combinedCondition("", "code=1 OR code=2"), "code=1 OR code=2");
    EXPECT_EQ(combinedCondition("propr=5", ""), "propr=5");
    EXPECT_EQ(conditionOf("  set filter to code=1 "), "code=1");
}

TEST(ListBuilder, PlaceholdersAreReplacedByTheirValues)
{
    // Plays the evaluator of the text between the marks; a name it does not know gives "Dupont".
    auto valueOf = [](std::string_view content) -> Value {
        if (content == "taux")
            return Value(12.5_dec);
        if (content == "moins")
            return Value(-2.5_dec);
        if (content == "jour")
            return Value(Date::fromYmd(2011, 3, 15));
        if (content == "vrai")
            return Value(true);
        if (content == "vide")
            return Value(std::string());
        return Value(std::string("Dupont"));
    };
    struct Case
    {
        std::string_view text;
        std::string_view result;
    };
    // Numbers are rounded to whole ones with halves going away from zero: 12.5 gives 13 and -2.5
    // gives -3. Only the first placeholder of a text is replaced. An AND left without a right-hand
    // side is cut off, whether the value was empty or the text simply ended there, but the blank
    // before it stays.
    const Case cases[] = {
        {"taux > $/taux/$", "taux > 13"},
        {"taux > $/moins/$", "taux > -3"},
        {"date < CTOD('$/jour/$')", "date < CTOD('15/03/2011')"},
        {"x = $/vrai/$", "x = vrai"},
        {"nom = '$/nom/$' AND nom <> '$/nom/$'", "nom = 'Dupont' AND nom <> '$/nom/$'"},
        {"code=1 AND $/vide/$", "code=1 "},
        {"marque='BRAND'", "marque='BRAND'"},
        {"code=1 and", "code=1 "},
        {"  sans marque  ", "  sans marque  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefiltre(c.text, valueOf), c.result) << c.text;
    EXPECT_THROW(prefiltre("code=$/taux", valueOf), Error);
}

TEST(ListBuilder, TheSectionsOfTheStoredLines)
{
    // Lines ahead of the first section header count as [LV] lines, and "suite" is dropped because
    // it does not start with a dot.
    auto lines = readListLines(
        ".lvcolumntext=\"A\",\"B\"\r\n.lvcolumnwidth=1,2\r\nsuite\r\n[LETTRAGE]\r\n4,2,7,9\r\n");
    EXPECT_THAT(lines.lv, ElementsAre(".lvcolumntext=\"A\",\"B\"", ".lvcolumnwidth=1,2"));
    EXPECT_THAT(lines.global, IsEmpty());
    EXPECT_THAT(lines.sql, IsEmpty());
    EXPECT_THAT(*lines.lettrage, ElementsAre(4, 2, 7, 9));
    // Without the section there is no value at all, which differs from an empty one; a section
    // with a single number is an error.
    EXPECT_FALSE(readListLines("[lv]\n.a=1").lettrage);
    EXPECT_THROW(readListLines("[LETTRAGE]\n4"), Error);

    EXPECT_THAT(lvStatements(".lvcolumntext=\"A\",\"B\",\"C\"", 3),
                ElementsAre(".lvcolumntext(1)=\"A\"", ".lvcolumntext(2)=\"B\"", ".lvcolumntext(3)=\"C\""));
    // The second argument is the number of columns: surplus values are ignored, as the 3 here, but
    // too few values throw, as three for four columns below.
    EXPECT_THAT(lvStatements(".lvcolumnwidth=1,2,3", 2),
                ElementsAre(".lvcolumnwidth(1)=1", ".lvcolumnwidth(2)=2"));
    EXPECT_THROW(lvStatements(".lvcolumntext=\"A\",\"B\",\"C\"", 4), Error);
}

} // namespace
} // namespace drf::explorer
