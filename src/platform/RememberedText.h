// One text a program keeps from one run to the next (the last port, the archive in use) in a
// small file of its own: remembering it never saves the profiles or other settings with it, and
// saving those never forgets it.
#pragma once

#include <QString>

namespace zrt::platform {

class RememberedText {
public:
    RememberedText(QString path, QString section, QString name);

    const QString& path() const { return path_; }

    // The text remembered; empty when there is none or the file cannot be read.
    QString Read() const;
    // False with `error` set when the file cannot be written.
    bool Remember(const QString& text, QString* error) const;

private:
    QString path_;
    QString section_;
    QString name_;
};

} // namespace zrt::platform
