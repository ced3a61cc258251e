/*
 * Replaces empty captions, one by one, with those of a default-constructed `Installation`, which
 * carries the build's own.
 */
#include "shell/captions.h"

namespace drf::shell {

namespace {

std::string orBuiltIn(const std::string& caption, const std::string& builtIn)
{
    return caption.empty() ? builtIn : caption;
}

} // namespace

Captions shownCaptions(const tables::Installation& installation)
{
    const tables::Installation builtIn;
    // `hversion` is copied as it is, since an empty one tells that no host version was read.
    return {
        .happlivelm = orBuiltIn(installation.happlivelm, builtIn.happlivelm),
        .happli = orBuiltIn(installation.happli, builtIn.happli),
        .hcopyright = orBuiltIn(installation.hcopyright, builtIn.hcopyright),
        .hversion = installation.hversion,
    };
}

} // namespace drf::shell
