/*
 * Writes a visit out as one JSON object from the reading, the findings already drawn from it and
 * the list of work done. The controller's data, the findings and the lists of unread and unoffered
 * parts are in every object, while the keys of the single parts appear only when that part was
 * read. The findings are not worked out again here, so the caller must pass those that belong to
 * the same reading.
 */
#include "visit/core/VisitJson.h"

#include "config/core/FunctionRows.h"

#include <QJsonArray>

namespace zrt::visit {

// Lists the functions whose bit is set, in bit order. A name from the reading wins and is numbered
// from 0, so bit 3 named "X" gives "3. X"; otherwise the built-in caption is used as it stands.
QStringList FunctionsOn(const FunctionsReading& functions) {
    QStringList on;
    for (int n = 0; n < config::FunctionCount; ++n) {
        if (!functions.on.test(static_cast<std::size_t>(n)))
            continue;
        // A names list shorter than the function count gives an empty name here, which leads to
        // the caption instead of a failed access.
        const QString name = functions.names.value(n).trimmed();
        on << (name.isEmpty()
                   ? QString::fromUtf8(config::FunctionRows[static_cast<std::size_t>(n)].caption)
                         .trimmed()
                   : QStringLiteral("%1. %2").arg(n).arg(name));
    }
    return on;
}

// Positions count from 0 and a negative one means that none is chosen. Position 2 without a
// caption is shown as "3".
QString KeyPositionText(const ParametersReading& parameters) {
    const int position = parameters.entries.keyPosition;
    if (position < 0)
        return QStringLiteral("не е избрана");
    return parameters.keyPositions.value(position, QString::number(position + 1)).trimmed();
}

QJsonObject VisitJson(const VisitReading& r, const std::vector<Finding>& findings,
                      const std::vector<DoneItem>& done) {
    QJsonObject json{{"model", r.controller.model},
                     {"version", r.controller.version},
                     {"productionDate", r.controller.productionDate},
                     {"qcMark", r.controller.qcMark},
                     {"site", r.site},
                     {"technician", r.technician},
                     {"time", IsoTime(r.started)}};
    QJsonArray list;
    for (const Finding& finding : findings)
        list.append(QJsonObject{{"topic", finding.topic},
                                {"state", StateName(finding.state)},
                                {"stateText", StateWord(finding.state)},
                                {"reason", finding.reason}});
    json.insert("findings", list);
    // Taken over the same findings as the list above, so the two agree; with no findings it is
    // "ok".
    json.insert("state", StateName(WorstState(findings)));

    QJsonArray notRead;
    for (const NotRead& missing : r.notRead)
        notRead.append(QJsonObject{{"part", PartName(missing.part)}, {"reason", missing.reason}});
    json.insert("notRead", notRead);
    QJsonArray notOffered;
    for (VisitPart part : r.notOffered)
        notOffered.append(PartName(part));
    json.insert("notOffered", notOffered);

    // The difference is the controller's time minus the computer's: a controller at 12:01:15
    // against 12:00:00 gives 75, and one that lags gives a negative number.
    if (r.clock)
        json.insert("clock", QJsonObject{{"controller", IsoTime(r.clock->controller)},
                                         {"computer", IsoTime(r.clock->computer)},
                                         {"differenceSeconds",
                                          r.clock->computer.secsTo(r.clock->controller)}});
    // Lists condition numbers from 1, one above their bit. An empty array means that the problems
    // were read and none is raised; a missing key means that they were not read.
    if (r.problems) {
        QJsonArray present;
        for (int n = 1; n <= config::ProblemCount; ++n)
            if (r.problems->test(static_cast<std::size_t>(n - 1)))
                present.append(n);
        json.insert("problems", QJsonObject{{"present", present}});
    }
    // An unknown capacity of 0 also gives 0 free, so a reader should look at the capacity before
    // taking the memory for full.
    if (r.keys)
        json.insert("keys", QJsonObject{{"total", r.keys->total},
                                        {"active", r.keys->active},
                                        {"capacity", r.keys->capacity},
                                        {"free", std::max(0, r.keys->capacity - r.keys->total)}});
    // The pointer and the number of records are separate values: the pointer can be there while no
    // records were read.
    if (r.events)
        json.insert("events", QJsonObject{{"pointer", r.events->pointer},
                                          {"read", static_cast<int>(r.events->last.size())}});
    if (r.parameters) {
        const config::ParametersEntries& p = r.parameters->entries;
        // The times are kept as entry text; one that is not a whole number goes out as 0.
        json.insert("parameters", QJsonObject{{"doorOpenTime", p.doorOpenTime.toInt()},
                                              {"buzzerTime", p.buzzerTime.toInt()},
                                              {"relockTime", p.relockTime.toInt()},
                                              {"unlockButton", p.unlockButton},
                                              {"keyPosition", p.keyPosition},
                                              {"keyPositionText", KeyPositionText(*r.parameters)},
                                              {"events", p.events}});
    }
    if (r.functions)
        json.insert("functionsOn", QJsonArray::fromStringList(FunctionsOn(*r.functions)));
    // Written even when nothing was done, as an empty array.
    QJsonArray doneList;
    for (const DoneItem& item : done)
        doneList.append(QJsonObject{{"time", IsoTime(item.when)}, {"done", item.text}});
    json.insert("done", doneList);
    return json;
}

} // namespace zrt::visit
