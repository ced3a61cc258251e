#pragma once
/// What the file calls of this folder share: the system handle of a `File`, which keeps it as a number
/// so that one header serves every system, and the place in the file that a read, write or lock starts at.

#include "platform/windows/windows_api.h"

#include <cstdint>

namespace drf::platform {

inline HANDLE handleOf(std::intptr_t handle)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the number was a handle before the file kept it
    return reinterpret_cast<HANDLE>(handle);
}

/// The call's structure for a read, write or lock at `offset`.
inline OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED overlapped = {};
    overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

} // namespace drf::platform
