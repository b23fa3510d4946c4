#include "cli/ChainRunner.h"

#include "cli/ControllerSession.h"
#include "cli/Interrupt.h"
#include "link/core/CommThread.h"

namespace zrt::cli {

namespace {

// A reply takes well under a second; this long without a history line means the chain stopped.
constexpr std::chrono::milliseconds QuietTimeout{5000};
constexpr int ReadAttempts = 3;

} // namespace

ChainRunner::ChainRunner(ControllerSession& session)
    : session_(session), problemsBefore_(static_cast<int>(session.Messages().Problems().size())) {}

bool ChainRunner::Run(const std::function<void()>& start, const std::function<bool()>& done,
                      bool interruptible) {
    const int failures = session_.FailedExchanges();
    const auto problems = session_.Messages().Problems().size();
    start();
    session_.WaitUntil(
        [&] {
            return done() || session_.FailedExchanges() != failures ||
                   session_.Messages().Problems().size() != problems;
        },
        QuietTimeout, [this] { return session_.Link().History().Count(); }, interruptible);
    return done();
}

bool ChainRunner::Read(const std::function<void()>& start, const std::function<bool()>& done) {
    for (int attempt = 1;; ++attempt) {
        const auto problems = session_.Messages().Problems().size();
        if (Run(start, done))
            return true;
        // A read asks again after a failed exchange; a chain that refused does not.
        if (attempt == ReadAttempts || session_.Messages().Problems().size() != problems ||
            !session_.Link().IsConnected() || Interrupted())
            return false;
    }
}

// The order matters: a message from the chain is the most exact reason, and an interruption must
// come before the exchange error, which would otherwise blame the controller.
QString ChainRunner::Problem() const {
    const QStringList& problems = session_.Messages().Problems();
    if (problems.size() > problemsBefore_)
        return problems.constLast();
    if (Interrupted())
        return QStringLiteral("прекъснато.");
    return ExchangeProblem();
}

QString ChainRunner::ExchangeProblem() const {
    if (session_.ConnectionClosed())
        return QStringLiteral("връзката с контролера се прекъсна") +
               (session_.LostReason().isEmpty()
                    ? QString()
                    : QStringLiteral(" (") + session_.LostReason() + u')') +
               u'.';
    const QString detail = ExchangeCheckDetail(session_);
    const std::optional<link::CommandFailure> failure = session_.LastFailure();
    if (failure == link::CommandFailure::BadEcho || failure == link::CommandFailure::BadReply)
        return QStringLiteral("отговорът на контролера пристигна повреден") + detail +
               QStringLiteral("; проверете кабела и връзките.");
    return QStringLiteral("контролерът не отговори на команда") + detail + u'.';
}

QString ExchangeCheckDetail(const ControllerSession& session) {
    const QString line = session.LastExchangeError();
    const qsizetype number = line.indexOf(u':') + 1;
    if (number <= 0)
        return {};
    QString cause;
    switch (line.mid(number).trimmed().section(u':', 0, 0).toInt()) {
    case link::ErrNoEcho:
        cause = QStringLiteral("не се върна ехо на изпратеното");
        break;
    case link::ErrEchoMismatch:
        cause = QStringLiteral("ехото се различава от изпратеното");
        break;
    case link::ErrReplyHeader:
        cause = QStringLiteral("отговорът не е от този контролер");
        break;
    case link::ErrReplyData:
        cause = QStringLiteral("отговорът е непълен или повреден");
        break;
    default:
        return {};
    }
    return QStringLiteral(" (") + cause + u')';
}

} // namespace zrt::cli
