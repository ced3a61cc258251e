/*
 * Writes settings files, loads them, saves them and compares either the resulting Settings or the
 * exact text. Loading falls back to a built-in value for each entry that is missing or garbled;
 * saving changes the entries kept at exit and leaves the other lines alone. The helpers turn UTF-8
 * test text into Windows-1252 with CRLF ends and back, so the expected texts stay readable. Saving
 * is also tried with an injected fault, where the old file must survive.
 */
#include "shell/settings.h"

#include "base/text.h"
#include "platform/fault_injector.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drf;
using namespace drf::shell;

namespace {

// Takes the day first, as the dates in the file are written: 31/12/2011 is date(31, 12, 2011).
Date date(int day, int month, int year)
{
    return Date::fromYmd(year, month, day);
}

/// The file as Windows writes it: Windows-1252, CRLF line ends.
std::filesystem::path putSettings(const TempFolder& folder, const std::string& utf8)
{
    return folder.put("drf.ini", toCp1252(replaceAll(utf8, "\n", "\r\n")));
}

// The reverse of putSettings. A line end without its carriage return would pass unseen here; the
// test of the shipped file looks at raw bytes instead.
std::string settingsText(const std::filesystem::path& file)
{
    return replaceAll(fromCp1252(TempFolder::contents(file)), "\r\n", "\n");
}

} // namespace

TEST(Settings, WithoutAFileTheBuiltInValuesHoldAndExitWritesThreeSections)
{
    TempFolder folder;
    std::filesystem::path file = settingsFile(folder.path());
    ASSERT_EQ(file, folder / "drf.ini");

    Settings settings = loadSettings(file);

    // The third number is the height and the fourth the width, as in the Position entry.
    EXPECT_EQ(settings.position, (WindowPosition{0, 0, 540, 720}));
    EXPECT_EQ(settings.declaration.fiscannee, 2011);
    EXPECT_EQ(settings.declaration.fiscdeb, date(1, 1, 2011));
    EXPECT_EQ(settings.declaration.fiscfin, date(31, 12, 2011));
    EXPECT_TRUE(settings.declaration.cdeb.isEmpty());
    EXPECT_EQ(settings.modemenu, "V40");
    EXPECT_EQ(settings.masterPassword, std::nullopt);

    ASSERT_TRUE(saveSettings(file, settings));
    // The height is written 20 lower than it is held: 540 becomes 520. Sections that exit does not
    // own, such as INITIALISATION, are not created.
    EXPECT_EQ(settingsText(file), "[WINDOW]\n"
                                  "Position=0,0,520,720\n"
                                  "[DOCUMENTATION]\n"
                                  "Afficher=1\n"
                                  "PageDroite=1\n"
                                  "PleinePage=0\n"
                                  "PageInitiale=accueil.html\n"
                                  "[FONCIER2003]\n"
                                  "DateDebut=01/01/2011\n"
                                  "Datefin=31/12/2011\n");
}

TEST(Settings, ReadsEveryEntryAsItsType)
{
    TempFolder folder;
    // Names of sections and entries vary in case here, and some values carry blanks or quotes.
    // These must not change what is read: " 1 " counts as 1 and the quotes around the reader's
    // path go.
    putSettings(folder, "[window]\n"
                        "position=10, 20, 600, 1024\n"
                        "[FONCIER2003]\n"
                        "DateDebut=01/07/2010\n"
                        "DateFin=30/06/2011\n"
                        "[INITIALISATION]\n"
                        "ModeMenu=SYSTEM\n"
                        "MotDePasse=480625\n"
                        "[DOCUMENTATION]\n"
                        "Afficher=0\n"
                        "PageDroite=oui\n"
                        "PleinePage=1\n"
                        "PageInitiale=sommaire.htm\n"
                        "[COULEURS]\n"
                        "FichierStyle=bleu.ini\n"
                        "[CONVERSION]\n"
                        "DebutC=01/01/2009\n"
                        "FinC=31/12/2011\n"
                        "Honor= 1 \n"
                        "Honorttc=1\n"
                        "[FONCIER]\n"
                        "Annee=2010\n"
                        "Meuble=5\n"
                        "[VELM41]\n"
                        "vPathInit=C:\\Program Files\\Velmora 4\\\n"
                        "[PDF]\n"
                        "PDFModeAuto=1\n"
                        "PDFReader=\"C:\\Lecteurs PDF\\lecteur.exe\"\n");

    Settings expected;
    expected.position = {10, 20, 600, 1024};
    // The year comes from FONCIER and the two dates from FONCIER2003, so the year 2010 stands
    // beside a period that ends in 2011.
    expected.declaration = {.fiscannee = 2010,
                            .fiscdeb = date(1, 7, 2010),
                            .fiscfin = date(30, 6, 2011),
                            .cdeb = date(1, 1, 2009),
                            .cfin = date(31, 12, 2011),
                            .fischonor = true,
                            .fischonorttc = true,
                            .fiscmeuble = 5};
    // The second flag is true because "oui" is not 0; these flags do not need a 1.
    expected.documentation = {false, true, true, "sommaire.htm"};
    expected.modemenu = "SYSTEM";
    expected.ficcouleurs = "bleu.ini";
    expected.vPathInit = "C:\\Program Files\\Velmora 4\\";
    expected.pdf = {true, "C:\\Lecteurs PDF\\lecteur.exe"};
    expected.masterPassword = 480625;
    // The file is renamed in upper case to show that settingsFile finds it and returns the name as
    // it is on disk.
    std::filesystem::rename(folder / "drf.ini", folder / "DRF.INI");
    std::filesystem::path file = settingsFile(folder.path());
    EXPECT_EQ(file, folder / "DRF.INI");
    EXPECT_EQ(loadSettings(file), expected);
    // The PDF entries can also be read by themselves and must agree with the full load.
    EXPECT_EQ(readPdfSettings(file), expected.pdf);
}

