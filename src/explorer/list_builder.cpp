/*
 * Fills the explorer's list from a definition record in `ztab`: its memo holds sections of command
 * lines, and its other fields name the table, columns, filter, form and toolbar. `fillList` runs
 * one `ListFill`, which combines the tree node's condition with the user's filter, passes it to
 * the command lines through public variables, and shows either the filtered table or the cursor
 * those lines selected. The text functions for memo sections and conditions work without a pane or
 * table. `ControlListPane` and `ControlCommands` connect this work to the actual control, and
 * `preparegroup` and `locateztab` prepare data or run stored commands for other callers.
 */
#include "explorer/list_builder.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/explorer_control.h"
#include "explorer/tree_names.h"
#include "platform/path.h"
#include "script/table_source.h"
#include "tables/layouts.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <unordered_map>

namespace drf::explorer {

namespace {

// The final blank belongs to the text: the constant is both recognised at the start of a filter
// and put in front of a condition.
constexpr std::string_view setFilterTo = "SET FILTER TO ";

bool containsNoCase(std::string_view text, std::string_view word)
{
    return toUpper(text).find(toUpper(word)) != std::string::npos;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Splits on line feeds and drops a carriage return before them. "a\r\nb" gives "a" and "b"; an
// empty memo gives one empty line, and a memo ending in a line feed gives an empty last line,
// because the loop still runs when `start` equals the size.
std::vector<std::string> memoLines(std::string_view memo)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= memo.size()) {
        auto end = memo.find('\n', start);
        if (end == std::string_view::npos)
            end = memo.size();
        std::string_view line = memo.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

/// The line after the first one that holds `tag` (any case), or nothing.
std::optional<std::size_t> after(const std::vector<std::string>& lines, std::string_view tag)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (containsNoCase(lines[i], tag))
            return i + 1;
    return std::nullopt;
}

/// The lines from `first` that begin with ".", up to the first that does not.
std::vector<std::string> dotLines(const std::vector<std::string>& lines, std::size_t first)
{
    std::vector<std::string> result;
    // The first line without a leading dot ends the block, so a blank line inside a section cuts
    // off the lines after it.
    for (std::size_t i = first; i < lines.size() && lines[i].starts_with('.'); ++i)
        result.push_back(lines[i]);
    return result;
}

// Reads numbers up to the first item that is not one, so trailing text is tolerated: "5,1,2,x"
// gives 5, 1 and 2. Decimals are cut to whole numbers. Fewer than two numbers is an error, since
// `keepLettrage` reads the first two without checking.
std::vector<int> lettrageNumbers(const std::string& line)
{
    std::vector<int> numbers;
    for (auto item : split(line, ',')) {
        auto value = Decimal::parse(trim(item));
        if (!value)
            break;
        numbers.push_back(static_cast<int>(value->truncated()));
    }
    if (numbers.size() < 2)
        throw Error("Section [LETTRAGE] : deux nombres au moins attendus dans « " + line + " »");
    return numbers;
}

/// A text as a literal of the command language.
std::string quoted(std::string_view text)
{
    // Chooses the quote mark that the text does not contain, as no escape is used. A code holding
    // both kinds cannot be written as a literal and is refused rather than producing a broken
    // condition.
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    throw Error("Code de compte illisible dans un filtre : " + std::string(text));
}

std::string number(std::string_view cell)
{
    return std::to_string(cellNumber(cell));
}

// The condition for a node that stands for an owner. For owner 12, "Lots" gives "propr=12 AND
// general=1 and code=0", "Immeubles" leaves out the test on `code`, and any other list gives just
// "propr=12".
std::string ownerCondition(std::string_view list, std::string_view owner)
{
    if (list == "Immeubles")
        return "propr=" + number(owner) + " AND general=1";
    if (list == "Lots")
        return "propr=" + number(owner) + " AND general=1 and code=0";
    return "propr=" + number(owner);
}

/// The building of a node of a patrimony tree, at level 2 or 3.
std::string buildingOf(const SelectedNode& node)
{
    // A level 2 node is the building itself; a level 3 node hangs under it, so the building is
    // read from the parent's cell.
    return std::to_string(buildingCode(node.level == 2 ? node.cell : node.parentCell));
}

// Expects a building node at level 2, whose parent is the owner. For owner 12 and building 3,
// "Lots" gives "propr=12 AND imm=3 AND general=0". "Tantiemes" adds "code=0" as well when the
// building is 0.
std::string buildingCondition(std::string_view list, const SelectedNode& node)
{
    std::string building = buildingOf(node);
    std::string condition = "propr=" + number(node.parentCell) + " AND imm=" + building;
    if (list == "Lots" || list == "Tantiemes")
        condition += " AND general=0";
    if (list == "Tantiemes" && building == "0")
        condition += " and code=0";
    return condition;
}

bool isOneOf(std::string_view tree, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), tree) != names.end();
}

} // namespace

