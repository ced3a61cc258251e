/*
 * Checks how settings files are read and edited. `IniFile` is loaded, read or changed in memory,
 * then saved; `readIniEntry` and `writeIniEntry` do the same for a single entry straight from a
 * path. Files hold Windows-1252 text while the program's strings are UTF-8, so the tests convert
 * on the way in and compare raw bytes on the way out. The rule behind most cases is that an edit
 * touches its own line and leaves the user's spelling, comments and line ends alone.
 */
#include "base/text.h"
#include "platform/fault_injector.h"
#include "platform/ini_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace drf::platform;

namespace {

// A settings file as a user leaves it: comments, blank lines, odd spacing, Windows line ends.
constexpr std::string_view settings = "; Paramétrage DRF\r\n"
                                      "[WINDOW]\r\n"
                                      "Position = 10,20,540,720\r\n"
                                      "\r\n"
                                      "[FONCIER2003]\r\n"
                                      "DateDebut=01/01/2010\r\n"
                                      "DateFin=31/12/2010\r\n"
                                      "; fin de la période\r\n"
                                      "\r\n"
                                      "[PDF]\r\n"
                                      "PDFReader=\"C:\\Program Files\\Lecteur PDF\\lecteur.exe\"\r\n";

} // namespace

TEST(IniFile, ReadsEntriesAsTheWindowsProfileFunctionsDo)
{
    TempFolder folder;
    // The added section gathers the awkward cases: blanks around key and value, lone, paired and
    // mismatched quotes, a repeated key and a repeated section.
    auto path = folder.put("drf.ini", drf::toCp1252(std::string(settings) +
                                                    "[Vide]\r\n"
                                                    "  Clé  =   valeur  \r\n"
                                                    "Seul=\"\r\n"
                                                    "Apostrophes='x'\r\n"
                                                    "Mélange=\"x'\r\n"
                                                    "Rien=\"\"\r\n"
                                                    "clé=la seconde ne compte pas\r\n"
                                                    "[vide]\r\n"
                                                    "Autre=la seconde section ne compte pas\r\n"));
    IniFile ini = IniFile::load(path);

    struct Case
    {
        std::string_view section, key, expected;
    };
    // Quotes are stripped only as a matching pair, so `"` and `"x'` stay whole, while `""` reads
    // as an empty value, not as the default. The first of two equal keys wins, and a second
    // section of the same name is not merged: `Autre` gives the default. Case is ignored for
    // accented letters too, as `CLÉ` finds `Clé`.
    const Case cases[] = {
        {"WINDOW", "Position", "10,20,540,720"},
        {"foncier2003", "datefin", "31/12/2010"},
        {"PDF", "PDFReader", "C:\\Program Files\\Lecteur PDF\\lecteur.exe"},
        {"VIDE", "CLÉ", "valeur"},
        {"Vide", "Seul", "\""},
        {"Vide", "Apostrophes", "x"},
        {"Vide", "Mélange", "\"x'"},
        {"Vide", "Rien", ""},
        {"Vide", "Autre", "(défaut)"},
        {"WINDOW", "DateDebut", "(défaut)"},
        {"ABSENTE", "Position", "(défaut)"},
        {"FONCIER2003", "; fin de la période", "(défaut)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.read(c.section, c.key, "(défaut)"), c.expected) << c.section << " " << c.key;

    // A file that does not exist reads like one without the entry: the default comes back and
    // nothing is thrown.
    EXPECT_EQ(readIniEntry(folder / "absent.ini", "WINDOW", "Position", "0,0,540,720"), "0,0,540,720");
}

TEST(IniFile, AWriteChangesOnlyItsLineAndKeepsEverythingElseByteForByte)
{
    TempFolder folder;
    auto path = folder.put("drf.ini", drf::toCp1252(settings));

    IniFile ini = IniFile::load(path);
    // The entry is found whatever the case, and its line keeps `Position = ` as the user typed it,
    // blanks included.
    ini.write("window", "POSITION", "0,0,520,720");
    ini.write("FONCIER2003", "Datefin", "31/12/2011");
    // A new key goes right after the section's last entry, ahead of the comment and the blank line
    // that close the section.
    ini.write("FONCIER2003", "Nouvelle", "clé ajoutée");
    // No such section exists, so it is added at the end of the file.
    ini.write("DOCUMENTATION", "Afficher", "1");
    ini.save();

    // The last letter of `ajoutée` is written as `\x65` because a hex escape takes in as many hex
    // digits as follow: a plain `e` would be read as part of `\xE9`.
    EXPECT_EQ(TempFolder::contents(path), "; Param\xE9trage DRF\r\n"
                                          "[WINDOW]\r\n"
                                          "Position = 0,0,520,720\r\n"
                                          "\r\n"
                                          "[FONCIER2003]\r\n"
                                          "DateDebut=01/01/2010\r\n"
                                          "DateFin=31/12/2011\r\n"
                                          "Nouvelle=cl\xE9 ajout\xE9\x65\r\n"
                                          "; fin de la p\xE9riode\r\n"
                                          "\r\n"
                                          "[PDF]\r\n"
                                          "PDFReader=\"C:\\Program Files\\Lecteur PDF\\lecteur.exe\"\r\n"
                                          "[DOCUMENTATION]\r\n"
                                          "Afficher=1\r\n");
    EXPECT_EQ(readIniEntry(path, "FONCIER2003", "Nouvelle", ""), "clé ajoutée");
}

TEST(IniFile, NewLinesFollowTheFileLineEnds)
{
    TempFolder folder;
    struct Case
    {
        std::string_view before, after;
    };
    // Added lines copy the file's line end, and a file that has none, or is new, gets the Windows
    // one. An unfinished last line is completed before anything is added after it, but replacing
    // its value adds no line end. Blanks after `=` vanish when there was no value behind them.
    const Case cases[] = {
        {"", "[VELM41]\r\nvPathinit=C:\\VELM\\\r\n"},
        {"[A]\nx=1\n", "[A]\nx=1\n[VELM41]\nvPathinit=C:\\VELM\\\n"},
        {"[VELM41]\nvPathInit=D:\\", "[VELM41]\nvPathInit=C:\\VELM\\"},
        {"[VELM41]\nvPathInit =   \n", "[VELM41]\nvPathInit =C:\\VELM\\\n"},
        {"[VELM41]", "[VELM41]\r\nvPathinit=C:\\VELM\\\r\n"},
        {"[A]\r\nx=1", "[A]\r\nx=1\r\n[VELM41]\r\nvPathinit=C:\\VELM\\\r\n"},
    };
    for (const Case& c : cases) {
        // An empty `before` stands for a file that does not exist yet, so this case also checks
        // that writing creates it.
        auto path = c.before.empty() ? folder / "nouveau.ini" : folder.put("drf.ini", c.before);
        writeIniEntry(path, "VELM41", "vPathinit", "C:\\VELM\\");
        EXPECT_EQ(TempFolder::contents(path), c.after) << c.before;
    }
}

TEST(IniFile, AGarbledFileStillReadsAndKeepsItsBytes)
{
    TempFolder folder;
    const char bytes[] = "\x00\x81\xFF\r=\n\x8D[\n]]\n\x90=\x9D\n";
    // The size comes from the array, less its terminator, because the first byte is zero and would
    // end a C string at once. Bytes such as 0x81 and 0x8D have no character in Windows-1252, so
    // they test that untouched lines are not altered by conversion.
    const std::string garbage(bytes, sizeof bytes - 1);
    auto path = folder.put("drf.ini", garbage);

    EXPECT_EQ(readIniEntry(path, "WINDOW", "Position", "0,0,540,720"), "0,0,540,720");
    writeIniEntry(path, "WINDOW", "Position", "1,2,3,4");
    // The added lines end in a bare line feed, as the garbage does; its lone `\r` is not part of a
    // line end.
    EXPECT_EQ(TempFolder::contents(path), garbage + "[WINDOW]\nPosition=1,2,3,4\n");
    EXPECT_EQ(readIniEntry(path, "WINDOW", "Position", ""), "1,2,3,4");
}

TEST(IniFile, AFailedSaveLeavesTheFileAsItWas)
{
    TempFolder folder;
    auto path = folder.put("drf.ini", settings);
    IniFile ini = IniFile::load(path);
    ini.write("WINDOW", "Position", "0,0,0,0");
    {
        // The save's second file operation fails, after a first one has gone through, and the
        // settings file must still hold its former bytes.
        ScopedFault fault(2);
        EXPECT_THROW(ini.save(), drf::Error);
    }
    EXPECT_EQ(TempFolder::contents(path), settings);
}
