// A program that the tests start: it waits until the gate file (its second argument, when not empty)
// exists, then writes into the file named by its first argument how many descriptors past the
// standard three it inherited ("-" where the system cannot tell) and every further argument, each
// ended by a zero byte.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace {

std::string inheritedDescriptors()
{
#ifdef _WIN32
    return "-";
#else
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return "-";
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && std::stoi(name) > 2 && std::stoi(name) != dirfd(folder))
            ++count;
    }
    closedir(folder);
    return std::to_string(count);
#endif
}

void waitFor(const std::filesystem::path& gate)
{
    for (int i = 0; i < 1000 && !std::filesystem::exists(gate); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int run(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 3)
        return 2;
    std::string descriptors = inheritedDescriptors();
    auto path = [](const std::string& utf8) {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    };
    if (!arguments[2].empty())
        waitFor(path(arguments[2]));
    std::string report = descriptors + '\0';
    for (std::size_t i = 3; i < arguments.size(); ++i)
        report += arguments[i] + '\0';
    std::filesystem::path output = path(arguments[1]);
    std::filesystem::path partial = output;
    partial += ".part";
    std::ofstream(partial, std::ios::binary) << report;
    std::filesystem::rename(partial, output);
    return 0;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), length, nullptr, nullptr);
        text.pop_back();
        arguments.push_back(text);
    }
    return run(arguments);
}
#else
int main(int argc, char** argv)
{
    return run(std::vector<std::string>(argv, argv + argc));
}
#endif
