// The fixture of the engine tests on a scripted line: a link with a recorder of its signals,
// connected to a FakeSerialLine with the idle traffic of the chosen sync type.
#pragma once

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "FakeSerialLine.h"
#include "link/core/SyncType.h"

namespace zrt::link::test {

inline const Bytes PollFrame{0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x00};
inline const Bytes Zero{0x00};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { link.SetTimings(LinkTimings{std::chrono::milliseconds(60000)}); }
    ~EngineTest() override { Disconnect(); }

    void Connect(SyncType sync = SyncType::Net,
                 FakeSerialLine::Responder responder = ControllerAnswer) {
        auto fake = std::make_unique<FakeSerialLine>(std::move(responder));
        line = fake.get();
        if (sync == SyncType::IButton) {
            line->SetIdlePattern({0xF0});
        } else if (sync == SyncType::RFID) {
            line->SetIdlePattern(PollFrame);
        }
        link.SetSyncIndex(static_cast<int>(sync));
        ASSERT_TRUE(link.Connect(std::move(fake), ConnectionInfo{}));
        ASSERT_TRUE(WaitUntil([this] { return watch.connected > 0; }));
    }

    void Disconnect() {
        if (!link.IsConnected()) {
            return;
        }
        link.RequestTermination();
        EXPECT_TRUE(WaitUntil([this] { return !link.IsConnected(); }));
        line = nullptr;
    }

    int Submit(std::uint8_t command, CompletionAction action = {}, Bytes payload = Zero) {
        return link.SubmitCommand(link.AddressBytes(), payload, command, std::move(action));
    }

    // Rows for the commands a test sends, reading the two data bytes of ControllerAnswer.
    void RegisterRows(std::initializer_list<std::uint8_t> commands) {
        for (std::uint8_t command : commands) {
            link.Decoder().RegisterRow(command, DecoderRow{2, {}});
        }
    }

    // The command bytes of the frames written so far, pings left out.
    std::vector<std::uint8_t> CommandsWritten() const {
        std::vector<std::uint8_t> commands;
        for (const Bytes& frame : line->Written()) {
            if (frame != PingBytes) {
                commands.push_back(frame.at(3));
            }
        }
        return commands;
    }

    int PingsWritten() const {
        int pings = 0;
        for (const Bytes& frame : line->Written()) {
            pings += frame == PingBytes ? 1 : 0;
        }
        return pings;
    }

    bool AllSlotsFree() const {
        for (int index = 0; index < CommandSlots::Count; ++index) {
            if (link.Slots().Slot(index).status != SlotStatus::Free) {
                return false;
            }
        }
        return true;
    }

    CommHistory history;
    CommLink link{history};
    LinkWatch watch{link};
    FakeSerialLine* line = nullptr;
};

} // namespace zrt::link::test
