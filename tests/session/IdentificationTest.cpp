// The one identification of the main window and zrt, over the real link and a scripted line:
// what each reply fills in, when the link counts as established, and that a question still on
// the link is not asked twice.
#include "session/Identification.h"

#include "EngineFixture.h"
#include "FakeSerialLine.h"

#include <gtest/gtest.h>
#include <optional>

namespace zrt::session {
namespace {

using link::test::Bytes;
using link::test::WaitUntil;

Bytes Answer(const Bytes& frame) {
    if (frame == link::test::PingBytes)
        return link::test::ControllerAnswer(frame);
    const Bytes data =
        frame.at(3) == 0x21 ? Bytes{0x07, 0x0C, 0x05, 0x63} : Bytes{0x12, 0x34, 0x56, 0x78};
    return link::test::Concat({frame, protocol::BuildReplyFrame(protocol::DefaultAddress, data)});
}

class IdentificationTest : public ::testing::Test {
protected:
    ~IdentificationTest() override {
        link.RequestTermination();
        WaitUntil([this] { return !link.IsConnected(); });
    }

    void Connect(link::test::FakeSerialLine::Responder responder) {
        auto fake = std::make_unique<link::test::FakeSerialLine>(std::move(responder));
        line = fake.get();
        link.SetSyncIndex(0);
        ASSERT_TRUE(link.Connect(std::move(fake), link::ConnectionInfo{}));
        ASSERT_TRUE(WaitUntil([this] { return link.State() == link::LinkState::NotAnswering; }));
    }

    link::CommHistory history;
    link::CommLink link{history};
    std::optional<ProductionDate> date;
    std::optional<ModelVersion> model;
    bool establishedWhenDateCame = true;
    Identification identification{link,
                                  {[this](const ProductionDate& read) {
                                       date = read;
                                       establishedWhenDateCame = link.LinkEstablished();
                                   },
                                   [this](const ModelVersion& read) { model = read; }}};
    link::test::FakeSerialLine* line = nullptr;
};

TEST_F(IdentificationTest, TheDateEstablishesTheLinkAfterItIsShown) {
    Connect(Answer);
    identification.Ask();
    ASSERT_TRUE(WaitUntil([&] { return date && model; }));
    EXPECT_EQ(date->date, QStringLiteral("2007-12-05"));
    EXPECT_EQ(date->qcMark, QStringLiteral("99"));
    EXPECT_EQ(ModelKey(model->model, model->version), QStringLiteral("1234-5678"));
    EXPECT_FALSE(establishedWhenDateCame) << "the panels are filled before the flag is set";
    EXPECT_TRUE(link.LinkEstablished());
    EXPECT_EQ(link.State(), link::LinkState::Established);
}

TEST_F(IdentificationTest, AQuestionStillOnTheLinkIsNotAskedAgain) {
    // A silent controller: each question waits for its echo for a while.
    Connect([](const Bytes&) { return Bytes{}; });
    identification.Ask();
    identification.Ask();
    identification.Ask(false, true);
    int waiting = 0;
    for (int slot = 0; slot < link::CommandSlots::Count; ++slot)
        waiting += link.Slots().Slot(slot).status != link::SlotStatus::Free ? 1 : 0;
    EXPECT_EQ(waiting, 2);
    EXPECT_TRUE(link.CommandQueued(0x21));
    EXPECT_TRUE(link.CommandQueued(0x20));
    EXPECT_FALSE(link.LinkEstablished());
}

} // namespace
} // namespace zrt::session
