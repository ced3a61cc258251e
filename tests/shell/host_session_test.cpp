#include "shell/host_session.h"

#include "base/error.h"
#include "platform/path.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace drf::shell {
namespace {

namespace fs = std::filesystem;
using tables::HostRelease;

/// What a stand-in session component was asked, and what it answers.
struct SessionScript
{
    /// The answer of `sessionactive`; nothing makes the call fail.
    std::optional<std::string> session = "Agence Nord";
    bool initvpFails = false;

    int created = 0;
    platform::AutomationArray pairs;
    std::optional<std::string> velmdata;
};

/// The registry of a process whose own "talkov01.objsession" plays the host's component.
platform::AutomationRegistry standInSession(SessionScript& script)
{
    platform::AutomationRegistry classes;
    classes.add("Talkov01.ObjSession", [&script] {
        ++script.created;
        auto session = std::make_unique<platform::AutomationDispatch>("talkov01.objsession");
        session->addMethod("initvp", [&script](std::span<platform::AutomationValue> arguments) {
            if (script.initvpFails)
                throw Error("Échec de l'appel initvp");
            script.pairs = std::get<platform::AutomationArray>(arguments[0].data);
            return platform::AutomationValue(true);
        });
        session->addMethod("sessionactive", [&script](std::span<platform::AutomationValue>) {
            if (!script.session)
                throw Error("Échec de l'appel sessionactive");
            return platform::AutomationValue(*script.session);
        });
        session->addProperty(
            "velmdata", [&script] { return platform::AutomationValue(script.velmdata.value_or("")); },
            [&script](const platform::AutomationValue& value) {
                script.velmdata = std::get<std::string>(value.data);
            });
        return session;
    });
    return classes;
}

class HostSessionTest : public ::testing::Test
{
protected:
    HostSessionTest()
    {
        installation.versionvelm = HostRelease::V40;
        installation.vpathinit = folder.path();
        installation.velmsys = folder / "System";
        installation.velmdata = folder / "Data";
        for (const char* sub : {"System", "Data", "Agence Nord"})
            fs::create_directories(folder / sub);
    }

    fs::path drfkov() { return Drfkov(installation, standInSession(script)); }

    TempFolder folder;
    tables::Installation installation;
    SessionScript script;
};

TEST_F(HostSessionTest, TheActiveSessionsFolderIsUsedAndToldToTheComponent)
{
    script.session = "  Agence Nord  ";

    EXPECT_EQ(drfkov(), folder / "Agence Nord");

    EXPECT_EQ(script.velmdata, platform::toUtf8(folder / "Agence Nord"));
    auto pair = [](const char* name, const fs::path& value) {
        return std::vector<platform::AutomationValue>{name, platform::toUtf8(value)};
    };
    auto blank = [](const char* name) { return std::vector<platform::AutomationValue>{name, ""}; };
    EXPECT_EQ(script.pairs, (platform::AutomationArray{
                                pair("VPATHINIT", folder.path()), pair("VELMSYS", folder / "System"),
                                blank("VELMWORD"), blank("VELMDOC"), blank("VELMTMP"), blank("VELMDRF"),
                                pair("VELMDATA", folder / "Data"), blank("LIEN_LOT_ASSOCIE")}));

    installation.versionvelm = HostRelease::V50;
    EXPECT_EQ(drfkov(), folder / "Agence Nord");
}

TEST_F(HostSessionTest, WithoutAUsableSessionTheDataFolderStaysAsItIs)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> session;
        bool initvpFails = false;
    };
    const Case cases[] = {
        {"no session named", ""},
        {"a session without its folder", "Agence Sud"},
        {"a failing initvp", "Agence Nord", true},
        {"a failing sessionactive", std::nullopt},
        {"a name that leads out of the installation", "../Agence Nord"},
        {"a name that climbs", ".."},
        {"an absolute path", platform::toUtf8(folder / "Agence Nord")},
    };
    for (const auto& c : cases) {
        script = {.session = c.session, .initvpFails = c.initvpFails};

        EXPECT_EQ(drfkov(), folder / "Data") << c.what;

        EXPECT_EQ(script.created, 1) << c.what;
        EXPECT_EQ(script.velmdata, std::nullopt) << c.what;
    }
}

TEST_F(HostSessionTest, AReleaseThreeFiveHostHasNoSession)
{
    installation.versionvelm = HostRelease::V35;

    EXPECT_EQ(drfkov(), folder / "Data");
    EXPECT_EQ(script.created, 0);
}

TEST_F(HostSessionTest, WithoutTheComponentNoSessionIsUsed)
{
    EXPECT_EQ(Drfkov(installation, platform::AutomationRegistry()), folder / "Data");
}

} // namespace
} // namespace drf::shell
