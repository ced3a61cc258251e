#pragma once
/// The captions as the user reads them in titles and prompts.
///
/// Start-up leaves the host captions empty when it reads no host version (no host found, or a
/// release-3.5 host). A title built from empty captions would begin with a dash and a prompt would
/// name nothing, so wherever a caption is shown an empty one is replaced by the build's own.

#include "tables/installation.h"

#include <string>

namespace drf::shell {

struct Captions
{
    std::string happlivelm; ///< host product
    std::string happli;     ///< this program
    std::string hcopyright; ///< maker
    std::string hversion;   ///< host version, empty when none was read
};

/// The captions of `installation`, each empty one replaced by the build's own.
Captions shownCaptions(const tables::Installation& installation);

} // namespace drf::shell
