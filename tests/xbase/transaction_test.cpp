/*
 * Checks that a transaction over one or more tables takes effect whole or not at all: when a file
 * operation fails, the writer is killed, the commit never comes, or another handle writes
 * meanwhile. Helpers build a small ledger of three owners and change it through `Table` objects
 * listed in a `Transaction`, which holds the changes until `commit()`. The tests then mostly
 * reopen the tables and judge the files by content, by index lookup or byte for byte. The record
 * numbers they expect rest on the order in which `makeTables` appends its rows.
 */
#include "xbase/table.h"

#include "xbase/scratch_folder.h"

#include "base/error.h"
#include "platform/fault_injector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace drf;
using namespace drf::literals;
using namespace drf::xbase;
using drf::xbase::testing::ScratchFolder;
using ::testing::ElementsAre;

namespace {

/// The ledger of paid amounts and a second module table, as a run over all owners changes them.
struct ModuleTables
{
    // `foncier.dbf`, whose owner tag and memos live beside it in `foncier.cdx` and `foncier.fpt`.
    std::filesystem::path ledger;
    // `calculs.dbf`, a single record whose date is set in the same transaction as the ledger's
    // changes.
    std::filesystem::path runs;
};

/// The owner tag skips deleted rows by default; with no filter, as the module's own `foncier` tag,
/// deleted rows keep their entries and a deletion mark changes nothing but the record.
ModuleTables makeTables(const ScratchFolder& folder, int firstOwnerRows = 4,
                        std::string ownerFilter = "!DELETED()")
{
    ModuleTables paths{folder / "foncier.dbf", folder / "calculs.dbf"};
    // The tests address these fields by position: 1 is the owner, 2 the amount, 3 the memo. A
    // field inserted before them would shift them all.
    auto ledger = Table::create(paths.ledger,
                                {FieldInfo::autoIncrementKey("CODE_FIC"), FieldInfo::numeric("PROPR", 4),
                                 FieldInfo::numeric("MONTANT", 10, 2), FieldInfo::memo("DETAIL")},
                                {{.name = "PROPR", .expression = "propr", .filter = std::move(ownerFilter)}});
    for (int owner = 1; owner <= 3; ++owner)
        for (int line = 0; line < (owner == 1 ? firstOwnerRows : 4); ++line) {
            auto row = ledger.blank();
            row.setInteger(1, owner);
            row.setNumber(2, Decimal(100 * owner + line));
            row.setMemo(3, "ancien " + std::to_string(owner));
            ledger.append(row);
        }
    auto runs = Table::create(paths.runs, {FieldInfo::numeric("PROPR", 4), FieldInfo::date("FAIT")});
    // The run starts without a date. The date set later shows whether this second table followed
    // the ledger in the commit.
    auto run = runs.blank();
    run.setInteger(0, 2);
    runs.append(run);
    return paths;
}

/// Owner 2's rows replaced by a new calculation, and the run's date set: one transaction. In place,
/// its first new rows are written over its old ones and the rest appended; otherwise the old rows
/// are deleted and every new one appended.
void recalculateOwnerTwo(Table& ledger, Table& runs, bool inPlace)
{
    // Looked up before any new row is added: a transaction reads its own changes, so a later
    // lookup would return the new rows among the old.
    auto old = ledger.seek("propr", Value(2));
    std::vector<RecordBuffer> rows;
    for (int line = 0; line < 40; ++line) {
        auto& row = rows.emplace_back(ledger.blank());
        row.setInteger(1, 2);
        // Amounts ending in .50 and memos starting with "nouveau" match no row of `makeTables`, so
        // a snapshot can't take a new row for an old one.
        row.setNumber(2, Decimal(line) + 0.5_eur);
        row.setMemo(3, "nouveau " + std::to_string(line));
    }
    // With four old rows, in place means 4 overwritten and 36 appended, which takes the ledger
    // from 12 to 48 records. Otherwise 40 are appended and the 4 old ones stay as deleted records,
    // 52 in all. Both ways leave owner 2 with 40 live rows.
    auto over = inPlace ? old.size() : 0;
    if (inPlace) {
        ledger.update(old, std::span(rows).first(over));
        // Owner 3's rows rewritten as they stand, beside owner 2's changed ones.
        auto kept = ledger.seek("propr", Value(3));
        std::vector<RecordBuffer> same;
        for (auto recno : kept)
            same.push_back(ledger.read(recno));
        ledger.update(kept, same);
    } else {
        ledger.setDeleted(old, true);
    }
    for (auto& row : std::span(rows).subspan(over))
        ledger.append(row);
    auto run = runs.read(1);
    run.setDate(1, Date::fromYmd(2011, 5, 2));
    runs.update(1, run);
}

/// What a reader sees: each live row as "owner:amount:memo", and what the index finds per owner.
struct Snapshot
{
    // Compared as a list, so a change in the order of the rows counts as a difference too.
    std::vector<std::string> rows;
    std::map<int, std::size_t> indexed; ///< live rows that the owner tag finds
    std::size_t entries = 0;            ///< of the owner tag, deleted rows' included
    // The date of the run as text, which ties the state of the second table to that of the ledger.
    std::string run;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Opens both tables anew, so it sees what the files hold and not what a writer's handle remembers.
// The opening is also what plays back a journal left behind, so a test that wants to see such a
// journal must look for it before calling this.
Snapshot snapshot(const ModuleTables& paths)
{
    Snapshot s;
    auto ledger = Table::open(paths.ledger, OpenMode::Shared);
    RecordReader reader(ledger);
    std::map<int, std::size_t> live;
    while (auto r = reader.next())
        if (!r->deleted()) {
            s.rows.push_back(std::to_string(r->integer(1)) + ":" + r->number(2).toString(2) + ":" +
                             r->memo(3));
            ++live[static_cast<int>(r->integer(1))];
        }
    // Rows and index are read by separate paths and then compared. After the old rows are deleted
    // and 40 appended, an unfiltered tag finds 44 entries for owner 2, 40 of them live, while a
    // tag that skips deleted rows finds just the 40. `entries` keeps that difference, which the
    // live count alone would hide.
    for (int owner = 1; owner <= 3; ++owner) {
        auto found = ledger.seek("propr", Value(owner));
        s.entries += found.size();
        s.indexed[owner] = static_cast<std::size_t>(std::ranges::count_if(
            found, [&](std::uint32_t recno) { return !ledger.read(recno).view().deleted(); }));
        EXPECT_EQ(s.indexed[owner], live[owner]) << "index and rows disagree for owner " << owner;
    }
    auto runs = Table::open(paths.runs, OpenMode::Shared);
    s.run = runs.read(1).view().date(1).dtos();
    return s;
}

} // namespace

/// The owner tag's filter, and whether the new rows are written in place of the old.
class EveryFileOperation : public ::testing::TestWithParam<std::tuple<std::string, bool>>
{};

// A first run without faults yields the two states allowed, `before` and `after`. The same work is
// then repeated in a new folder for n = 1, 2, 3 and so on, with the n-th file operation of the
// commit failing, until n exceeds the number of operations.
TEST_P(EveryFileOperation, AFailureThereLeavesTheOldRowsOrTheNew)
{
    const auto& filter = std::get<0>(GetParam());
    const bool inPlace = std::get<1>(GetParam());
    ScratchFolder reference;
    auto referencePaths = makeTables(reference, 4, filter);
    auto before = snapshot(referencePaths);
    {
        auto ledger = Table::open(referencePaths.ledger, OpenMode::Shared);
        auto runs = Table::open(referencePaths.runs, OpenMode::Shared);
        Transaction transaction({&ledger, &runs});
        recalculateOwnerTwo(ledger, runs, inPlace);
        transaction.commit();
    }
    auto after = snapshot(referencePaths);
    // If both states were equal, the comparison in the loop could not tell a commit from a
    // rollback.
    ASSERT_NE(before, after);
    ASSERT_EQ(after.indexed[2], 40u);

    bool sawOld = false;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failure at operation " + std::to_string(n));
        ScratchFolder folder;
        auto paths = makeTables(folder, 4, filter);
        bool fired = false;
        {
            auto ledger = Table::open(paths.ledger, OpenMode::Shared);
            auto runs = Table::open(paths.runs, OpenMode::Shared);
            Transaction transaction({&ledger, &runs});
            recalculateOwnerTwo(ledger, runs, inPlace);
            // Armed after the recalculation, so that n counts from the start of the commit. Being
            // declared last, it is also destroyed first, before the transaction and the tables are
            // closed.
            platform::ScopedFault fault(n);
            // The exception decides nothing here: whether the old or the new rows must stand
            // depends on how far the commit had come, so the outcome is read from the files.
            try {
                transaction.commit();
            } catch (const Error&) {
            }
            // Read while the fault is still in scope, and kept for the checks made once the tables
            // are closed.
            fired = platform::FaultInjector::fired();
        }
        // The snapshot comes before the two journal checks, because its opening of the tables is
        // what recovers them and clears the journals away.
        auto seen = snapshot(paths);
        EXPECT_TRUE(seen == before || seen == after);
        sawOld = sawOld || seen == before;
        EXPECT_FALSE(std::filesystem::exists(folder / "foncier.jnl"));
        EXPECT_FALSE(std::filesystem::exists(folder / "calculs.jnl"));
        // Nothing failed, so n is past the last operation and the commit ran whole. If a commit
        // made 30 operations, n = 1 to 30 would each fail once and n = 31 would end the loop. Here
        // the old rows are no longer an acceptable result.
        if (!fired) {
            EXPECT_EQ(seen, after);
            break;
        }
    }
    // Without this, the test would also pass if no failure ever led back to the old rows, for
    // instance if faults struck only after the commit had taken hold.
    EXPECT_TRUE(sawOld);
}

