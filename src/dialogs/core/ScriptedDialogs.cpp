/*
 * Stores each call in public lists and returns at once, taking Execute's results from the front of
 * the script.
 */
#include "dialogs/core/ScriptedDialogs.h"

namespace zrt::dialogs {

int ScriptedDialogs::Execute(const MessageRequest& request, QWidget*) {
    requests.append(request);
    // With answers {1} and fallback 2, the first call returns 1 and the second 2.
    return answers.isEmpty() ? fallbackAnswer : answers.takeFirst();
}

void ScriptedDialogs::ShowMessage(const QString& text, QWidget*) {
    plainMessages.append(text);
}

void ScriptedDialogs::ShowWait(QWidget*) {
    ++waitShownCount;
    waitShown_ = true;
}

void ScriptedDialogs::CloseWait() {
    // Counts a close just when the wait was shown.
    if (waitShown_) {
        ++waitClosedCount;
        waitShown_ = false;
    }
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const MessageRequest& request : requests)
        result.append(request.text);
    return result;
}

// fallbackAnswer keeps its value.
void ScriptedDialogs::clear() {
    requests.clear();
    plainMessages.clear();
    answers.clear();
    waitShownCount = 0;
    waitClosedCount = 0;
    waitShown_ = false;
}

} // namespace zrt::dialogs
