#include "forms/help/HelpWindow.h"

#include <QPushButton>
#include <QTextEdit>

#include "forms/help/HelpText.h"
#include "platform/widgets/FormStyle.h"

TKHelpMe::TKHelpMe(QWidget* parent)
    : QWidget(parent), Button1(new QPushButton(this)), RichEdit1(new QTextEdit(this)) {
    SetUpWindow();
    SetUpButton();
    SetUpRichEdit();
}

void TKHelpMe::Show() {
    placement_.BeforeShow(*this);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TKHelpMe::Button1Click() {
    close();
}

void TKHelpMe::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Vistrel Help"));
    resize(495, 412);
    SetRoleColor(*this, QPalette::Window, clBtnFace);
    setFont(LayoutFont(QStringLiteral("Tahoma"), -11));
    // Only the main window ends the program; a secondary window never keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);
}

// The controls are placed without a layout, so they stay where they are when the window is
// resized.
void TKHelpMe::SetUpButton() {
    Button1->setText(QStringLiteral("OK"));
    Button1->setGeometry(208, 376, 75, 25);
    // Outside a dialog a push button answers Enter only when it is an auto-default button.
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TKHelpMe::Button1Click);
}

void TKHelpMe::SetUpRichEdit() {
    RichEdit1->setGeometry(8, 8, 479, 353);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setFont(LayoutFont(QStringLiteral("Tahoma"), -12, QFont::Bold));
    SetRoleColor(*RichEdit1, QPalette::Text, clBlack);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab.
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setPlainText(HelpText().join('\n'));
}
