// A lock system that goes away in the middle of a transfer (its adapter pulled: the simulator's
// pseudo-terminal disappears): the transfer ends at once with the reason, not with "no echo"
// after every time-out of the remaining keys.
#include "RaisedText.h"
#include "SimulatedController.h"
#include "keycopy/KeyCopyOperations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace zrt::keycopy {
namespace {

using testing::RaisedText;
using testing::SimulatedController;

// Pulls the adapter when the transfer reaches a key.
class PullingObserver : public OperationObserver {
public:
    PullingObserver(qint64 simulatorId, int atKey) : simulatorId_(simulatorId), atKey_(atKey) {}

    void ParametersChanged(const ControllerParameters&) override {}
    void WorkKeyChanged(int keyNumber, int, int) override {
        lastKey = keyNumber;
        if (keyNumber == atKey_ && !pulled) {
            ::kill(static_cast<pid_t>(simulatorId_), SIGKILL);
            pulled = true;
            pulledAt = std::chrono::steady_clock::now();
        }
    }
    void TransferCompleted() override { completed = true; }

    bool pulled = false;
    bool completed = false;
    std::chrono::steady_clock::time_point pulledAt;
    int lastKey = 0;

private:
    qint64 simulatorId_;
    int atKey_;
};

TEST(SimDeviceLoss, TransferEndsWithTheReasonWhenTheLineGoesAway) {
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        SimulatedController controller({"--no-pacing", "--sync", "rfid", "--keys", "999"});
        ASSERT_TRUE(controller.IsReady()) << controller.ErrorText().toStdString();
        KeyCopyLink link(controller.Port(), [](int) {});
        MemoryBuffer buffer;
        for (int position = 1; position <= MemoryBuffer::Positions; ++position)
            buffer.at(position).status = 1;
        PullingObserver observer(controller.ProcessId(), 20);
        KeyCopyOperations operations(link, buffer, observer);
        operations.SetInterfaceType(InterfaceType::Rasmi);
        const TransferRun run{1, 1, 999};

        const QString raised =
            RaisedText([&] { upload ? operations.Upload(run) : operations.Download(run); });

        // The time to notice, for the record; the figure belongs to no assertion.
        ::testing::Test::RecordProperty(
            upload ? "upload_ms_to_notice" : "download_ms_to_notice",
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - observer.pulledAt)
                                 .count()));
        EXPECT_TRUE(observer.pulled);
        EXPECT_LE(observer.lastKey, 21);
        EXPECT_FALSE(observer.completed) << "a run cut by a lost line is no completed run";
        EXPECT_TRUE(raised.contains(QStringLiteral("устройството е изключено")))
            << raised.toStdString();
        EXPECT_FALSE(controller.Port().isOpen());
    }
}

} // namespace
} // namespace zrt::keycopy
