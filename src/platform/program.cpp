/*
 * Builds the single command line that Windows takes from a program and its argument list, and
 * picks the program back out of a registered command line. `windowsCommandLine` sends each
 * argument through `quotedArgument`, which leaves it bare unless `needsQuotes` asks for quotes.
 * `openDocument` takes neither path itself: it passes the result of `associatedCommand` to
 * `startProgram`.
 */
#include "platform/program.h"

#include "base/text.h"
#include "platform/path.h"

namespace drf::platform {

namespace {

bool needsQuotes(std::string_view argument)
{
    // An empty argument needs quotes too, or it would vanish when the line is split.
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

/// An argument as the C runtime reads it back: inside quotes, a run of backslashes is doubled
/// before a quote (which is itself escaped) and before the closing quote, and kept elsewhere.
std::string quotedArgument(std::string_view argument)
{
    if (!needsQuotes(argument))
        return std::string(argument);
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    // Backslashes are counted, not copied, until the next character shows whether to double them:
    // one backslash before a quote comes out as 2 * 1 + 1 = 3, then the quote.
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(2 * backslashes + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

} // namespace

std::string programOfCommandLine(std::string_view commandLine)
{
    std::string_view text = trim(commandLine);
    if (text.starts_with('"')) {
        text.remove_prefix(1);
        // Without a closing quote `find` gives npos, and the whole rest is taken.
        return std::string(trim(text.substr(0, text.find('"'))));
    }
    for (std::size_t at = 0; at + 4 <= text.size(); ++at)
        if (equalsNoCase(text.substr(at, 4), ".exe"))
            return std::string(trim(text.substr(0, at + 4)));
    return std::string(text);
}

std::string windowsCommandLine(const ProgramCommand& command)
{
    std::string line = "\"" + toUtf8(command.program) + "\"";
    for (const std::string& argument : command.arguments)
        line += " " + quotedArgument(argument);
    return line;
}

bool openDocument(const std::filesystem::path& document, const DocumentKind& kind)
{
    const auto command = associatedCommand(document, kind);
    if (!command)
        return false;
    startProgram(*command);
    return true;
}

} // namespace drf::platform
