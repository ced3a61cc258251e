/*
 * Connects the pure declaration views to the tables on disk. `runView` checks the node's level,
 * reads the owner's rows, builds a form engine from the mapping tables, runs the view, and then
 * stores the default address choice if the view made one. Reading goes through `ownerRows`, which
 * scans a table once and keeps one owner's live rows. The only table written is `cmodeselect`, in
 * a transaction.
 */
#include "computation/declaration_sources.h"

#include "computation/cerfa_tables.h"
#include "computation/host_books.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"
#include "xbase/table.h"

namespace drf {

// Two bindings keep the scan cheap: `owner` decodes only `propr` of each live record, and `whole`
// decodes all the fields, but only for the records that match.
template <class Row>
std::vector<Row> ownerRows(const std::filesystem::path& folder, std::string_view name, int propr)
{
    auto table = xbase::Table::open(tableFile(folder, name), xbase::OpenMode::ReadOnly);
    tables::Binding<Row> owner(table, tables::layoutOf<Row>(), {"propr"});
    tables::Binding<Row> whole(table, tables::layoutOf<Row>());
    std::vector<Row> rows;
    xbase::RecordReader reader(table);
    // This row is reused for the whole scan and only its `propr` is filled, so nothing else in it
    // may be used.
    Row row;
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        owner.read(*record, row);
        if (row.propr == propr)
            whole.read(*record, rows.emplace_back());
    }
    return rows;
}

// The template's body is in this file, so a row type used from another file must be instantiated
// here or the program does not link.
template std::vector<tables::Lot> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Foncier> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Cmodeselect> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Associndiv> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Mvtecr> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Annuite> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Echeancier> ownerRows(const std::filesystem::path&, std::string_view, int);
template std::vector<tables::Fourniss> ownerRows(const std::filesystem::path&, std::string_view, int);

namespace {

bool hasFoncier(const tables::Installation& installation)
{
    return std::filesystem::exists(tableFile(installation.velmdrfd, "foncier"));
}

/// A view that builds nothing: empty node lines, the title left as it was.
DeclarationView nothingBuilt()
{
    return {};
}

/// Runs `view` for the owner of a node of levels 1 to `deepest`; a node of another level (none
/// selected, or deeper than the view's tree) names no owner, and nothing is read.
template <class View>
DeclarationView runView(const tables::Installation& installation, const TreeNode& node, int meuble,
                        int deepest, View view)
{
    // The level is tested first, so a node that the view does not show does not even touch the
    // disk.
    if (node.level < 1 || node.level > deepest || !hasFoncier(installation))
        return nothingBuilt();
    auto owner = readOwnerDeclaration(installation, node.owner);
    auto engine = formEngine(readCerfaTables(installation.velmdrfd), owner.lots);
    auto result = view(owner, node, meuble, engine);
    // The choice is stored only once the view has succeeded. An owner without any address gets an
    // empty new choice, and storing that just removes the old rows.
    if (result.newChoice)
        storeChoice(installation, owner.owner.code, *result.newChoice);
    return result;
}

} // namespace

tables::Propr readOwner(const tables::Installation& installation, int propr)
{
    auto table = xbase::Table::open(tableFile(installation.velmdata, "propr"), xbase::OpenMode::ReadOnly);
    auto rows = tables::readWhere<tables::Propr>(table, {},
                                                 [&](const tables::Propr& row) { return row.code == propr; });
    if (rows.empty())
        throw unknownOwner(propr);
    // If several rows carry the same code, the first one read is used.
    return rows.front();
}

OwnerDeclaration readOwnerDeclaration(const tables::Installation& installation, int propr)
{
    OwnerDeclaration owner;
    owner.owner = readOwner(installation, propr);
    owner.lots = ownerRows<tables::Lot>(installation.velmdata, "lot", propr);
    owner.associates = ownerRows<tables::Associndiv>(installation.velmdata, "associndiv", propr);
    if (hasFoncier(installation))
        owner.foncier = ownerRows<tables::Foncier>(installation.velmdrfd, "foncier", propr);
    owner.choice = ownerRows<tables::Cmodeselect>(installation.velmdrfd, "cmodeselect", propr);
    owner.modelNumber = static_cast<int>(tables::ModeleDRF(installation, Nometat(owner.owner)).truncated());
    return owner;
}

void storeChoice(const tables::Installation& installation, int propr,
                 std::span<const tables::Cmodeselect> choice)
{
    auto table = xbase::Table::open(tableFile(installation.velmdrfd, "cmodeselect"), xbase::OpenMode::Shared);
    xbase::Transaction transaction({&table});
    tables::Binding<tables::Cmodeselect> owner(table, tables::layoutOf<tables::Cmodeselect>(), {"propr"});
    std::vector<std::uint32_t> replaced;
    {
        // The inner block ends the reader before any record is marked.
        xbase::RecordReader reader(table);
        tables::Cmodeselect row;
        // The comma operator matters here: `owner.read` must fill `row` before `row.propr` is
        // compared. Deleted records stop at the first test and are not decoded.
        while (auto record = reader.next())
            if (!record->deleted() && (owner.read(*record, row), row.propr == propr))
                replaced.push_back(record->recno());
    }
    // The old rows are marked before the new ones are appended, and both steps count only at the
    // commit, so a failure between them does not lose the owner's choice.
    for (auto recno : replaced)
        table.setDeleted(recno, true);
    tables::appendAll<tables::Cmodeselect>(table, choice);
    transaction.commit();
}

DeclarationView drf(const tables::Installation& installation, const TreeNode& node, int meuble)
{
    // `runView` passes four arguments (owner, node, meuble, engine), so the lambda resolves to the
    // in-memory overload and not to this function.
    return runView(installation, node, meuble, 3, [](const auto&... args) { return drf(args...); });
}

DeclarationView drfassoc(const tables::Installation& installation, const TreeNode& node, int meuble)
{
    // Level 2 is the deepest here because its nodes are associates, with no lots below them in
    // this view.
    return runView(installation, node, meuble, 2, [](const auto&... args) { return drfassoc(args...); });
}

} // namespace drf
