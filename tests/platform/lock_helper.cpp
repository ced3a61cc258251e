// Tries, as another process, what the lock tests hold, and answers by its exit code:
//   lock_helper try   <file> <offset> <length>          0 locked, 3 refused
//   lock_helper wait  <file> <offset> <length> <ms>     0 locked within the time, 3 gave up
//   lock_helper open  <file>                            0 opened shared, 3 refused
//   lock_helper hold  <file> <offset> <length>          locks (waiting as a table write does),
//                                                       writes "held", keeps the lock until its
//                                                       input ends; 0 then, 3 if it got no lock
// The file's path is given as the hex digits of its UTF-8 text, so that any folder name survives
// any command shell.

#include "base/error.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/lock.h"
#include "platform/path.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

using namespace drf::platform;

namespace {

constexpr int locked = 0;
constexpr int refused = 3;
constexpr int failed = 4;

std::filesystem::path fromHex(std::string_view hex)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return fromUtf8(text);
}

int hold(File& file, LockRange range)
{
    try {
        RangeLock held = RangeLock::lock(file, range);
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return locked;
    } catch (const drf::Error&) {
        return refused;
    }
}

int run(int argc, char** argv)
{
    std::string_view command = argv[1];
    std::filesystem::path path = fromHex(argv[2]);
    if (command == "open") {
        try {
            File::open(path, OpenMode::Read);
            return locked;
        } catch (const FileError& error) {
            return error.failure() == FileFailure::InUse ? refused : failed;
        }
    }
    if (argc < 5)
        return failed;
    File file = File::open(path, OpenMode::ReadWrite);
    LockRange range{std::stoull(argv[3]), std::stoull(argv[4])};
    if (command == "try")
        return RangeLock::tryLock(file, range) ? locked : refused;
    if (command == "hold")
        return hold(file, range);
    if (command == "wait" && argc == 6) {
        try {
            RangeLock::lock(file, range, std::chrono::milliseconds(std::stoi(argv[5])));
            return locked;
        } catch (const drf::Error&) {
            return refused;
        }
    }
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return failed;
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fputs(error.what(), stderr);
        return failed;
    }
}