// Cuts the memo into its sections, which are found by tag and may stand in any order. Missing
// sections are left empty, except [LV] as described below.
ListLines readListLines(std::string_view memo)
{
    auto lines = memoLines(memo);
    ListLines result;
    if (auto first = after(lines, "[GLOBAL]"))
        result.global = dotLines(lines, *first);
    // Just the single line after the tag is read; a tag on the last line of the memo counts as no
    // section.
    if (auto next = after(lines, "[LETTRAGE]"); next && *next < lines.size())
        result.lettrage = lettrageNumbers(lines[*next]);
    // Without an [LV] tag the reading starts at the memo's first line, so a memo made of nothing
    // but dot lines is taken as column settings.
    result.lv = dotLines(lines, after(lines, "[LV]").value_or(0));
    // Unlike the other sections, this one keeps lines of every shape, blank ones included, until a
    // line starting with "$$" or the end of the memo.
    if (auto first = after(lines, "[SQL]"))
        for (std::size_t i = *first; i < lines.size() && !lines[i].starts_with("$$"); ++i)
            result.sql.push_back(lines[i]);
    return result;
}

// Spreads one line over the columns: ".x=a,b,c" with two columns gives ".x(1)=a" and ".x(2)=b",
// and the surplus value is ignored. Too few values is an error, because the last columns would
// have nothing to take. The values are not trimmed and go to the interpreter as written.
std::vector<std::string> lvStatements(std::string_view line, int columns)
{
    auto equals = line.find('=');
    if (equals == std::string_view::npos)
        throw Error("Ligne [LV] sans « = » : " + std::string(line));
    std::string property(trim(line.substr(0, equals)));
    auto values = split(line.substr(equals + 1), ',');
    if (values.size() < static_cast<std::size_t>(std::max(columns, 0)))
        throw Error("Ligne [LV] : " + std::to_string(values.size()) + " valeurs pour " +
                    std::to_string(columns) + " colonnes dans « " + std::string(line) + " »");
    std::vector<std::string> statements;
    for (int i = 1; i <= columns; ++i)
        statements.push_back(property + "(" + std::to_string(i) +
                             ")=" + std::string(values[static_cast<std::size_t>(i - 1)]));
    return statements;
}

// Translates the selected node into a condition on the list's table. The level decides whether the
// owner is in the node's own cell, its parent's or its grandparent's, so the tree's name and level
// must be tested together. An empty result means no restriction; it is returned when no node is
// selected, and for trees or levels without a rule.
std::string treeCondition(std::string_view tree, std::string_view list, const SelectedNode& node)
{
    const int level = node.level;
    if (level < 1)
        return {};
    if (isOneOf(tree, {trees::owners, trees::companyOwners, trees::otherOwners}))
        return ownerCondition(list, node.cell);
    if (tree == trees::buildings) {
        // "Tantiemes" needs its own condition at owner level, with `imm=0` and `general=1`; other
        // lists share the ordinary owner rule.
        if (level == 1)
            return list == "Tantiemes" ? "propr=" + number(node.cell) + " and imm=0 and general=1"
                                       : ownerCondition(list, node.cell);
        return level == 2 ? buildingCondition(list, node) : std::string();
    }
    if (isOneOf(tree, {trees::lots, trees::companyLots, trees::otherLots, trees::buildingTenants})) {
        if (level == 1)
            return ownerCondition(list, node.cell);
        if (level == 2)
            return buildingCondition(list, node);
        // Under this tree, level 3 is matched on `code` and owner without the building; the other
        // trees of the group match it on `lot` within owner and building. This test must come
        // before the general level 3 case.
        if (level == 3 && tree == trees::buildingTenants)
            return "propr=" + number(node.grandparentCell) + " AND code=" + number(node.cell);
        if (level == 3)
            return "propr=" + number(node.grandparentCell) + " AND imm=" + buildingOf(node) +
                   " AND lot=" + number(node.cell);
        return {};
    }
    if (isOneOf(tree, {trees::ownerTenants, trees::suppliers, trees::banks})) {
        if (level == 1)
            return ownerCondition(list, node.cell);
        // This list is restricted by owner alone, even when a particular entry under the owner is
        // selected.
        if (list == "Détail CHG1")
            return "propr=" + number(node.parentCell);
        return "propr=" + number(node.parentCell) + " AND CODE=" + number(node.cell);
    }
    // The owner comes from the node's `data` here, not from an ancestor's cell as in the trees
    // above. Level 1 leaves the list unrestricted.
    if (tree == trees::allTenants)
        return level == 1 ? std::string()
                          : "propr=" + std::to_string(node.data) + " AND CODE=" + number(node.cell);
    if (tree == trees::accounts) {
        if (level == 1)
            return ownerCondition(list, node.cell);
        return "propr=" + number(node.parentCell) + " AND compte=" + quoted(trim(node.cell));
    }
    return {};
}

// The user's part is put in parentheses because it may contain "or": "propr=3" with "a=1 or b=2"
// becomes "propr=3 and (a=1 or b=2)". Without them, rows with b=2 of other owners would come
// through.
std::string combinedCondition(std::string_view tree, std::string_view user)
{
    if (tree.empty())
        return std::string(user);
    if (user.empty())
        return std::string(tree);
    return std::string(tree) + " and (" + std::string(user) + ")";
}

// Accepts a filter either as a full command or as a bare condition, and returns the trimmed
// condition in both cases.
std::string conditionOf(std::string_view filter)
{
    filter = trim(filter);
    if (startsWithNoCase(filter, setFilterTo))
        filter.remove_prefix(setFilterTo.size());
    return std::string(trim(filter));
}

