#include "cli/ControllerSession.h"

#include "cli/Interrupt.h"
#include "cli/ModelRecord.h"
#include "dialogs/core/Dialogs.h"
#include "link/core/HistoryLines.h"
#include "link/core/SyncDetection.h"
#include "platform/LastPort.h"
#include "session/ControllerPort.h"
#include "settings/DataFolder.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds IdentificationInterval{1000};
// How often a port that another program holds is tried again while --wait lasts.
constexpr std::chrono::milliseconds PortRetryInterval{200};
// How long the first exchange on a sync type on trial may take. A failed exchange ends within
// some 1.6 s (the echo's wait, the drain read), an answered one within a tenth of that on every
// right type; only a wrong one can keep the thread waiting for a poll frame that never comes.
constexpr std::chrono::milliseconds TrialPatience{2000};
// How long the link of a failed trial may take to close (the exchange in progress ends first).
constexpr std::chrono::milliseconds CloseWait{5000};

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
        Heard(LineWord::Problem);
        lastFailure_ = failure;
    });
    QObject::connect(&link_, &link::CommLink::CommandEnded, [this](int, bool answered) {
        if (answered) {
            ++answers_;
            Heard(LineWord::Answer);
        }
    });
    // Lost without asking again: an IButton line gave no idle byte (the close step, too, but
    // the link is no more connected then).
    QObject::connect(&link_, &link::CommLink::Lost, [this](bool identifyAgain) {
        if (!identifyAgain && link_.IsConnected())
            Heard(LineWord::Problem);
    });
    QObject::connect(&link_, &link::CommLink::Closed, [this](const QString& lostReason) {
        closed_ = true;
        lostReason_ = lostReason;
    });
    QObject::connect(&link_, &link::CommLink::Connected, [this] { started_ = true; });
    QObject::connect(&link_, &link::CommLink::PingAnswered, [this] {
        ++goodPings_;
        ++answers_;
        Heard(LineWord::Answer);
        lastPingAnswer_ = std::chrono::steady_clock::now();
    });
    QObject::connect(&link_, &link::CommLink::PingNotAnswered, [this] {
        ++pingsNotAnswered_;
        Heard(LineWord::Problem);
    });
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
    if (!options.traceFile.isEmpty() && !trace_.Open(options.traceFile, history_, &error_))
        return ExitFileError;
    remembered_.emplace(
        platform::LastPortFileBeside(settings::SettingsFilePath(options.settingsFile)));
    session::OpenedPort opened = OpenWaitingWhileBusy(options);
    if (!opened.line)
        return PortFailure(opened);
    std::optional<int> syncIndex = options.syncIndex;
    if (!syncIndex)
        syncIndex = remembered_->Read(options.port);
    else if (*syncIndex == static_cast<int>(link::SyncType::Auto))
        syncIndex.reset();
    return StartLink(std::move(opened.line), syncIndex);
}

ExitStatus ControllerSession::PortFailure(const session::OpenedPort& opened) {
    history_.Append(session::PortProblemLine(link::HistoryStamp(), options_.port, opened.reason));
    if (Interrupted()) {
        error_ = QStringLiteral("Прекъснато.");
        return InterruptedStatus();
    }
    if (opened.error != platform::SerialError::InUse) {
        error_ = opened.reason;
        return ExitPortNotOpened;
    }
    error_ = opened.reason +
             (options_.portWait.count() > 0
                  ? QStringLiteral(" Портът не се освободи за %1 сек.")
                        .arg(options_.portWait.count() / 1000.0)
                  : QStringLiteral(" С --wait СЕКУНДИ zrt изчаква порта да се освободи."));
    return ExitPortBusy;
}

ExitStatus ControllerSession::StartLink(std::unique_ptr<platform::SerialLine> line,
                                        std::optional<int> syncIndex) {
    bool lineLost = false;
    if (syncIndex) {
        link_.SetSyncIndex(*syncIndex);
        syncTypeOnTrial_ = true;
    } else {
        // From Auto, as at the first start: a type that has just failed is no guess to keep.
        history_.Append(link::DetectLine(link::HistoryNow()));
        const link::SyncDetectionResult detection =
            link::DetectZRTType(*line, static_cast<int>(link::SyncType::Auto));
        history_.Append(link::DetectedLine(link::HistoryNow(), detection.syncIndex));
        history_.Append(link::DetectBufferLine(detection.bytes.data()));
        link_.SetSyncIndex(detection.syncIndex);
        lineLost = detection.lineLost;
        syncTypeOnTrial_ = false;
        detectionToRemember_ = true;
        answersBeforeDetection_ = answers_;
    }
    if (lineLost || !link_.Connect(std::move(line), link::ConnectionInfo{options_.port})) {
        error_ = QStringLiteral("Портът %1 се затвори по време на свързването.").arg(options_.port);
        return ExitPortNotOpened;
    }
    return ExitOk;
}

