#include "forms/about/AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "forms/about/AboutPicture.h"
#include "platform/widgets/FormStyle.h"

TKAbout::TKAbout(QWidget* parent)
    : QDialog(parent),
      Panel1(new QFrame(this)),
      Image1(new QLabel(Panel1)),
      Memo1(new QTextEdit(this)),
      Button1(new QPushButton(this)) {
    SetUpWindow();
    SetUpPanel();
    SetUpMemo();
    SetUpButton();
}

void TKAbout::ShowModal() {
    // Not every desktop hands the activation back when a modal window closes.
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    placement_.BeforeShow(*this);
    exec();
    if (wasActive && wasActive->isVisible()) {
        wasActive->activateWindow();
    }
}

void TKAbout::Button1Click() {
    close();
}

void TKAbout::SetUpWindow() {
    // A fixed dialog frame: a close box, and neither a minimize nor a maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Vistrel"));
    setFixedSize(353, 229);
    SetRoleColor(*this, QPalette::Window, clBtnFace);
    setFont(LayoutFont(QStringLiteral("Tahoma"), -11));
    // Only the main window ends the program; a secondary window never keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TKAbout::SetUpPanel() {
    // A raised outer edge around a lowered inner one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 16, 137, 137);
    Image1->setGeometry(16, 16, 105, 105);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(AboutPicture().Image()));
}

void TKAbout::SetUpMemo() {
    Memo1->setGeometry(151, 16, 185, 137);
    Memo1->setFont(LayoutFont(QStringLiteral("Arial Black"), -16));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetRoleColor(*Memo1, QPalette::Base, clBtnFace);
    Memo1->setPlainText(
        QStringList{QStringLiteral("Vistrel Version "), QStringLiteral("2.08"), QString()}.join(
            '\n'));
    QTextCursor wholeText(Memo1->document());
    wholeText.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    wholeText.mergeBlockFormat(centred);
    Memo1->setEnabled(false);
}

void TKAbout::SetUpButton() {
    Button1->setText(QStringLiteral("OK"));
    Button1->setGeometry(87, 176, 169, 25);
    Button1->setDefault(true);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &TKAbout::Button1Click);
}
