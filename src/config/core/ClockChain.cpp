#include "config/core/ClockChain.h"
#include "protocol/CommandCodes.h"

#include <QTimer>
#include <utility>

namespace zrt::config {

namespace {

constexpr std::uint8_t ReadClock = protocol::command::ReadClock;
constexpr std::uint8_t WriteClock = protocol::command::WriteClock;

} // namespace

ClockChain::ClockChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent), Timer2(new QTimer(this)) {
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, &ClockChain::ShowChangedNotice);
    // The read's action checks the reply's length itself, so that a short reply is reported.
    RegisterRow(ReadClock, 0);
    RegisterRow(WriteClock, 0);
}

bool ClockChain::Read() {
    if (!LinkReady() || !BeginRun(RunKind::Read))
        return false;
    Submit(ReadClock, {protocol::NoArgument},
           [this](const std::string& replyHex) { ReadTime(replyHex); });
    return true;
}

bool ClockChain::Write(const ClockValue& value) {
    if (!LinkReady() || !BeginWrite({QString::fromUtf8(ControllerClockCaption)}))
        return false;
    SubmitWriteStep(0, WriteClock, ClockRecordOf(value),
                    [this, value](const std::string&) { WriteTime(value); });
    return true;
}

void ClockChain::ReadTime(const std::string& replyHex) {
    const std::optional<ClockValue> value = DecodeClockReply(replyHex);
    if (!value) {
        FailRun(QStringLiteral("Грешка при прочитане на часовника!"));
        return;
    }
    EndRun();
    emit ClockRead(*value);
}

void ClockChain::WriteTime(const ClockValue& written) {
    EndRun();
    emit ClockWritten(written);
    Timer2->start();
}

void ClockChain::ShowChangedNotice() {
    Timer2->stop();
    Notice(QStringLiteral("Времевите характеристики на системата са променени!"));
}

} // namespace zrt::config