namespace {

// The text that takes the place of a marked passage. Dates are written in French form, and numbers
// are rounded to whole ones before being written. A value of another type, a logical for instance,
// leaves the passage's own content in place.
std::string replacement(const Value& value, std::string_view content)
{
    switch (value.type()) {
    case Value::Type::Text:
        return value.text();
    case Value::Type::Date:
        return value.date().french();
    case Value::Type::Number:
        return std::to_string(value.number().round(0).truncated());
    default:
        return std::string(content);
    }
}

/// Drops a final "AND" (any case) written as a word of its own; the blank before it stays.
std::string dropFinalAnd(std::string text)
{
    // "a=1 AND" becomes "a=1 ", while a text ending in "BRAND" is kept, since the character before
    // the last three must be a blank, a tab or a closing parenthesis. A text that is nothing but
    // "AND" becomes empty.
    if (text.size() < 3 || !equalsNoCase(std::string_view(text).substr(text.size() - 3), "AND"))
        return text;
    if (text.size() > 3) {
        char before = text[text.size() - 4];
        if (before != ' ' && before != ')' && before != '\t')
            return text;
    }
    text.resize(text.size() - 3);
    return text;
}

} // namespace

// Replaces the first passage between "$/" and "/$" by its evaluated value, then removes a dangling
// AND. With x worth 5, "propr=$/x/$ AND" becomes "propr=5 ". One call handles one passage; a
// second one stays as it is. An opening mark without its closing mark is an error.
std::string prefiltre(std::string_view text, const std::function<Value(std::string_view content)>& evaluate)
{
    std::string result(text);
    if (auto open = text.find("$/"); open != std::string_view::npos) {
        // The search starts past the opening mark so that its slash is not reused: in "$/$" no
        // closing mark is found.
        auto close = text.find("/$", open + 2);
        if (close == std::string_view::npos)
            throw Error("Filtre invalide : « $/ » sans « /$ » dans « " + std::string(text) + " »");
        std::string_view content = text.substr(open + 2, close - open - 2);
        std::string value = replacement(evaluate(content), content);
        result = std::string(
            trim(std::string(text.substr(0, open)) + value + std::string(text.substr(close + 2))));
    }
    return dropFinalAnd(std::move(result));
}

// Evaluates the passage either as an expression or as a command. A command has no result of its
// own, so it must leave it in the variable `lavaleur`.
std::string prefiltre(std::string_view text, Interpreter& interpreter)
{
    return prefiltre(text, [&](std::string_view content) -> Value {
        std::string_view command = trim(content);
        if (startsWithNoCase(command, "DO ") || startsWithNoCase(command, "SET")) {
            const auto& context = interpreter.context();
            Variables* variables = context.locals != nullptr ? context.locals : context.publics;
            if (variables != nullptr)
                variables->set("lavaleur", Value());
            // `lavaleur` is reset first so that a command which does not set it cannot pass on the
            // result of an earlier one. Local variables are used when the context has them, public
            // ones otherwise.
            interpreter.run(command, "filtre");
            return variables != nullptr ? variables->get("lavaleur") : Value();
        }
        return interpreter.evaluate(command, "filtre");
    });
}

namespace {

// Adds the extension when it is missing and looks for the file in any letter case. When nothing
// matches, the plain joined path is returned and the failure is left to whoever opens it.
std::filesystem::path tablePath(const std::filesystem::path& folder, std::string_view name)
{
    std::string file(trim(name));
    if (!toLower(file).ends_with(".dbf"))
        file += ".dbf";
    return platform::findNoCase(folder, file).value_or(folder / file);
}

/// The record of a list definition, with its record number.
struct Definition
{
    std::uint32_t recno = 0;
    tables::Ztab row;
};

std::optional<Definition> findRecord(const xbase::Table& ztab, std::string_view name, std::string_view type)
{
    // Two bindings limit the work: each row is read for its two identifying fields, and the whole
    // record is read just for the match. The first visible match wins.
    tables::Binding<tables::Ztab> keys(ztab, tables::layoutOf<tables::Ztab>(), {"bname", "type"});
    tables::Binding<tables::Ztab> whole(ztab, tables::layoutOf<tables::Ztab>());
    xbase::RecordReader reader(ztab);
    tables::Ztab row;
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        keys.read(*record, row);
        if (equalsNoCase(trim(row.type), type) && equalsNoCase(trim(row.bname), trim(name)))
            return Definition{record->recno(), whole.read(*record)};
    }
    return std::nullopt;
}

FieldKind fieldKind(xbase::FieldType type)
{
    using xbase::FieldType;
    switch (type) {
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Double:
        return FieldKind::Number;
    case FieldType::Character:
    case FieldType::Varchar:
        return FieldKind::Text;
    case FieldType::Date:
        return FieldKind::Date;
    case FieldType::Logical:
        return FieldKind::Logical;
    // Types without a kind of their own, memo and currency among them, end up as `Other`.
    default:
        return FieldKind::Other;
    }
}

FieldKind fieldKind(drf::ColumnType type)
{
    switch (type) {
    case drf::ColumnType::Number:
        return FieldKind::Number;
    case drf::ColumnType::Text:
        return FieldKind::Text;
    case drf::ColumnType::Date:
        return FieldKind::Date;
    case drf::ColumnType::Logical:
        return FieldKind::Logical;
    }
    return FieldKind::Other;
}

/// The rows a fill shows: the cursor that the "[SQL]" lines built, or the filtered table.
struct RowSource
{
    // The position of an entry in `fields` is also the index handed to `Row::field`, so this list
    // must keep the source's own column order and leave nothing out.
    std::vector<SourceField> fields;
    std::function<void(const std::function<void(const Row&)>&)> each;