INSTANTIATE_TEST_SUITE_P(OwnerTags, EveryFileOperation,
                         ::testing::Combine(::testing::Values("!DELETED()", ""), ::testing::Bool()),
                         [](const auto& test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the filter expression itself can't serve as one.
                             return std::string(std::get<0>(test.param).empty() ? "Unfiltered"
                                                                                : "LiveRowsOnly") +
                                    (std::get<1>(test.param) ? "InPlace" : "Appended");
                         });

/// Appends that grow the tag by dozens of new pages, which go out in a few large writes, failing at
/// each file operation of the commit in turn: the table keeps its old rows or holds all the new
/// ones, and its tag lists exactly its rows.
TEST(Transaction, ACommitThatAddsManyIndexPagesFailingAnywhereLeavesTheOldRowsOrTheNew)
{
    constexpr std::uint32_t kept = 3;
    constexpr std::uint32_t appended = 3000;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failure at operation " + std::to_string(n));
        ScratchFolder folder;
        const auto path = folder / "foncier.dbf";
        Table::create(path, {FieldInfo::numeric("PROPR", 4), FieldInfo::numeric("MONTANT", 10, 2)},
                      {{.name = "PROPR", .expression = "propr"}});
        bool fired = false;
        {
            auto table = Table::open(path, OpenMode::Shared);
            // Appended before the transaction exists, so these three rows are in the file whatever
            // becomes of the commit.
            for (std::uint32_t i = 0; i < kept; ++i) {
                auto row = table.blank();
                row.setInteger(0, i);
                table.append(row);
            }
            Transaction transaction({&table});
            for (std::uint32_t i = 0; i < appended; ++i) {
                auto row = table.blank();
                // Owners run from 0 to 6, and the three kept rows have owners 0 to 2. The seven
                // lookups after the commit therefore reach every row, and their sum can be
                // compared with the record count.
                row.setInteger(0, i % 7);
                row.setNumber(1, Decimal(i) + 0.25_eur);
                table.append(row);
            }
            platform::ScopedFault fault(n);
            try {
                transaction.commit();
            } catch (const Error&) {
            }
            fired = platform::FaultInjector::fired();
        }
        auto table = Table::open(path, OpenMode::Shared);
        std::size_t entries = 0;
        for (int owner = 0; owner < 7; ++owner)
            entries += table.seek("propr", Value(owner)).size();
        // Only 3 or 3003 records will do. The next check ties the tag to the same number, so rows
        // without entries, or entries without rows, fail even when the count itself is allowed.
        EXPECT_TRUE(table.recordCount() == kept || table.recordCount() == kept + appended);
        EXPECT_EQ(entries, table.recordCount());
        EXPECT_FALSE(std::filesystem::exists(folder / "foncier.jnl"));
        if (!fired) {
            EXPECT_EQ(table.recordCount(), kept + appended);
            break;
        }
    }
}

