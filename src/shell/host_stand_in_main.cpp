// `drf_host_stand_in PATH`: writes at PATH an executable that holds only the version resource of
// a release-5.0 host, so that a demonstration host is found and captioned as a real one would be.

#include "base/error.h"
#include "platform/version_resource.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage : drf_host_stand_in CHEMIN\\velm50.exe\n", stderr);
        return 2;
    }
    try {
        drf::platform::writeVersionOnlyExecutable(std::filesystem::path(argv[1]),
                                                  drf::platform::VersionNumber{{5, 0, 0, 1021}});
    } catch (const drf::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
