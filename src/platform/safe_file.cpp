#include "platform/safe_file.h"

#include "platform/file_error.h"
#include "platform/path.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>

namespace drf::platform {

namespace fs = std::filesystem;

namespace {

/// "<target>.~<process>-<n>": a random number for this process and a count of its temporaries. A
/// clash with another process's temporary is caught by creating the file as new.
fs::path temporaryName(const fs::path& target)
{
    static const unsigned process = std::random_device{}();
    static std::atomic<unsigned> counter{0};
    fs::path name = target;
    name += fromUtf8(".~" + std::to_string(process) + "-" + std::to_string(counter++));
    return name;
}

File createTemporary(const fs::path& target, fs::path& temporary)
{
    constexpr unsigned attempts = 100;
    for (unsigned attempt = 1;; ++attempt) {
        temporary = temporaryName(target);
        try {
            return File::open(temporary, OpenMode::CreateNew, Sharing::Exclusive);
        } catch (const FileError& error) {
            if (error.failure() != FileFailure::Exists || attempt == attempts)
                throw;
        }
    }
}

/// The old file's permissions carry over to the new one, so a save does not widen or narrow them.
void keepPermissions(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::file_status status = fs::status(from, error);
    if (!error && fs::exists(status))
        fs::permissions(to, status.permissions(), error);
}

} // namespace

SafeFile::SafeFile(fs::path target)
    : target_(std::move(target))
{
    try {
        file_.emplace(createTemporary(target_, temporary_));
    } catch (const FileError& error) {
        throw error.about(target_);
    }
}

SafeFile::~SafeFile()
{
    discard();
}

void SafeFile::append(std::span<const std::byte> data)
{
    try {
        file_->writeAt(end_, data);
    } catch (const FileError& error) {
        throw error.about(target_);
    }
    end_ += data.size();
}

void SafeFile::commit()
{
    try {
        file_->sync();
        file_.reset();
        keepPermissions(target_, temporary_);
        renameFile(temporary_, target_);
    } catch (const FileError& error) {
        discard();
        throw error.about(target_);
    }
    pending_ = false;
    try {
        syncFolder(target_.parent_path());
    } catch (const FileError& error) {
        throw error.about(target_);
    }
}

void SafeFile::discard() noexcept
{
    if (!pending_)
        return;
    pending_ = false;
    file_.reset();
    try {
        removeFile(temporary_);
    } catch (const Error&) {
        // A temporary that cannot be removed harms nobody: the target was never touched.
    }
}

void saveFile(const fs::path& target, std::string_view contents)
{
    SafeFile save(target);
    save.append(contents);
    save.commit();
}

void replaceFile(const fs::path& target, const fs::path& replacement)
{
    File::open(replacement, OpenMode::ReadWrite).sync();
    keepPermissions(target, replacement);
    renameFile(replacement, target);
    syncFolder(target.parent_path());
}

} // namespace drf::platform
