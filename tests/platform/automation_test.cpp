#include "base/error.h"
#include "platform/automation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace drf::platform;
using testing::ElementsAre;

namespace {

/// What a stand-in main window was told by its client.
struct WindowLog
{
    std::vector<AutomationValue> starts;
    bool visible = false;
};

/// A stand-in of the main window under automation: `initdefaut` and a `visible` property.
std::unique_ptr<AutomationObject> mainWindow(WindowLog& log)
{
    auto window = std::make_unique<AutomationDispatch>("drf2009.monappli");
    window->addMethod("initdefaut", [&log](std::span<AutomationValue> arguments) {
        // A call without arguments is logged too, as a default value, so `starts` grows by one
        // entry per call.
        log.starts.push_back(arguments.empty() ? AutomationValue() : arguments[0]);
        return AutomationValue();
    });
    // The lambdas hold `log` by reference, so the log must outlive the window; the tests declare
    // it before the registry and the window.
    window->addProperty(
        "Visible", [&log] { return AutomationValue(log.visible); },
        [&log](const AutomationValue& value) { log.visible = value == AutomationValue(true); });
    return window;
}

/// A stand-in of the host's session component: `initvp` reads the folders from the pairs that it
/// is given and fills in its own, `sessionactive` names the session, `velmdata` is read only here.
std::unique_ptr<AutomationObject> sessionComponent()
{
    auto session = std::make_unique<AutomationDispatch>("talkov01.objsession");
    // Two lambdas use this string after the function has returned, so they share its ownership; a
    // reference to a local would dangle.
    auto root = std::make_shared<std::string>();
    session->addMethod("initvp", [root](std::span<AutomationValue> arguments) {
        // Bound by reference: a copy here would keep the change to `VELMTMP` from reaching the
        // caller's array.
        auto& pairs = std::get<AutomationArray>(arguments[0].data);
        for (auto& pair : pairs) {
            if (pair.at(0) == AutomationValue("VPATHINIT"))
                *root = std::get<std::string>(pair.at(1).data);
            if (pair.at(0) == AutomationValue("VELMTMP"))
                pair.at(1) = "C:\\Temp";
        }
        return AutomationValue(true);
    });
    session->addMethod("sessionactive", [root](std::span<AutomationValue>) {
        // The name depends on an earlier `initvp` that passed `C:\VELM` as `VPATHINIT`; before
        // that the root is empty and so is the answer. The blanks around the name are deliberate
        // data, which the test expects back untrimmed.
        return AutomationValue(*root == "C:\\VELM" ? "  Agence Nord " : "");
    });
    session->addProperty("velmdata", [] { return AutomationValue("C:\\VELM\\Data"); });
    return session;
}

} // namespace

TEST(Automation, ClassesAreCreatedByNameWhateverItsCase)
{
    WindowLog log;
    AutomationRegistry registry;
    registry.add("drf2009.monappli", [&log] { return mainWindow(log); });

    for (const char* name : {"drf2009.monappli", "DRF2009.MonAppli"})
        EXPECT_NE(createAutomationObject(registry, name), nullptr) << name;
    // One letter too many, a mere prefix, no name at all, and a well-formed name that was not
    // registered here: each gives null, not an exception.
    for (const char* name : {"drf2009.monapplix", "drf2009", "", "talkov01.objsession"})
        EXPECT_EQ(createAutomationObject(registry, name), nullptr) << name;
    // Names that differ only in case count as duplicates, and the second registration throws.
    EXPECT_THROW(registry.add("DRF2009.MONAPPLI", [&log] { return mainWindow(log); }), std::logic_error);
}

TEST(Automation, AClientStartsTheMainWindowAndShowsIt)
{
    WindowLog log;
    AutomationRegistry registry;
    registry.add("drf2009.monappli", [&log] { return mainWindow(log); });

    auto window = createAutomationObject(registry, "drf2009.monappli");
    AutomationValue automationStart[] = {1};
    window->call("InitDefaut", automationStart);
    window->set("visible", true);

    EXPECT_THAT(log.starts, ElementsAre(AutomationValue(1)));
    EXPECT_TRUE(log.visible);
    EXPECT_EQ(window->get("VISIBLE"), AutomationValue(true));
}

TEST(Automation, AMethodChangesTheArrayThatItIsGiven)
{
    auto session = sessionComponent();
    AutomationValue pairs[] = {AutomationArray{{"VPATHINIT", "C:\\VELM"},
                                               {"VELMSYS", "C:\\VELM\\System"},
                                               {"VELMTMP", ""},
                                               {"VELMDATA", "C:\\VELM\\Data"}}};

    EXPECT_EQ(session->call("initvp", pairs), AutomationValue(true));
    EXPECT_EQ(session->call("sessionactive"), AutomationValue("  Agence Nord "));
    // Pair 2 is `VELMTMP`, passed in with an empty value; the folder seen here was written by the
    // method.
    EXPECT_EQ(std::get<AutomationArray>(pairs[0].data).at(2).at(1), AutomationValue("C:\\Temp"));
}

TEST(Automation, AnUnknownOrReadOnlyMemberIsAnErrorNamingTheObject)
{
    auto session = sessionComponent();
    // Returns a fixed text when nothing is thrown, so a missing error shows up as a plain mismatch
    // of strings.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const drf::Error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };

    EXPECT_EQ(message([&] { session->call("sessionclose"); }),
              "Membre inconnu de l'objet talkov01.objsession : sessionclose");
    EXPECT_EQ(message([&] { session->get("velmdrf"); }),
              "Membre inconnu de l'objet talkov01.objsession : velmdrf");
    // `initvp` exists, but as a method: setting it is reported as an unknown member, not as a
    // read-only one.
    EXPECT_EQ(message([&] { session->set("initvp", 1); }),
              "Membre inconnu de l'objet talkov01.objsession : initvp");
    // The lookup ignores case, yet the message repeats the caller's spelling, `VelmData`, not the
    // registered `velmdata`.
    EXPECT_EQ(message([&] { session->set("VelmData", "D:\\Autre"); }),
              "Propriété en lecture seule de l'objet talkov01.objsession : VelmData");
}
