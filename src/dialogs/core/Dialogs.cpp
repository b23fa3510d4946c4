/*
 * Keeps the one process-wide pointer through which the program reaches the user, and builds the
 * three standard messages on the virtual Execute. The pointer starts at the logging object, so
 * dialogs() has a target before anything is installed; installDialogs and ScopedDialogs swap it.
 */
#include "dialogs/core/Dialogs.h"

#include <QLoggingCategory>
#include <atomic>

namespace zrt::dialogs {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "zrt.dialogs")

// Stands in until the program installs its windows: logs and answers "no", never blocks.
class SilentDialogs final : public Dialogs {
public:
    int Execute(const MessageRequest& request, QWidget*) override {
        qCWarning(lcDialogs) << request.title << request.text;
        return ResultNo;
    }
    void ShowMessage(const QString& text, QWidget*) override { qCWarning(lcDialogs) << text; }
    void ShowWait(QWidget*) override {}
    void CloseWait() override {}
    bool IsWaitShown() const override { return false; }
};

SilentDialogs silent;
// Atomic because CloseWait may be called from any thread, which reads this pointer on its way.
std::atomic<Dialogs*> installed{&silent};

} // namespace

void Dialogs::Problem(const QString& text, QWidget* owner) {
    // Both captions match, so the one button MessageDialog shows for this kind reads "Да"; the
    // result is dropped.
    Execute({MessageKind::Problem, QStringLiteral("Да"), QStringLiteral("Да"),
             QStringLiteral("-Проблем-"), text},
            owner);
}

void Dialogs::Notice(const QString& text, QWidget* owner) {
    Execute({MessageKind::Notice, QStringLiteral("Да"), QStringLiteral("Да"),
             QStringLiteral("-Уведомление-"), text},
            owner);
}

bool Dialogs::Confirm(const QString& text, QWidget* owner) {
    return Execute({MessageKind::Question, QStringLiteral("Да"), QStringLiteral("Отказ"),
                    QStringLiteral("-Потвърждение-"), text},
                   owner) == ResultYes;
}

Dialogs& dialogs() {
    return *installed.load();
}

void installDialogs(Dialogs* facade) {
    // A null argument becomes the silent object, so the stored pointer is never null.
    installed.store(facade ? facade : &silent);
}

// previous_ is read before the body installs the new facade; nested scopes must therefore end in
// reverse order.
ScopedDialogs::ScopedDialogs(Dialogs& facade) : previous_(&dialogs()) {
    installDialogs(&facade);
}

ScopedDialogs::~ScopedDialogs() {
    installDialogs(previous_);
}

} // namespace zrt::dialogs
