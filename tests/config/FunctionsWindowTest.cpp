// The programmable functions window against the simulated controller: what a read shows, what a
// write sends, the refusals, rows that a profile hides, and a chain cut by a fault (what closing
// the window does is ChainContractTest's).
#include "config/ui/FunctionsWindow.h"
#include "LinkedChainFixture.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <set>

namespace zrt::config::test {
namespace {

const QString NotChanged = QStringLiteral("Няма Въведени Промени в настроките!");

// Sets the three registers that hold the functions, eight to a register with the lowest bit first:
// 02 has functions 0 to 7, 03 has 8 to 15 and 04 has 16 to 23.
sim::SimulatorOptions WithFunctionRegisters(std::uint8_t r02, std::uint8_t r03, std::uint8_t r04) {
    sim::SimulatorOptions options;
    auto& cells = options.state.configuration.registers.cells;
    cells[0x02] = r02;
    cells[0x03] = r03;
    cells[0x04] = r04;
    return options;
}

class FunctionsWindowTest : public LinkedChainFixture {
protected:
    // Settings live in a temporary folder, so no test touches real ones. The active profile has 24
    // functions, which leaves every row visible unless a test picks another profile. Clearing the
    // dialogs last drops whatever the setup itself raised.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<settings::TApplicationSettings>(
            folder.filePath(QStringLiteral("settings.ini")), database);
        form = std::make_unique<TForm20>(link, linkEstablished);
        form->AttachSettings(*settings);
        settings->LoadSettings();
        UseProfileWithFunctions(24);
        dialogs.clear();
    }

    // Adds a profile with the given number of functions and activates it as the last in the list.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void UseProfileWithFunctions(int count) {
        auto profile = std::make_unique<settings::TProfiles>();
        profile->ProfileName = QStringLiteral("Функции %1").arg(count);
        profile->ProgramFunction = count;
        ASSERT_TRUE(settings->AddProfile(std::move(profile)));
        settings->ActivateProfile(settings->ProfileCount() - 1);
    }

    QString Status() const { return form->StatusPanel()->text(); }
    bool WaitForStatus(CurrentSettingsStatus status) {
        return WaitUntil([&] { return Status() == CurrentSettingsText(status); });
    }

    // Collects the numbers of the checked boxes from the widgets, so hidden rows count as well.
    std::set<int> Checked() const {
        std::set<int> checked;
        for (int n = 0; n < FunctionCount; ++n) {
            if (form->FunctionBox(n)->isChecked())
                checked.insert(n);
        }
        return checked;
    }

    void Click(const char* button) {
        form->findChild<QToolButton*>(QString::fromLatin1(button))->click();
    }

    // Members are destroyed in reverse order: the form goes before the settings attached to it,
    // and the settings before the database and folder they were built with.
    QTemporaryDir folder;
    settings::ModelsDatabase database;
    std::unique_ptr<settings::TApplicationSettings> settings;
    std::unique_ptr<TForm20> form;
};

TEST_F(FunctionsWindowTest, ReadChecksTheBitsOfRegisters02To04) {
    ASSERT_TRUE(Connect(WithFunctionRegisters(0x05, 0x80, 0x01)));
    // The maintenance window reads the same reply of 02/04 through its own part of the row.
    std::vector<std::string> maintenanceSaw;
    link.Decoder().RegisterSharedRow(
        0x02, 0x04, {1, [&](const std::string& replyHex) { maintenanceSaw.push_back(replyHex); }});

    form->Execute(nullptr);
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));

    // 05 has bits 0 and 2 set, giving functions 0 and 2; 80 in register 03 is bit 7, so 8 + 7 =
    // 15; 01 in register 04 is function 16.
    EXPECT_EQ(Checked(), (std::set<int>{0, 2, 15, 16}));
    // Two commands serve three registers: the reply to 0202 also brings register 03, or function
    // 15 could not be checked.
    EXPECT_EQ(SentCommands(), (QStringList{"0202", "0204"}));
    EXPECT_EQ(maintenanceSaw.size(), 1U);
    EXPECT_EQ(form->Chain().ReadStep(), 4);
    EXPECT_EQ(dialogs.waitShownCount, 1);
    EXPECT_FALSE(dialogs.IsWaitShown());
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(FunctionsWindowTest, WriteSendsEveryRegisterWholeAndANewReadShowsIt) {
    ASSERT_TRUE(Connect(WithFunctionRegisters(0x00, 0x00, 0x00)));
    form->Execute(nullptr);
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));

    // One function from each register: 1 is bit 1 of 02 (value 02), 8 is bit 0 of 03 (value 01)
    // and 23 is bit 7 of 04 (value 80).
    for (int n : {1, 8, 23})
        form->FunctionBox(n)->click();
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::Changed));
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Written));
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.IsWaitShown(); }));
    // Skips the two read commands. Each write is F2, the register, its whole value and 00, so
    // F2020200 puts 02 into register 02.
    EXPECT_EQ(SentCommands().mid(2), (QStringList{"F2020200", "F2030100", "F2048000"}));
    EXPECT_EQ(form->Chain().WriteStep(), 4);

    // Bit 7 of register 04 is also the controller's "maintenance done" request, which it
    // carries out and clears: function 23 reads back unset.
    form->Chain().ClearFunctions();
    Click("SpeedButton1");
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));
    EXPECT_EQ(Checked(), (std::set<int>{1, 8}));
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(FunctionsWindowTest, WriteIsRefusedWithoutAChangeSinceTheLastReadOrWrite) {
    ASSERT_TRUE(Connect(WithFunctionRegisters(0x05, 0x80, 0x01)));
    form->Execute(nullptr);
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));

    Click("SpeedButton2");
    EXPECT_EQ(dialogs.texts(), QStringList{NotChanged});
    // Still the two commands of the read: the refused write sent nothing.
    EXPECT_EQ(SentCommands().size(), 2);
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::Read));

    // Unchecking and checking a box again is a change.
    form->FunctionBox(3)->click();
    form->FunctionBox(3)->click();
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Written));
    // A finished write counts as a fresh starting point, just as a read does, so a second one is
    // refused.
    Click("SpeedButton2");
    EXPECT_EQ(dialogs.texts(), (QStringList{NotChanged, NotChanged}));
}

