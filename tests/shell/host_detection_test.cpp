#include "shell/host_detection.h"

#include "platform/temp_folder.h"
#include "platform/version_resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drf;
using namespace drf::shell;
using tables::HostRelease;
using tables::Installation;
namespace fs = std::filesystem;

namespace {

/// A stand-in host executable whose version resource holds `version` ("4.2.0.1021").
void putExecutable(const TempFolder& folder, const std::string& name, const std::string& version)
{
    fs::path path = folder / name;
    fs::create_directories(path.parent_path());
    platform::VersionResource resource;
    resource.fileVersionText = version;
    platform::writeVersionOnlyExecutable(path, resource);
}

struct Layout
{
    std::string story;
    std::vector<std::pair<std::string, std::string>> executables; ///< path in the host folder, version
    std::string moduleFolder = "Module DRF";                      ///< in the host folder
    StartMode mode = StartMode::HostFound;
    HostRelease release = HostRelease::V40;
    std::string vpathinit;   ///< in the host folder; "" for the host folder itself
    bool ownFolders = false; ///< the module's own Data, System and Conversion folders
    std::string happli;      ///< "" when no version was read
    std::string hversion;
};

} // namespace

TEST(HostDetection, FindsTheHostBesideOrBelowTheModuleFolderWhateverTheCase)
{
    const std::vector<Layout> layouts = {
        {.story = "release 4.1 beside the module, name in capitals",
         .executables = {{"VELM41.EXE", "4.1.0.1021"}},
         .happli = "Velmora Module DRF",
         .hversion = "4.1"},
        {.story = "4.1 and 5.0 both there: the last of the three gives release and captions",
         .executables = {{"velm41.exe", "4.1.0.1021"}, {"Velm50.exe", "5.0.0.2107"}},
         .release = HostRelease::V50,
         .happli = "Dorvanel Module DRF",
         .hversion = "5.0"},
        {.story = "4.2 wins over 3.5, so no conversion",
         .executables = {{"velm42.exe", "4.2.0.1021"}, {"velm35.exe", ""}},
         .happli = "Velmora Module DRF",
         .hversion = "4.2"},
        {.story = "release 3.5: the module's own folders and no captions",
         .executables = {{"velm35.exe", "3.5.0.1021"}},
         .release = HostRelease::V35,
         .ownFolders = true},
        {.story = "a host sub-folder beside the module folder becomes the host folder",
         .executables = {{"Velm42/VELM42.exe", "4.2.0.1021"}},
         .vpathinit = "Velm42",
         .happli = "Velmora Module DRF",
         .hversion = "4.2"},
        {.story = "of two host sub-folders, velm50 comes first",
         .executables = {{"velm41/velm41.exe", "4.1.0.1021"}, {"velm50/velm50.exe", "5.0.0.1021"}},
         .release = HostRelease::V50,
         .vpathinit = "velm50",
         .happli = "Velmora Module DRF",
         .hversion = "5.0"},
        {.story = "a module inside a FORMS folder of the host folder looks one level higher",
         .executables = {{"velm41.exe", "4.1.0.1021"}},
         .moduleFolder = "FORMS/Module DRF",
         .happli = "Velmora Module DRF",
         .hversion = "4.1"},
        {.story = "a sub-folder named after the host without its executable is no host",
         .executables = {{"velm50/lisez-moi.exe", "5.0.0.1021"}},
         .mode = StartMode::HostNotFound},
        {.story = "nothing there", .mode = StartMode::HostNotFound},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.story);
        TempFolder host;
        for (const auto& [name, version] : layout.executables)
            putExecutable(host, name, version);
        fs::path module = host / layout.moduleFolder;
        fs::create_directories(module);

        HostDetection detection = detectHost(module);

        const Installation& found = detection.installation;
        fs::path vpathinit = layout.vpathinit.empty() ? host.path() : host / layout.vpathinit;
        EXPECT_EQ(detection.mode, layout.mode);
        EXPECT_EQ(found.velmdrf, module);
        EXPECT_EQ(found.velmdrfd, module / "Datadrf");
        EXPECT_EQ(found.vpathinit, vpathinit);
        if (layout.mode == StartMode::HostNotFound) {
            EXPECT_TRUE(found.velmdata.empty());
        } else {
            EXPECT_EQ(found.versionvelm, layout.release);
            fs::path dataParent = layout.ownFolders ? module : vpathinit;
            EXPECT_EQ(found.velmdata, dataParent / "Data");
            EXPECT_EQ(found.velmsys, dataParent / "System");
        }
        EXPECT_EQ(found.velmdrfc, layout.ownFolders ? module / "Conversion" : fs::path());
        EXPECT_EQ(found.happli, layout.happli);
        EXPECT_EQ(found.hversion, layout.hversion);
        EXPECT_EQ(found.hvvelm, DRF_HOST_RELEASES);
    }
}

