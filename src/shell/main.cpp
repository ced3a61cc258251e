// `drf`: the module's program. Finds the module folder and the host, checks that the module folder
// can be written, and runs the main window until the user quits.

#include "base/error.h"
#include "platform/temporary_folder.h"
#include "shell/environment.h"
#include "shell/host_detection.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/release35_host.h"
#include "shell/settings.h"
#include "shell/write_probe.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>

namespace {

/// True when the window system can be reached; otherwise says so on the error output.
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("drf : aucun affichage disponible (ni DISPLAY ni WAYLAND_DISPLAY). Lancez le programme "
                   "dans une session graphique, ou sous xvfb-run.\n",
                   stderr);
        return false;
    }
#endif
    return true;
}

std::filesystem::path programPath()
{
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdU16String());
}

int run(QApplication& application)
{
    using namespace drf::shell;
    const auto moduleFolder = moduleFolderOf(programPath(), StartKind::Program);
    auto detection = detectHost(moduleFolder);
    auto& installation = detection.installation;
    std::filesystem::current_path(installation.velmdrf);
    MessageBoxFeedback messages(installation, nullptr);
    if (const auto failure = copyRelease35Owners(installation))
        messages.monmessage(*failure);

    if (const auto refusal = probeModuleFolder(installation)) {
        messages.monmessage(*refusal);
        return 1;
    }
    drf::platform::TemporaryFolder temporary;
    installation.velmtmp = temporary.path();

    const auto settingsFile = installation.velmdrf / settingsFileName;
    MainWindow window({.installation = installation,
                       .settings = loadSettings(settingsFile),
                       .settingsFile = settingsFile,
                       .temporary = temporary});
    window.initdefaut(detection.mode);
    window.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable())
        return 2;
    QApplication application(argc, argv);
    QApplication::setApplicationName("drf");
    drf::shell::installFrenchEnvironment(application);
    try {
        return run(application);
    } catch (const drf::Error& error) {
        QMessageBox::critical(nullptr, "Module DRF", QString::fromUtf8(error.what()));
        return 1;
    }
}