    static RowSource of(const TableSource& table)
    {
        RowSource source;
        for (const auto& field : table.table().fields())
            source.fields.push_back({field.name, fieldKind(field.type), field.width, field.decimals});
        // Captures the table by reference, so the `RowSource` must not outlive it. The cursor
        // version below has the same condition.
        source.each = [&table](const std::function<void(const Row&)>& visit) {
            table.scanVisible([&](const xbase::RecordView& record) { visit(record); });
        };
        return source;
    }
    static RowSource of(const Cursor& cursor)
    {
        RowSource source;
        for (const auto& column : cursor.columnList())
            source.fields.push_back({column.name, fieldKind(column.type), column.width, column.decimals});
        source.each = [&cursor](const std::function<void(const Row&)>& visit) {
            // One row object is moved along the cursor, so a visitor must take what it needs
            // during the call and not keep the reference for later.
            auto row = cursor.row(0);
            for (auto index : cursor.visibleRows()) {
                row.moveTo(index);
                visit(row);
            }
        };
        return source;
    }

    std::optional<int> field(std::string_view name) const
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (equalsNoCase(fields[i].name, name))
                return static_cast<int>(i);
        return std::nullopt;
    }
};

/// Lends a table to the workspace for as long as it lives.
class Lent
{
public:
    Lent(Workspace& workspace, TableSource& source)
        : workspace_(workspace)
        , alias_(source.alias())
    {
        workspace_.attach(source);
    }
    ~Lent() { workspace_.detach(alias_); }
    // A copy would detach the same alias a second time.
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

private:
    Workspace& workspace_;
    std::string alias_;
};

/// The names of the current owner's accounts, read from the chart when first asked.
class ChartOfAccounts
{
public:
    ChartOfAccounts(std::filesystem::path velmdata, int owner)
        : velmdata_(std::move(velmdata))
        , owner_(owner)
    {}

    std::optional<std::string> name(std::string_view account)
    {
        // The chart is opened on the first lookup, so a list that shows no account name does not
        // need the `plan` file at all.
        if (!loaded_)
            load();
        auto found = names_.find(std::string(account));
        if (found == names_.end())
            return std::nullopt;
        return found->second;
    }

private:
    void load()
    {
        auto table = xbase::Table::open(tablePath(velmdata_, "plan"), xbase::OpenMode::ReadOnly);
        // Restricted to one owner, since account codes are looked up without the owner. Codes and
        // names are trimmed, and when a code occurs twice the first row is kept.
        for (auto& account : tables::readWhere<tables::Plan>(
                 table, {"propr", "code", "nom"}, [&](const tables::Plan& p) { return p.propr == owner_; }))
            names_.emplace(std::string(trim(account.code)), std::string(trim(account.nom)));
        loaded_ = true;
    }

    std::filesystem::path velmdata_;
    int owner_;
    bool loaded_ = false;
    std::unordered_map<std::string, std::string> names_;
};

// A missing field and a value that is not a number both count as zero, which lets the totals and
// the row key be computed for tables that lack some columns.
Decimal numberIn(const Row& row, std::optional<int> field)
{
    if (!field)
        return {};
    Value value = row.field(*field);
    return value.isNumber() ? value.number() : Decimal();
}

// True for a non-empty date or a non-blank text. Numbers and logicals do not count as set,
// whatever their value.
bool isSet(const Value& value)
{
    if (value.isDate())
        return !value.date().isEmpty();
    if (value.isText())
        return !trim(value.text()).empty();
    return false;
}

/// One run of `fillList`.
class ListFill
{
public:
    ListFill(ListPane& pane, ListEnvironment& environment, std::string_view listName)
        : pane_(pane)
        , env_(environment)
        , name_(listName)
        , origin_("ztab « " + name_ + " »")
        , interpreter_(CommandContext{pane.commandObject(),
                                      environment.mainWindow,
                                      &locals_,
                                      &environment.publics,
                                      &environment.workspace,
                                      environment.procedures,
                                      environment.forms,
                                      {}})
    {}

    // The order matters. Columns must exist before the [LV] lines that set their properties, and
    // the conditions must be published before the [SQL] lines that can use them. The filter is
    // stored after the rows have been added, so one that makes the fill fail is not remembered for
    // next time.
    void run(std::string_view filter, std::string_view label)
    {
        clearPane();
        openDefinition();
        chooseFilter(filter, label);
        setUpToolbar();
        showCaptions();
        const ListLines lines = readListLines(definition_.row.memo);
        runLines(lines.global, "[GLOBAL]");
        keepLettrage(lines.lettrage);
        addColumns();
        runLvLines(lines.lv);
        openTable();
        workOutFilters();
        runSqlLines(lines.sql);
        addRows();
        storeFilter();
        select();
    }

    // Runs on failure too, so the variables of one fill do not reach the next. `sqlclausetr` is
    // not in the list and stays available afterwards.
    ~ListFill()
    {
        for (auto name : {"sqlclauselv", "sqlclausewhere", "marequete", "sql1"})
            env_.publics.erase(name);
    }

private:
    void clearPane()
    {
        pane_.setTitle("");
        pane_.clearRows();
        pane_.clearColumns();
        pane_.showSortArrows();
        env_.window.list.lvtabname = name_;
        env_.window.list.ecfiltre.clear();
    }

