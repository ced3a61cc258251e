/*
 * Compares the owner table with the declared layout of `Propr` twice. The first look is read-only,
 * so a start with nothing to add never asks for exclusive access; the second runs under the
 * exclusive opening and alone decides what is written. Both looks use the same two helpers and so
 * leave the table on the same grounds.
 */
#include "shell/owner_table_upgrade.h"

#include "base/text.h"
#include "platform/file_error.h"
#include "platform/path.h"
#include "tables/layouts.h"
#include "xbase/table.h"

#include <algorithm>
#include <vector>

namespace drf::shell {

namespace {

namespace fs = std::filesystem;

// Compared with `>`: a table of exactly four tags can still be upgraded, one of five cannot.
constexpr std::size_t mostTagsBeforeUpgrade = 4;

/// What the upgrade adds, as the one description of the owner table gives it.
struct Additions
{
    std::optional<xbase::FieldInfo> field;
    std::vector<xbase::TagDefinition> tags;

    bool empty() const { return !field && tags.empty(); }
};

// Only `valnomp` and the two owner tags are looked for; another tag of the layout that the table
// lacks is passed over.
Additions missingFrom(const xbase::Table& table)
{
    const auto& layout = tables::layoutOf<tables::Propr>();
    Additions missing;
    if (!table.fieldIndex("valnomp"))
        missing.field = tables::fieldInfo("valnomp", layout.find("valnomp")->layout);
    const auto present = table.tags();
    for (auto& tag : tables::tagDefinitions(layout.tags)) {
        if (!equalsNoCase(tag.name, "sci") && !equalsNoCase(tag.name, "nosci"))
            continue;
        if (std::none_of(present.begin(), present.end(),
                         [&](const xbase::TagInfo& p) { return equalsNoCase(p.name, tag.name); }))
            missing.tags.push_back(std::move(tag));
    }
    return missing;
}

/// The reason to leave the table as it stands, if there is one, else what it lacks.
std::optional<OwnerTableUpgrade> reasonToLeave(const xbase::Table& table, const Additions& missing)
{
    if (missing.empty())
        return OwnerTableUpgrade::Complete;
    // Tested after `missing.empty()`, so a table of six tags that lacks nothing reports
    // `Complete`, not `TakenAsUpgraded`.
    if (table.tags().size() > mostTagsBeforeUpgrade)
        return OwnerTableUpgrade::TakenAsUpgraded;
    if (table.inContainer())
        return OwnerTableUpgrade::InContainer;
    return std::nullopt;
}

std::optional<xbase::Table> openExclusively(const fs::path& path)
{
    try {
        return xbase::Table::open(path, xbase::OpenMode::Exclusive);
    } catch (const platform::FileError& error) {
        // Only a table in use becomes an empty result; any other file error goes on to the caller.
        if (error.failure() == platform::FileFailure::InUse)
            return std::nullopt;
        throw;
    }
}

} // namespace

OwnerTableUpgrade MAJDRF2010(const tables::Installation& installation)
{
    // When no file matches, the plain path is kept so that the opening below fails with an error
    // about that file.
    const auto path = platform::findNoCase(installation.velmdata, "propr.dbf")
                          .value_or(installation.velmdata / "propr.dbf");
    {
        const auto table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
        if (auto reason = reasonToLeave(table, missingFrom(table)))
            return *reason;
    }
    auto table = openExclusively(path);
    if (!table)
        return OwnerTableUpgrade::InUse;
    // Read again under the exclusive opening: another start may have upgraded it meanwhile.
    const auto missing = missingFrom(*table);
    if (auto reason = reasonToLeave(*table, missing))
        return *reason;
    if (missing.field)
        table->addField(*missing.field);
    for (const auto& tag : missing.tags)
        table->addTag(tag);
    return OwnerTableUpgrade::Upgraded;
}

} // namespace drf::shell
