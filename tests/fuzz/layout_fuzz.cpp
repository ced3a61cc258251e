/// A report layout of any text, read and checked whole.

#include "fuzz_input.h"

#include "base/error.h"
#include "report/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        (void)drf::report::parseLayout(drf::fuzz::text(data, size), "FUZZ.layout");
    } catch (const drf::Error&) {
    }
    return 0;
}