// A writer killed in the middle of its commit, by a file-size limit that only POSIX offers.
#ifndef _WIN32
TEST(Transaction, AJournalLeftByAWriterThatDiedIsPlayedBackByTheNextOpener)
{
    ScratchFolder folder;
    auto paths = makeTables(folder, 200);
    auto before = snapshot(paths);
    // This leaves the ledger 200 bytes to grow. The two numeric fields of a row already take 4 +
    // 10 = 14 bytes, so the 40 appended rows need at least 560 and can't fit.
    auto limit = std::filesystem::file_size(paths.ledger) + std::uintmax_t{10} * 20;
    auto child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer dies when the ledger grows by ten rows: its journal is written, the deletion
        // marks and the new count are in the ledger, the new rows only in part.
        rlimit files{limit, limit};
        // Set in the child alone, so the parent keeps its own limit. It holds for each file the
        // child writes, and a write with no room left under it raises SIGXFSZ, whose default
        // action ends the process at once: no destructor or handler gets to tidy up.
        setrlimit(RLIMIT_FSIZE, &files);
        auto ledger = Table::open(paths.ledger, OpenMode::Shared);
        auto runs = Table::open(paths.runs, OpenMode::Shared);
        Transaction transaction({&ledger, &runs});
        recalculateOwnerTwo(ledger, runs, false);
        try {
            transaction.commit();
        } catch (...) {
        }
        // Reached only if the signal did not come, and then the parent sees a normal exit and
        // fails the test. `_exit` runs no destructors or exit handlers, so the child's copies of
        // `folder` and of GoogleTest's state do nothing that the parent would notice.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer did not die";
    // Must come before the snapshot, whose opening of the tables plays the journal back and
    // removes it.
    ASSERT_TRUE(std::filesystem::exists(folder / "foncier.jnl"));

    EXPECT_EQ(snapshot(paths), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "foncier.jnl"));
    EXPECT_FALSE(std::filesystem::exists(folder / "calculs.jnl"));
}
#endif

