#pragma once
/// Files in the states that a table write must refuse: read-only, or with an index tag that we
/// cannot maintain. POSIX only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace drf::xbase::testing {

inline std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Makes a file read-only for everyone while it lives, the superuser included, who ignores the
/// permission bits: the file is then made immutable instead, where the file system allows it.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(std::filesystem::path file)
        : file_(std::move(file))
    {
        std::filesystem::permissions(file_,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        if (geteuid() == 0)
            immutable_ = std::system(("chattr +i '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFile()
    {
        if (immutable_)
            (void)std::system(("chattr -i '" + file_.string() + "'").c_str());
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    /// False when nothing could stop this process from writing the file.
    bool effective() const { return geteuid() != 0 || immutable_; }

private:
    std::filesystem::path file_;
    bool immutable_ = false;
};

/// Gives the tag of the structural index `index` whose key expression is `expression` a
/// collation, as the host's own orders have, which we cannot compute.
inline void collateTag(const std::filesystem::path& index, std::string_view expression)
{
    auto bytes = bytesOf(index);
    const auto at = bytes.find(expression);
    ASSERT_NE(at, std::string::npos) << "no tag of key " << expression;
    const auto tagHeader = at - 512;
    bytes.replace(tagHeader + 494, 7, "GENERAL");
    std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace drf::xbase::testing
