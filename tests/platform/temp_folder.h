#pragma once
/// A fresh folder for one test, named with a blank and accents as users' folders are, removed with
/// everything in it when the test ends, read-only files too (Windows refuses to delete those).

#include "platform/path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class TempFolder
{
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                drf::platform::fromUtf8("drf-" + std::to_string(std::random_device{}())) /
                drf::platform::fromUtf8("Dossier été"))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_.parent_path(), error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_.parent_path(), error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const
    {
        return path_ / drf::platform::fromUtf8(name);
    }

    /// Writes a file byte for byte, creating its folders. An old file of that name is removed first
    /// rather than emptied, which some file systems answer with a slow flush.
    std::filesystem::path put(std::string_view name, std::string_view bytes) const
    {
        std::filesystem::path file = *this / name;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static std::string contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// The names of the folder's entries, to see that no temporary was left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            result.push_back(drf::platform::toUtf8(entry.path().filename()));
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::filesystem::path path_;
};
