/*
 * Shows the communication history in a read-only text view that is filled incrementally. A signal
 * from the history starts a short timer, and its timeout appends the lines the view does not have
 * yet; showing the window does the same at once. The count of shown lines doubles as the index of
 * the next history line to append, so it must change together with the view's text. When the
 * history has dropped lines, the view is trimmed before anything is appended. Saving reads the
 * history itself, not the view.
 */
#include "link/ui/HistoryWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/core/Dialogs.h"
#include "link/core/CommHistory.h"
#include "platform/CheckedWrite.h"

namespace zrt::link {

namespace {

// Lines that arrive within this time reach the view in one append.
constexpr int FlushDelayMs = 100;

QLineEdit* DisplayField(const QString& name, int width, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFixedWidth(width);
    return field;
}

} // namespace

// The history is kept by reference, so it must outlive the window.
TForm31::TForm31(CommHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Form31"));
    resize(868, 326);

    auto* title = new QLabel(QStringLiteral("История на комуникацията"), this);
    title->setObjectName(QStringLiteral("Label8"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel8"));
    auto* panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(new QLabel(QStringLiteral("N Tx:"), panel));
    panelRow->addWidget(DisplayField(QStringLiteral("Edit1"), 60, panel));
    panelRow->addWidget(DisplayField(QStringLiteral("Edit2"), 240, panel));
    panelRow->addWidget(new QLabel(QStringLiteral("N Rx:"), panel));
    panelRow->addWidget(DisplayField(QStringLiteral("Edit3"), 60, panel));
    panelRow->addWidget(DisplayField(QStringLiteral("Edit4"), 240, panel));
    panelRow->addStretch();
    auto* save = new QPushButton(QStringLiteral("Запази…"), panel);
    save->setObjectName(QStringLiteral("SaveButton"));
    panelRow->addWidget(save);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    // Without this the document would also keep undo records for the text appended and trimmed.
    memo_->setUndoRedoEnabled(false);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("Връзка"), status));
    status->addWidget(new QLabel(QStringLiteral("Не е установена"), status), 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);
    column->addWidget(title);
    column->addWidget(panel);
    column->addWidget(memo_, 1);
    column->addWidget(status);

    flushTimer_ = new QTimer(this);
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(FlushDelayMs);
    connect(flushTimer_, &QTimer::timeout, this, &TForm31::Flush);
    connect(&history_, &CommHistory::Appended, this, &TForm31::ScheduleFlush);
    connect(save, &QPushButton::clicked, this, &TForm31::AskAndSave);
    connect(memo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The caller owns the standard menu; exec() returns once it is closed, and the pointer
        // then deletes it.
        std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(QStringLiteral("Запази…"), this, &TForm31::AskAndSave);
        menu->exec(memo_->mapToGlobal(at));
    });
}

// Catches up on lines that came while the window was hidden, when no timer is started for them.
void TForm31::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Flush();
}

void TForm31::ScheduleFlush() {
    // A running timer is not restarted, so a steady stream of lines cannot keep putting the update
    // off.
    if (isVisible() && !flushTimer_->isActive()) {
        flushTimer_->start();
    }
}

// Relies on each history line being one text block in the view, because blocks are found by line
// number. Example: with 100 lines shown and 10 dropped for the first time, blocks 0 to 9 go and a
// notice comes in, leaving 91. If 5 more are dropped, blocks 1 to 5 go and the notice is
// rewritten, leaving 86.
void TForm31::DropShownLines() {
    const qint64 dropped = history_.DroppedLines();
    const qint64 gone = dropped - shownDropped_;
    // An earlier drop means that the view's first line is already the notice, which is not one of
    // the dropped lines.
    const int noticeLines = shownDropped_ > 0 ? 1 : 0;
    shownDropped_ = dropped;
    if (gone >= shown_ - noticeLines) {
        // Nothing shown is kept: the view starts anew.
        memo_->clear();
        shown_ = 0;
        return;
    }
    // Filling a view of hundreds of thousands of lines takes seconds; taking its first lines
    // away does not.
    QTextDocument* document = memo_->document();
    QTextCursor cursor(document);
    // Groups the removal and the new notice into one change of the document.
    cursor.beginEditBlock();
    cursor.setPosition(document->findBlockByNumber(noticeLines).position());
    cursor.setPosition(document->findBlockByNumber(noticeLines + static_cast<int>(gone)).position(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    if (noticeLines > 0) {
        // Selects the old notice, so that the insertion below replaces it instead of adding to it.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    cursor.insertText(history_.Line(0));
    if (noticeLines == 0) {
        // A first notice needs its own block, or it would run into the oldest line kept.
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    shown_ += (noticeLines > 0 ? 0 : 1) - static_cast<int>(gone);
}

void TForm31::Flush() {
    flushTimer_->stop();
    // Must come before the count is compared: after a drop the history's indices have moved, and
    // the old shown count would point at the wrong line.
    if (history_.DroppedLines() != shownDropped_) {
        DropShownLines();
    }
    const int count = history_.Count();
    if (shown_ >= count) {
        return;
    }
    QString batch;
    for (int index = shown_; index < count; ++index) {
        // Line breaks go only between lines, since appendPlainText() starts a new paragraph
        // itself; a trailing one would show as an empty line.
        if (index > shown_) {
            batch += u'\n';
        }
        batch += history_.Line(index);
    }
    memo_->appendPlainText(batch);
    shown_ = count;
}

// Includes lines still waiting for the next batch. The error text is written only on failure and
// may be null.
bool TForm31::SaveTo(const QString& path, QString* errorText) const {
    if (const auto failure = platform::ReplaceFile(path, history_.ToText().toUtf8())) {
        if (errorText != nullptr) {
            *errorText = failure->Reason();
        }
        return false;
    }
    return true;
}

void TForm31::AskAndSave() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Запази историята на комуникацията"), QStringLiteral("History.txt"),
        QStringLiteral("Текстови файлове (*.txt);;Всички файлове (*)"));
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    QString errorText;
    if (!SaveTo(path, &errorText)) {
        dialogs::dialogs().Problem(QStringLiteral("Историята не е записана в ") + path +
                                       QStringLiteral(": ") + errorText,
                                   this);
    }
}

} // namespace zrt::link