TEST_F(FunctionsWindowTest, RowsAProfileHidesAreStillReadAndWrittenBack) {
    UseProfileWithFunctions(20);
    for (int n = 0; n < FunctionCount; ++n)
        EXPECT_EQ(form->FunctionPanel(n)->isHidden(), n >= 20) << n;
    EXPECT_EQ(form->FunctionBox(0)->text(), " 0.  Функция  0");
    EXPECT_EQ(form->FunctionBox(19)->text(), "19. Функция 19");

    // 90 has bits 4 and 7 set, which are functions 20 and 23, both in rows this profile hides.
    ASSERT_TRUE(Connect(WithFunctionRegisters(0x00, 0x00, 0x90)));
    form->Execute(nullptr);
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));
    EXPECT_EQ(Checked(), (std::set<int>{20, 23}));

    form->FunctionBox(19)->click();
    Click("SpeedButton2");
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Written));
    // Function 19 is bit 3 of register 04, so 08 joins the 90 that was read and 98 is sent.
    // Building the value from visible rows alone would clear functions 20 and 23 in the
    // controller.
    EXPECT_EQ(SentCommands().mid(2), (QStringList{"F2020000", "F2030000", "F2049800"}));
}

TEST_F(FunctionsWindowTest, WithoutAConnectionNothingIsSent) {
    // Set before opening, so the empty result below shows that opening clears old functions even
    // when nothing can be read.
    form->Chain().SetFunction(5, true);
    form->Execute(nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::NotRead));
    EXPECT_EQ(dialogs.texts(), QStringList{NoLinkMessage()});

    // A change is made first so that the write is refused for the missing connection and not for
    // want of changes. The status stays at NotRead despite the click.
    form->FunctionBox(5)->click();
    Click("SpeedButton2");
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::NotRead));
    EXPECT_EQ(dialogs.texts(), (QStringList{NoLinkMessage(), NoLinkMessage()}));
    EXPECT_EQ(dialogs.waitShownCount, 0);
}

TEST_F(FunctionsWindowTest, AProfileWithoutFunctionsDoesNotOpenTheWindow) {
    // Replaces the 24-function profile from SetUp with the first one in the list, which has no
    // functions.
    settings->ActivateProfile(0);
    form->Execute(nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.texts(),
              QStringList{"За Tози Модел/Профил менюто \"Програмируеми Финкции\" не е активно!"});
    for (int n = 0; n < FunctionCount; ++n)
        EXPECT_TRUE(form->FunctionPanel(n)->isHidden()) << n;
}

TEST_F(FunctionsWindowTest, AReadCutByAFaultLeavesTheWindowUsable) {
    sim::SimulatorOptions options = WithFunctionRegisters(0x05, 0x80, 0x01);
    // The fault hits the second command only, so the later read goes through in full.
    options.faults = {sim::FaultRule{sim::FaultKind::NoEcho, 2}};
    ASSERT_TRUE(Connect(std::move(options)));
    form->Execute(nullptr);

    // 02/02 is answered, 02/04 is lost: the link closes the wait dialog, the chain stops.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.waitClosedCount == 1; }));
    EXPECT_EQ(Checked(), (std::set<int>{0, 2, 15}));
    // A half-finished read must not pass for a complete one: functions 0, 2 and 15 came with the
    // first reply, while 16 is still missing.
    EXPECT_EQ(Status(), CurrentSettingsText(CurrentSettingsStatus::Changed));

    Click("SpeedButton1");
    ASSERT_TRUE(WaitForStatus(CurrentSettingsStatus::Read));
    EXPECT_EQ(Checked(), (std::set<int>{0, 2, 15, 16}));
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

} // namespace
} // namespace zrt::config::test
