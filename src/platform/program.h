#pragma once
/// Starting other programs, and finding the one that the desktop opens a kind of document with.
///
/// A program is started with its arguments as a list and never through a shell, so that a file name
/// with blanks, quotes, "&", "%" or "$" reaches it as it stands. It is started detached: nothing
/// waits for it, it goes on after we exit, and it inherits none of our open files (a reader that
/// held a table's descriptor would hold our locks on it as long as it runs). On Windows the list
/// becomes one command line, quoted so that the program's C runtime splits it back into the same
/// list.
///
/// The desktop's program for a document is the registry's file association on Windows. Elsewhere it
/// is the desktop's opener `xdg-open`, which picks the program by the document's type itself.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::platform {

/// A program and the arguments (UTF-8) that it is started with.
struct ProgramCommand
{
    std::filesystem::path program;
    std::vector<std::string> arguments;

    bool operator==(const ProgramCommand&) const = default;
};

/// Starts `command` and returns at once. Throws "Impossible de lancer le programme : <program>"
/// when the program is missing, is not executable or the system refuses to start it.
void startProgram(const ProgramCommand& command);

/// The executable file `name` in the folders of the PATH variable, in their order; nothing when
/// none has it.
std::optional<std::filesystem::path> findProgramOnPath(std::string_view name);

/// A kind of document and how its program is found and told to open one.
struct DocumentKind
{
    std::string extension;                   ///< "pdf"
    std::string registeredApplication;       ///< Windows: the application whose own registration is
                                             ///< tried when the extension has none, "Acrobat.exe"
    std::vector<std::string> windowsOptions; ///< Windows: arguments put before the document, "/n"
};

/// The command that opens `document` with the desktop's program for `kind`; nothing when the desktop
/// has none, or names a program that is not an existing file.
///
/// On Windows: the open command registered for the extension (the user's choice first), else the
/// one of the registered application; its program (see `programOfCommandLine`), then
/// `windowsOptions`, then the document. Elsewhere: `xdg-open` and the document.
std::optional<ProgramCommand> associatedCommand(const std::filesystem::path& document,
                                                const DocumentKind& kind);

/// Starts the program associated with `kind` on `document`, without waiting; false when the system
/// has none.
bool openDocument(const std::filesystem::path& document, const DocumentKind& kind);

/// The program of a registered command line such as `"C:\Program Files\Lecteur\lecteur.exe" "%1"`:
/// the text inside its leading quotes; without them, the text up to and including the first ".exe"
/// of any case; else the whole trimmed text.
std::string programOfCommandLine(std::string_view commandLine);

/// The Windows command line (UTF-8) of `command`: the program in quotes, then each argument, quoted
/// and its backslashes doubled where the C runtime's splitting needs it.
std::string windowsCommandLine(const ProgramCommand& command);

} // namespace drf::platform
