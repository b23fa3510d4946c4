// The code page of the files the Windows program exchanged: Windows-1251 text with CR LF line
// ends. Reading also accepts a copy that a user converted to UTF-8; writing always gives
// Windows-1251 and refuses a text it cannot hold rather than writing '?'.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zrt::platform {

// True when bytes without a byte order mark are taken for a UTF-8 copy: they hold a byte above
// 7F and are valid UTF-8. Windows-1251 text carries no mark, so a Windows-1251 file whose every
// byte above 7F happens to pair up as UTF-8 ("МЏ" is CC 8F) is taken for UTF-8 too; any word in
// lower-case Cyrillic rules that out.
bool IsUtf8Copy(const QByteArray& bytes);

// UTF-8 when the bytes start with a UTF-8 byte order mark or are a UTF-8 copy; Windows-1251
// otherwise.
QString DecodeText(const QByteArray& bytes);

// The characters of `text` that Windows-1251 cannot hold, each once, in order of appearance.
QString CharactersOutside1251(const QString& text);

// The Windows-1251 bytes of `text`, or nothing when it holds a character outside the code page.
std::optional<QByteArray> EncodeWindows1251(const QString& text);

// Lines joined with CR LF, each line ended by CR LF.
QString JoinCrLf(const QStringList& lines);

// The lines of a text whose lines end with CR LF, LF or CR.
QStringList SplitLines(const QString& text);

} // namespace zrt::platform
