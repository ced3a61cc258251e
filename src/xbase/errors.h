#pragma once
/// The French messages of the table layer, in one place so that each names its file the same way.

#include "base/error.h"

#include <string>
#include <string_view>

namespace drf::xbase {

/// "<what> : <file>"
inline Error fileError(std::string_view what, const std::string& file)
{
    return Error(std::string(what) + " : " + file);
}

/// "<what> (champ <FIELD>) : <file>"
inline Error fieldError(std::string_view what, std::string_view field, const std::string& file)
{
    return Error(std::string(what) + " (champ " + std::string(field) + ") : " + file);
}

inline Error damagedError(std::string_view detail, const std::string& file)
{
    return fileError("Table endommagée, " + std::string(detail), file);
}

} // namespace drf::xbase