session::OpenedPort ControllerSession::OpenWaitingWhileBusy(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.portWait;
    for (;;) {
        session::OpenedPort opened = session::OpenControllerPort(options.port);
        // Gives up when the next try would fall past the deadline. With portWait 0 there is one
        // try; with 500 ms there are tries at about 0, 200 and 400 ms, since 600 is too late.
        if (opened.line || opened.error != platform::SerialError::InUse ||
            Clock::now() + PortRetryInterval > deadline || Interrupted())
            return opened;
        std::this_thread::sleep_for(PortRetryInterval);
    }
}

ExitStatus ControllerSession::ConfirmSyncType() {
    return TrySyncType([this] {
        // The thread forgets a ping asked before its start.
        WaitUntil([this] { return started_; }, options_.answerTimeout);
        // A good ping turns a link that did not answer into one not in communication mode,
        // which would start a re-detection of the type being tried.
        link_.SetProfileApplied();
        link_.RequestPing();
    });
}

ExitStatus ControllerSession::TrySyncType(const std::function<void()>& firstExchange) {
    if (!syncTypeOnTrial_)
        return ExitOk;
    syncTypeOnTrial_ = false;
    // The first word decides: a failed exchange may be followed by a good one before this
    // thread looks.
    firstWord_ = LineWord::None;
    firstExchange();
    WaitUntil([this] { return firstWord_ != LineWord::None; },
              std::min(options_.answerTimeout, TrialPatience));
    if (firstWord_ == LineWord::Answer)
        return ExitOk;
    if (Interrupted()) {
        error_ = QStringLiteral("Прекъснато.");
        return InterruptedStatus();
    }
    if (closed_ && !lostReason_.isEmpty()) {
        error_ = lostReason_;
        return ExitNoAnswer;
    }
    return OpenAgainDetecting();
}

ExitStatus ControllerSession::OpenAgainDetecting() {
    link_.RequestTermination();
    WaitUntil([this] { return !link_.IsConnected(); }, CloseWait, {}, false);
    // What went wrong on the wrong type says nothing of the controller.
    closed_ = false;
    lostReason_.clear();
    started_ = false;
    failedExchanges_ = 0;
    lastFailure_.reset();
    // The new connection is identified anew: the date alone would leave it not established.
    date_.reset();
    model_.reset();
    session::OpenedPort opened = OpenWaitingWhileBusy(options_);
    if (!opened.line)
        return PortFailure(opened);
    return StartLink(std::move(opened.line), std::nullopt);
}

void ControllerSession::RememberConfirmedDetection() {
    if (!detectionToRemember_ || answers_ == answersBeforeDetection_)
        return;
    detectionToRemember_ = false;
    // Auto, what an undecided detection leaves, is remembered as nothing: the next start detects.
    const int syncIndex = link_.SyncIndex();
    if (remembered_->Read(options_.port).value_or(static_cast<int>(link::SyncType::Auto)) ==
        syncIndex)
        return;
    QString error;
    if (!remembered_->Remember(options_.port, syncIndex, &error) && options_.warn)
        options_.warn(QStringLiteral("Типът на линията не е запомнен: ") + error);
}

ExitStatus ControllerSession::Identify() {
    if (const ExitStatus status = TrySyncType([this] { AskIdentity(); }); status != ExitOk)
        return status;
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
    // Walks from the newest line back, so the latest failure is the one returned.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->startsWith(QStringLiteral("ErrorNumber")))
            return *line;
    }
    return {};
}

void ControllerSession::Heard(LineWord word) {
    if (firstWord_ == LineWord::None)
        firstWord_ = word;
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
    if (done()) {
        RememberConfirmedDetection();
        return true;
    }
    tick.start();
    loop.exec();
    // Here, and not in the hand-off where the answer came: the file may wait for another copy's
    // lock, and the communication thread must not wait with it.
    RememberConfirmedDetection();
    return done();
}

} // namespace zrt::cli