// The transaction goes out of scope without a commit. Inside it the owner tag finds the 40 new
// rows, the 4 old ones being deleted and so filtered out; after it, the files must show the state
// from before.
TEST(Transaction, ChangesNotCommittedAreDropped)
{
    ScratchFolder folder;
    auto paths = makeTables(folder);
    auto before = snapshot(paths);
    {
        auto ledger = Table::open(paths.ledger, OpenMode::Shared);
        auto runs = Table::open(paths.runs, OpenMode::Shared);
        Transaction transaction({&ledger, &runs});
        recalculateOwnerTwo(ledger, runs, false);
        EXPECT_EQ(ledger.seek("propr", Value(2)).size(), 40u) << "the transaction reads its own changes";
    }
    EXPECT_EQ(snapshot(paths), before);
}

namespace {

// Binary mode keeps the bytes as they are on platforms that translate line ends in text mode.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// In one transaction: owner 2's second row changed, a row appended, then rows deleted by `mark`.
void changeThenDelete(const ModuleTables& paths, const std::function<void(Table&)>& mark)
{
    auto ledger = Table::open(paths.ledger, OpenMode::Shared);
    Transaction transaction({&ledger});
    // Record 6 now has a change held in the transaction, and the row appended below becomes record
    // 13, which is not yet in the file. `mark` thus meets three kinds of record: untouched,
    // changed and new.
    auto changed = ledger.read(6);
    changed.setNumber(2, 999.99_eur);
    ledger.update(6, changed);
    auto added = ledger.blank();
    added.setInteger(1, 3);
    ledger.append(added);
    // Runs inside the transaction, so what it reads includes the two changes above and what it
    // writes goes out in the same commit.
    mark(ledger);
    transaction.commit();
}

/// Rewrites `recnos` with `newRows(ledger)` in `changeThenDelete`, once in one call and once in one
/// call each, with and without a filter on the owner tag; checks that both ways write the same
/// files, and hands the ledger written in one call to `check`.
void updateBothWays(std::span<const std::uint32_t> recnos,
                    const std::function<std::vector<RecordBuffer>(Table&)>& newRows,
                    const std::function<void(Table&, const std::string& filter)>& check)
{
    for (std::string filter : {"", "!DELETED()"}) {
        SCOPED_TRACE("owner tag filter \"" + filter + "\"");
        ScratchFolder together;
        changeThenDelete(makeTables(together, 4, filter), [&](Table& ledger) {
            // Built from this ledger within its own transaction, so both ways start from the same
            // pending state.
            auto rows = newRows(ledger);
            ledger.update(recnos, rows);
        });
        ScratchFolder oneByOne;
        changeThenDelete(makeTables(oneByOne, 4, filter), [&](Table& ledger) {
            auto rows = newRows(ledger);
            for (std::size_t i = 0; i < rows.size(); ++i)
                ledger.update(recnos[i], rows[i]);
        });
        // Comparing bytes is stricter than comparing contents: index pages and memo blocks must
        // also be laid out alike, whichever way the rows were written.
        for (const auto* name : {"foncier.dbf", "foncier.cdx", "foncier.fpt"})
            EXPECT_EQ(fileBytes(together / name), fileBytes(oneByOne / name)) << name;
        auto ledger = Table::open(together / "foncier.dbf", OpenMode::ReadOnly);
        check(ledger, filter);
    }
}

} // namespace

