// Runs one job of the module on an installation, for the fault drill to kill or starve:
//   drill_helper <job> <module folder> <host folder> [<owner>]
// The host folder is a release V40 host's data folder, or the folder of a release-3.5 host.
// Jobs: "calcul" (every owner, fiscal year 2011), "compression", "expansion" (form 2044),
// "upgrade" (the owner table), "conversion" (owners 1 and 2 of a release-3.5 host), and "start",
// which does what the next start of the program does to the tables: it copies a release-3.5
// host's owners, upgrades the owner table and opens every table, finishing or rolling back what a
// dead process left; and "host", which holds the host's record locks of owners 1 and 2 and of their
// ledger lines until it is killed, and writes "host.ready" beside the data folder once it holds them.
// With DRF_FAIL_AT=n the n-th file operation fails as on a full disk; with DRF_COUNT=<file> the
// helper writes to that file how many file operations the job made.
// Exit codes: 0 done, 1 the job reported an error (on the error output), 2 wrong arguments,
// 3 the armed failure never came.

#include "drill_jobs.h"

#include "base/error.h"
#include "platform/fault_injector.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    using namespace drf;
    if (argc != 4 && argc != 5)
        return 2;
    const auto* job = faults::findJob(argv[1]);
    if (job == nullptr)
        return 2;
    const auto installation = faults::drillInstallation(argv[2], argv[3]);
    const char* failAt = std::getenv("DRF_FAIL_AT");
    const char* counter = std::getenv("DRF_COUNT");
    const bool counting = counter != nullptr;
    if (failAt != nullptr)
        platform::FaultInjector::failAt(std::atoi(failAt));
    else if (counting)
        platform::FaultInjector::count();
    int status = 0;
    try {
        job->run(installation, argc == 5 ? std::atoi(argv[4]) : 0);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    if (counting)
        std::ofstream(counter) << platform::FaultInjector::operations() << "\n";
    if (failAt != nullptr && !platform::FaultInjector::fired())
        return 3;
    return status;
}
