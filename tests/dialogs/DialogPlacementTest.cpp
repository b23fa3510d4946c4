#include "dialogs/core/DialogPlacement.h"

#include <gtest/gtest.h>

using namespace zrt::dialogs;

namespace {

TEST(DialogPlacement, MessageDialogCentresOnTheScreenWithoutOwnerAndRoundsHalves) {
    EXPECT_EQ(MessageDialogPosition(QRect(0, 0, 1920, 1080)), QPoint(800, 456));
    EXPECT_EQ(MessageDialogPosition(QRect(10, 20, 801, 601)),
              QPoint(10 + 401 - 160, 20 + 301 - 84));
}

TEST(DialogPlacement, WaitDialogCentresOnItsOwner) {
    EXPECT_EQ(CenteredOn(QRect(100, 100, 600, 400), QSize(400, 96)), QPoint(200, 252));
}

TEST(DialogPlacement, AboutWindowNeverStartsLeftOfTheScreen) {
    EXPECT_EQ(BelowToolbar(QRect(0, 0, 300, 200), 40, QSize(454, 398), 0), QPoint(0, 40));
    EXPECT_EQ(BelowToolbar(QRect(200, 0, 800, 600), 40, QSize(454, 398), 0), QPoint(373, 40));
}

TEST(DialogPlacement, AWindowThatWouldStickOutIsMovedBackOntoTheScreen) {
    const QRect laptop(0, 0, 1366, 768);
    const struct {
        QRect frame;
        QPoint kept;
    } cases[] = {
        {{100, 73, 900, 650}, {100, 73}}, // on the screen: where its rule put it
        {{100, 73, 900, 780}, {100, 0}},  // taller than the screen: its top on the screen
        {{79, 150, 905, 700}, {79, 68}},  // under a button, too low: moved up
        {{900, 80, 600, 400}, {766, 80}}, // past the right edge: moved left
        {{-40, -10, 300, 200}, {0, 0}},   // left of and above the screen
        {{0, 0, 1400, 500}, {0, 0}},      // wider than the screen: its left edge on it
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptOn(laptop, c.frame), c.kept) << c.frame.x() << "," << c.frame.y();
    EXPECT_EQ(KeptOn(QRect(1366, 32, 1280, 768), QRect(2500, 700, 300, 200)), QPoint(2346, 600))
        << "a second screen and a panel above";
}

} // namespace
