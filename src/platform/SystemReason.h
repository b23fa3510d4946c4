// The system's reason for a failed file operation, in Bulgarian words a user can act on. Every
// writer of a file a user keeps words its failure through here, so that a full disk reads the
// same in every window and in zrt, and never as "Unknown error".
#pragma once

#include <QString>

class QFile;

namespace zrt::platform {

// The reason for an errno value: no space left, file too large, no permission, and so on; the
// system's own text only for a value without words of ours.
QString SystemReasonText(int errnoValue);

// Why a file could not be opened for reading, in the same words: QFile's own error text is
// the C library's English, so the cause a user can act on is read from the file system.
QString ReadFailureReason(const QFile& file);

// "PATH не може да бъде записан: REASON": the one form of a failed write of a user's file.
QString WriteFailureText(const QString& path, int errnoValue);

} // namespace zrt::platform
