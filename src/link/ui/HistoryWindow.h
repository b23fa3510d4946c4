// TForm31, the communication history window: a diagnostic view of the history, not modal, that
// can be opened and closed at any time while lines keep coming. Lines reach the view in batches,
// and only while it is shown, so a busy link or a long history (100,000 lines and more) keeps it
// responsive. "Запази…" saves the whole history to a text file. It shows what the history keeps:
// once that drops its oldest lines, the view follows.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QShowEvent;
class QTimer;

namespace zrt::link {

class CommHistory;

class TForm31 : public QWidget {
    Q_OBJECT
public:
    explicit TForm31(CommHistory& history, QWidget* parent = nullptr);

    // Lines shown so far (the rest arrive with the next batch).
    int ShownLines() const { return shown_; }
    // Shows every line of the history at once.
    void Flush();

    // Writes the whole history to a file; false (with errorText) when it cannot be written.
    bool SaveTo(const QString& path, QString* errorText = nullptr) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ScheduleFlush();
    // The history has dropped more of its oldest lines: the view drops them too and shows the
    // line that says how many went.
    void DropShownLines();
    void AskAndSave();

    CommHistory& history_;
    QPlainTextEdit* memo_ = nullptr;
    QTimer* flushTimer_ = nullptr;
    int shown_ = 0;
    // The history's dropped lines when the view last caught up with it.
    qint64 shownDropped_ = 0;
};

} // namespace zrt::link
