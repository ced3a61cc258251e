// The fault drill: each job of the module runs in a child process that is killed at random moments,
// or whose file operations fail one by one as on a full disk. After each, the next start must find
// every table readable by outside readers, and each owner with all its old rows or all its new ones.
//
// DRF_FAULT_KILLS sets the number of kills, and of full-disk failures, per job: 20 by default (the
// suite's figure), 200 for a hand run. DRF_FAULT_SEED replays a run; the seed is printed at the
// start of each job. A new job is one line in `drillJobs` below and one in drill_jobs.cpp.

#include "drill_jobs.h"

#include "base/text.h"
#include "computation/paid_ledger.h"
#include "platform/path.h"
#include "samplehost/hosts.h"
#include "samplehost/release35_host.h"
#include "xbase/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// NOLINTNEXTLINE(readability-redundant-declaration): POSIX has the program declare it itself
extern char** environ;

namespace drf::faults {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct DrillJob
{
    const char* name;
    /// The job's result is the tables' record counts too, deleted records included, as a
    /// compression's is; otherwise live rows and structure only (an expansion packs its tables
    /// after it has replaced their rows, and a kill between leaves deleted rows but new rows).
    bool wholeTables;
    /// The job works beside a release-3.5 host rather than a release V40 one.
    bool release35 = false;
    /// The job rebuilds a copy of the host's tables, which a job cut short may leave part done: then
    /// only the module's own tables must hold each owner's old rows or new ones, and the next run
    /// of the job must repair the copy.
    bool repairedByNextRun = false;
};

constexpr DrillJob drillJobs[] = {
    {"calcul", false},
    {"compression", true},
    {"expansion", false},
    {"upgrade", false},
    {"conversion", false, true, true},
};

int kills()
{
    const char* count = std::getenv("DRF_FAULT_KILLS");
    return count != nullptr ? std::max(1, std::atoi(count)) : 20;
}

unsigned seed()
{
    const char* given = std::getenv("DRF_FAULT_SEED");
    return given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                            : std::random_device{}();
}

/// A child process of the drill.
class Child
{
public:
    /// Runs `arguments` with `settings` added to the environment; the error output goes to
    /// `errors`, which `errorOutput` reads back.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {},
          fs::path errors = "/dev/null")
        : errors_(std::move(errors))
    {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(settings);
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    /// A child that the drill leaves early, on a failed assertion, is killed rather than left behind.
    ~Child()
    {
        if (started() && !waited_) {
            kill();
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The exit code, or -1 when killed.
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    std::string errorOutput() const
    {
        std::ifstream in(errors_);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool started() const { return pid_ > 0; }

private:
    fs::path errors_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

/// Every folder that the drill works in, and the installation over them: the module in "drf", and
/// the data of a release V40 host in "Data" or the files of a release-3.5 host in "velm35".
struct Trial
{
    explicit Trial(const fs::path& folder)
        : root(folder)
        , host(fs::exists(folder / "velm35") ? folder / "velm35" : folder / "Data")
        , installation(drillInstallation(folder / "drf", host))
    {}

    /// Where the helper running `job` writes its errors.
    fs::path errors(const std::string& job, int owner = 0) const
    {
        return root / (job + std::to_string(owner) + ".errors");
    }

    std::vector<std::string> helper(const std::string& job, int owner = 0) const
    {
        std::vector<std::string> arguments{DRF_DRILL_HELPER, job, platform::toUtf8(installation.velmdrf),
                                           platform::toUtf8(host)};
        if (owner != 0)
            arguments.push_back(std::to_string(owner));
        return arguments;
    }

    fs::path root;
    fs::path host;
    tables::Installation installation;
};

/// For each table, the live rows of each owner (key 0 for a table without owners), and under key
/// -1 its fields and tags, with its record count when whole tables count.
using Snapshot = std::map<std::string, std::map<int, std::string>>;

Snapshot snapshot(const Trial& trial, bool wholeTables, bool moduleTablesOnly = false)
{
    Snapshot tables;
    std::vector<fs::path> folders{trial.installation.velmdrfd};
    if (!moduleTablesOnly)
        folders.push_back(trial.installation.velmdata);
    for (const auto& folder : folders)
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".dbf")
                continue;
            auto table = xbase::Table::open(entry.path(), xbase::OpenMode::ReadOnly);
            auto& owners = tables[platform::toUtf8(entry.path().filename())];
            std::string shape;
            for (const auto& field : table.fields())
                shape += field.name + " ";
            for (const auto& tag : table.tags())
                shape += "tag " + tag.name + " ";
            if (wholeTables)
                shape += std::to_string(table.recordCount());
            owners[-1] = shape;
            // The owner of a row: its `propr`, or its own `code` in the owner table.
            const bool ownerTable = equalsNoCase(platform::toUtf8(entry.path().stem()), "propr");
            const auto propr = table.fieldIndex(ownerTable ? "code" : "propr");
            std::map<int, std::vector<std::string>> rows;
            xbase::RecordReader reader(table);
            while (auto record = reader.next())
                if (!record->deleted())
                    rows[propr ? static_cast<int>(record->integer(*propr)) : 0].emplace_back(record->bytes());
            for (auto& [owner, lines] : rows) {
                std::sort(lines.begin(), lines.end());
                for (const auto& line : lines)
                    owners[owner] += line + "\n";
            }
        }
    return tables;
}

/// Every table and owner whose rows are none of the `accepted` states: neither all its old rows
/// nor all its new ones.
std::vector<std::string> mixed(const Snapshot& now, const std::vector<const Snapshot*>& accepted)
{
    auto rowsOf = [](const Snapshot& s, const std::string& table, int owner) {
        auto t = s.find(table);
        if (t == s.end())
            return std::string("(absente)");
        auto o = t->second.find(owner);
        return o == t->second.end() ? std::string() : o->second;
    };
    std::map<std::string, std::set<int>> keys;
    for (const auto* s : accepted)
        for (const auto& [table, owners] : *s)
            for (const auto& [owner, rows] : owners)
                keys[table].insert(owner);
    for (const auto& [table, owners] : now)
        for (const auto& [owner, rows] : owners)
            keys[table].insert(owner);
    std::vector<std::string> found;
    for (const auto& [table, owners] : keys)
        for (int owner : owners) {
            const auto rows = rowsOf(now, table, owner);
            if (std::none_of(accepted.begin(), accepted.end(), [&, &table = table](const Snapshot* s) {
                    return rowsOf(*s, table, owner) == rows;
                }))
                found.push_back(table + (owner < 0 ? " (structure)" : " owner " + std::to_string(owner)));
        }
    return found;
}

/// What an outside reader refuses, empty when they all read every table.
std::string outsideReaderFindings(const Trial& trial)
{
    Child readers({"/usr/bin/python3", DRF_OUTSIDE_READERS, platform::toUtf8(trial.installation.velmdrfd),
                   platform::toUtf8(trial.installation.velmdata)},
                  {}, trial.root / "readers.errors");
    if (!readers.started())
        return "the outside readers do not start";
    const int status = readers.wait();
    return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + readers.errorOutput();
}

void copyModule(const tables::Installation& installation, std::initializer_list<const char*> folders)
{
    fs::create_directories(installation.velmdrf);
    for (const char* folder : folders)
        fs::copy(fs::path(DRF_MODULE_TREE) / folder, installation.velmdrf / folder,
                 fs::copy_options::recursive);
}

/// The module beside a release-3.5 host of two owners, each with a rented lot and a paid supplier
/// invoice, as the first start leaves it: the host's owners copied, nothing converted yet.
void layOutRelease35(const fs::path& folder)
{
    using namespace drf::literals;
    samplehost::Release35Host host;
    const int plumber = host.supplier("Plomberie Martin");
    for (auto name : {"Durand", "Lefèvre"}) {
        auto lot = host.owner(name).building("Les Tilleuls").lot("Appartement 1", {100});
        lot.tenant("Bernard")
            .rent({.loyer = 500.00_eur, .charg = 50.00_eur})
            .pay(550.00_eur, "05/01/2011", 1);
        lot.invoice(plumber, samplehost::release35::repairs, 100.00_eur, 20.00_eur)
            .pay(120.00_eur, "10/02/2011", 1);
    }
    host.write(folder / "velm35", {}, true);
    const Trial trial(folder);
    copyModule(trial.installation, {"Datadrf", "Systemdrf", "Data", "System", "Conversion"});
    Child start(trial.helper("start"));
    if (start.wait() != 0)
        throw std::runtime_error("the first start beside the release-3.5 host fails");
}

/// The module as installed with a host whose owner table is not upgraded yet, and a ledger of paid
/// amounts computed first for 2011 and then for 2010, so that it holds deleted rows and rows that
/// a computation of 2011 replaces.
void layOut(const Trial& trial)
{
    const auto& installation = trial.installation;
    copyModule(installation, {"Datadrf", "Systemdrf"});
    samplehost::SampleHost host;
    samplehost::buildDemonstration(host);
    host.write(installation.velmdata, {.upgradedOwnerTable = false});
    CalculationSettings settings;
    for (int year : {2011, 2010}) {
        settings.annee = year;
        settings.fiscal = {Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31)};
        for (int owner : {1, 2})
            calculdrf(installation, owner, settings);
    }
}

/// Waits for the helper playing the host to hold its rows.
bool hostHoldsItsRows(const tables::Installation& installation)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!fs::exists(installation.vpathinit / "host.ready"))
        if (Clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

class FaultDrill : public ::testing::TestWithParam<DrillJob>
{
protected:
    static void SetUpTestSuite()
    {
        root_ = fs::temp_directory_path() / ("drf-drill-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        layOut(Trial(root_ / "template"));
        layOutRelease35(root_ / "template35");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    /// A fresh copy of the laid-out installation.
    Trial fresh(const std::string& name, bool release35 = false) const
    {
        const auto folder = root_ / name;
        fs::remove_all(folder);
        fs::copy(root_ / (release35 ? "template35" : "template"), folder, fs::copy_options::recursive);
        return Trial(folder);
    }

    /// Runs the next start on a trial.
    void start(const Trial& trial, const std::string& what)
    {
        Child start(trial.helper("start"), {}, trial.errors("start"));
        ASSERT_EQ(start.wait(), 0) << "the next start fails after " << what << ": " << start.errorOutput();
    }

    /// The tables of a trial once the next start has run: a start upgrades the owner table, so
    /// that the old rows and the new ones are each found as they stand and as a start leaves them.
    Snapshot afterStart(const Trial& trial, const std::string& what)
    {
        start(trial, what);
        return snapshot(trial, GetParam().wholeTables);
    }

    /// Checks what the next start finds after a trial cut short.
    void expectWholeAfterNextStart(const Trial& trial, std::initializer_list<const Snapshot*> accepted,
                                   const std::string& what)
    {
        start(trial, what);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(outsideReaderFindings(trial), "") << "an outside reader refuses a table after " << what;
        const auto& job = GetParam();
        if (!job.repairedByNextRun) {
            EXPECT_THAT(mixed(snapshot(trial, job.wholeTables), accepted), ::testing::IsEmpty())
                << "after " << what;
            return;
        }
        const auto own = snapshot(trial, job.wholeTables, true);
        std::vector<Snapshot> ownAccepted;
        ownAccepted.reserve(accepted.size());
        for (const auto* state : accepted)
            ownAccepted.push_back(tablesOf(*state, own));
        std::vector<const Snapshot*> states;
        states.reserve(ownAccepted.size());
        for (const auto& state : ownAccepted)
            states.push_back(&state);
        EXPECT_THAT(mixed(own, states), ::testing::IsEmpty()) << "the module's own tables after " << what;
        // The next run repairs the copy: the returns computed over it are those of a clean run.
        for (const char* next : {job.name, "calcul"}) {
            Child again(trial.helper(next), {}, trial.errors(next));
            ASSERT_EQ(again.wait(), 0) << next << " fails after " << what << ": " << again.errorOutput();
        }
        EXPECT_THAT(mixed(snapshot(trial, job.wholeTables, true), {&computedAfterCleanRun_}),
                    ::testing::IsEmpty())
            << "the next " << job.name << " does not repair what " << what << " left";
    }

    /// The tables of `state` that `shape` holds.
    static Snapshot tablesOf(const Snapshot& state, const Snapshot& shape)
    {
        Snapshot kept;
        for (const auto& [table, owners] : state)
            if (shape.contains(table))
                kept.emplace(table, owners);
        return kept;
    }

    /// For a job that the next run repairs: the module's own tables once a clean run of the job has
    /// been followed by the computation of every owner.
    Snapshot computedAfterCleanRun_;

    static fs::path root_;
};

fs::path FaultDrill::root_;

TEST_P(FaultDrill, EveryKillAndEveryFullDiskLeavesTheOldRowsOrTheNewOnes)
{
    const auto& job = GetParam();
    const auto drillSeed = seed();
    std::printf("fault drill of %s: seed %u (DRF_FAULT_SEED=%u replays it)\n", job.name, drillSeed,
                drillSeed);
    std::mt19937 random(drillSeed);

    const auto old = fresh("before", job.release35);
    const auto before = snapshot(old, job.wholeTables);
    const auto beforeStarted = afterStart(old, "nothing");
    const auto clean = fresh("clean", job.release35);
    const auto started = Clock::now();
    const auto counter = clean.root / "operations";
    Child counted(clean.helper(job.name), {"DRF_COUNT=" + platform::toUtf8(counter)}, clean.errors(job.name));
    ASSERT_EQ(counted.wait(), 0) << job.name << " fails without a fault: " << counted.errorOutput();
    const auto duration = Clock::now() - started;
    int operations = 0;
    std::ifstream(counter) >> operations;
    const auto after = snapshot(clean, job.wholeTables);
    ASSERT_NE(before, after) << job.name << " changes nothing: the drill would prove nothing";
    const auto afterStarted = afterStart(clean, "the job");
    const std::initializer_list<const Snapshot*> oldOrNew = {&before, &beforeStarted, &after, &afterStarted};
    if (job.repairedByNextRun) {
        Child computed(clean.helper("calcul"), {}, clean.errors("calcul"));
        ASSERT_EQ(computed.wait(), 0) << computed.errorOutput();
        computedAfterCleanRun_ = snapshot(clean, job.wholeTables, true);
    }

    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 11 / 10);
    for (int k = 0; k < kills(); ++k) {
        const auto trial = fresh("killed", job.release35);
        const auto delay = std::chrono::microseconds(moment(random));
        Child child(trial.helper(job.name));
        std::this_thread::sleep_for(delay);
        child.kill();
        child.wait();
        expectWholeAfterNextStart(trial, oldOrNew, "a kill after " + std::to_string(delay.count()) + " µs");
        if (HasFatalFailure() || HasFailure())
            return;
    }

    // Every file operation of the job when there are no more than the count, else that many of
    // them at random.
    std::uniform_int_distribution<int> operation(1, std::max(1, operations));
    for (int k = 0; k < kills() && (operations > kills() || k < operations); ++k) {
        const auto trial = fresh("full disk", job.release35);
        const int n = operations > kills() ? operation(random) : k + 1;
        Child child(trial.helper(job.name), {"DRF_FAIL_AT=" + std::to_string(n)});
        const int status = child.wait();
        if (status == 3)
            break;
        const auto what = "a full disk at file operation " + std::to_string(n);
        EXPECT_NE(status, -1) << "the job crashed on " << what;
        expectWholeAfterNextStart(trial, oldOrNew, what);
        if (status == 0) {
            EXPECT_THAT(mixed(snapshot(trial, job.wholeTables), {&after, &afterStarted}),
                        ::testing::IsEmpty())
                << "the job said it was done after " << what << " but did not finish";
        }
        if (HasFailure())
            return;
    }
}

std::string jobName(const ::testing::TestParamInfo<DrillJob>& job)
{
    return job.param.name;
}

INSTANTIATE_TEST_SUITE_P(Jobs, FaultDrill, ::testing::ValuesIn(drillJobs), jobName);

TEST_F(FaultDrill, TwoCopiesComputingDifferentOwnersBesideAHostHoldingRowsLoseAndDoubleNothing)
{
    // What the two computations give one after the other.
    const auto clean = fresh("clean");
    for (int owner : {1, 2}) {
        Child alone(clean.helper("calcul", owner), {}, clean.errors("calcul", owner));
        ASSERT_EQ(alone.wait(), 0) << alone.errorOutput();
    }
    const auto expected = snapshot(clean, false);

    for (int round = 0; round < 5; ++round) {
        const auto trial = fresh("two copies");
        // The host holds the records of both owners and of their ledger lines, as while its user
        // edits them.
        Child host(trial.helper("host"));
        ASSERT_TRUE(hostHoldsItsRows(trial.installation)) << "round " << round;
        Child first(trial.helper("calcul", 1), {}, trial.errors("calcul", 1));
        Child second(trial.helper("calcul", 2), {}, trial.errors("calcul", 2));
        EXPECT_EQ(first.wait(), 0) << first.errorOutput();
        EXPECT_EQ(second.wait(), 0) << second.errorOutput();
        host.kill();
        host.wait();
        EXPECT_THAT(mixed(snapshot(trial, false), {&expected}), ::testing::IsEmpty()) << "round " << round;
    }
}

} // namespace
} // namespace drf::faults

// FaultDrill's TEST_F shares the fixture of the parameterised drill; it needs no parameter.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FaultDrill);
