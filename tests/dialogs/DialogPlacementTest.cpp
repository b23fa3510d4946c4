#include "DialogPlacement.h"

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

} // namespace
