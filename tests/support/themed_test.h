#pragma once

#include "app/ui/theme.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace orvanta {

// The application object the test binary's main creates.
inline QApplication& testApplication() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// For tests of what paints from the theme: each test gets a theme of its own that styles
// the tests' application, starting on "normal", and leaves the application unstyled
// afterwards, so no test sees another's choice. Widgets made in the test must go before
// the theme does, which members of a derived fixture do.
class ThemedTest : public ::testing::Test {
protected:
    ThemedTest() : theme(testApplication()) {}
    ~ThemedTest() override {
        testApplication().setStyleSheet(QString());
        testApplication().setPalette(QPalette());
    }

    static QApplication& app() { return testApplication(); }

    Theme theme;
};

} // namespace orvanta
