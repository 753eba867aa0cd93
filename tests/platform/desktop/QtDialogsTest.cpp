#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/desktop/FileFilters.h"
#include "platform/desktop/QtDialogs.h"

namespace {

// Runs `look` on the modal dialog once it is open, then closes it with Escape.
void WhileOpen(const std::function<void(QWidget&)>& look) {
    QTimer::singleShot(0, [look] {
        QWidget* dialog = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (dialog = QApplication::activeModalWidget()) != nullptr; });
        ASSERT_NE(dialog, nullptr);
        look(*dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

// The names the file dialog lists under its selected filter, in name order.
QStringList Listed(QFileDialog& dialog, int expected) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // The dialog reads the folder in the background; a shorter list fails the test below.
    (void)QTest::qWaitFor([&] {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            names << view->model()->index(row, 0, root).data().toString();
        }
        return names.size() == expected;
    });
    names.sort();
    return names;
}

}  // namespace

TEST(FileFilters, EveryPatternBecomesOneOfQtsAndTheDescriptionStaysAsWritten) {
    EXPECT_EQ(ToQtNameFilters(QStringLiteral("All (*.jpg;*.bmp)|*.jpg;*.bmp|"
                                             "JPEG Image File (*.jpg)|*.jpg|Bitmaps|*.bmp")),
              (QStringList{QStringLiteral("All (*.jpg;*.bmp) (*.jpg *.bmp)"),
                           QStringLiteral("JPEG Image File (*.jpg) (*.jpg)"),
                           QStringLiteral("Bitmaps (*.bmp)")}));
}

TEST(QtDialogs, TheSaveDialogListsThePicturesEachFilterNamesInAnyCase) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.jpg", "b.bmp", "c.JPG", "d.png"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString filter = QStringLiteral(
        "All (*.jpg;*.bmp)|*.jpg;*.bmp|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");

    QStringList shownFilters;
    std::vector<QStringList> listed;
    WhileOpen([&](QWidget& widget) {
        auto& dialog = dynamic_cast<QFileDialog&>(widget);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < types->count(); ++i) {
            shownFilters << types->itemText(i);
        }
        // The first filter is the one the dialog opens with.
        listed.push_back(Listed(dialog, 4));
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        listed.push_back(Listed(dialog, 3));
        dialog.selectNameFilter(dialog.nameFilters().at(2));
        listed.push_back(Listed(dialog, 2));
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.PickSaveFile({filter, QStringLiteral("*.jpg"), folder.filePath("x.jpg")}),
              std::nullopt);

    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("All (*.jpg;*.bmp)"),
                                         QStringLiteral("JPEG Image File (*.jpg)"),
                                         QStringLiteral("Bitmaps (*.bmp)")}));
    const std::vector<QStringList> expected = {
        {"a.jpg", "b.bmp", "c.JPG", "sub"}, {"a.jpg", "c.JPG", "sub"}, {"b.bmp", "sub"}};
    EXPECT_EQ(listed, expected);
}

TEST(QtDialogs, AMessageBoxIsAtLeastAsWideAsItsCaptionNeeds) {
    const QString caption = QStringLiteral("Clip0 is not Empty");
    int width = 0;
    WhileOpen([&](QWidget& box) { width = box.width(); });
    QtDialogs().ShowMessageBox(
        {QStringLiteral("Replace Image?"), caption, Dialogs::Buttons::YesNo, Dialogs::Icon::None});
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption, and beside it the buttons and margins a window manager's title bar has
    // (text and buttons alone make this box 65 pixels wider than its caption).
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption) + 120);
}
