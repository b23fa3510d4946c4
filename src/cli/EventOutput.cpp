/*
 * Turns decoded event records into CSV, log or JSON lines and writes them to a file or standard
 * output. Open() must succeed first: it settles the numbering, the target and the header. Write()
 * then formats each record into a shared batch, which WriteBatch() passes to WriteBytes(), and
 * Finish() sends the remainder and completes the file. A failed write sets failed_, after which no
 * further batch goes out and Finish() returns false.
 */
#include "cli/EventOutput.h"

#include "cli/MachineTime.h"
#include "events/core/EventLogFile.h"
#include "events/core/EventTableModel.h"
#include "platform/CodePage.h"

#include "archive/EventJournalFiles.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zrt::cli {

namespace {

QString CsvLine(const events::EventRow& row) {
    QStringList fields;
    for (const QString& cell : row)
        fields.append(CsvField(cell));
    return fields.join(u',') + u'\n';
}

QString CsvHeader() {
    QStringList fields;
    for (int column = 0; column < events::EventColumns; ++column)
        fields.append(CsvField(events::EventTableModel::ColumnCaption(column)));
    return fields.join(u',') + u'\n';
}

// A batch goes out when it is this old or this large.
constexpr std::chrono::milliseconds BatchAge{100};
constexpr qsizetype BatchBytes = 64 * 1024;

// A JSON string as Qt's writer escapes it: the quote, the backslash and control characters,
// everything else as UTF-8.
void AppendJsonString(QByteArray& out, const QString& text) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += '"';
    qsizetype plainFrom = 0;
    // Copies the run of ordinary characters since the last escape in one conversion. Runs break
    // only at ASCII characters, so a surrogate pair is never split between two conversions.
    const auto appendPlain = [&](qsizetype to) {
        if (to > plainFrom)
            out += QStringView(text).sliced(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        appendPlain(i);
        plainFrom = i + 1;
        out += '\\';
        switch (c) {
        case u'"':
            out += '"';
            break;
        case u'\\':
            out += '\\';
            break;
        case u'\b':
            out += 'b';
            break;
        case u'\f':
            out += 'f';
            break;
        case u'\n':
            out += 'n';
            break;
        case u'\r':
            out += 'r';
            break;
        case u'\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += Digits[c >> 4];
            out += Digits[c & 0xF];
        }
    }
    appendPlain(text.size());
    out += '"';
}

// An empty buffer means the object has not begun, so the first key brings the opening brace and
// later ones a comma. The key is not escaped and must be plain text.
void AppendKey(QByteArray& out, const char* key) {
    out += out.isEmpty() ? "{\"" : ",\"";
    out += key;
    out += "\":";
}

} // namespace

QByteArray EventJsonLine(int number, int address, const events::EventRecord& record,
                         const events::EventRow& row, bool withClock) {
    QByteArray out;
    out.reserve(256);
    AppendKey(out, "address");
    out += QByteArray::number(address);
    AppendKey(out, "code");
    out += QByteArray::number(record.code);
    AppendKey(out, "event");
    AppendJsonString(out, row[events::ColumnEvent]);
    AppendKey(out, "group");
    AppendJsonString(out, row[events::ColumnGroup]);
    AppendKey(out, "holder");
    AppendJsonString(out, row[events::ColumnName]);
    AppendKey(out, "key");
    out += QByteArray::number(record.key);
    AppendKey(out, "number");
    out += QByteArray::number(number);
    if (withClock) {
        AppendKey(out, "time");
        if (record.when.isValid())
            AppendJsonString(out, IsoWithOffset(record.when));
        else
            out += "null";
    } else {
        // Either last key, recordNumber or time, sorts after number, so the alphabetical order
        // holds in both branches.
        AppendKey(out, "recordNumber");
        out += QByteArray::number(record.number);
    }
    out += "}\n";
    return out;
}

EventOutput::EventOutput(EventFormat format, QString path, bool append, bool withClock)
    : format_(format), path_(std::move(path)), append_(append), withClock_(withClock) {}

// Standard output belongs to the process and stays open.
EventOutput::~EventOutput() {
    if (fd_ >= 0 && fd_ != STDOUT_FILENO)
        ::close(fd_);
    // A file never finished (a failed write, or a run that gave up) leaves the old one as it was.
    if (!partPath_.isEmpty() && !finished_)
        ::unlink(QFile::encodeName(partPath_).constData());
}

QString EventOutput::Target() const {
    return path_.isEmpty() ? QStringLiteral("Стандартният изход") : path_;
}

QString EventOutput::FileError(int errnoValue) const {
    return platform::WriteFailureText(Target(), errnoValue);
}

bool EventOutput::Open() {
    if (path_.isEmpty()) {
        fd_ = STDOUT_FILENO;
        // Standard output has no earlier records to continue, so the append flag plays no part and
        // the CSV header is always written.
        return format_ != EventFormat::Csv || WriteBytes(CsvHeader().toUtf8());
    }
    // Counted before the file is opened for writing, so that the first new record continues the
    // numbering. A missing file is no error: it is created below and numbering starts at 1.
    if (append_ && QFile::exists(path_)) {
        existing_ = CountExistingRecords();
        if (existing_ < 0)
            return false;
    }
    // An append works on the file itself; otherwise log.csv is built as log.csv.part, and a
    // leftover of that name is truncated.
    const QByteArray name = QFile::encodeName(append_ ? path_ : path_ + QStringLiteral(".part"));
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | (append_ ? O_APPEND : O_TRUNC),
                 0644);
    if (fd_ < 0) {
        error_ = FileError(errno);
        return false;
    }
    // Set only after the open succeeded, so the destructor never removes a part file this object
    // did not open.
    if (!append_)
        partPath_ = QFile::decodeName(name);
    off_t size = ::lseek(fd_, 0, SEEK_END);
    // A half line that an earlier run left on a failed write is no record: the next one starts on
    // a line of its own.
    const off_t whole = archive::WholeLinesLength(fd_, size);
    if (whole != size && ::ftruncate(fd_, whole) != 0) {
        error_ = FileError(errno);
        return false;
    }
    size = whole;
    // The size is taken after the cut, so an appended file that held nothing but a broken header
    // line gets a new header, while one with whole lines does not get a second.
    if (format_ == EventFormat::Csv && size == 0)
        return WriteBytes(CsvHeader().toUtf8());
    return true;
}

