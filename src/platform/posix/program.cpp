#include "platform/program.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void cannotStart(const fs::path& program)
{
    throw Error("Impossible de lancer le programme : " + toUtf8(program));
}

/// The spawn's file actions: standard input from /dev/null, and every descriptor past the standard
/// three closed, whether or not it was opened close-on-exec.
class FileActions
{
public:
    FileActions()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

/// The spawn's attributes: a session of its own, so that closing our terminal or a Ctrl+C in it
/// leaves the program running, with no signal blocked and the usual handling of each.
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

/// The program's own file name first, then its arguments, as exec takes them.
std::vector<char*> argumentVector(std::string& program, std::vector<std::string>& arguments)
{
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

/// Collects the program's exit status whenever it ends, so that it leaves no zombie behind. The
/// program runs already, so when no thread can be had for this it stays a zombie until we exit
/// rather than be reported as not started.
void reapWhenItEnds(pid_t child)
{
    try {
        std::thread([child] {
            while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

bool isExecutableFile(const fs::path& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

void startProgram(const ProgramCommand& command)
{
    if (!isExecutableFile(command.program))
        cannotStart(command.program);
    std::string program = command.program.string();
    std::vector<std::string> arguments = command.arguments;
    std::vector<char*> argv = argumentVector(program, arguments);
    FileActions actions;
    SpawnAttributes attributes;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        cannotStart(command.program);
    reapWhenItEnds(child);
}

std::optional<fs::path> findProgramOnPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    for (std::string_view folder : split(path, ':')) {
        if (folder.empty())
            continue;
        fs::path candidate = fs::path(std::string(folder)) / std::string(name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<ProgramCommand> associatedCommand(const fs::path& document, const DocumentKind&)
{
    std::optional<fs::path> opener = findProgramOnPath("xdg-open");
    if (!opener)
        return std::nullopt;
    return ProgramCommand{*opener, {toUtf8(document)}};
}

} // namespace drf::platform
