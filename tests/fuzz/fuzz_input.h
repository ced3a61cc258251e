#pragma once
/// What every fuzz target shares: the bytes that libFuzzer hands over, and a private folder to put
/// them in when the reader takes a file.
///
/// A target lets every exception other than `drf::Error` escape, so that libFuzzer reports it as a
/// crash: the readers promise an `Error` in French for any bad file, and nothing else.

#include "platform/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace drf::fuzz {

/// The input as text (the readers take `char` bytes).
inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// The process's own folder, removed when the fuzzer exits.
inline const std::filesystem::path& folder()
{
    static const platform::TemporaryFolder scratch(std::filesystem::temp_directory_path(), "drf-fuzz-");
    return scratch.path();
}

/// Replaces the file `name` of the folder by `bytes`, and gives its path.
inline std::filesystem::path writeFile(std::string_view name, std::string_view bytes)
{
    auto path = folder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write the fuzz input " + path.string());
    return path;
}

} // namespace drf::fuzz
