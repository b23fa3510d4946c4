/*
 * Puts a visit's parts, model code and times into words for the window, the JSON form and the
 * archive; it keeps no state.
 */
#include "visit/core/VisitReading.h"

#include "archive/FleetText.h"

namespace zrt::visit {

QString PartName(VisitPart part) {
    switch (part) {
    case VisitPart::Clock:
        return QStringLiteral("clock");
    case VisitPart::Problems:
        return QStringLiteral("problems");
    case VisitPart::Maintenance:
        return QStringLiteral("maintenance");
    case VisitPart::Keys:
        return QStringLiteral("keys");
    case VisitPart::Events:
        return QStringLiteral("events");
    case VisitPart::Parameters:
        return QStringLiteral("parameters");
    case VisitPart::Functions:
        return QStringLiteral("functions");
    }
    // Reached by a value outside the enum. The switch has no default, so a compiler can warn when
    // a new part has no name here.
    return {};
}

QString PartCaption(VisitPart part) {
    switch (part) {
    case VisitPart::Clock:
        return QStringLiteral("часовник");
    case VisitPart::Problems:
        return QStringLiteral("проблеми и напомняния");
    case VisitPart::Maintenance:
        return QStringLiteral("критерии за профилактика и броячи");
    case VisitPart::Keys:
        return QStringLiteral("брой ключове");
    case VisitPart::Events:
        return QStringLiteral("памет за събития");
    case VisitPart::Parameters:
        return QStringLiteral("параметри");
    case VisitPart::Functions:
        return QStringLiteral("програмируеми функции");
    }
    return {};
}

// A controller without identification has two empty texts, so the result is a bare "-".
QString ModelCode(const ControllerIdentity& controller) {
    return controller.model + u'-' + controller.version;
}

// Goes through the archive's own function, so the two formats cannot drift apart.
QString IsoTime(const QDateTime& when) {
    return archive::IsoTimeText(when);
}

} // namespace zrt::visit
