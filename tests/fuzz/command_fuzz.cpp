/// Stored commands of any text, run in a context that offers variables, a workspace holding one small
/// cursor to select from, and two objects without members, but no procedure and no form.

#include "fuzz_input.h"

#include "base/error.h"
#include "script/interpreter.h"

#include <memory>

namespace {

using namespace drf;

std::shared_ptr<Cursor> clients()
{
    auto cursor =
        std::make_shared<Cursor>("CLIENTS", std::vector<Column>{{"nom", ColumnType::Text, 10},
                                                                {"montant", ColumnType::Number, 8, 2},
                                                                {"fin", ColumnType::Date},
                                                                {"actif", ColumnType::Logical}});
    for (int n = 0; n < 5; ++n)
        cursor->append({"Client " + std::to_string(n % 3), Decimal(n * 250 - 400) / Decimal(100),
                        Date::fromYmd(2010, n + 1, 15), n % 2 == 0});
    return cursor;
}

void run(std::string_view commands)
{
    Variables locals;
    Variables publics;
    publics.set("zannee", 2011);
    Workspace workspace;
    workspace.putCursor(clients());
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
