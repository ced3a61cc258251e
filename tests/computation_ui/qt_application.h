#pragma once
/// The one application object of the dialog tests, created on first use and drawing offscreen,
/// so that the tests need no display. It is never destroyed: at exit the input devices that the
/// simulated clicks created would outlive it.

#include <QApplication>

namespace drf::testing {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "drf_computation_ui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

} // namespace drf::testing
