#pragma once
/// The application object of the widget tests, which the tests' entry point holds.

#include <QApplication>

namespace drf::shell::testing {

inline QApplication& application()
{
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace drf::shell::testing
