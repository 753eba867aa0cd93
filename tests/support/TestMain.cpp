#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/desktop/Application.h"
#include "platform/widgets/Fonts.h"

// One application object for the whole test program, as in the real program. Tests never
// touch the real home: the program runs with a temporary HOME, the window fixture gives each test
// one of its own, and the test mode of QStandardPaths keeps Qt's own folders apart.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toUtf8());
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Vistrel"));
    // The faces the real program lays its windows out in.
    RegisterStandInFonts();
    return RUN_ALL_TESTS();
}
