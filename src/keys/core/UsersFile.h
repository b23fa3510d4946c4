// The users file "Users.lst" and the exchange file "Users.csv", as bytes. Users.lst holds two
// lines per user (key number, name), each masked with UsersFileMask and ended by its check
// character; Users.csv holds "number;key number;name" per user. Both are Windows-1251 with
// CR LF; a text that Windows-1251 cannot hold is refused, never written as '?'.
#pragma once

#include "keys/core/UsersList.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace zrt::keys {

// The mask of Users.lst. It must not turn LF into CR or back (0x07); with A5 the bytes A8 and AF
// are the ones kept unmasked, since masking would make them CR and LF.
inline constexpr std::uint8_t UsersFileMask = 0xA5;

// A byte as stored, and a stored byte as read: the same rule both ways.
std::uint8_t MaskByte(std::uint8_t byte);
// The check character of a stored line: the XOR of its bytes, moved off CR and LF by the mask.
std::uint8_t CalcChs(const QByteArray& stored);

// One line of Users.lst for a text in Windows-1251, without its line end.
QByteArray MaskedLine(const QByteArray& text);
// The text of a stored line, or nothing when the line is empty or its check character is wrong.
std::optional<QByteArray> UnmaskedLine(const QByteArray& line);

// What was read from a file: the users, and a problem message when not everything could be.
struct UsersRead {
    UserRows users;
    QString problem;
    // The file held no line at all, which an import takes as nothing to change.
    bool noLines = false;
};

// The bytes of Users.lst, or the reason they cannot be made.
struct UsersBytes {
    QByteArray bytes;
    QString problem;
};

// An empty list gives a file without users: two lines holding only their check characters.
UsersBytes EncodeUsersLst(const UserRows& users);
// Users up to a damaged line, and "Грешен Файл1!" (key number line) or "Грешен Файл2!" (name
// line) for it.
UsersRead DecodeUsersLst(const QByteArray& bytes);

// An empty list is the one line ";;", a row of empty cells, as the Windows program exports it.
UsersBytes EncodeUsersCsv(const UserRows& users);
// Every line or nothing: a line without two ";", with a key number that is not a whole number or
// with a text Windows-1251 cannot hold gives a problem naming the line, and no users. A file of
// the one line ";;" is an empty list.
UsersRead DecodeUsersCsv(const QByteArray& bytes);

// The problem with a name or key number text that Windows-1251 cannot hold, or empty.
QString TextOutside1251Problem(const QString& what, const QString& text);

} // namespace zrt::keys
