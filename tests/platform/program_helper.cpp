// A program that the tests start: it waits until the gate file (its second argument, when not empty)
// exists, then writes into the file named by its first argument how many descriptors past the
// standard three it inherited and every further argument, each ended by a zero byte.

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int inheritedDescriptors()
{
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && std::stoi(name) > 2 && std::stoi(name) != dirfd(folder))
            ++count;
    }
    closedir(folder);
    return count;
}

void waitFor(const std::filesystem::path& gate)
{
    for (int i = 0; i < 1000 && !std::filesystem::exists(gate); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    int descriptors = inheritedDescriptors();
    if (argv[2][0] != '\0')
        waitFor(argv[2]);
    std::string report = std::to_string(descriptors) + '\0';
    for (int i = 3; i < argc; ++i)
        report += std::string(argv[i]) + '\0';
    std::filesystem::path output = argv[1];
    std::filesystem::path partial = output.string() + ".part";
    std::ofstream(partial, std::ios::binary) << report;
    std::filesystem::rename(partial, output);
}
