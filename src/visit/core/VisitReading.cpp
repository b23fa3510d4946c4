#include "VisitReading.h"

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

QString ModelCode(const ControllerIdentity& controller) {
    return controller.model + u'-' + controller.version;
}

QString IsoTime(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace zrt::visit
