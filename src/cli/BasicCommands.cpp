/*
 * Answers two simple questions: which ports the computer has, and what the connected controller
 * says it is. RunPorts needs no controller, while RunIdentify opens a session first and takes its
 * values from it. Both give one JSON object or plain lines of text.
 */
#include "cli/Commands.h"

#include "cli/ControllerSession.h"
#include "link/core/SyncType.h"
#include "platform/PortList.h"

#include <QJsonArray>

namespace zrt::cli {

ExitStatus RunPorts(const CommandContext& context) {
    const QList<platform::PortEntry> ports = platform::AvailablePorts();
    if (context.json) {
        QJsonArray list;
        for (const platform::PortEntry& port : ports)
            list.append(QJsonObject{{"port", port.portName},
                                    {"description", port.description},
                                    {"manufacturer", port.manufacturer}});
        context.PrintJson(QJsonObject{{"ports", list}});
        return ExitOk;
    }
    for (const platform::PortEntry& port : ports) {
        // A tab parts the port from its description, so a script can cut the line there: COM3, a
        // tab, then "USB Serial Port (Maker)". Parts that are empty are left out together with
        // their separators.
        QString line = port.portName;
        if (!port.description.isEmpty())
            line += u'\t' + port.description;
        if (!port.manufacturer.isEmpty())
            line += QStringLiteral(" (") + port.manufacturer + u')';
        context.Print(line);
    }
    return ExitOk;
}

ExitStatus RunIdentify(const CommandContext& context) {
    ControllerSession session;
    // The status of a failed opening is passed on unchanged, and the session is not asked for
    // anything.
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    const std::string_view name = link::SyncTypeName(session.SyncIndex());
    const QString lineType = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (context.json) {
        context.PrintJson(QJsonObject{{"model", session.Model().model},
                                      {"version", session.Model().version},
                                      {"productionDate", session.Date().date},
                                      {"qcMark", session.Date().qcMark.toInt()},
                                      {"lineType", lineType}});
        return ExitOk;
    }
    context.Print(QStringLiteral("Модел: ") + session.Model().model);
    context.Print(QStringLiteral("Версия: ") + session.Model().version);
    context.Print(QStringLiteral("Дата Прозв.: ") + session.Date().date);
    context.Print(QStringLiteral("ОТК: ") + session.Date().qcMark);
    context.Print(QStringLiteral("Линия: ") + lineType);
    return ExitOk;
}

} // namespace zrt::cli
