// Windows placed partly off the screen by their rules come back onto it as they show; a window
// larger than the screen that may shrink is made to fit.
#include "dialogs/ui/ScreenKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

namespace zrt::dialogs {
namespace {

class ScreenKeeperTest : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::instance()->installEventFilter(&keeper); }
    void TearDown() override { QCoreApplication::instance()->removeEventFilter(&keeper); }

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    ScreenKeeper keeper;
};

TEST_F(ScreenKeeperTest, AWindowPlacedOffTheScreenIsMovedBackAsItShows) {
    QDialog window;
    window.resize(300, 200);
    const QRect screen = Available();
    window.move(screen.right() - 100, screen.bottom() - 50);
    window.show();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();

    // A window its rule keeps on the screen stays where the rule put it.
    QDialog placed;
    placed.resize(200, 100);
    placed.move(screen.left() + 10, screen.top() + 60);
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(screen.left() + 10, screen.top() + 60));
}

TEST_F(ScreenKeeperTest, AWindowLargerThanTheScreenShrinksToItWhereItMay) {
    const QRect screen = Available();
    QDialog window;
    window.resize(screen.width() + 200, screen.height() + 200);
    window.move(screen.topLeft());
    window.show();
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

} // namespace
} // namespace zrt::dialogs
