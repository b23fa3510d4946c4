/*
 * Words the state of a read for the progress line and works out the steps of the progress bar.
 * ReadProgressText looks at the state first and at the mode only while the read runs;
 * ReadProgressSteps does the same, so text and bar change together. Both work from the given
 * snapshot alone and keep nothing between calls.
 */
#include "events/core/ReadProgress.h"
#include "platform/CountPhrase.h"

namespace zrt::events {

namespace {

QString Records(int count) {
    return platform::CountPhrase(count, {u"прочетен запис", u"прочетени записа"});
}

QString RunningText(const ReadProgress& progress) {
    switch (progress.mode) {
    case ReadMode::NewEvents:
        return QStringLiteral("Четене на нови събития: ") + Records(progress.records);
    case ReadMode::WholeMemory:
        return QStringLiteral("Четене на цялата памет: %1, адрес %2 от %3")
            .arg(Records(progress.records))
            .arg(progress.address)
            .arg(LastRecordAddress);
    case ReadMode::LastEvents:
        // Until the pointer is known there is no range to show, so the text says that it is being
        // read.
        if (progress.curPoint < 0)
            return QStringLiteral("Четене на последните събития: чете се указателят на паметта");
        return QStringLiteral("Четене на последните събития: %1, адрес %2 (от %3 до %4)")
            .arg(Records(progress.records))
            .arg(progress.address)
            .arg(progress.start)
            .arg(progress.curPoint);
    case ReadMode::None:
    case ReadMode::Loaded:
        break;
    }
    return {};
}

// The same count chooses the noun and the verb, so that they agree in number.
QString RecordsKept(int count) {
    return Records(count) + u' ' + platform::CountForm(count, {u"остава", u"остават"}) +
           QStringLiteral(" в таблицата.");
}

} // namespace

QString ReadProgressText(const ReadProgress& progress) {
    switch (progress.state) {
    case ReadState::Running:
        return RunningText(progress);
    case ReadState::Ended:
        return QStringLiteral("Четенето завърши: ") + Records(progress.records) + u'.';
    case ReadState::Stopped:
        return QStringLiteral("Четенето е спряно: ") + Records(progress.records) + u'.';
    case ReadState::Failed:
        return QStringLiteral("Четенето прекъсна: контролерът не отговори на команда "
                              "(подробности в историята на комуникацията, Ctrl+H). ") +
               RecordsKept(progress.records);
    case ReadState::Refused:
        return QStringLiteral("Четенето спря: командата не беше изпратена, ") + progress.refusal +
               QStringLiteral(". ") + RecordsKept(progress.records);
    }
    return {};
}

ProgressSteps ReadProgressSteps(const ReadProgress& progress) {
    // Any finished read fills the bar, one that was stopped, failed or refused included.
    if (progress.state != ReadState::Running)
        return {1, 1};
    switch (progress.mode) {
    case ReadMode::WholeMemory:
        return {progress.address, LastRecordAddress};
    case ReadMode::LastEvents:
        if (progress.curPoint < 0)
            return {};
        // With start 100, pointer 110 and address 104 this is 4 of 10. When the pointer equals the
        // start the difference is 0, which would mean an unknown total, so at least 1 is given.
        return {progress.address - progress.start, std::max(progress.curPoint - progress.start, 1)};
    case ReadMode::NewEvents:
    case ReadMode::None:
    case ReadMode::Loaded:
        break;
    }
    // New events have no known end, so the total stays 0.
    return {};
}

} // namespace zrt::events
