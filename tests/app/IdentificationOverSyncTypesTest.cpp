// Identification over the lines whose traffic between frames is not silence: a stream of idle
// bytes (IButton) and a repeated poll frame (RFID). The connect-time detection recognises the
// line and the identification goes through it.
#include "MainWindowFixture.h"
#include "SimProcess.h"

namespace zrt::app::test {
namespace {

struct SyncCase {
    const char* simSync;
    const char* syncName;
    int syncIndex;
};

class IdentificationOverSyncTypesTest : public MainWindowFixture,
                                        public ::testing::WithParamInterface<SyncCase> {};

TEST_P(IdentificationOverSyncTypesTest, IdentifiesTheController) {
    testsim::SimProcess sim({"--sync", GetParam().simSync, "--model", "B200-0100", "--date",
                             "2011-02-03", "--qc", "7", "--no-pacing"});
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    Start(sim.LinkPath());
    ClickConnect();
    ASSERT_TRUE(WaitForLinkPanel(QStringLiteral("Връзка изградена"))) << LinkPanel().toStdString();
    EXPECT_EQ(link.SyncIndex(), GetParam().syncIndex);
    EXPECT_EQ(Controls().Label8->text(), QString::fromLatin1(GetParam().syncName));
    EXPECT_EQ(Controls().Panel9->text(), "2011-02-03");
    EXPECT_EQ(Controls().Panel10->text(), "7");
    ASSERT_TRUE(WaitUntil([&] { return Controls().Panel6->text() == "B200"; }));
    EXPECT_EQ(Controls().Panel7->text(), "0100");
    ASSERT_TRUE(WaitUntil([&] {
        return dialogs.texts().contains(QStringLiteral("Зареден е профил за модел B200-0100!"));
    }));
}

INSTANTIATE_TEST_SUITE_P(Lines, IdentificationOverSyncTypesTest,
                         ::testing::Values(SyncCase{"ibutton", "IButton", 1},
                                           SyncCase{"rfid", "RFID", 2}),
                         [](const auto& info) { return std::string(info.param.syncName); });

} // namespace
} // namespace zrt::app::test
