/// An executable of any bytes, searched for its version resource.

#include "fuzz_input.h"

#include "base/error.h"
#include "platform/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = drf::fuzz::writeFile("fuzz.exe", drf::fuzz::text(data, size));
    try {
        if (const auto resource = drf::platform::readVersionResource(path))
            (void)resource->fileVersion.text();
    } catch (const drf::Error&) {
    }
    return 0;
}