TEST(Transaction, MarkingManyRowsAtOnceWritesWhatOneCallEachWould)
{
    // A run of neighbours (5 to 7), with record 6 already changed in the transaction, then a
    // record on its own (10) and the one just appended (13).
    const std::vector<std::uint32_t> marked{5, 6, 7, 10, 13};
    for (std::string filter : {"", "!DELETED()"}) {
        SCOPED_TRACE("owner tag filter \"" + filter + "\"");
        ScratchFolder together;
        changeThenDelete(makeTables(together, 4, filter),
                         [&](Table& ledger) { ledger.setDeleted(marked, true); });
        ScratchFolder oneByOne;
        changeThenDelete(makeTables(oneByOne, 4, filter), [&](Table& ledger) {
            for (auto recno : marked)
                ledger.setDeleted(recno, true);
        });
        for (const auto* name : {"foncier.dbf", "foncier.cdx", "foncier.fpt"})
            EXPECT_EQ(fileBytes(together / name), fileBytes(oneByOne / name)) << name;
    }
    // Equal files could still both be wrong, so the result is also checked against known values.
    // Of owner 2's records 5 to 8 only 8 is left; of owner 3's 9 to 13, records 10 and 13 are
    // gone.
    ScratchFolder folder;
    auto paths = makeTables(folder);
    changeThenDelete(paths, [&](Table& ledger) { ledger.setDeleted(marked, true); });
    auto ledger = Table::open(paths.ledger, OpenMode::ReadOnly);
    EXPECT_EQ(ledger.read(6).view().number(2), 999.99_eur) << "the held change is kept";
    EXPECT_THAT(ledger.seek("propr", Value(2)), ElementsAre(8u));
    EXPECT_THAT(ledger.seek("propr", Value(3)), ElementsAre(9u, 11u, 12u));
}

TEST(Transaction, UpdatingManyRowsAtOnceWritesWhatOneCallEachWould)
{
    // Owner 1's rows and one of owner 3's move to owner 2 with new amounts and memos; a gap splits the runs.
    const std::vector<std::uint32_t> rewritten{1, 2, 3, 4, 10};
    // Each row starts from the record as the ledger reads it, so the fields not set here keep
    // their values. Record 10, for example, gets owner 2, the amount 10.25 and the memo "repris
    // 10".
    auto newRows = [&](Table& ledger) {
        std::vector<RecordBuffer> rows;
        for (auto recno : rewritten) {
            auto& row = rows.emplace_back(ledger.read(recno));
            row.setInteger(1, 2);
            row.setNumber(2, Decimal::fromInteger(recno) + 0.25_eur);
            row.setMemo(3, "repris " + std::to_string(recno));
        }
        return rows;
    };
    updateBothWays(rewritten, newRows, [](Table& ledger, const std::string&) {
        EXPECT_THAT(ledger.seek("propr", Value(1)), ::testing::IsEmpty());
        // Owner 2 keeps its own 5 to 8 and gains 1 to 4 and 10. The entries come back in record
        // order, although those of 1 to 4 were added after the others.
        EXPECT_THAT(ledger.seek("propr", Value(2)), ElementsAre(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u));
        EXPECT_EQ(ledger.read(10).view().memo(3), "repris 10");
    });
    ScratchFolder folder;
    auto ledger = Table::open(makeTables(folder).ledger, OpenMode::Shared);
    Transaction transaction({&ledger});
    auto rows = newRows(ledger);
    // Two record numbers for five rows, then five numbers of which 13 to 16 don't exist: nothing
    // is appended in this transaction, so the ledger ends at record 12. Both calls must throw from
    // `update` itself, without waiting for a commit.
    EXPECT_THROW(ledger.update(std::vector<std::uint32_t>{1, 2}, rows), Error) << "counts differ";
    EXPECT_THROW(ledger.update(std::vector<std::uint32_t>{12, 13, 14, 15, 16}, rows), Error)
        << "past the last record";
}

