#pragma once
/// The one application object of the dialog tests, created on first use and drawing offscreen,
/// so that the tests need no display.

#include <QApplication>

namespace drf::testing {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "drf_computation_ui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

} // namespace drf::testing
