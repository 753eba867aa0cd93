/*
 * Checks how the path of the settings file is built from a folder, and how the documents folder is
 * found through the environment.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/FolderHelper.h"
#include "settings/SettingsSteps.h"

namespace {

TEST(FolderHelper, SettingsFileSitsInTheFolderOrInTheRoot) {
    EXPECT_EQ(SettingsFileIn("/home/ann/Documents"), "/home/ann/Documents/Vistrel.ini");
    EXPECT_EQ(SettingsFileIn("/home/ann/Documents/"), "/home/ann/Documents/Vistrel.ini");
    EXPECT_EQ(SettingsFileIn(""), "/Vistrel.ini");
}

TEST(FolderHelper, DocumentsFolderIsTheXdgDocumentsDirectoryEvenBeforeItExists) {
    // The documents directory follows HOME; a temporary one keeps the real home untouched.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray realHome = qgetenv("HOME");
    // HOME is changed for the whole process, so both lookups must run before it is put back, and
    // it is put back before the results are compared.
    qputenv("HOME", home.path().toUtf8());
    QString folder = "before";
    GetDocumentsFolder(folder);
    const QString settingsFile = SettingsFilePath();
    qputenv("HOME", realHome);
    EXPECT_EQ(folder, home.path() + "/Documents");
    EXPECT_EQ(settingsFile, home.path() + "/Documents/Vistrel.ini");
}

TEST(FolderHelper, UnknownFolderLeavesTheResultAsItWas) {
    QString folder = "before";
    // An unknown folder number must not clear the caller's string.
    GetSpecialFolder(-1, folder);
    EXPECT_EQ(folder, "before");
}

}  // namespace