int EventOutput::CountExistingRecords() {
    QFile existing(path_);
    if (!existing.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Файлът %1 не може да се прочете: %2")
                     .arg(path_, existing.errorString());
        return -1;
    }
    int lines = 0;
    while (!existing.atEnd()) {
        const QByteArray line = existing.readLine();
        // A last line without its end is cut off at Open.
        if (!line.endsWith('\n'))
            break;
        if (!line.trimmed().isEmpty())
            ++lines;
    }
    // The header is a line but no record: a CSV file of 4 lines holds 3 records, and the next one
    // is numbered 4.
    if (format_ == EventFormat::Csv && lines > 0)
        --lines;
    return lines;
}

bool EventOutput::Write(int address, const events::EventRecord& record, events::EventRow row) {
    ++taken_;
    row[events::ColumnNumber] = QString::number(existing_ + taken_);
    if (format_ == EventFormat::Csv) {
        // A file for machines: ISO 8601 with the offset, not the form the window shows.
        if (withClock_ && record.when.isValid())
            row[events::ColumnTime] = IsoWithOffset(record.when);
        batch_ += CsvLine(row).toUtf8();
    } else if (format_ == EventFormat::Ndjson) {
        batch_ += EventJsonLine(existing_ + taken_, address, record, row, withClock_);
    } else {
        const std::optional<QByteArray> line =
            platform::EncodeWindows1251(events::EventLogLine(row) + QStringLiteral("\r\n"));
        // The log's encoding cannot hold every character. Such a record stops the output instead
        // of being written with replacements.
        if (!line) {
            // The records before it go out as they would have without the batch.
            WriteBatch();
            // Set after the batch has gone out, because WriteBatch() refuses to write once failed_
            // is set. The encoding error then replaces any error from that write.
            failed_ = true;
            error_ = QStringLiteral("Запис %1 съдържа знаци извън Windows-1251: %2")
                         .arg(taken_)
                         .arg(platform::CharactersOutside1251(events::EventLogLine(row)));
            return false;
        }
        batch_ += *line;
    }
    // The age of a batch runs from its first record. It is tested only when a record is taken, so
    // the last lines of a burst wait for the next record or for Finish().
    if (batchRecords_++ == 0)
        batchStarted_ = Clock::now();
    // The first record goes out at once: from then on the file holds something of this run.
    if (written_ == 0 || batch_.size() >= BatchBytes || Clock::now() - batchStarted_ >= BatchAge)
        return WriteBatch();
    return true;
}

bool EventOutput::WriteBatch() {
    if (failed_)
        return false;
    if (batch_.isEmpty())
        return true;
    const bool written = WriteBytes(batch_);
    if (written)
        written_ += batchRecords_;
    // Emptied after a failure too: those records are not counted in written_, and failed_ blocks
    // any later batch.
    batch_.clear();
    batchRecords_ = 0;
    return written;
}

bool EventOutput::WriteBytes(const QByteArray& bytes) {
    // The end of the file before the write is the point to return to. If it was 1000 bytes long
    // and 300 of 500 new bytes went out, it is cut back to 1000. Standard output cannot be taken
    // back, hence -1.
    const off_t before = fd_ == STDOUT_FILENO ? -1 : ::lseek(fd_, 0, SEEK_END);
    if (archive::WriteAll(fd_, bytes))
        return true;
    failed_ = true;
    // The error text is made before the cut below, whose system calls may change errno.
    error_ = FileError(errno);
    // Only whole lines stay: the next append starts on a line of its own.
    if (before >= 0 && ::ftruncate(fd_, before) == 0)
        ::fsync(fd_);
    return false;
}

bool EventOutput::Finish() {
    if (failed_ || !WriteBatch())
        return false;
    // Standard output is neither synced nor closed. Without an open descriptor there is nothing to
    // complete, so the result is false; call this once, after Open().
    if (fd_ == STDOUT_FILENO || fd_ < 0) {
        finished_ = fd_ == STDOUT_FILENO;
        return finished_;
    }
    // The data must be on disk before the rename. In the other order a crash could leave the final
    // name on an incomplete file, with the old one already gone.
    if (::fsync(fd_) != 0) {
        failed_ = true;
        error_ = FileError(errno);
        return false;
    }
    ::close(fd_);
    // Keeps the destructor from closing the descriptor again, since its number may by then belong
    // to another file.
    fd_ = -1;
    if (!partPath_.isEmpty()) {
        // The rename replaces the old file in one step, so a reader sees either the old content or
        // the new. If it fails, finished_ stays false and the destructor removes the part file.
        if (::rename(QFile::encodeName(partPath_).constData(),
                     QFile::encodeName(path_).constData()) != 0) {
            failed_ = true;
            error_ = FileError(errno);
            return false;
        }
        archive::SyncFolderOf(path_);
    }
    finished_ = true;
    return true;
}

} // namespace zrt::cli
