#pragma once
/// The one-time upgrade of the host's owner table `propr`, run at every start: the module's owner
/// trees need the tags "sci" (company owners) and "nosci" (the others), and the form 2072-S the
/// nominal value of a share `valnomp`.
///
/// A table with more than four tags is taken as upgraded. Otherwise only what is missing is added,
/// with the table held exclusively only for that; every other field and tag keeps its bytes. Each
/// step (the field, then each tag) replaces whole files, so a start cut short leaves a table that
/// the next start completes. When the host holds the table, or the table belongs to a database
/// container, the start goes on without the upgrade: `valnomp` reads 0 and the owner trees choose
/// and sort the owners themselves.

#include "tables/installation.h"

namespace drf::shell {

/// What the upgrade found.
enum class OwnerTableUpgrade
{
    Upgraded,        ///< what was missing has been added
    Complete,        ///< the field and both tags were there already
    TakenAsUpgraded, ///< more than four tags: left as it stands
    InUse,           ///< another program holds the table: left for a later start
    InContainer,     ///< its structure belongs to a database container: left as it stands
};

/// `MAJDRF2010`: upgrades "propr.dbf" of `velmdata` when it needs it. A missing or unreadable table
/// is an error naming it.
OwnerTableUpgrade MAJDRF2010(const tables::Installation& installation);

} // namespace drf::shell
