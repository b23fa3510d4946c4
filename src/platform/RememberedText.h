// One text a program keeps from one run to the next (the last port, the archive in use) under
// its own key of a settings file: remembering it never saves the profiles or other settings
// with it, and saving those never forgets it. The file may be shared (ZRT_ZEVE's settings file
// given to keycopy): every other key and line of it is kept, under the lock the settings use.
#pragma once

#include <QString>

namespace zrt::platform {

class RememberedText {
public:
    RememberedText(QString path, QString section, QString name);

    const QString& path() const { return path_; }

    // The text remembered; empty when there is none or the file cannot be read.
    QString Read() const;
    // Writes the text into the file as it is now, keeping everything else in it. False with
    // `error` set (a whole sentence naming the file) when the file cannot be read or written,
    // or is not a settings file (a key file, a users list): such a file is left untouched.
    bool Remember(const QString& text, QString* error) const;

private:
    QString path_;
    QString section_;
    QString name_;
};

} // namespace zrt::platform
