#include "ControllerSession.h"

#include "ControllerPort.h"
#include "Dialogs.h"
#include "HistoryLines.h"
#include "Interrupt.h"
#include "ModelRecord.h"
#include "SyncDetection.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds IdentificationInterval{1000};
// How often a port that another program holds is tried again while --wait lasts.
constexpr std::chrono::milliseconds PortRetryInterval{200};

} // namespace

ControllerSession::ControllerSession()
    : link_(history_),
      identification_(link_, {[this](const session::ProductionDate& date) { date_ = date; },
                              [this](const session::ModelVersion& model) { model_ = model; }}) {
    dialogs::installDialogs(&dialogs_);
    ListenToLink();
}

void ControllerSession::ListenToLink() {
    QObject::connect(&link_, &link::CommLink::ExchangeFailed, [this](link::CommandFailure failure) {
        ++failedExchanges_;
        lastFailure_ = failure;
    });
    QObject::connect(&link_, &link::CommLink::Closed, [this](const QString& lostReason) {
        closed_ = true;
        lostReason_ = lostReason;
    });
    QObject::connect(&link_, &link::CommLink::Connected, [this] { started_ = true; });
    QObject::connect(&link_, &link::CommLink::PingAnswered, [this] {
        ++goodPings_;
        lastPingAnswer_ = std::chrono::steady_clock::now();
    });
    QObject::connect(&link_, &link::CommLink::PingNotAnswered, [this] { ++pingsNotAnswered_; });
}

ControllerSession::~ControllerSession() {
    if (link_.IsConnected()) {
        link_.RequestTermination();
        WaitUntil([this] { return !link_.IsConnected(); }, std::chrono::seconds(5));
    }
    QObject::disconnect(&link_, nullptr, nullptr, nullptr);
    dialogs::installDialogs(nullptr);
}

std::function<bool()> ControllerSession::LinkGuard() const {
    return [this] { return link_.LinkEstablished(); };
}

ExitStatus ControllerSession::OpenLine(const Options& options) {
    options_ = options;
    const QString& port = options.port;
    if (!options.traceFile.isEmpty() && !trace_.Open(options.traceFile, history_, &error_))
        return ExitFileError;
    session::OpenedPort opened = OpenWaitingWhileBusy(options);
    if (!opened.line) {
        history_.Append(session::PortProblemLine(link::HistoryStamp(), port, opened.reason));
        if (Interrupted()) {
            error_ = QStringLiteral("Прекъснато.");
            return InterruptedStatus();
        }
        if (opened.error != platform::SerialError::InUse) {
            error_ = opened.reason;
            return ExitPortNotOpened;
        }
        error_ = opened.reason +
                 (options.portWait.count() > 0
                      ? QStringLiteral(" Портът не се освободи за %1 сек.")
                            .arg(options.portWait.count() / 1000.0)
                      : QStringLiteral(" С --wait СЕКУНДИ zrt изчаква порта да се освободи."));
        return ExitPortBusy;
    }
    const link::SyncDetectionResult detection =
        link::DetectZRTType(*opened.line, link_.SyncIndex());
    link_.SetSyncIndex(detection.syncIndex);
    if (detection.lineLost || !link_.Connect(std::move(opened.line), link::ConnectionInfo{port})) {
        error_ = QStringLiteral("Портът %1 се затвори по време на свързването.").arg(port);
        return ExitPortNotOpened;
    }
    return ExitOk;
}

session::OpenedPort ControllerSession::OpenWaitingWhileBusy(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.portWait;
    for (;;) {
        session::OpenedPort opened = session::OpenControllerPort(options.port);
        if (opened.line || opened.error != platform::SerialError::InUse ||
            Clock::now() + PortRetryInterval > deadline || Interrupted())
            return opened;
        std::this_thread::sleep_for(PortRetryInterval);
    }
}

ExitStatus ControllerSession::Identify() {
    QTimer again;
    again.setInterval(IdentificationInterval);
    QObject::connect(&again, &QTimer::timeout, [this] { AskIdentity(); });
    AskIdentity();
    again.start();
    const bool identified = WaitUntil(
        [this] { return link_.LinkEstablished() && model_.has_value(); }, options_.answerTimeout);
    again.stop();
    if (identified) {
        active_ = ActiveSettingsForModel(ModelCode(), options_.settingsFile);
        return ExitOk;
    }
    if (Interrupted()) {
        error_ = QStringLiteral("Прекъснато.");
        return InterruptedStatus();
    }
    if (closed_ && !lostReason_.isEmpty())
        error_ = lostReason_;
    else if (lastFailure_ == link::CommandFailure::BadEcho ||
             lastFailure_ == link::CommandFailure::BadReply)
        error_ = QStringLiteral("Контролерът на %1 отговаря, но отговорите му пристигат повредени: "
                                "проверете кабела, връзките и дали друго устройство не пише "
                                "по линията.")
                     .arg(options_.port);
    else
        error_ = QStringLiteral("Контролерът на %1 не отговаря: проверете кабела, захранването "
                                "и дали е в режим на комуникация.")
                     .arg(options_.port);
    return ExitNoAnswer;
}

QString ControllerSession::LastExchangeError() const {
    const auto& lines = history_.Lines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->startsWith(QStringLiteral("ErrorNumber")))
            return *line;
    }
    return {};
}

void ControllerSession::AskIdentity() {
    identification_.Ask(!date_, !model_);
}

bool ControllerSession::WaitUntil(const std::function<bool()>& done,
                                  std::chrono::milliseconds timeout,
                                  const std::function<int()>& progressed, bool interruptible) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + timeout;
    int last = progressed ? progressed() : 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (progressed) {
            const int now = progressed();
            if (now != last) {
                last = now;
                deadline = Clock::now() + timeout;
            }
        }
        if (done() || (interruptible && Interrupted()) || Clock::now() >= deadline ||
            !link_.IsConnected())
            loop.quit();
    });
    if (done())
        return true;
    tick.start();
    loop.exec();
    return done();
}

} // namespace zrt::cli
