/*
 * Runs one MessageDialog through its blocking Execute and checks the answer, the buttons, pictures
 * and captions for each kind, the placement and the size. An action queued with whenShown acts on
 * the dialog while it is up and closes it, after which Execute returns. Properties that outlast
 * the closing are read afterwards; position and layout are captured inside the action. Several
 * tests execute the same dialog twice, so nothing from one message may leak into the next.
 */
#include "dialogs/ui/MessageDialog.h"
#include "WhenShown.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zrt::dialogs;
using zrt::dialogs::test::whenShown;

namespace {

class MessageDialogTest : public ::testing::Test {
protected:
    QPushButton* ok() { return dialog.findChild<QPushButton*>("OKBtn"); }
    QPushButton* cancel() { return dialog.findChild<QPushButton*>("CancelBtn"); }
    // isHidden reports the label's own flag. isVisible would be false for every picture here,
    // because the dialog itself is already closed when this is asked.
    bool imageShown(const char* name) { return !dialog.findChild<QLabel*>(name)->isHidden(); }

    MessageDialog dialog;
};

MessageRequest confirmation() {
    return {MessageKind::Question, "Да", "Отказ", "-Потвърждение-", "Продължаваме ли?"};
}

TEST_F(MessageDialogTest, EnterWithoutMovingTheFocusAnswersNo) {
    // The focus widget is looked up inside the action, since the dialog has no focus to give
    // before it is shown.
    whenShown(dialog, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(dialog.Execute(confirmation(), nullptr), ResultNo);
}

TEST_F(MessageDialogTest, TheAffirmativeButtonAnswersYes) {
    whenShown(dialog, [this] { QTest::mouseClick(ok(), Qt::LeftButton); });
    EXPECT_EQ(dialog.Execute(confirmation(), nullptr), ResultYes);
}

TEST_F(MessageDialogTest, EscapeAndTheCloseBoxAnswerNo) {
    whenShown(dialog, [this] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.Execute(confirmation(), nullptr), ResultNo);
    whenShown(dialog, [this] { dialog.close(); });
    EXPECT_EQ(dialog.Execute(confirmation(), nullptr), ResultNo);
}

struct KindCase {
    MessageKind kind;
    const char* picture;
    bool affirmativeShown;
    // Expected x of the negative button: 159 when it stands beside the affirmative one at 79, 125
    // when it stands alone.
    int negativeX;
    const char* defaultTitle;
};

class MessageDialogKinds : public MessageDialogTest,
                           public ::testing::WithParamInterface<KindCase> {};

TEST_P(MessageDialogKinds, SetUpByKind) {
    const KindCase& c = GetParam();
    whenShown(dialog, [this] { dialog.reject(); });
    // Empty captions and title make the dialog fall back to its defaults, which the checks below
    // compare: "Да", "Не" and a title that depends on the kind.
    dialog.Execute({c.kind, "", "", "", "текст"}, nullptr);

    for (const char* name : {"Image1", "Image2", "Image3"})
        EXPECT_EQ(imageShown(name), QByteArray(name) == c.picture) << name;
    EXPECT_EQ(!ok()->isHidden(), c.affirmativeShown);
    EXPECT_EQ(cancel()->x(), c.negativeX);
    if (c.affirmativeShown) {
        EXPECT_EQ(ok()->x(), 79);
    }
    EXPECT_EQ(ok()->text(), "Да");
    EXPECT_EQ(cancel()->text(), "Не");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.defaultTitle));
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "текст");
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, MessageDialogKinds,
    ::testing::Values(KindCase{MessageKind::Question, "Image1", true, 159, "-Потвърждение-"},
                      KindCase{MessageKind::Notice, "Image2", false, 125, "-Потвърждение-"},
                      KindCase{MessageKind::Problem, "Image3", false, 125, "-Проблем-"}));

TEST_F(MessageDialogTest, AProblemShowsOneCentredButtonWithTheGivenCaption) {
    whenShown(dialog, [this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
    // Though captioned "Да", the single button is still the negative one, so pressing it answers
    // ResultNo.
    EXPECT_EQ(dialog.Execute({MessageKind::Problem, "Да", "Да", "-Проблем-", "Грешка"}, nullptr),
              ResultNo);
    EXPECT_TRUE(ok()->isHidden());
    EXPECT_EQ(cancel()->text(), "Да");
    EXPECT_EQ(cancel()->x(), 125);
}

TEST_F(MessageDialogTest, IsCentredOnItsOwner) {
    QWidget owner;
    // The odd height exercises the rounding: with no window frame around it, (401 + 1) / 2 = 201,
    // where plain halving would give 200.
    owner.setGeometry(200, 100, 600, 401);
    owner.show();
    QPoint placed;
    whenShown(dialog, [&] {
        placed = dialog.pos();
        dialog.reject();
    });
    dialog.Execute(confirmation(), &owner);
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(placed, QPoint(frame.left() + (frame.width() + 1) / 2 - 160,
                             frame.top() + (frame.height() + 1) / 2 - 84));
}

} // namespace

TEST_F(MessageDialogTest,
       ALongTextGrowsTheDialogToShowItWholeAndTheNextShortOneHasTheDesignedSize) {
    QString longText = QStringLiteral("Записът в Устройството е прекъснат!\nЗаписани:");
    for (int k = 1; k <= 12; ++k)
        longText += QStringLiteral(" Време за свирене на Зумера (1 - 250 сек.),");
    // Shows one text and returns the dialog's size. The measurements are taken while the dialog is
    // up, so they describe the layout the user sees.
    const auto shown = [this](const QString& text) {
        QSize size;
        bool whole = false;
        QRect button;
        whenShown(dialog, [&] {
            auto* label = dialog.findChild<QLabel*>("Label1");
            size = dialog.size();
            // The label wraps, so the text is whole when the height it needs at the label's
            // present width does not exceed the height it has.
            whole = label->heightForWidth(label->width()) <= label->height();
            button = cancel()->geometry();
            dialog.reject();
        });
        dialog.Execute({MessageKind::Problem, {}, {}, {}, text}, nullptr);
        EXPECT_TRUE(whole) << "the text is cut off at " << size.width() << "x" << size.height();
        EXPECT_TRUE(QRect(QPoint(), size).contains(button)) << "the button is outside";
        return size;
    };
    const QSize grown = shown(longText);
    EXPECT_GT(grown.height(), 153);
    EXPECT_LE(grown.width(), 1366);
    EXPECT_LE(grown.height(), 700);
    // The same dialog, grown a moment ago, must return to 313 by 153 and put its button back at
    // 125.
    EXPECT_EQ(shown(QStringLiteral("Грешка При четенето!")), QSize(313, 153));
    EXPECT_EQ(cancel()->x(), 125);
}
