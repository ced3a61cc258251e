// The fault drill: each job of the module runs in a child process that is killed at random moments,
// or whose file operations fail one by one as on a full disk. After each, the next start must find
// every table readable by outside readers, and each owner with all its old rows or all its new ones.
//
// DRF_FAULT_KILLS sets the number of kills, and of full-disk failures, per job: 20 by default (the
// suite's figure), 200 for a hand run. DRF_FAULT_SEED replays a run; the seed is printed at the
// start of each job. A new job is one line in `drillJobs` below and one in drill_jobs.cpp.

#include "drill_jobs.h"

#include "computation/paid_ledger.h"
#include "platform/path.h"
#include "samplehost/hosts.h"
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
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace drf::faults {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct DrillJob
{
    const char* name;
    /// The job changes whole tables (their record count and structure), not an owner's rows.
    bool wholeTables;
};

constexpr DrillJob drillJobs[] = {
    {"calcul", false},
    {"compression", true},
    {"expansion", true},
    {"upgrade", true},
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
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {})
    {
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(settings);
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    /// The exit code, or -1 when killed.
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

/// Every folder that the drill works in, and the installation over them.
struct Trial
{
    explicit Trial(const fs::path& folder)
        : root(folder)
        , installation(drillInstallation(folder / "drf", folder / "Data"))
    {}

    std::vector<std::string> helper(const std::string& job, int owner = 0) const
    {
        std::vector<std::string> arguments{DRF_DRILL_HELPER, job, platform::toUtf8(installation.velmdrf),
                                           platform::toUtf8(installation.velmdata)};
        if (owner != 0)
            arguments.push_back(std::to_string(owner));
        return arguments;
    }

    fs::path root;
    tables::Installation installation;
};

/// For each table, the live rows of each owner (key 0 for a table without owners), and under key
/// -1 its fields and tags, with its record count when whole tables count.
using Snapshot = std::map<std::string, std::map<int, std::string>>;

Snapshot snapshot(const Trial& trial, bool wholeTables)
{
    Snapshot tables;
    for (const auto& folder : {trial.installation.velmdrfd, trial.installation.velmdata})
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
            const auto propr = table.fieldIndex("propr");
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

/// What differs from both the state before and the state after the job: every table and owner
/// that has neither all its old rows nor all its new ones.
std::vector<std::string> mixed(const Snapshot& now, const Snapshot& before, const Snapshot& after)
{
    auto rowsOf = [](const Snapshot& s, const std::string& table, int owner) {
        auto t = s.find(table);
        if (t == s.end())
            return std::string("(absente)");
        auto o = t->second.find(owner);
        return o == t->second.end() ? std::string() : o->second;
    };
    std::vector<std::string> found;
    std::map<std::string, std::vector<int>> keys;
    for (const auto* s : {&now, &before, &after})
        for (const auto& [table, owners] : *s)
            for (const auto& [owner, rows] : owners)
                keys[table].push_back(owner);
    for (auto& [table, owners] : keys) {
        std::sort(owners.begin(), owners.end());
        owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
        for (int owner : owners) {
            const auto rows = rowsOf(now, table, owner);
            if (rows != rowsOf(before, table, owner) && rows != rowsOf(after, table, owner))
                found.push_back(table + (owner < 0 ? " (structure)" : " owner " + std::to_string(owner)));
        }
    }
    return found;
}

bool outsideReadersAgree(const Trial& trial)
{
    Child readers({"/usr/bin/python3", DRF_OUTSIDE_READERS, platform::toUtf8(trial.installation.velmdrfd),
                   platform::toUtf8(trial.installation.velmdata)});
    return readers.started() && readers.wait() == 0;
}

/// The module as installed with a host whose owner table is not upgraded yet, and a ledger of paid
/// amounts computed first for 2011 and then for 2010, so that it holds deleted rows and rows that
/// a computation of 2011 replaces.
void layOut(const Trial& trial)
{
    const auto& installation = trial.installation;
    fs::create_directories(installation.velmdrf);
    for (const char* folder : {"Datadrf", "Systemdrf"})
        fs::copy(fs::path(DRF_MODULE_TREE) / folder, installation.velmdrf / folder,
                 fs::copy_options::recursive);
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

class FaultDrill : public ::testing::TestWithParam<DrillJob>
{
protected:
    static void SetUpTestSuite()
    {
        root_ = fs::temp_directory_path() / ("drf-drill-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        layOut(Trial(root_ / "template"));
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    /// A fresh copy of the laid-out installation.
    Trial fresh(const std::string& name) const
    {
        const auto folder = root_ / name;
        fs::remove_all(folder);
        fs::copy(root_ / "template", folder, fs::copy_options::recursive);
        return Trial(folder);
    }

    /// Checks what the next start finds after a trial cut short.
    void expectWholeAfterNextStart(const Trial& trial, const Snapshot& before, const Snapshot& after,
                                   const std::string& what)
    {
        Child start(trial.helper("start"));
        ASSERT_EQ(start.wait(), 0) << "the next start fails after " << what;
        EXPECT_TRUE(outsideReadersAgree(trial)) << "an outside reader refuses a table after " << what;
        EXPECT_THAT(mixed(snapshot(trial, GetParam().wholeTables), before, after), ::testing::IsEmpty())
            << "after " << what;
    }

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

    const auto before = snapshot(fresh("before"), job.wholeTables);
    const auto clean = fresh("clean");
    const auto started = Clock::now();
    Child counted(clean.helper(job.name), {"DRF_COUNT=1"});
    ASSERT_EQ(counted.wait(), 0) << job.name << " fails without a fault";
    const auto duration = Clock::now() - started;
    const auto after = snapshot(clean, job.wholeTables);
    ASSERT_NE(before, after) << job.name << " changes nothing: the drill would prove nothing";

    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 11 / 10);
    for (int k = 0; k < kills(); ++k) {
        const auto trial = fresh("killed");
        const auto delay = std::chrono::microseconds(moment(random));
        Child child(trial.helper(job.name));
        std::this_thread::sleep_for(delay);
        child.kill();
        child.wait();
        expectWholeAfterNextStart(trial, before, after,
                                  "a kill after " + std::to_string(delay.count()) + " µs");
        if (HasFatalFailure() || HasFailure())
            return;
    }

    std::uniform_int_distribution<int> operation(1, 400);
    for (int k = 0; k < kills(); ++k) {
        const auto trial = fresh("full disk");
        const int n = k < 40 ? k + 1 : operation(random);
        Child child(trial.helper(job.name), {"DRF_FAIL_AT=" + std::to_string(n)});
        const int status = child.wait();
        if (status == 3)
            break;
        const auto what = "a full disk at file operation " + std::to_string(n);
        EXPECT_NE(status, -1) << "the job crashed on " << what;
        expectWholeAfterNextStart(trial, before, after, what);
        if (status == 0) {
            EXPECT_TRUE(mixed(snapshot(trial, job.wholeTables), after, after).empty())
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
    const auto clean = fresh("clean");
    Child all(clean.helper("calcul"));
    ASSERT_EQ(all.wait(), 0);
    const auto expected = snapshot(clean, false);

    for (int round = 0; round < 5; ++round) {
        const auto trial = fresh("two copies");
        const auto data = platform::toUtf8(trial.installation.velmdata);
        // The host holds the lock of its first owner and of its first ledger line.
        Child host(
            {"/bin/sh", "-c", "exec 3<>\"$1/propr.dbf\" 4<>\"$1/mvtecr.dbf\"; sleep 30", "host", data});
        Child first(trial.helper("calcul", 1));
        Child second(trial.helper("calcul", 2));
        EXPECT_EQ(first.wait(), 0);
        EXPECT_EQ(second.wait(), 0);
        host.kill();
        host.wait();
        EXPECT_EQ(snapshot(trial, false), expected) << "round " << round;
    }
}

} // namespace
} // namespace drf::faults

// FaultDrill's TEST_F shares the fixture of the parameterised drill; it needs no parameter.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FaultDrill);
