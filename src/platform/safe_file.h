#pragma once
/// Whole files replaced so that no crash, full disk or failure leaves a cut one.
///
/// `SafeFile` writes the new content into a temporary file beside the target (same folder, so the
/// rename stays on one volume), syncs it, renames it over the target and syncs the folder. Until
/// `commit` has renamed it, the target is untouched; when anything fails, or the `SafeFile` is
/// dropped without a commit, the temporary is removed. After a crash the target is the old file or
/// the new one, never a mix; at worst a temporary "<name>.~<n>-<n>" stays beside it. Errors name the
/// target, which is what the user knows, rather than the temporary.
///
///     SafeFile save(folder / "drf.ini");
///     save.append(text);
///     save.commit();

#include "platform/file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace drf::platform {

class SafeFile
{
public:
    /// Creates the temporary beside `target`; throws an Error naming it when the folder refuses.
    explicit SafeFile(std::filesystem::path target);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    /// Removes the temporary unless `commit` has run.
    ~SafeFile();

    const std::filesystem::path& target() const { return target_; }
    /// Adds bytes at the end of the new content.
    void append(std::span<const std::byte> data);
    void append(std::string_view data) { append(std::as_bytes(std::span(data))); }
    /// The temporary file, for content written at explicit offsets; its errors name the temporary.
    File& file() { return *file_; }

    /// Makes the new content the target's: sync, rename over the target, sync the folder. When a
    /// step up to the rename fails, throws, removes the temporary and leaves the target as it was.
    /// When only the folder sync fails, the new content is in place and the error still says that
    /// the disk could not confirm it.
    void commit();

private:
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::optional<File> file_;
    std::uint64_t end_ = 0;
    bool pending_ = true; ///< the temporary exists and has not replaced the target
};

/// Replaces `target` by `contents` through a `SafeFile`.
void saveFile(const std::filesystem::path& target, std::string_view contents);

/// Makes the finished file `replacement` (in the target's folder) take the place of `target`, as a
/// pack or restructure does: syncs it, renames it over the target and syncs the folder. On failure
/// the target is as it was and the replacement stays for the caller to remove.
void replaceFile(const std::filesystem::path& target, const std::filesystem::path& replacement);

} // namespace drf::platform
