/*
 * Checks a folder that is made under a given parent, disappears with its contents when its owner
 * leaves scope, and hands out names for temporary files inside itself. A TempFolder acts as the
 * parent, so listing it shows anything left behind. A missing parent and a refused extension are
 * both expected as an Error whose text shows what was wrong.
 */
#include "base/error.h"
#include "platform/path.h"
#include "platform/safe_file.h"
#include "platform/temporary_folder.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace drf::platform;
namespace fs = std::filesystem;

TEST(TemporaryFolder, IsPrivateAndGoesWithEverythingInItAtExit)
{
    TempFolder parent;
    // Holds a copy of the path, to be looked up after its owner is gone.
    fs::path kept;
    {
        TemporaryFolder first(parent.path());
        // Both live at once under one parent, so their names have to differ.
        TemporaryFolder second(parent.path());
        kept = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(first.path().parent_path(), parent.path());
        EXPECT_THAT(toUtf8(first.path().filename()), testing::StartsWith("drf-"));
#ifndef _WIN32
        // The mask keeps the read, write and execute bits and drops special ones such as
        // set-group-ID, which a folder may inherit from its parent.
        EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
        saveFile(first.tmpFile("htm"), "<p>Notice</p>");
        // Nested folders make sure that the removal goes below the first level.
        fs::create_directories(first.path() / "pages" / "images");
        saveFile(first.path() / "pages" / "images" / "logo.png", "png");
    }
    EXPECT_FALSE(fs::exists(kept));
    // An empty parent shows that the second folder went as well.
    EXPECT_TRUE(parent.names().empty());
}

TEST(TemporaryFolder, AFolderThatCannotBeMadeIsAnErrorNamingItsParent)
{
    TempFolder parent;
    fs::path missing = parent / "absent";
    try {
        TemporaryFolder folder(missing);
        ADD_FAILURE() << "made inside a missing folder";
    } catch (const drf::Error& error) {
        EXPECT_EQ(error.what(), "Fichier non trouvé : " + toUtf8(missing));
    }
}

TEST(TemporaryFolder, TmpFilesStayInsideTheFolder)
{
    TempFolder parent;
    TemporaryFolder folder(parent.path());

    struct Case
    {
        std::string extension;
        std::optional<std::string> name; ///< nothing: refused
    };
    // Dots inside an extension, blanks and accents are accepted. An empty text, "..", separators
    // of either kind, colons, wildcards and control characters are refused, on each system alike.
    // The last case gives its length, 6, so that the characters after the zero byte are part of
    // the string.
    const Case cases[] = {
        {"htm", "tmp.htm"},
        {"xfdf", "tmp.xfdf"},
        {"tar.gz", "tmp.tar.gz"},
        {"doc été", "tmp.doc été"},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"../../etc/passwd", std::nullopt},
        {"htm/../../x", std::nullopt},
        {"htm\\..\\..\\x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\Windows\\win.ini", std::nullopt},
        {"C:", std::nullopt},
        {"C:\\autoexec.bat", std::nullopt},
        {"htm:flux", std::nullopt},
        {"h*m", std::nullopt},
        {"htm\n", std::nullopt},
        {std::string("htm\0/x", 6), std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.name) {
            fs::path file = folder.tmpFile(c.extension);
            // The file must sit directly in the folder, not merely somewhere below it.
            EXPECT_EQ(file.parent_path(), folder.path()) << c.extension;
            EXPECT_EQ(toUtf8(file.filename()), *c.name);
            continue;
        }
        try {
            folder.tmpFile(c.extension);
            ADD_FAILURE() << "accepted " << c.extension;
        } catch (const drf::Error& error) {
            // what() is a C string: it shows the extension up to its first NUL byte.
            std::string shown = c.extension.substr(0, c.extension.find('\0'));
            // Without a zero byte, find gives npos and shown is the whole extension.
            EXPECT_THAT(error.what(),
                        testing::StartsWith("Extension de fichier temporaire refusée : " + shown));
        }
    }
}
