// The windows' chains behind the real link: a read or write of the configuration windows or of
// the event memory runs through CommLink and its communication thread on a line whose
// controller answers every frame with its echo and a well-formed reply carrying any data bytes.
// So each reply reaches the decoder row and then the completion action, which decodes it and
// places the chain's next command, as in the program. Malformed frames are the engine's own
// concern (its tests and the transceive target); here every reply is a valid frame, so no
// exchange waits for a timeout.
#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "ConfigurationChains.h"
#include "FakeSerialLine.h"
#include "config/core/ClockRecord.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/SyncType.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

namespace {

using namespace zrt;
using protocol::Bytes;

// A chain that keeps asking (the event reads) is stopped after this many replies.
constexpr int MaxReplies = 48;

// The data bytes of the replies of one case, handed to the controller on the line's thread.
class ReplyScript {
public:
    void Set(std::deque<Bytes> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        answered_ = 0;
    }
    Bytes Answer(const Bytes& frame) {
        std::lock_guard lock(mutex_);
        if (frame == link::test::PingBytes)
            return link::test::Concat({frame, link::test::PingAnswerBytes});
        Bytes data;
        if (!replies_.empty()) {
            data = std::move(replies_.front());
            replies_.pop_front();
        }
        ++answered_;
        return link::test::Concat(
            {frame, protocol::BuildReplyFrame(protocol::DefaultAddress, data)});
    }
    int Answered() const {
        std::lock_guard lock(mutex_);
        return answered_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<Bytes> replies_;
    int answered_ = 0;
};

struct Chains {
    Chains() {
        dialogs::installDialogs(&answers);
        auto line = std::make_unique<link::test::FakeSerialLine>(
            [this](const Bytes& frame) { return script.Answer(frame); });
        link.SetSyncIndex(static_cast<int>(link::SyncType::Net));
        if (!link.Connect(std::move(line), {}))
            std::abort();
        config.parameters.Open({QStringLiteral("1"), QStringLiteral("2")}, 1);
        events.SetNameLookup([](int keyNumber) {
            return keyNumber % 2 ? QStringLiteral("Иван Петров") : QString();
        });
    }

    // True while any command waits in the slot table or is being served.
    bool Busy() const {
        const link::CommandSlots& commands = link.Slots();
        if (commands.PendingCount() > 0)
            return true;
        for (int i = 0; i < link::CommandSlots::Count; ++i)
            if (commands.Slot(i).status != link::SlotStatus::Free)
                return true;
        return false;
    }

    // Serves the link's hand-offs until the chain has placed no command after its last reply
    // and its timers due now have run; an event read is stopped once it has had its replies.
    // While a command is in the table the thread always comes back with a hand-off, so the wait
    // for it ends.
    void RunToEnd() {
        for (int quietTurns = 0; quietTurns < 2;) {
            if (Busy()) {
                quietTurns = 0;
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                ++quietTurns;
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            if (script.Answered() >= MaxReplies)
                events.Stop();
        }
        if (!link.IsConnected())
            std::abort();
    }

    dialogs::ScriptedDialogs answers;
    ReplyScript script;
    link::CommHistory history;
    link::CommLink link{history};
    fuzz::ConfigurationChains config{link};
    events::EventTableModel table;
    events::EventReadChain events{link, table, [] { return true; }};
};

Chains& TheChains() {
    fuzz::EnsureApplication();
    // Never destroyed: the link's thread runs until the process ends, as libFuzzer ends it.
    static Chains* chains = new Chains;
    return *chains;
}

void StartChain(Chains& chains, std::uint8_t choice, std::uint8_t detail) {
    chains.events.SetClockSwitch([detail] { return (detail & 1) != 0; });
    switch (choice % 12) {
    case 0:
        chains.config.functions.Read();
        break;
    case 1:
        chains.config.functions.SetFunction(detail % 24,
                                            !chains.config.functions.Function(detail % 24));
        chains.config.functions.Write();
        break;
    case 2:
        chains.config.problems.Read();
        break;
    case 3:
        chains.config.clock.Read();
        break;
    case 4:
        chains.config.clock.Write({QDate(2000 + detail, 1 + detail % 12, 1 + detail % 28),
                                   QTime(detail % 24, detail % 60, detail % 60)});
        break;
    case 5:
        chains.config.parameters.Read();
        break;
    case 6:
        chains.config.parameters.SetDoorOpenTime(QString::number(5 * (1 + detail)));
        chains.config.parameters.SetEvent(detail % 16, detail & 1);
        chains.config.parameters.Write();
        break;
    case 7:
        chains.config.maintenance.ReadAll();
        break;
    case 8:
        chains.config.maintenance.ReadCounters();
        break;
    case 9:
        chains.config.maintenance.RequestService(static_cast<std::uint8_t>(0x20 << (detail % 3)));
        break;
    case 10:
        chains.events.ReadNewEvents();
        break;
    default:
        if (detail & 0x80)
            chains.events.ReadWholeMemory();
        else
            chains.events.ReadLastEvents(QString::number(detail));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::uint8_t detail = input.Byte();
    std::deque<Bytes> replies;
    while (!input.Empty() && replies.size() < MaxReplies)
        replies.push_back(input.Run());

    Chains& chains = TheChains();
    chains.answers.clear();
    chains.answers.fallbackAnswer = detail & 0x40 ? dialogs::ResultYes : dialogs::ResultNo;
    chains.script.Set(std::move(replies));
    StartChain(chains, choice, detail);
    chains.RunToEnd();
    chains.events.Stop();
    return 0;
}