TEST(Transaction, UpdatingManyRowsWithoutMemosAtOnceKeepsEveryTagTrue)
{
    // Record 1 gets a new amount, 2 moves to owner 2, 3 is marked deleted, 4 stays as it stood
    // and 10 moves to owner 1 with a new amount.
    const std::vector<std::uint32_t> rewritten{1, 2, 3, 4, 10};
    auto newRows = [&](Table& ledger) {
        std::vector<RecordBuffer> rows;
        for (auto recno : rewritten)
            rows.push_back(ledger.read(recno));
        // Indexes follow `rewritten`, so `rows[4]` is record 10 and not record 5. The memos stay
        // as they were read.
        rows[0].setNumber(2, 1.25_eur);
        rows[1].setInteger(1, 2);
        rows[2].setDeleted(true);
        rows[4].setInteger(1, 1);
        rows[4].setNumber(2, 2.50_eur);
        return rows;
    };
    updateBothWays(rewritten, newRows, [](Table& ledger, const std::string& filter) {
        // Record 3 is where the filters differ: marked deleted, it keeps its entry in an
        // unfiltered tag and loses it under the filter. Record 13, appended by `changeThenDelete`,
        // stays with owner 3 either way.
        if (filter.empty())
            EXPECT_THAT(ledger.seek("propr", Value(1)), ElementsAre(1u, 3u, 4u, 10u));
        else
            EXPECT_THAT(ledger.seek("propr", Value(1)), ElementsAre(1u, 4u, 10u));
        EXPECT_THAT(ledger.seek("propr", Value(2)), ElementsAre(2u, 5u, 6u, 7u, 8u));
        EXPECT_THAT(ledger.seek("propr", Value(3)), ElementsAre(9u, 11u, 12u, 13u));
        EXPECT_EQ(ledger.read(10).view().number(2), 2.50_eur);
    });
}

// With no filter on the tag, neither our deletion marks nor their new amount touches the index.
// The refusal must therefore come from comparing the records themselves.
TEST(Transaction, ACommitIsRefusedWhenAnotherWriterChangedARowThatItMarksMeanwhile)
{
    ScratchFolder folder;
    auto paths = makeTables(folder, 4, "");
    auto ours = Table::open(paths.ledger, OpenMode::Shared);
    auto theirs = Table::open(paths.ledger, OpenMode::Shared);
    {
        Transaction transaction({&ours});
        ours.setDeleted(std::vector<std::uint32_t>{5, 6}, true);
        auto row = theirs.read(6);
        row.setNumber(2, 1.50_eur);
        theirs.update(6, row);
        EXPECT_THROW(transaction.commit(), Error);
    }
    auto ledger = Table::open(paths.ledger, OpenMode::ReadOnly);
    // Record 5 was changed by nobody else, yet its mark is dropped with the one on 6: a refused
    // commit writes none of its changes.
    EXPECT_FALSE(ledger.read(5).view().deleted());
    EXPECT_FALSE(ledger.read(6).view().deleted());
    EXPECT_EQ(ledger.read(6).view().number(2), 1.50_eur);
}

TEST(Transaction, ACommitIsRefusedWhenAnotherWriterChangedOneOfItsRecordsMeanwhile)
{
    ScratchFolder folder;
    auto paths = makeTables(folder);
    auto ours = Table::open(paths.ledger, OpenMode::Shared);
    auto theirs = Table::open(paths.ledger, OpenMode::Shared);
    auto moveToOwner = [](Table& table, std::uint32_t recno, int owner) {
        auto row = table.read(recno);
        row.setInteger(1, owner);
        table.update(recno, row);
    };
    {
        Transaction transaction({&ours});
        // Our move is held in the transaction while theirs, made outside one, goes straight to the
        // file. Our commit then finds record 5 different from what we had read.
        moveToOwner(ours, 5, 1);
        moveToOwner(theirs, 5, 3);
        try {
            transaction.commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const Error& error) {
            // Checks the reason as well, since another kind of `Error` would also end the commit.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("modifiée par un autre programme"));
        }
    }
    {
        auto ledger = Table::open(paths.ledger, OpenMode::ReadOnly);
        EXPECT_EQ(ledger.read(5).view().integer(1), 3);
        EXPECT_THAT(ledger.seek("propr", Value(1)), ElementsAre(1u, 2u, 3u, 4u));
        EXPECT_THAT(ledger.seek("propr", Value(3)), ElementsAre(5u, 9u, 10u, 11u, 12u));
    }

    // The same handle goes on after its refused commit. This time the other writer changes record
    // 7, which we don't touch, and only its amount, which is no index key, so the commit must go
    // through and both changes stand.
    Transaction transaction({&ours});
    moveToOwner(ours, 6, 1);
    auto other = theirs.read(7);
    other.setNumber(2, 1.50_eur);
    theirs.update(7, other);
    transaction.commit();
    auto ledger = Table::open(paths.ledger, OpenMode::ReadOnly);
    EXPECT_THAT(ledger.seek("propr", Value(1)), ElementsAre(1u, 2u, 3u, 4u, 6u));
    EXPECT_EQ(ledger.read(7).view().number(2), 1.50_eur);
}

