#include "config/core/MaintenanceValues.h"

#include <QDate>

namespace zrt::config {

namespace {

constexpr int DaysPerUnit = 15;
constexpr int CenturyStart = 2000;

constexpr std::array<ServiceRequest, 3> ServiceRequests{{
    {ClearErrorsFlag,
     "ВНИМАНИЕ!\n\rВсички текущи грешки ще бъдат изчистени!\n\rЖелате ли да продължите?",
     "Текущите грешки\n\rса изчистени!", "Изчистване на текущи грешки"},
    {BatteryChangedFlag,
     "ВНИМАНИЕ!\n\rЩе бъде отбелязанана подмяна на\n\rАкумулатор!\n\rЖелате ли да продължите?",
     "Потвърдена смяна на\n\rАкумулатор!", "Сменен Акумулатор                "},
    {MaintenanceDoneFlag,
     "ВНИМАНИЕ!\n\rЩе бъде отбелязано за направена\n\rПрофилактика\n\rЖелате ли да "
     "продължите?",
     "Потвърдено за направена\n\r       Профилактика!", "Направена профилактика       "},
}};

} // namespace

int MaintenanceReplyBytes(MaintenanceUpdate update) {
    return update == MaintenanceUpdate::Cycles || update == MaintenanceUpdate::Word ? 2 : 1;
}

QString UpdatedField(MaintenanceUpdate update, const QString& text, std::uint8_t d0,
                     std::uint8_t d1) {
    const int word = d0 * 256 + d1;
    switch (update) {
    case MaintenanceUpdate::Days:
        return QString::number(d0 * DaysPerUnit);
    case MaintenanceUpdate::Cycles:
        return QString::number(word * 256);
    case MaintenanceUpdate::Byte:
        return QString::number(d0);
    case MaintenanceUpdate::Word:
        return QString::number(word);
    case MaintenanceUpdate::AddByte:
        return QString::number(text.toLongLong() + d0);
    case MaintenanceUpdate::Year:
        return QString::number(d0 + CenturyStart);
    case MaintenanceUpdate::DatePart:
        return text + QLatin1Char('-') + QString::number(d0);
    case MaintenanceUpdate::LastDatePart:
        return ChekDate(text + QLatin1Char('-') + QString::number(d0));
    }
    return text;
}

QString MaxCyclesText(std::uint8_t d0, std::uint8_t d1) {
    return UpdatedField(MaintenanceUpdate::Cycles, {}, d0, d1);
}

QString ChekDate(const QString& text) {
    const QString wrong = QStringLiteral("Грешна");
    const qsizetype firstDash = text.indexOf(QLatin1Char('-'));
    if (firstDash < 0)
        return wrong;
    const QString rest = text.mid(firstDash + 1);
    const qsizetype secondDash = rest.indexOf(QLatin1Char('-'));
    if (secondDash < 0)
        return wrong;
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = text.left(firstDash).toInt(&yearOk);
    const int month = rest.left(secondDash).toInt(&monthOk);
    const int day = rest.mid(secondDash + 1).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk || !QDate(year, month, day).isValid())
        return wrong;
    return text;
}

std::optional<ServiceRequest> ServiceRequestFor(std::uint8_t flag) {
    for (const ServiceRequest& request : ServiceRequests) {
        if (request.flag == flag)
            return request;
    }
    return std::nullopt;
}

} // namespace zrt::config