TEST(Settings, ExitRewritesOnlyItsOwnEntriesAndKeepsCommentsAndOrder)
{
    TempFolder folder;
    // The entries are out of order, spelled in other cases and mixed with comments and a blank
    // line, all of which a save must keep.
    const std::string before = "; Paramétrage de l'agence\n"
                               "[FONCIER2003]\n"
                               "; période en cours\n"
                               "datefin=31/12/2010\n"
                               "DateDebut=01/01/2010\n"
                               "[WINDOW]\n"
                               "Position=0,0,540,720\n"
                               "\n"
                               "[DOCUMENTATION]\n"
                               "Afficher=oui\n"
                               "PAGEINITIALE=accueil.html\n"
                               "[FONCIER]\n"
                               "Annee=2010\n"
                               "; Meuble= vide : pas de location meublée\n";
    auto file = putSettings(folder, before);
    Settings settings = loadSettings(file);
    ASSERT_TRUE(settings.documentation.docafficher) << "any text but 0 is true";
    // The position is the one value the test changes; the other differences in the saved text come
    // from the way exit writes its entries.
    settings.position = {30, 40, 600, 800};

    ASSERT_TRUE(saveSettings(file, settings));

    // "oui" is rewritten as 1, and the height 600 as 580. Entries found under another spelling
    // keep it, as PAGEINITIALE does, while the missing PageDroite and PleinePage are added at the
    // end of their own section, ahead of [FONCIER].
    EXPECT_EQ(settingsText(file), "; Paramétrage de l'agence\n"
                                  "[FONCIER2003]\n"
                                  "; période en cours\n"
                                  "datefin=31/12/2010\n"
                                  "DateDebut=01/01/2010\n"
                                  "[WINDOW]\n"
                                  "Position=30,40,580,800\n"
                                  "\n"
                                  "[DOCUMENTATION]\n"
                                  "Afficher=1\n"
                                  "PAGEINITIALE=accueil.html\n"
                                  "PageDroite=1\n"
                                  "PleinePage=0\n"
                                  "[FONCIER]\n"
                                  "Annee=2010\n"
                                  "; Meuble= vide : pas de location meublée\n");
    // Loading does not add back the 20 that saving took off.
    EXPECT_EQ(loadSettings(file).position.height, 580) << "the stored height, as it stands";
}

