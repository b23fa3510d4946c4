// The system's reason for a failed file operation, in Bulgarian words a user can act on. Every
// writer of a file a user keeps words its failure through here, so that a full disk reads the
// same in every window and in zrt, and never as "Unknown error".
#pragma once

#include <QString>

namespace zrt::platform {

// The reason for an errno value: no space left, file too large, no permission, and so on; the
// system's own text only for a value without words of ours.
QString SystemReasonText(int errnoValue);

// "PATH не може да бъде записан: REASON": the one form of a failed write of a user's file.
QString WriteFailureText(const QString& path, int errnoValue);

} // namespace zrt::platform
