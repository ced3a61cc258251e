/// Stored commands of any text, run in a context that offers variables, an empty workspace and two
/// objects without members, but no procedure and no form.

#include "fuzz_input.h"

#include "base/error.h"
#include "script/interpreter.h"

#include <memory>

namespace {

using namespace drf;

void run(std::string_view commands)
{
    Variables locals;
    Variables publics;
    publics.set("zannee", 2011);
    Workspace workspace;
    Interpreter interpreter({.self = std::make_shared<Object>(),
                             .mainWindow = std::make_shared<Object>(),
                             .locals = &locals,
                             .publics = &publics,
                             .workspace = &workspace,
                             .today = Date::fromYmd(2011, 3, 15)});
    interpreter.run(commands, "ztab « Fuzz »");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        run(fuzz::text(data, size));
    } catch (const Error&) {
    }
    return 0;
}