    void openDefinition()
    {
        // Opened for sharing and not read-only because `storeFilter` writes the filter back into
        // the same record.
        ztab_ = xbase::Table::open(tablePath(env_.installation.velmdrfs, "ztab"), xbase::OpenMode::Shared);
        auto found = findRecord(*ztab_, name_, "LVL");
        if (!found)
            throw Error("Liste inconnue : « " + name_ + " » (aucun enregistrement LVL dans ztab)");
        definition_ = std::move(*found);
    }

    // A blank filter brings back the one stored in the definition with its label. The exact text
    // "NO FILTER" takes the definition's default filter, which may still restrict the rows.
    // Anything else is used as given. The three locals let the command lines read the choice.
    void chooseFilter(std::string_view filter, std::string_view label)
    {
        const auto& row = definition_.row;
        if (trim(filter).empty()) {
            filter_ = row.filtre;
            label_ = row.lfiltre;
        } else if (trim(filter) == "NO FILTER") {
            filter_ = row.filtredef;
            label_ = "Liste complète";
        } else {
            filter_ = filter;
            label_ = label;
        }
        locals_.set("plvtabname", Value(name_));
        locals_.set("lefiltre", Value(filter_));
        locals_.set("libfiltre", Value(label_));
    }

    void setUpToolbar()
    {
        pane_.replaceToolbar(std::string(trim(definition_.row.classe)));
        // For "Clients", the first button is usable just when a level 3 node is selected; with
        // `cptrpropr` at 0 its state is left alone.
        if (name_ == "Clients" && env_.window.tree.cptrpropr != 0)
            pane_.enableFirstButton(pane_.selectedNode().level == 3);
    }

    void showCaptions()
    {
        const auto& row = definition_.row;
        pane_.setCaption(std::string(trim(replaceAll(row.title, "HDRF", trim(env_.installation.hdrf)))));
        pane_.setTitle(std::string(trim(label_)));
        auto& list = env_.window.list;
        list.frmopenname = trim(row.form);
        list.tableopenname = trim(row.table);
        list.reportopenname = trim(row.report);
    }

    void runLines(const std::vector<std::string>& lines, std::string_view section)
    {
        for (const auto& line : lines)
            interpreter_.run(line, origin_ + " " + std::string(section));
    }

    void keepLettrage(const std::optional<std::vector<int>>& numbers)
    {
        if (!numbers)
            return;
        auto& list = env_.window.list;
        list.letcol = (*numbers)[0];
        list.letval1 = (*numbers)[1];
        // The third number is optional: "4,1" stores 4, 1 and 0.
        list.letval2 = numbers->size() > 2 ? (*numbers)[2] : 0;
    }

    // Column i takes the i-th width from `columnw`. Captions start empty; the [LV] lines run next
    // and can set column properties one by one.
    void addColumns()
    {
        for (int i = 1; i <= definition_.row.amount; ++i)
            pane_.addColumn("", static_cast<int>(SuiteNombre(i, definition_.row.columnw).truncated()));
    }

    void runLvLines(const std::vector<std::string>& lines)
    {
        for (const auto& line : lines)
            for (const auto& statement : lvStatements(line, definition_.row.amount))
                interpreter_.run(statement, origin_ + " [LV]");
    }

    // An empty directory means the data folder, and two names in any case stand for the
    // installation's other folders. Everything else is treated as a path and converted for the
    // host system.
    std::filesystem::path tableFolder() const
    {
        const auto& directory = definition_.row.directory;
        const auto& installation = env_.installation;
        if (trim(directory).empty())
            return installation.velmdata;
        if (equalsNoCase(trim(directory), "VELMDRFS"))
            return installation.velmdrfs;
        if (equalsNoCase(trim(directory), "VELMDRFD"))
            return installation.velmdrfd;
        return platform::hostPath(trim(directory));
    }

    void openTable()
    {
        const auto& row = definition_.row;
        table_ = xbase::Table::open(tablePath(tableFolder(), row.table), xbase::OpenMode::ReadOnly);
        // The source refers to the opened table and the loan to the source, so the three are
        // created in this order. The alias falls back to the table's name when the definition
        // gives none.
        source_.emplace(*table_, trim(row.alias).empty() ? trim(row.table) : trim(row.alias), row.order);
        lentTable_.emplace(env_.workspace, *source_);
    }

    // Works out the tree's and the user's conditions, joins them, and publishes both the parts and
    // the whole for the command lines. The table is already lent to the workspace at this point,
    // so expressions in the filter can refer to it.
    void workOutFilters()
    {
        const std::string tree = treeCondition(env_.window.tree.trtabname, name_, pane_.selectedNode());
        env_.window.list.sqlclausetr = tree;
        env_.publics.set("sqlclausetr", Value(tree));
        std::string user;
        if (!trim(filter_).empty()) {
            // The expanded text replaces `filter_`, so this is what `storeFilter` later compares
            // and saves.
            filter_ = prefiltre(filter_, interpreter_);
            user = conditionOf(filter_);
        }
        env_.publics.set("sqlclauselv", Value(user));
        // The condition goes through `prefiltre` a second time, which resolves one more marked
        // passage if there is one. That result enters `where_` alone; `sqlclauselv` and the stored
        // filter keep the text of the first pass.
        where_ = combinedCondition(tree, user.empty() ? user : conditionOf(prefiltre(user, interpreter_)));
        env_.publics.set("sqlclausewhere", Value(where_));
        env_.publics.set("marequete",
                         Value(where_.empty() ? std::string() : std::string(setFilterTo) + where_));
        locals_.set("lefiltre", Value(filter_));
    }