TEST(Transaction, RecordsRewrittenAsTheyStoodAreStillCheckedAtCommitButWriteNothing)
{
    // How our transaction rewrites records 5 to 7 (owner 2's), the last state of each being the
    // record as it stood.
    const std::vector<std::pair<std::string, std::function<void(Table&)>>> cases{
        {"all at once, as they stood",
         [](Table& ledger) {
             std::vector<std::uint32_t> recnos{5, 6, 7};
             std::vector<RecordBuffer> rows;
             for (auto recno : recnos)
                 rows.push_back(ledger.read(recno));
             ledger.update(recnos, rows);
         }},
        {"one by one, as they stood",
         [](Table& ledger) {
             for (std::uint32_t recno : {5u, 6u, 7u}) {
                 auto row = ledger.read(recno);
                 ledger.update(recno, row);
             }
         }},
        {"changed, then put back",
         [](Table& ledger) {
             // The amount goes to 1.25 and back, through the single and the list form of `update`
             // in turn. The record ends as it began, so it must count as unchanged in spite of the
             // edit held in between.
             for (std::uint32_t recno : {5u, 6u, 7u}) {
                 auto stood = ledger.read(recno);
                 auto row = stood;
                 row.setNumber(2, 1.25_eur);
                 ledger.update(recno, row);
                 std::vector<RecordBuffer> back{stood};
                 ledger.update(std::vector<std::uint32_t>{recno}, back);
             }
         }},
    };
    for (const auto& [name, rewrite] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        auto paths = makeTables(folder);
        const auto before = fileBytes(paths.ledger);
        {
            auto ours = Table::open(paths.ledger, OpenMode::Shared);
            Transaction transaction({&ours});
            rewrite(ours);
            // Counting starts after the rewrite, so only what the commit itself does is counted.
            // The byte comparison further down confirms that the file did not change either.
            platform::FaultInjector::count();
            transaction.commit();
            EXPECT_EQ(platform::FaultInjector::operations(), 0) << "nothing to write, journal or sync";
            platform::FaultInjector::disarm();
        }
        EXPECT_EQ(fileBytes(paths.ledger), before);

        auto ours = Table::open(paths.ledger, OpenMode::Shared);
        auto theirs = Table::open(paths.ledger, OpenMode::Shared);
        {
            // The same rewrite, now with record 6 changed by the other handle. Having nothing to
            // write must not spare the commit its check, because our transaction relied on the
            // record as it stood.
            Transaction transaction({&ours});
            rewrite(ours);
            auto row = theirs.read(6);
            row.setNumber(2, 7.50_eur);
            theirs.update(6, row);
            EXPECT_THROW(transaction.commit(), ChangedMeanwhile);
        }
        auto ledger = Table::open(paths.ledger, OpenMode::ReadOnly);
        EXPECT_EQ(ledger.read(6).view().number(2), 7.50_eur) << "their change is kept";
        // 200 is the amount record 5 was created with.
        EXPECT_EQ(ledger.read(5).view().number(2), Decimal(200));
    }
}

