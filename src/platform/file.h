#pragma once
/// An open file, read and written at explicit offsets, never mapped.
///
/// The host's tables may change size under us and may lie on a network share, so every read says
/// how many bytes it got and `readExactAt` turns a short read into "Fichier tronqué : <path>".
/// Failures are `drf::Error`s in French naming the file. Paths are `std::filesystem::path`; their
/// text is UTF-8 (see platform/path.h), so folders with blanks and accents work on every system.
///
/// Shared and exclusive opening follow the host's rules: a shared opener lets others read and write
/// the file; an exclusive one (restructure, pack) keeps every other opener out, and is refused while
/// anyone else has the file open. On Windows these are share modes. On POSIX they are a lock that
/// every opener of ours takes on a byte far beyond any record lock (shared: read lock, exclusive:
/// write lock), so other programs of ours respect them; programs that are not ours do not.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ranges>
#include <span>
#include <type_traits>

namespace drf::platform {

enum class OpenMode
{
    Read,      ///< an existing file, read only
    ReadWrite, ///< an existing file, read and written
    Create,    ///< a new or emptied file, read and written
    CreateNew, ///< a file that must not exist yet, read and written
};

enum class Sharing
{
    Shared,    ///< others may read and write the file too
    Exclusive, ///< nobody else may open it while we hold it; needs a writing mode
};

/// A contiguous buffer of bytes: std::string, std::vector<char>, std::array<std::uint8_t, N>, ...
template <class R>
concept ByteRange = std::ranges::contiguous_range<R> && std::ranges::sized_range<R> &&
                        sizeof(std::ranges::range_value_t<R>) == 1 &&
                    std::is_trivially_copyable_v<std::ranges::range_value_t<R>>;

class File
{
public:
    /// Opens `path`; throws an Error naming it when it is missing, refused or held exclusively.
    static File open(const std::filesystem::path& path, OpenMode mode, Sharing sharing = Sharing::Shared);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const std::filesystem::path& path() const { return path_; }

    /// Reads up to `buffer.size()` bytes at `offset`; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t offset, std::span<std::byte> buffer) const;
    /// Reads exactly `buffer.size()` bytes at `offset`, else throws "Fichier tronqué : <path>".
    void readExactAt(std::uint64_t offset, std::span<std::byte> buffer) const;
    /// Writes all of `data` at `offset`, growing the file when needed.
    void writeAt(std::uint64_t offset, std::span<const std::byte> data);

    template <ByteRange R> std::size_t readAt(std::uint64_t offset, R&& buffer) const
    {
        return readAt(offset, std::span<std::byte>(std::as_writable_bytes(std::span(buffer))));
    }
    template <ByteRange R> void readExactAt(std::uint64_t offset, R&& buffer) const
    {
        readExactAt(offset, std::span<std::byte>(std::as_writable_bytes(std::span(buffer))));
    }
    template <ByteRange R> void writeAt(std::uint64_t offset, const R& data)
    {
        writeAt(offset, std::span<const std::byte>(std::as_bytes(std::span(data))));
    }

    std::uint64_t size() const;
    void truncate(std::uint64_t size);
    /// Waits until the written bytes are on the device.
    void sync();

    /// The system's handle: a file descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t nativeHandle() const { return handle_; }

private:
    File(std::filesystem::path path, std::intptr_t handle);
    /// Refuses, as a programming error, an exclusive opening for reading only: POSIX cannot hold
    /// the exclusive opening lock on a read-only descriptor.
    static void requireWritingMode(OpenMode mode, Sharing sharing);
    void close() noexcept;

    std::filesystem::path path_;
    std::intptr_t handle_;
};

/// Renames `from` to `to`, replacing `to` when it exists; both in one folder or on one volume.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
/// Removes a file; a file already gone is not an error.
void removeFile(const std::filesystem::path& path);
/// Makes the folder's entries (a rename, a new file) durable. Nothing to do on Windows, where the
/// rename itself is written through.
void syncFolder(const std::filesystem::path& folder);

} // namespace drf::platform