    void runSqlLines(const std::vector<std::string>& lines)
    {
        // Emptied first, because a non-empty `sql1` afterwards is the sign that the [SQL] lines
        // built their own rows.
        env_.publics.set("sql1", Value(std::string()));
        {
            // While the lines run, `ztab` is open in the workspace, selected and placed on this
            // list's own record, so they can read its fields. The inner block ends the loan before
            // the list's table is selected.
            TableSource ztab(*ztab_, "ztab");
            ztab.goTo(definition_.recno);
            Lent lent(env_.workspace, ztab);
            env_.workspace.select("ztab");
            if (!lines.empty()) {
                // The lines are joined and run as one text, so a statement may extend over several
                // of them; the other sections are run line by line.
                std::string text;
                for (const auto& line : lines)
                    text += line + "\n";
                interpreter_.run(text, origin_ + " [SQL]");
            }
        }
        if (isSet(env_.publics.get("sql1")))
            return;
        env_.workspace.select(source_->alias());
        // The condition reaches the command by macro substitution of the public variable, not by
        // being pasted into the text here. An empty condition leaves the table unfiltered.
        if (!where_.empty())
            interpreter_.run("SET FILTER TO &sqlclausewhere", origin_ + " (filtre)");
    }

    // Chooses between the filtered table and the source the [SQL] lines left selected, which may
    // be a cursor or a table. If `sql1` is set but neither is selected, the fill stops with an
    // error instead of showing the wrong rows.
    RowSource rowSource() const
    {
        if (!isSet(env_.publics.get("sql1")))
            return RowSource::of(*source_);
        auto* selected = env_.workspace.selected();
        if (auto* cursor = dynamic_cast<const Cursor*>(selected))
            return RowSource::of(*cursor);
        if (auto* table = dynamic_cast<const TableSource*>(selected))
            return RowSource::of(*table);
        throw Error(origin_ + " : les lignes [SQL] ne laissent aucun curseur sélectionné");
    }

    void addRows()
    {
        const RowSource source = rowSource();
        const auto& selection = env_.window.selection;
        ChartOfAccounts chart(env_.installation.velmdata, selection.ecpropr);
        RowCells cells(definition_.row.fieldsname, definition_.row.amount, source.fields,
                       [&chart](std::string_view account) { return chart.name(account); });
        // Fields are looked up once before the loop. One that the source lacks gives nothing, and
        // the tests in the loop allow for that.
        const auto key = source.field("code_fic");
        const auto code = source.field("code");
        const auto propr = source.field("propr");
        const auto imm = source.field("imm");
        const auto sortie = source.field("sortie");
        std::array<std::optional<int>, 5> shares;
        for (int k = 0; k < 5; ++k)
            shares[static_cast<std::size_t>(k)] = source.field("nbmill" + std::to_string(k + 1));
        std::array<Decimal, 5> totals{};
        const std::string form(trim(definition_.row.form));
        auto is = [](const Row& row, std::optional<int> field, int value) {
            // The field must exist, because `numberIn` gives 0 for a missing one: a source without
            // `imm` would otherwise match a current building of 0.
            return field && numberIn(row, field) == Decimal::fromInteger(value);
        };
        source.each([&](const Row& row) {
            RowLine line = cells.line(row);
            int index = pane_.addRow(line.text);
            for (const auto& picture : line.pictures)
                pane_.setCellPicture(index, picture.column, picture.picture);
            pane_.setRowKey(index, static_cast<int>(numberIn(row, key).truncated()));
            pane_.setRowForm(index, form);
            // Finds the row of the current owner, building or lot. When several rows match, the
            // last one is kept.
            if ((name_ == "Propriétaires" && is(row, code, selection.ecpropr)) ||
                (name_ == "Immeubles" && is(row, propr, selection.ecpropr) &&
                 is(row, imm, selection.ecimm)) ||
                (name_ == "Lots" && is(row, propr, selection.ecpropr) && is(row, imm, selection.ecimm) &&
                 is(row, code, selection.eclot)))
                rowToSelect_ = index;
            // Adds up `nbmill1` to `nbmill5` over the rows shown, so the totals follow the filter.
            if (name_ == "Tantiemes")
                for (std::size_t k = 0; k < 5; ++k)
                    totals[k] += numberIn(row, shares[k]);
            if (name_ == "Clients" && sortie && isSet(row.field(*sortie)))
                pane_.setRowColour(index, 255, 0, 0);
            ++rows_;
        });
        if (name_ == "Tantiemes")
            pane_.showShareTotals(totals);
    }

    void storeFilter()
    {
        env_.window.list.ecfiltre = trim(filter_).empty() ? std::string() : conditionOf(filter_);
        auto& row = definition_.row;
        // The definition is written just when the filter or its label has changed, so reopening a
        // list with the same filter needs no write to `ztab`. The update names the two fields,
        // leaving the rest of the record alone.
        if (row.filtre == filter_ && row.lfiltre == label_)
            return;
        row.filtre = filter_;
        row.lfiltre = label_;
        tables::updateRow(*ztab_, definition_.recno, row, {"filtre", "lfiltre"});
    }