TEST(Transaction, RewritingAWholeLargeTableChangesOnlyItsChangedRecordsAndStillSeesOthersChanges)
{
    // Records of 1 KB, so that the rewritten run spans several megabytes; the changed records sit
    // on both sides of each megabyte and at the ends.
    constexpr std::uint32_t count = 3000;
    // Record 2500 is left out on purpose: the other writer changes it below, while our run
    // rewrites it as it stood.
    const std::vector<std::uint32_t> changed{1, 1023, 1024, 1025, 2047, 2048, 2049, count};
    ScratchFolder folder;
    auto path = folder / "large.dbf";
    {
        // A record takes 1 + 6 + 4 * 250 = 1007 bytes, the first being the deletion flag, so 3000
        // of them make about 3 MB.
        auto table = Table::create(path, {FieldInfo::numeric("N", 6), FieldInfo::character("T", 250),
                                          FieldInfo::character("U", 250), FieldInfo::character("V", 250),
                                          FieldInfo::character("W", 250)});
        Transaction transaction({&table});
        for (std::uint32_t n = 1; n <= count; ++n) {
            auto row = table.blank();
            row.setInteger(0, n);
            row.setText(1, "ligne " + std::to_string(n));
            table.append(row);
        }
        transaction.commit();
    }
    auto rewriteAll = [&](Table& table) {
        std::vector<std::uint32_t> recnos;
        std::vector<RecordBuffer> rows;
        for (std::uint32_t n = 1; n <= count; ++n) {
            recnos.push_back(n);
            // Each row is read through the table that will write it, so a second call picks up
            // what others have written since the first.
            auto& row = rows.emplace_back(table.read(n));
            if (std::ranges::find(changed, n) != changed.end())
                row.setText(4, "revu");
        }
        table.update(recnos, rows);
    };
    auto ours = Table::open(path, OpenMode::Shared);
    auto theirs = Table::open(path, OpenMode::Shared);
    {
        Transaction transaction({&ours});
        rewriteAll(ours);
        // Our held rows carry the old text of this record. Were the commit to go through, the
        // other writer's text would be at risk of being overwritten.
        auto row = theirs.read(2500);
        row.setText(1, "leur changement");
        theirs.update(2500, row);
        EXPECT_THROW(transaction.commit(), ChangedMeanwhile) << "a change far into the run is seen";
    }
    {
        // A new transaction reads the records again and so takes over the text of record 2500.
        // This commit must pass and leave that text in place.
        Transaction transaction({&ours});
        rewriteAll(ours);
        transaction.commit();
    }
    auto table = Table::open(path, OpenMode::ReadOnly);
    for (std::uint32_t n = 1; n <= count; ++n) {
        auto row = table.read(n);
        auto view = row.view();
        ASSERT_EQ(view.integer(0), n);
        // Each record is checked for both writers' work: only 2500 has their text, and only the
        // records in `changed` have "revu".
        EXPECT_EQ(view.text(1), n == 2500 ? "leur changement" : "ligne " + std::to_string(n));
        EXPECT_EQ(view.text(4), std::ranges::find(changed, n) != changed.end() ? "revu" : "") << n;
    }
}

// The two writers change different records, 1 and 2, but both move a key in the same tag. Unlike a
// foreign change to a plain amount, this must stop the commit, whether or not the tag is a
// candidate one.
TEST(Transaction, ACommitIsRefusedWhenAnotherWriterChangedTheIndexMeanwhile)
{
    for (bool candidate : {false, true}) {
        SCOPED_TRACE(candidate ? "candidate tag, changed during the transaction" : "tag changed at commit");
        ScratchFolder folder;
        auto path = folder / "lot.dbf";
        {
            auto table = Table::create(path, {FieldInfo::numeric("CODE", 3)},
                                       {{.name = "CODE", .expression = "code", .candidate = candidate}});
            for (int code = 1; code <= 3; ++code) {
                auto row = table.blank();
                row.setInteger(0, code);
                table.append(row);
            }
        }
        auto ours = Table::open(path, OpenMode::Shared);
        auto theirs = Table::open(path, OpenMode::Shared);
        auto recode = [](Table& table, std::uint32_t recno, int code) {
            auto row = table.read(recno);
            row.setInteger(0, code);
            table.update(recno, row);
        };
        // Makes our handle read the index before the other one changes it.
        EXPECT_THAT(ours.seek("code", Value(1)), ElementsAre(1u));
        {
            Transaction transaction({&ours});
            recode(ours, 1, 7);
            recode(theirs, 2, 8);
            EXPECT_THROW(transaction.commit(), Error);
        }
        // Our move from 1 to 7 has left no trace, while theirs from 2 to 8 is whole: the old key
        // is gone and the new one finds record 2.
        auto table = Table::open(path, OpenMode::ReadOnly);
        EXPECT_THAT(table.seek("code", Value(1)), ElementsAre(1u));
        EXPECT_THAT(table.seek("code", Value(2)), ::testing::IsEmpty());
        EXPECT_THAT(table.seek("code", Value(8)), ElementsAre(2u));

        // The refusal must not leave our handle with an outdated index. The same change now
        // commits, and the handle finds both its own key 7 and the other writer's key 8.
        Transaction again({&ours});
        recode(ours, 1, 7);
        again.commit();
        EXPECT_THAT(ours.seek("code", Value(7)), ElementsAre(1u));
        EXPECT_THAT(ours.seek("code", Value(8)), ElementsAre(2u));
    }
}
