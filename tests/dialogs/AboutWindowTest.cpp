/*
 * Drives a real About window through its blocking Execute, using actions that whenShown queues
 * beforehand. One test checks the fixed texts and size and which click closes the window, the
 * other its place relative to a main window and toolbar. Execute returns once the window is
 * closed, so the queued action has to end by closing it.
 */
#include "dialogs/ui/AboutWindow.h"
#include "WhenShown.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zrt::dialogs;
using zrt::dialogs::test::whenShown;

namespace {

TEST(AboutWindow, ShowsItsVersionAndClosesOnAClickOnTheVersionLabel) {
    AboutWindow about;
    EXPECT_EQ(about.windowTitle(), "-За Програмата-");
    EXPECT_EQ(about.size(), QSize(454, 398));
    auto* version = about.findChild<QLabel*>("Label1");
    EXPECT_EQ(version->text(), "Версия:1-0-0-6");
    bool stillOpenAfterTextClick = false;
    whenShown(about, [&] {
        QTest::mouseClick(about.findChild<QPlainTextEdit*>("Memo1")->viewport(), Qt::LeftButton);
        stillOpenAfterTextClick = about.isVisible();
        QTest::mouseClick(version, Qt::LeftButton);
    });
    about.Execute(nullptr, nullptr);
    EXPECT_TRUE(stillOpenAfterTextClick);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, SitsBelowTheToolbarCentredOnTheMainWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    auto* toolbar = new QWidget(&mainWindow);
    toolbar->setGeometry(0, 0, 800, 40);
    mainWindow.show();
    AboutWindow about;
    QPoint placed;
    whenShown(about, [&] {
        placed = about.pos();
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    about.Execute(&mainWindow, toolbar);
    const QRect frame = mainWindow.frameGeometry();
    // Half the window's width, 454 / 2 = 227, is taken from the frame's rounded centre; the top is
    // the toolbar's bottom edge, 40 in its own coordinates.
    EXPECT_EQ(placed, QPoint(frame.left() + (frame.width() + 1) / 2 - 227,
                             toolbar->mapToGlobal(QPoint(0, 40)).y()));
}

} // namespace