TEST(HostDetection, TakesTheHostsFoldersAsTheyAreSpelt)
{
    TempFolder host;
    putExecutable(host, "velm50.exe", "5.0.0.1021");
    fs::create_directories(host / "DATA");
    fs::create_directories(host / "system");
    fs::create_directories(host / "Module DRF");

    Installation found = detectHost(host / "Module DRF").installation;

    EXPECT_EQ(found.velmdata, host / "DATA");
    EXPECT_EQ(found.velmsys, host / "system");
}

TEST(HostDetection, AnExecutableWithoutAReadableVersionGivesEmptyCaptionsAndTheStartGoesOn)
{
    TempFolder host;
    host.put("velm42.exe", "pas un exécutable");
    fs::create_directories(host / "Module DRF");

    HostDetection detection = detectHost(host / "Module DRF");

    EXPECT_EQ(detection.mode, StartMode::HostFound);
    EXPECT_EQ(detection.installation.versionvelm, HostRelease::V40);
    EXPECT_EQ(detection.installation.happli, "");
    EXPECT_EQ(detection.installation.hcopyright, "");
}

TEST(HostDetection, TheBrandDigitOfTheFileVersionChoosesTheCaptions)
{
    struct Case
    {
        std::string fileVersion;
        std::string happlivelm, hcopyright, hversion;
    };
    const Case cases[] = {
        {"4.2.0.1021", "Velmora", "TALMERIC", "4.2"},
        {"5.0.0.2107", "Dorvanel", "OSTREL", "5.0"},
        {"4.1.0.3001", "Velmora", "TALMERIC", "4.1"}, // another digit keeps the build's captions
        {"4.2.0.12", "Velmora", "TALMERIC", "4.2"},   // last four "0.12": the digit is 0
        {"", "Velmora", "TALMERIC", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        Installation installation;
        installation.happlivelm = "ancien";
        platform::VersionResource version;
        version.fileVersionText = c.fileVersion;

        applyHostVersion(installation, version);

        EXPECT_EQ(installation.happlivelm, c.happlivelm);
        EXPECT_EQ(installation.hcopyright, c.hcopyright);
        EXPECT_EQ(installation.happli, c.happlivelm + " Module DRF");
        EXPECT_EQ(installation.hversion, c.hversion);
        EXPECT_EQ(installation.hdrf, "2011");
    }
}

TEST(ModuleFolder, ClimbsOutOfAProgramSubFolderOnlyWhenItIsTheLastFolder)
{
    struct Case
    {
        std::string program;
        StartKind kind;
        std::string module;
    };
    const Case cases[] = {
        {"/srv/Velmora/Module DRF/drf.exe", StartKind::Program, "/srv/Velmora/Module DRF"},
        {"/srv/Velmora/Module DRF/FORMS/drf.exe", StartKind::Program, "/srv/Velmora/Module DRF"},
        {"/srv/Velmora/Module DRF/Progs/drf.exe", StartKind::Program, "/srv/Velmora/Module DRF"},
        {"/srv/PROGS/Module DRF/drf.exe", StartKind::Program, "/srv/PROGS/Module DRF"},
        {"/srv/Velmora/Mes FORMSULAIRES/drf.exe", StartKind::Program, "/srv/Velmora/Mes FORMSULAIRES"},
        {"/srv/Velmora/Module DRF/LIBS/drf.exe", StartKind::Program, "/srv/Velmora/Module DRF/LIBS"},
        {"/srv/Velmora/Module DRF/LIBS/drf.exe", StartKind::Automation, "/srv/Velmora/Module DRF"},
        {"/srv/Velmora/Module DRF/FORMS/drf.exe", StartKind::Automation, "/srv/Velmora/Module DRF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(moduleFolderOf(platform::fromUtf8(c.program), c.kind), platform::fromUtf8(c.module));
    }
}

TEST(ReleaseCheck, EndsTheProgramWithAMessageForAReleaseThatTheBuildRefuses)
{
    struct Case
    {
        std::string hvvelm;
        HostRelease release;
        bool refused;
        std::string messagePart;
    };
    const Case cases[] = {
        {"V40;V50", HostRelease::V40, false, ""},   {"V40;V50", HostRelease::V50, false, ""},
        {"V40;V50", HostRelease::V35, true, "3.5"}, {"V35;V40;V50", HostRelease::V35, false, ""},
        {"V50", HostRelease::V40, true, "4 et 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hvvelm + " " + std::string(tables::releaseCode(c.release)));
        Installation installation;
        installation.hvvelm = c.hvvelm;
        installation.versionvelm = c.release;

        std::optional<std::string> message = refusedReleaseMessage(installation);

        ASSERT_EQ(message.has_value(), c.refused);
        if (message) {
            EXPECT_THAT(*message, testing::HasSubstr(c.messagePart));
        }
    }
}

TEST(HostSearch, AStoredFolderIsCutAtItsLastSeparatorAndCountsWhenItHoldsTheRelease41Executable)
{
    TempFolder folders;
    putExecutable(folders, "Velmora 4/velm41.exe", "4.1.0.1021");
    putExecutable(folders, "Velmora 5/velm50.exe", "5.0.0.1021");
    fs::path host41 = folders / "Velmora 4";
    std::string stored = vPathInitValue(host41);
    ASSERT_TRUE(stored.ends_with("Velmora 4\\"));

    EXPECT_EQ(storedHostFolder(stored), host41);
    EXPECT_EQ(storedHostFolder(platform::toUtf8(host41 / "velm41.exe")), host41);
    EXPECT_EQ(storedHostFolder(platform::toUtf8(host41)), folders.path()) << "loses its last component";
    EXPECT_EQ(storedHostFolder(vPathInitValue(folders / "Velmora 5")), folders / "Velmora 5")
        << "the dialog opens there, though it holds no release-4.1 host";
    EXPECT_EQ(storedHostFolder(""), std::nullopt);
    EXPECT_EQ(storedHostFolder("velm41.exe"), std::nullopt);
    EXPECT_TRUE(holdsVelm41(host41));
    EXPECT_FALSE(holdsVelm41(folders / "Velmora 5"));
}

TEST(HostSearch, AHostNotFoundFallsBackOnTheDemonstrationDataAsRelease40)
{
    TempFolder host;
    fs::create_directories(host / "Module DRF");
    HostDetection detection = detectHost(host / "Module DRF");
    ASSERT_EQ(detection.mode, StartMode::HostNotFound);
    Installation& installation = detection.installation;
    installation.versionvelm = HostRelease::V50;

    useDemonstrationData(installation);

    EXPECT_EQ(installation.versionvelm, HostRelease::V40);
    EXPECT_EQ(installation.vpathinit, host.path());
    EXPECT_EQ(installation.velmdata, host / "Module DRF" / "Demo" / "Data");
    EXPECT_EQ(installation.velmsys, host / "Module DRF" / "Demo" / "System");
    EXPECT_EQ(installation.happli, "");

    useHost41(installation, host / "Velmora");
    EXPECT_EQ(installation.vpathinit, host / "Velmora");
    EXPECT_EQ(installation.velmdata, host / "Velmora" / "Data");
}

TEST(ModuleFolder, FindsAFileNamedWithoutAFolderInTheModuleFolderFirstThenItsSubFolders)
{
    TempFolder module;
    module.put("Graphics/valider16.bmp", "");
    module.put("reports/RPTDRF.FRX", "");
    module.put("Forms/rptdrf.frx", "");
    module.put("Rptdrfadr.frx", "");
    module.put("REPORTS/rptdrfadr.frx", "");
    module.put("Autre/absent.frx", "");

    EXPECT_EQ(tables::findModuleFile(module.path(), "valider16.bmp"), module / "Graphics/valider16.bmp");
    EXPECT_EQ(tables::findModuleFile(module.path(), "rptdrf.frx"), module / "Forms/rptdrf.frx")
        << "FORMS before REPORTS";
    EXPECT_EQ(tables::findModuleFile(module.path(), "rptdrfadr.frx"), module / "Rptdrfadr.frx");
    EXPECT_EQ(tables::findModuleFile(module.path(), "absent.frx"), std::nullopt);
}
