/*
 * Starts a real helper program and reads back the report it writes, to check how arguments arrive,
 * that the start returns at once and which files the child holds. These tests are built only when
 * DRF_PROGRAM_HELPER is defined, and reportOf polls for the report because startProgram does not
 * wait for the child. The other tests cover failed starts, finding the program in a registered
 * command line, quoting for Windows and, outside Windows, the PATH lookup and the command that
 * opens a document.
 */
#include "base/error.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/program.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace drf::platform;
using testing::ElementsAreArray;
namespace fs = std::filesystem;

#ifdef DRF_PROGRAM_HELPER

namespace {

/// What a started helper wrote: descriptors inherited, then its arguments; nothing after 10 s.
std::optional<std::vector<std::string>> reportOf(const fs::path& output)
{
    // Polls 1000 times at 10 ms. The helper writes under a ".part" name and renames it when done,
    // so a report that exists is already complete.
    for (int i = 0; i < 1000 && !fs::exists(output); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(output))
        return std::nullopt;
    std::vector<std::string> fields;
    std::string text = TempFolder::contents(output);
    // Each field ends with a zero byte, so an empty argument still gives a field: "0\0/n\0\0"
    // splits into "0", "/n" and "".
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    return fields;
}

} // namespace

TEST(Program, ArgumentsReachTheProgramAsTheyStandWithoutAShell)
{
    TempFolder folder;
    const std::vector<std::string> arguments = {
        "/n", "C:\\Mes documents\\tmp.xfdf", "\"cité\" & $HOME; *.pdf `id` | >x", "", "%1 'apostrophe'",
    };
    // The helper takes the report's path first and its gate second; an empty gate makes it write
    // at once.
    std::vector<std::string> all = {toUtf8(folder / "report"), ""};
    all.insert(all.end(), arguments.begin(), arguments.end());

    startProgram({DRF_PROGRAM_HELPER, all});

    auto report = reportOf(folder / "report");
    ASSERT_TRUE(report);
    // The first field is the descriptor count, so the arguments start at the second.
    EXPECT_THAT(std::vector(report->begin() + 1, report->end()), ElementsAreArray(arguments));
}

TEST(Program, ReturnsAtOnceAndTheProgramHoldsNoneOfOurFiles)
{
    TempFolder folder;
    fs::path table = folder.put("propr.dbf", "table");
    std::optional<File> open = File::open(table, OpenMode::ReadWrite, Sharing::Exclusive);
#ifndef _WIN32
    // Opened without O_CLOEXEC, this descriptor would pass to the child unless startProgram keeps
    // it back.
    int foreign = ::open(table.c_str(), O_RDONLY); // as a library may open one, inheritable
#endif

    startProgram({DRF_PROGRAM_HELPER, {toUtf8(folder / "report"), toUtf8(folder / "gate")}});

    // The child is still waiting for its gate, so a report at this point would mean it did not
    // wait as asked.
    EXPECT_FALSE(fs::exists(folder / "report")) << "waited for the program to end";
    // Our own exclusive opening must go first; a refusal of the next one then points to a copy
    // held by the child, which is still alive at its gate.
    open.reset();
    EXPECT_NO_THROW(File::open(table, OpenMode::ReadWrite, Sharing::Exclusive))
        << "the program kept our exclusive opening of the table";
    // Creating the gate lets the child write its report and end.
    folder.put("gate", "");
    auto report = reportOf(folder / "report");
    ASSERT_TRUE(report);
#ifndef _WIN32
    EXPECT_EQ(report->front(), "0") << "descriptors inherited";
    ::close(foreign);
#endif
}

#endif

TEST(Program, AProgramThatCannotStartIsAnErrorNamingIt)
{
    TempFolder folder;
    fs::path notExecutable = folder.put("lecteur", "text");
    // Three ways to fail: a missing file, a text file without execute permission and a folder.
    for (const fs::path& program : {folder / "absent", notExecutable, folder.path()}) {
        try {
            startProgram({program, {"x"}});
            ADD_FAILURE() << toUtf8(program) << " started";
        } catch (const drf::Error& error) {
            EXPECT_EQ(error.what(), "Impossible de lancer le programme : " + toUtf8(program));
        }
    }
}

TEST(Program, ARegisteredCommandLineGivesItsProgram)
{
    struct Case
    {
        std::string commandLine;
        std::string program;
    };
    // A quoted program ends at its closing quote, or at the end of the text when that quote is
    // missing. An unquoted one may hold blanks, as in C:\Program Files, so it ends after its .exe,
    // whatever its case. An empty command line gives an empty program.
    const Case cases[] = {
        {R"("C:\Program Files\Lecteur\AcroRd32.exe" "%1")", R"(C:\Program Files\Lecteur\AcroRd32.exe)"},
        {R"(  "C:\Lecteur PDF\lecteur.exe"  )", R"(C:\Lecteur PDF\lecteur.exe)"},
        {R"(C:\Program Files\Lecteur\LECTEUR.EXE /p /h "%1")", R"(C:\Program Files\Lecteur\LECTEUR.EXE)"},
        {R"(C:\Lecteur\lecteur.Exe)", R"(C:\Lecteur\lecteur.Exe)"},
        {R"(C:\Lecteur\lecteur.com)", R"(C:\Lecteur\lecteur.com)"},
        {R"("C:\Lecteur\lecteur.exe)", R"(C:\Lecteur\lecteur.exe)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programOfCommandLine(c.commandLine), c.program) << c.commandLine;
}

