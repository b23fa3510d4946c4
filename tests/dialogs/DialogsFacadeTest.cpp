#include "WhenShown.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "dialogs/ui/MessageDialog.h"
#include "dialogs/ui/WaitDialog.h"
#include "dialogs/ui/WidgetDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace zrt::dialogs;
namespace test = zrt::dialogs::test;

namespace {

TEST(DialogsFacade, TheProgramsThreeCallsOfTheMessageDialog) {
    ScriptedDialogs scripted;
    ScopedDialogs installed(scripted);
    // The two answers serve the two Confirm calls in order; all four calls are recorded, hence the
    // indexes 0, 2 and 3 below.
    scripted.answers = {ResultYes, ResultNo};

    EXPECT_TRUE(dialogs().Confirm("въпрос"));
    EXPECT_FALSE(dialogs().Confirm("въпрос"));
    dialogs().Problem("проблем");
    dialogs().Notice("известие");

    ASSERT_EQ(scripted.requests.size(), 4);
    const MessageRequest& question = scripted.requests[0];
    EXPECT_EQ(question.kind, MessageKind::Question);
    EXPECT_EQ(question.affirmativeCaption, "Да");
    EXPECT_EQ(question.negativeCaption, "Отказ");
    EXPECT_EQ(question.title, "-Потвърждение-");
    const MessageRequest& problem = scripted.requests[2];
    EXPECT_EQ(problem.kind, MessageKind::Problem);
    EXPECT_EQ(problem.affirmativeCaption, "Да");
    // A problem is shown with its negative button alone, so that button has to carry the "Да".
    EXPECT_EQ(problem.negativeCaption, "Да");
    EXPECT_EQ(problem.title, "-Проблем-");
    const MessageRequest& notice = scripted.requests[3];
    EXPECT_EQ(notice.kind, MessageKind::Notice);
    EXPECT_EQ(notice.title, "-Уведомление-");
    EXPECT_EQ(scripted.texts(), QStringList({"въпрос", "въпрос", "проблем", "известие"}));
}

TEST(DialogsFacade, ScopedInstallRestoresThePreviousFacade) {
    Dialogs* before = &dialogs();
    {
        ScriptedDialogs scripted;
        ScopedDialogs installed(scripted);
        EXPECT_EQ(&dialogs(), &scripted);
    }
    EXPECT_EQ(&dialogs(), before);
    EXPECT_FALSE(dialogs().Confirm("без прозорци отговорът е не"));
}

TEST(DialogsFacade, TheLinkThreadCanCloseTheWaitDialog) {
    WidgetDialogs widgets;
    widgets.ShowWait(nullptr);
    ASSERT_TRUE(widgets.IsWaitShown());
    QThread* worker = QThread::create([&widgets] { widgets.CloseWait(); });
    worker->start();
    // Waiting here blocks this thread's event loop, so whatever the worker queued to it can run no
    // earlier than in qWaitFor below.
    worker->wait();
    delete worker;
    EXPECT_TRUE(QTest::qWaitFor([&widgets] { return !widgets.IsWaitShown(); }, 2000));
}

TEST(DialogsFacade, AMessageDuringAnotherGetsItsOwnDialog) {
    WidgetDialogs widgets;
    ScopedDialogs installed(widgets);
    int inner = 0;
    test::whenShown(widgets.messageDialog(), [&] {
        // Queued before the second message opens, this fires inside that message's own loop and
        // presses OK on the dialog then on top; Cancel afterwards ends the first one.
        QTimer::singleShot(0, [] {
            auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (top)
                top->findChild<QPushButton*>("OKBtn")->click();
        });
        inner = widgets.Execute({MessageKind::Question, "Да", "Отказ", "", "втори"}, nullptr);
        widgets.messageDialog().findChild<QPushButton*>("CancelBtn")->click();
    });
    EXPECT_EQ(widgets.Execute({MessageKind::Question, "Да", "Отказ", "", "първи"}, nullptr),
              ResultNo);
    EXPECT_EQ(inner, ResultYes);
}

} // namespace
