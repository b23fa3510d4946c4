// Opens a document with the desktop's handler for its type (xdg-open) and says when no program
// took it. xdg-open finds that out only after it has started, so the answer comes later, as a
// signal; a failure long after the start is the viewer ending, not a refusal.
#pragma once

#include <QObject>
#include <QString>

namespace zrt::app {

class DocumentOpener final : public QObject {
    Q_OBJECT
public:
    explicit DocumentOpener(QObject* parent = nullptr);

    // The program that opens a document given as its one argument (tests use a script).
    void SetProgram(const QString& program) { program_ = program; }

    void Open(const QString& path);

signals:
    // No program could be started for `path`, or the opener gave up on it.
    void NotOpened(const QString& path);

private:
    QString program_;
};

} // namespace zrt::app