TEST(Program, TheWindowsCommandLineSplitsBackIntoTheSameArguments)
{
    struct Case
    {
        std::string argument;
        std::string quoted;
    };
    // Quotes are added only around an argument that is empty or holds a blank, a tab or a quote.
    // Backslashes are doubled only where a quote follows them: the final one in "C:\Mes
    // documents\" stands before the closing quote and becomes two, while those in a\\b c stay. In
    // a\"b the backslash becomes two and a third escapes the quote.
    const Case cases[] = {
        {"/n", "/n"},
        {R"(C:\Mes documents\2072S.xfdf)", R"("C:\Mes documents\2072S.xfdf")"},
        {R"(C:\Datadrf\)", R"(C:\Datadrf\)"},
        {R"(C:\Mes documents\)", R"("C:\Mes documents\\")"},
        {"", R"("")"},
        {R"(dit "oui")", R"("dit \"oui\"")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(a\\b c)", R"("a\\b c")"},
        {"tab\there", "\"tab\there\""},
        {"été", "été"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowsCommandLine({R"(C:\Program Files\Lecteur\lecteur.exe)", {c.argument}}),
                  R"("C:\Program Files\Lecteur\lecteur.exe" )" + c.quoted)
            << c.argument;
    // The program is quoted even without a blank in its path, and single blanks separate the
    // arguments.
    EXPECT_EQ(windowsCommandLine({"C:\\lecteur.exe", {"/n", "C:\\tmp.xfdf"}}),
              "\"C:\\lecteur.exe\" /n C:\\tmp.xfdf");
}

#ifndef _WIN32

namespace {

/// Sets PATH for one scope.
class ScopedPath
{
public:
    // The old value is copied into a string, because setenv may invalidate the pointer that getenv
    // returned. An unset PATH is kept as nothing, so that the destructor can unset it again rather
    // than leave it empty.
    explicit ScopedPath(const std::string& value)
        : old_(std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt)
    {
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath()
    {
        if (old_)
            setenv("PATH", old_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    // A copy would restore PATH a second time, perhaps over a later value.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::optional<std::string> old_;
};

fs::path putProgram(const TempFolder& folder, std::string_view name)
{
    fs::path program = folder.put(name, "#!/bin/sh\n");
    // put writes a plain file; the lookup needs the execute permission added here.
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

} // namespace

TEST(Program, ProgramsAreFoundInThePathFoldersInTheirOrder)
{
    TempFolder folder;
    fs::path first = putProgram(folder, "premier/xdg-open");
    putProgram(folder, "second/xdg-open");
    folder.put("texte/lecteur", "not executable");
    fs::create_directories(folder / "dossier/lecteur");
    fs::path reader = putProgram(folder, "second/lecteur");

    // The search for "lecteur" has to pass an empty entry, a missing folder, a file that is not
    // executable and a folder of that name before it reaches second/lecteur. For "xdg-open",
    // premier comes before second and wins.
    ScopedPath path(":" + toUtf8(folder / "absent") + ":" + toUtf8(folder / "texte") + ":" +
                    toUtf8(folder / "dossier") + ":" + toUtf8(folder / "premier") + ":" +
                    toUtf8(folder / "second"));

    EXPECT_EQ(findProgramOnPath("xdg-open"), first);
    EXPECT_EQ(findProgramOnPath("lecteur"), reader);
    EXPECT_EQ(findProgramOnPath("absent"), std::nullopt);
    EXPECT_EQ(findProgramOnPath("premier/xdg-open"), std::nullopt);
    // Joining an empty name to a folder gives a path that exists, yet it must not count as a
    // program.
    EXPECT_EQ(findProgramOnPath(""), std::nullopt);
}

TEST(Program, TheDesktopOpensADocumentThroughItsOpener)
{
    TempFolder folder;
    fs::path opener = putProgram(folder, "bin/xdg-open");
    // Neither Acrobat.exe nor /n may turn up in the command expected below, which holds just the
    // opener and the document.
    const DocumentKind pdf{"pdf", "Acrobat.exe", {"/n"}};
    fs::path document = folder / "Datadrf/2072S.xfdf";

    {
        // The inner scope puts the old PATH back before the second one is set.
        ScopedPath path(toUtf8(folder / "bin"));
        EXPECT_EQ(associatedCommand(document, pdf), (ProgramCommand{opener, {toUtf8(document)}}));
    }
    ScopedPath path(toUtf8(folder / "empty"));
    EXPECT_EQ(associatedCommand(document, pdf), std::nullopt);
}

#endif
