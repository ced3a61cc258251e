/*
 * The constructor gives the control a fixed size of 685 by 480, which position tests rely on, and
 * connects the loggers before a test can add handlers of its own. Each logged signal therefore
 * appends its text to `events` before those handlers run, even when they raise more signals.
 * `showControl` leaves the log empty, so a test of what showing raises has to call `show` itself.
 */
#pragma once
/// A control in an application without a screen, and a log of the events it raises in order.

#include "explorer/explorer_control.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// gtest finds `PrintTo` by the argument's type, so it has to be declared in the namespace of
// `QString`, which a Qt build may set to its own. Without it a failure would not print the string
// as plain text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace drf::explorer::testing {

/// The application that the tests' entry point holds.
inline QApplication& application()
{
    // The cast is unchecked: a `QApplication` must exist before the first call.
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

class ExplorerTest : public ::testing::Test
{
protected:
    ExplorerTest()
    {
        control = std::make_unique<ExplorerControl>();
        control->resize(685, 480);
        logEvents();
    }

    /// Shows the control as the active window, as the user sees it.
    void showControl()
    {
        // A failed `ASSERT_TRUE` leaves only this helper; the test that called it goes on.
        control->show();
        control->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
        // Events still queued from showing have to run before the clear, or they would turn up
        // later among those of the test.
        settle();
        events.clear();
    }

    /// Lets the events of what the user did run.
    static void settle() { QCoreApplication::processEvents(); }

    // Builds the text that tests compare with: `ev("LbItemClick", {2, 2})` gives
    // "LbItemClick(2,2)", without spaces.
    std::string ev(const std::string& name, std::initializer_list<int> values)
    {
        std::string entry = name + "(";
        for (auto it = values.begin(); it != values.end(); ++it)
            entry += (it == values.begin() ? "" : ",") + std::to_string(*it);
        return entry + ")";
    }

    std::unique_ptr<ExplorerControl> control;
    std::vector<std::string> events;

private:
    void logEvents()
    {
        auto* c = control.get();
        // No context object is given, so the connection lasts as long as the control, which the
        // fixture owns.
        QObject::connect(c, &ExplorerControl::LbItemClick, [this](int g, int i) {
            events.push_back(ev("LbItemClick", {g, i}));
        });
        QObject::connect(c, &ExplorerControl::LbListChange,
                         [this](int g) { events.push_back(ev("LbListChange", {g})); });
        QObject::connect(c, &ExplorerControl::TrTabChange,
                         [this](int t) { events.push_back(ev("TrTabChange", {t})); });
        QObject::connect(c, &ExplorerControl::TrChange,
                         [this](int n) { events.push_back(ev("TrChange", {n})); });
        QObject::connect(c, &ExplorerControl::LvTabChange,
                         [this](int t) { events.push_back(ev("LvTabChange", {t})); });
        QObject::connect(c, &ExplorerControl::LvChange,
                         [this](int r) { events.push_back(ev("LvChange", {r})); });
        QObject::connect(c, &ExplorerControl::LvItemDblClick, [this](int r, int col) {
            events.push_back(ev("LvItemDblClick", {r, col}));
        });
        QObject::connect(c, &ExplorerControl::LvHeaderClick,
                         [this](int col) { events.push_back(ev("LvHeaderClick", {col})); });
        QObject::connect(c, &ExplorerControl::KeyDown, [this](int k, int s) {
            events.push_back(ev("KeyDown", {k, s}));
        });
        QObject::connect(c, &ExplorerControl::TrTitleButtonClick,
                         [this] { events.push_back("TrTitleButtonClick()"); });
        // The flags go into a list of `int`, so they are logged as 0 and 1.
        QObject::connect(c, &ExplorerControl::FirstDraw, [this](bool a, bool b, bool l, bool d) {
            events.push_back(ev("FirstDraw", {a, b, l, d}));
        });
    }
};

} // namespace drf::explorer::testing
