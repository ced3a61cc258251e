/*
 * Checks case-blind lookups of files and the conversions between UTF-8 text, backslash paths and
 * native paths. The lookup tests fill a TempFolder with names in mixed case, then ask for them in
 * another spelling. Where the spelling of the answer may differ between systems, isFile compares
 * the files themselves; the exact-spelling test compares the paths.
 */
#include "platform/path.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace drf::platform;

namespace {

/// Whether a lookup found that very file: on a case-blind system a lookup may keep the spelling it
/// was asked for, which names the same file as the spelling on disk.
::testing::AssertionResult isFile(const std::optional<std::filesystem::path>& found,
                                  const std::filesystem::path& expected)
{
    if (!found)
        return ::testing::AssertionFailure() << "nothing found, expected " << expected;
    std::error_code error;
    // With an error code, equivalent returns false instead of throwing, so a path that no longer
    // exists ends as a readable failure.
    if (!std::filesystem::equivalent(*found, expected, error))
        return ::testing::AssertionFailure() << *found << " is not " << expected;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CaseBlindPath, FindsWhatAWindowsHostLeftInAnyCase)
{
    TempFolder host;
    host.put("DATA/PROPR.DBF", "");
    host.put("DATA/Propr.FPT", "");
    host.put("DATA/propr.cdx", "");
    host.put("Société Été/Fiche.txt", "");

    auto table = resolveNoCase(host.path(), "data/propr.dbf");
    // Stops the test here on a miss, because the next lines dereference table.
    ASSERT_TRUE(table);
    EXPECT_TRUE(isFile(table, host / "DATA/PROPR.DBF"));
    EXPECT_TRUE(isFile(siblingNoCase(*table, ".fpt"), host / "DATA/Propr.FPT"));
    EXPECT_TRUE(isFile(siblingNoCase(*table, ".CDX"), host / "DATA/propr.cdx"));
    EXPECT_EQ(siblingNoCase(*table, ".dbt"), std::nullopt);

    EXPECT_TRUE(isFile(resolveNoCase(host.path(), fromUtf8("SOCIÉTÉ été/fiche.TXT")),
                       host / "Société Été/Fiche.txt"));
    // The one-argument form gets the folder and the name in a single path, and both "data" and
    // "PROPR.dbf" differ in case from the disk.
    EXPECT_TRUE(
        isFile(resolveNoCase(fromUtf8(toUtf8(host.path()) + "/data/PROPR.dbf")), host / "DATA/PROPR.DBF"));
    EXPECT_EQ(resolveNoCase(host.path(), "data/absent.dbf"), std::nullopt);
    EXPECT_EQ(resolveNoCase(host.path(), "absent/propr.dbf"), std::nullopt);
    EXPECT_EQ(findNoCase(host / "absent", "propr.dbf"), std::nullopt);
}

TEST(CaseBlindPath, TheExactSpellingWinsOverOthers)
{
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder holds no two names that differ only in case";
#endif
    TempFolder folder;
    folder.put("LOCAT.DBF", "");
    folder.put("locat.dbf", "");
    folder.put("Locat.dbf", "");
    EXPECT_EQ(findNoCase(folder.path(), "locat.dbf"), folder / "locat.dbf");
    // No entry has this exact spelling. Capitals sort before small letters, so LOCAT.DBF comes
    // before Locat.dbf and locat.dbf, whatever order the folder lists them in.
    EXPECT_EQ(findNoCase(folder.path(), "LOCAT.dbf"), folder / "LOCAT.DBF") << "the first in name order";
}

TEST(HostPath, TurnsBackslashesIntoAPath)
{
    // make_preferred gives the expected path the separators of the system, so that both sides
    // compare alike on Windows too.
    EXPECT_EQ(hostPath("C:\\VELM\\Données\\"), fromUtf8("C:/VELM/Données/").make_preferred());
    EXPECT_EQ(hostPath("Datadrf\\tmp.xfdf").filename(), fromUtf8("tmp.xfdf"));
    EXPECT_EQ(toUtf8(fromUtf8("Dossier été/propriétaires.dbf")), "Dossier été/propriétaires.dbf");
}