TEST(Settings, TheDeclarationPeriodWinsOverTheOneStoredAtExitAndIsWhatExitStores)
{
    TempFolder folder;
    auto file = putSettings(folder, "[FONCIER2003]\n"
                                    "DateDebut=01/01/2010\n"
                                    "DateFin=31/12/2010\n"
                                    "[FONCIER]\n"
                                    "DateDebut=01/04/2011\n");

    Settings settings = loadSettings(file);
    // The choice is made date by date: the start comes from FONCIER, which has one, and the end
    // from FONCIER2003, since FONCIER gives none.
    EXPECT_EQ(settings.declaration.fiscdeb, date(1, 4, 2011));
    EXPECT_EQ(settings.declaration.fiscfin, date(31, 12, 2010));
    ASSERT_TRUE(saveSettings(file, settings));

    std::string after = settingsText(file);
    // The start date in use, 01/04/2011, is stored over the older 01/01/2010, whereas the entry in
    // FONCIER stays as it was.
    EXPECT_NE(after.find("[FONCIER2003]\nDateDebut=01/04/2011\nDateFin=31/12/2010\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("[FONCIER]\nDateDebut=01/04/2011\n"), std::string::npos) << after;
}

TEST(Settings, AGarbledValueGivesItsDefaultAndTheOthersStillCount)
{
    struct Case
    {
        std::string section, key, value;
    };
    // Position needs exactly four numbers and a height above 0. A date must exist in the calendar,
    // which 31 February does not, and a year of "11" is not completed to 2011. For Honor and
    // Honorttc, "oui" and "2" leave the default, unlike the documentation flags, where any text
    // but 0 is true.
    const Case cases[] = {
        {"WINDOW", "Position", "10,20,540"},
        {"WINDOW", "Position", "10,20,540,720,5"},
        {"WINDOW", "Position", "10,vingt,540,720"},
        {"WINDOW", "Position", "10,20,0,720"},
        {"WINDOW", "Position", ""},
        {"FONCIER2003", "DateDebut", "31/02/2011"},
        {"FONCIER2003", "DateFin", ""},
        {"FONCIER", "DateDebut", "bientôt"},
        {"FONCIER", "Annee", "11"},
        {"FONCIER", "Annee", "deux mille onze"},
        {"FONCIER", "Meuble", "meublé"},
        {"CONVERSION", "DebutC", "1er janvier"},
        {"CONVERSION", "Honor", "oui"},
        {"CONVERSION", "Honorttc", "2"},
        {"INITIALISATION", "MotDePasse", "secret"},
    };
    for (const Case& c : cases) {
        // Adds the entry being tried to the message of a failed check, since all the cases share
        // one assertion.
        SCOPED_TRACE(c.section + " " + c.key + "=" + c.value);
        TempFolder folder;
        // A good entry follows the bad one, in a later section, to show that reading goes on after
        // it.
        auto file = putSettings(folder, "[" + c.section + "]\n" + c.key + "=" + c.value +
                                            "\n[COULEURS]\nFichierStyle=bleu.ini\n");

        Settings expected;
        expected.ficcouleurs = "bleu.ini";
        EXPECT_EQ(loadSettings(file), expected);
    }
}

TEST(Settings, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    TempFolder folder;
    auto file = putSettings(folder, "; à garder\n[WINDOW]\nPosition=1,2,540,720\n");
    const std::string before = TempFolder::contents(file);
    Settings settings;

    // Set after the file has been written and read, so that the first operation it counts is one
    // made by saveSettings.
    platform::ScopedFault fault(1, platform::FileFailure::AccessDenied);
    // A failed save is told through the return value and does not throw.
    EXPECT_FALSE(saveSettings(file, settings));
    EXPECT_EQ(TempFolder::contents(file), before);
}

TEST(Settings, TheChosenHostFolderReplacesTheStoredOneWhateverTheKeysCase)
{
    TempFolder folder;
    auto file = putSettings(folder, "[VELM41]\nvPathInit=C:\\Ancien\\\n");

    // The folder's closing backslash is stored with it and comes back on loading. The entry keeps
    // its spelling and place; the old folder is overwritten, not joined by a second entry.
    ASSERT_TRUE(storeHostFolder(file, "D:\\Gestion locative\\Velmora\\"));

    EXPECT_EQ(settingsText(file), "[VELM41]\nvPathInit=D:\\Gestion locative\\Velmora\\\n");
    EXPECT_EQ(loadSettings(file).vPathInit, "D:\\Gestion locative\\Velmora\\");
}

TEST(Settings, TheShippedFileIsWindows1252AndGivesTheInstallationsSettings)
{
    const std::string bytes = TempFolder::contents(DRF_SHIPPED_SETTINGS);
    ASSERT_FALSE(bytes.empty());
    // In Windows-1252 the accented letter is the single byte E9, where UTF-8 would take two.
    // Finding it followed by CRLF settles both the encoding and the line ends.
    EXPECT_NE(bytes.find("; Param\xE9trage du Module DRF\r\n"), std::string::npos);

    Settings shipped = loadSettings(DRF_SHIPPED_SETTINGS);

    EXPECT_EQ(shipped.masterPassword, 480625);
    EXPECT_GE(shipped.position.width, 1280) << "eight address columns and their total";
    Settings expected;
    // The position is copied over because it has been checked by its own rule above. Apart from
    // it, the password and the PDF mode, the shipped file must equal the built-in values, so a
    // changed default must be changed in that file too.
    expected.position = shipped.position;
    expected.masterPassword = 480625;
    expected.pdf.pdfModeAuto = true;
    EXPECT_EQ(shipped, expected) << "every other entry is shipped at its default";
}
