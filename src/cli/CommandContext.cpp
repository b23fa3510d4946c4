#include "CommandContext.h"

#include "ControllerSession.h"

#include <QJsonDocument>
#include <cstdio>

namespace zrt::cli {

std::chrono::milliseconds CommandContext::AnswerTimeout() const {
    bool ok = false;
    const double seconds = parser.value(QStringLiteral("timeout")).toDouble(&ok);
    return std::chrono::milliseconds(ok && seconds > 0 ? static_cast<int>(seconds * 1000) : 5000);
}

void CommandContext::Print(const QString& line) const {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void CommandContext::PrintJson(const QJsonObject& object) const {
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void CommandContext::Warn(const QString& message) const {
    const QByteArray bytes = (QStringLiteral("zrt: ") + message + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

ExitStatus CommandContext::Fail(ExitStatus status, const QString& message) const {
    Warn(message);
    return status;
}

ExitStatus CommandContext::OpenSession(ControllerSession& session) const {
    if (Port().isEmpty())
        return Fail(ExitBadCommandLine, QStringLiteral("--port is missing (see zrt ports)."));
    const ExitStatus status =
        session.Open({Port(), AnswerTimeout(), parser.value(QStringLiteral("settings"))});
    if (status != ExitOk)
        return Fail(status, session.Error());
    return ExitOk;
}

} // namespace zrt::cli
