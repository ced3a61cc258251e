#pragma once
/// A fresh folder for the tables of one test, removed at its end.

#include <filesystem>
#include <random>
#include <string>

namespace drf::tables::testing {

class Scratch
{
public:
    Scratch()
        : path_(std::filesystem::temp_directory_path() /
                ("drf-tables-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace drf::tables::testing