    // Moves the selection to the row found by `addRows`, or to row 0 when there was none, then
    // clears it. The row change is raised explicitly if a row was selected before. An empty list
    // is left untouched, as it has no row to select.
    void select()
    {
        if (rows_ == 0)
            return;
        bool wasSelected = pane_.selectedRow() != -1;
        pane_.setSelectedRow(rowToSelect_);
        if (wasSelected)
            pane_.raiseRowChange(rowToSelect_);
        pane_.setSelectedRow(-1);
    }

    ListPane& pane_;
    ListEnvironment& env_;
    std::string name_;
    std::string origin_;
    Variables locals_;
    Interpreter interpreter_;
    std::optional<xbase::Table> ztab_;
    Definition definition_;
    std::string filter_;
    std::string label_;
    std::string where_;
    // These three depend on one another in declaration order. Destruction runs in reverse, so the
    // workspace gives up the source before the source and its table disappear.
    std::optional<xbase::Table> table_;
    std::optional<TableSource> source_;
    std::optional<Lent> lentTable_;
    int rowToSelect_ = 0;
    int rows_ = 0;
};

} // namespace

bool fillList(ListPane& pane, ListEnvironment& environment, std::string_view listName,
              std::string_view filter, std::string_view label)
{
    // The callers pass views of the window's own list state, which the fill rewrites: keep copies.
    const std::string name(listName), filterText(filter), labelText(label);
    try {
        // The temporary is destroyed before the handler runs, so its table is already detached and
        // its variables erased when the message is shown. Exceptions that are not an `Error` pass
        // through to the caller.
        ListFill(pane, environment, name).run(filterText, labelText);
        return true;
    } catch (const Error& error) {
        // Removes the rows added before the failure, so that a partial list is not mistaken for a
        // complete one. Title and columns stay as they were.
        pane.clearRows();
        environment.feedback.monmessage(error.what());
        return false;
    }
}

namespace {

/// A whole number of a field of the source's rows, by its name.
class NumberField
{
public:
    NumberField(const CursorSource& source, std::string_view name)
        : index_(source.fieldIndex({}, toLower(name)))
    {
        if (!index_)
            throw Error(std::string(source.alias()) + " : champ absent : " + std::string(name));
    }
    Value operator()(const Row& row) const { return row.field(*index_); }

private:
    std::optional<int> index_;
};

} // namespace

// Gathers groups and their natures in one cursor named ZSQL. The table AREGROUPEMENT must already
// be open in the workspace; the two tables of natures are opened here. Both kinds of row share the
// same columns: a group has a label, an empty type and code 0, while a nature has an empty label,
// its type, its code and its name.
void preparegroup(Workspace& workspace, const std::filesystem::path& velmdata)
{
    CursorSource* groups = workspace.source("AREGROUPEMENT");
    if (groups == nullptr)
        throw Error("preparegroup : la table AREGROUPEMENT n'est pas ouverte");
    using drf::ColumnType;
    auto cursor = std::make_shared<Cursor>("ZSQL", std::vector<Column>{{"code_fic", ColumnType::Number, 8, 0},
                                                                       {"groupe", ColumnType::Number, 3, 0},
                                                                       {"lgroupe", ColumnType::Text, 50, 0},
                                                                       {"type", ColumnType::Text, 6, 0},
                                                                       {"code", ColumnType::Number, 3, 0},
                                                                       {"nom", ColumnType::Text, 60, 0}});
    NumberField key(*groups, "code_fic"), code(*groups, "code"), name(*groups, "nom");
    groups->scan([&](const Row& row) {
        cursor->append({key(row), code(row), name(row), std::string(), 0, std::string()});
    });
    auto addNatures = [&](std::string_view table, std::string_view type) {
        auto natures = tables::readAll<tables::Nature>(
            xbase::Table::open(tablePath(velmdata, table), xbase::OpenMode::ReadOnly),
            {"code_fic", "code", "nom", "regroup"});
        for (const auto& nature : natures)
            cursor->append(
                {nature.code_fic, nature.regroup, std::string(), std::string(type), nature.code, nature.nom});
    };
    addNatures("charg", "Charge");
    addNatures("revenus", "Revenu");
    cursor->sort({{1, false}, {3, false}, {4, false}});
    // The cursor is handed over to the workspace here and must not be used through this pointer
    // afterwards.
    workspace.putCursor(std::move(cursor));
}

// Runs the command text stored in the `filtre` field of the record with this name and type. An
// unknown name or an empty field does nothing and raises no error.
void locateztab(Interpreter& interpreter, const std::filesystem::path& velmdrfs, std::string_view key,
                std::string_view type)
{
    std::optional<Definition> found;
    {
        // The block closes `ztab` before the command runs, so the command does not find it still
        // held open by this function. `found` owns a copy of the record and remains valid.
        auto ztab = xbase::Table::open(tablePath(velmdrfs, "ztab"), xbase::OpenMode::ReadOnly);
        found = findRecord(ztab, key, type);
    }
    if (found && !trim(found->row.filtre).empty())
        interpreter.run(trim(found->row.filtre), "ztab « " + std::string(trim(key)) + " »");
}

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Numbers become doubles, and an empty date becomes an invalid `QDate`, which `fromVariant` turns
// back into an empty date. Types without a counterpart give an empty variant.
QVariant toVariant(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Number:
        return value.number().toDouble();
    case Value::Type::Text:
        return qt(value.text());
    case Value::Type::Logical:
        return value.logical();
    case Value::Type::Date:
        return value.date().isEmpty() ? QDate()
                                      : QDate(value.date().year(), value.date().month(), value.date().day());
    default:
        return {};
    }
}

