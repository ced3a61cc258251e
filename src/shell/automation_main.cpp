// `automation`: starts the main window the way an automation client does, by its class name and
// `initdefaut` 1, and keeps it alive until it is closed.

#include "base/error.h"
#include "shell/automation_class.h"
#include "shell/environment.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    drf::shell::installFrenchEnvironment(application);
    drf::platform::AutomationRegistry registry;
    drf::shell::registerMainWindowClass(
        registry, std::filesystem::path(QCoreApplication::applicationFilePath().toStdU16String()));
    try {
        auto window = drf::platform::createAutomationObject(registry, drf::shell::mainWindowClassName);
        drf::platform::AutomationValue option(1);
        window->call("initdefaut", std::span(&option, 1));
        window->set("visible", true);
        return application.exec();
    } catch (const drf::Error& error) {
        QMessageBox::critical(nullptr, "Module DRF", QString::fromUtf8(error.what()));
        return 1;
    }
}
