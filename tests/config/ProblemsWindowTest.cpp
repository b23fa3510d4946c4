// The problems and reminders window against the simulated controller: the conditions of the
// problem word, a read without a connection, and a read lost on the line.
#include "config/ui/ProblemsWindow.h"
#include "LinkedChainFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <set>

namespace zrt::config::test {
namespace {

// Puts the word into the simulated controller's state before the connection is made; the other
// options keep their defaults, and a test may add faults to the result.
sim::SimulatorOptions WithProblems(std::uint16_t word) {
    sim::SimulatorOptions options;
    options.state.configuration.problems = word;
    return options;
}

class ProblemsWindowTest : public LinkedChainFixture {
protected:
    QString Status() const { return form.StatusPanel()->text(); }
    // Waits for the text of a finished read. A read that fails does not arrive at this text, so
    // tests of failure wait for the wait dialog to close instead.
    bool WaitForRead() {
        return WaitUntil(
            [&] { return Status() == CurrentSettingsText(CurrentSettingsStatus::Read); });
    }
    // Gathers the numbers of the checked boxes, counted from 1, so that one comparison covers both
    // the boxes that must be checked and those that must not. Box n shows bit n - 1 of the word.
    std::set<int> Checked() const {
        std::set<int> checked;
        for (int n = 1; n <= ProblemCount; ++n) {
            if (form.ConditionBox(n)->isChecked())
                checked.insert(n);
        }
        return checked;
    }

    TForm21 form{link, linkEstablished};
};

// One word and exactly the conditions it must raise; the name becomes part of the test's name, so
// it may hold only letters and digits.
struct WordCase {
    const char* name;
    std::uint16_t word;
    std::set<int> conditions;
};

class ProblemWordTest : public ProblemsWindowTest,
                        public ::testing::WithParamInterface<WordCase> {};

TEST_P(ProblemWordTest, ChecksTheConditionsOfTheWord) {
    // The word has to be in the controller before the form opens, since Execute starts the read
    // itself. For 0x0105 bits 0, 2 and 8 are set, which gives conditions 1, 3 and 9.
    ASSERT_TRUE(Connect(WithProblems(GetParam().word)));
    form.Execute(nullptr);
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(Checked(), GetParam().conditions);
    // A single command brings all the conditions; there is no exchange per box.
    EXPECT_EQ(SentCommands(), QStringList{"2200"});
    EXPECT_FALSE(dialogs.IsWaitShown());
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, ProblemWordTest,
    ::testing::Values(WordCase{"WrongKeyUnlockingEmergency", 0x0105, {1, 3, 9}},
                      // Bits 12 to 15 carry no condition.
                      WordCase{"HighNibbleOnly", 0xF000, {}},
                      WordCase{"Every", 0xFFFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      WordCase{"None", 0x0000, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProblemsWindowTest, TheUserCannotChangeTheConditions) {
    EXPECT_EQ(form.findChild<QGroupBox*>()->title(), "Проблеми и напомняния");
    EXPECT_EQ(form.ConditionBox(9)->text(), "  9. Авария -  без профилактика");
    // The panel carries this text before any read has been made, so on a new form it is no proof
    // that the boxes show the controller's state.
    EXPECT_EQ(Status(), "Текущи настройки:Прочетена");

    ASSERT_TRUE(Connect(WithProblems(0x0001)));
    form.Execute(nullptr);
    ASSERT_TRUE(WaitForRead());
    // Not greyed, so they read plainly and a screen reader reaches them; still only shown.
    for (const int n : {1, 2}) {
        QCheckBox* box = form.ConditionBox(n);
        // Condition 1 is raised and 2 is not, so the loop tries both directions: a checked box
        // must not be cleared and an unchecked one must not be set. Bold type marks the raised
        // one.
        const bool raised = n == 1;
        EXPECT_TRUE(box->isEnabled());
        EXPECT_NE(box->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(box->font().bold(), raised);
        // Both ways of toggling a check box are tried, the mouse and the space bar. The check
        // comes after both, and each alone would flip an ordinary box.
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), raised) << n;
    }
    EXPECT_EQ(Checked(), std::set<int>{1});
}

TEST_F(ProblemsWindowTest, WithoutAConnectionNothingIsSentAndNothingShown) {
    // Nothing was connected, so opening the form ends in the message and the not-read status,
    // without a wait dialog ever appearing.
    form.Execute(nullptr);
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::NotRead));
    EXPECT_EQ(dialogs.texts(), QStringList{NoLinkMessage()});
    EXPECT_EQ(dialogs.waitShownCount, 0);
}

TEST_F(ProblemsWindowTest, AReadLostOnTheLineShowsNothingAndTheNextOneWorks) {
    sim::SimulatorOptions options = WithProblems(0x0105);
    // The fault applies to the first exchange only, so the retry further down goes through on the
    // same connection.
    options.faults = {sim::FaultRule{sim::FaultKind::BadEcho, 1}};
    ASSERT_TRUE(Connect(std::move(options)));
    form.Execute(nullptr);
    // The closing of the wait dialog marks the end of the failed read. The word holds three
    // conditions, so empty boxes show that nothing of the spoiled exchange was taken over.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.waitClosedCount == 1; }));
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::NotRead));

    // The form stays open, and its own button starts the second read.
    form.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(Checked(), (std::set<int>{1, 3, 9}));
}

} // namespace
} // namespace zrt::config::test