// Whole numbers are converted as integers to avoid a detour through floating point. A variant type
// not listed here becomes an empty value without an error.
Value fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Value(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Value(Decimal::fromInteger(value.toLongLong()));
    case QMetaType::Double:
        return Value(Decimal::fromDouble(value.toDouble()));
    case QMetaType::QString:
        return Value(value.toString().toStdString());
    case QMetaType::QDate: {
        QDate date = value.toDate();
        return Value(date.isValid() ? Date::fromYmd(date.year(), date.month(), date.day()) : Date());
    }
    default:
        return {};
    }
}

QVariantList toVariants(const std::vector<Value>& values)
{
    QVariantList result;
    for (const auto& value : values)
        result.append(toVariant(value));
    return result;
}

// Lets command lines address the control by member name: the interpreter calls these methods,
// which convert values to variants and pass the name on. It holds a plain reference, so the
// control must outlive every holder of the shared object.
class ControlCommands final : public Object
{
public:
    explicit ControlCommands(ExplorerControl& control)
        : control_(control)
    {}

    std::string objectName() const override { return "l'explorateur"; }
    Value property(std::string_view name) const override
    {
        return fromVariant(control_.member(qt(std::string(name))));
    }
    void setProperty(std::string_view name, const Value& value) override
    {
        // A plain property uses the same entry as an indexed one, with an empty index list.
        control_.setMember(qt(std::string(name)), {}, toVariant(value));
    }
    Value indexedProperty(std::string_view name, const std::vector<Value>& index) const override
    {
        return fromVariant(control_.member(qt(std::string(name)), toVariants(index)));
    }
    void setIndexedProperty(std::string_view name, const std::vector<Value>& index,
                            const Value& value) override
    {
        control_.setMember(qt(std::string(name)), toVariants(index), toVariant(value));
    }
    Value call(std::string_view name, std::vector<Value>& arguments) override
    {
        // The arguments are converted into a new list, so a change the control makes to one of
        // them does not come back to the caller.
        return fromVariant(control_.callMember(qt(std::string(name)), toVariants(arguments)));
    }

private:
    ExplorerControl& control_;
};

} // namespace

std::shared_ptr<Object> controlCommands(ExplorerControl& control)
{
    return std::make_shared<ControlCommands>(control);
}

ControlListPane::ControlListPane(ExplorerControl& control, ToolbarSteps toolbar,
                                 std::shared_ptr<Object> commands)
    : control_(control)
    , toolbar_(std::move(toolbar))
    , commands_(commands ? std::move(commands) : controlCommands(control))
{}

std::shared_ptr<Object> ControlListPane::commandObject()
{
    return commands_;
}

void ControlListPane::setTitle(const std::string& text)
{
    control_.setLvtitletext(qt(text));
}

void ControlListPane::setCaption(const std::string& text)
{
    control_.setTxcaption(qt(text));
}

void ControlListPane::clearRows()
{
    control_.lvclearlist();
}

void ControlListPane::clearColumns()
{
    control_.lvclearcolumns();
}

void ControlListPane::showSortArrows()
{
    control_.setLvsortarrows(true);
}

void ControlListPane::addColumn(const std::string& caption, int width)
{
    control_.lvaddcolumn(qt(caption), width);
}

int ControlListPane::addRow(const std::string& text)
{
    return control_.lvadditem(qt(text));
}

void ControlListPane::setCellPicture(int row, int column, int picture)
{
    control_.setLvcellpicture(row, column, picture);
}

void ControlListPane::setRowKey(int row, int key)
{
    control_.setLvlistdata(row, key);
}

void ControlListPane::setRowForm(int row, const std::string& form)
{
    control_.setLvlistcargo(row, qt(form));
}

void ControlListPane::setRowColour(int row, int red, int green, int blue)
{
    // Packs the colour with red in the lowest byte: the red used for rows, 255, 0, 0, gives 255,
    // and pure blue would give 16711680. Each part must lie between 0 and 255, or it spills into
    // the next.
    control_.setLvlistforecolor(row, red + 256 * green + 65536 * blue);
}

int ControlListPane::selectedRow() const
{
    return control_.lvselected();
}

void ControlListPane::setSelectedRow(int row)
{
    control_.setLvselected(row);
}

void ControlListPane::raiseRowChange(int row)
{
    control_.lvchange(row);
}

SelectedNode ControlListPane::selectedNode() const
{
    // The selection is read from the tree at the time of the call, so two calls during one fill
    // can differ if a command line moves it in between.
    return explorer::selectedNode(control_, control_.trlistindex());
}

void ControlListPane::replaceToolbar(const std::string& className)
{
    // Each toolbar step is optional: a pane built without one skips it, and the fill goes on as
    // usual.
    if (toolbar_.replace)
        toolbar_.replace(className);
}

void ControlListPane::enableFirstButton(bool enabled)
{
    if (toolbar_.enableFirstButton)
        toolbar_.enableFirstButton(enabled);
}

void ControlListPane::showShareTotals(const std::array<Decimal, 5>& totals)
{
    if (toolbar_.showShareTotals)
        toolbar_.showShareTotals(totals);
}

} // namespace drf::explorer
