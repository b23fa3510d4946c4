#include "cli/CommandContext.h"

#include "cli/ControllerSession.h"
#include "cli/Interrupt.h"

#include <QJsonDocument>
#include <cstdio>

namespace zrt::cli {

namespace {

void Write(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void CommandContext::Print(const QString& line) const {
    Write(stdout, (line + u'\n').toUtf8());
}

void CommandContext::PrintJson(const QJsonObject& object) const {
    Write(stdout, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void CommandContext::PrintJsonLine(const QJsonObject& object) const {
    Write(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

void CommandContext::Warn(const QString& message) const {
    Write(stderr, (QStringLiteral("zrt: ") + message + u'\n').toUtf8());
}

ExitStatus CommandContext::Fail(ExitStatus status, const QString& message) const {
    Warn(message);
    // A read that SIGINT or SIGTERM cut short ends as the signal says, not as a silent line.
    return status == ExitNoAnswer && Interrupted() ? InterruptedStatus() : status;
}

ExitStatus CommandContext::OpenPort(ControllerSession& session) const {
    if (port.isEmpty())
        return Fail(ExitBadCommandLine,
                    QStringLiteral("Не е зададен порт: използвайте --port ПОРТ или "
                                   "променливата ZRT_PORT (портовете показва zrt ports)."));
    const ExitStatus status =
        session.OpenLine({port, answerTimeout, portWait, settingsFile, traceFile, syncIndex,
                          [this](const QString& message) { Warn(message); }});
    if (status != ExitOk)
        return Fail(status, session.Error());
    return ExitOk;
}

ExitStatus CommandContext::OpenLine(ControllerSession& session) const {
    if (const ExitStatus status = OpenPort(session); status != ExitOk)
        return status;
    if (const ExitStatus status = session.ConfirmSyncType(); status != ExitOk)
        return Fail(status, session.Error());
    return ExitOk;
}

ExitStatus CommandContext::OpenSession(ControllerSession& session) const {
    if (const ExitStatus status = OpenPort(session); status != ExitOk)
        return status;
    if (const ExitStatus status = session.Identify(); status != ExitOk)
        return Fail(status, session.Error());
    // What ZRT_ZEVE would show when ZRT.ini knows no such model: the windows are then those of a
    // near model or of the Default Profile, and so is what this command reads and numbers.
    for (const QString& problem : session.Messages().Problems())
        Warn(problem);
    return ExitOk;
}

} // namespace zrt::cli
