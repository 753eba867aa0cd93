#include <gtest/gtest.h>

#include <QStandardPaths>

#include "platform/Application.h"

// One application object for the whole test program, as in the real program. Tests never
// touch the real home: the window fixture gives each test a temporary HOME, and the test mode of
// QStandardPaths keeps Qt's own folders apart.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    return RUN_ALL_TESTS();
}
