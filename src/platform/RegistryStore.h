// The settings store that takes the registry's place: keys nested below one another, each
// holding named string values, kept in one UTF-8 file in INI form. Key and value names compare
// without regard to case, as in the registry. Every key name is escaped on its way into the file,
// so any name (with "\", "/", "%", brackets or blanks at its ends) comes back as it went in and
// never splits into nested keys. Changes stay in memory until save(), which replaces the file in
// one step.
#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zrt::platform {

class RegistryStore {
public:
    explicit RegistryStore(QString path);

    const QString& path() const { return path_; }

    // Reads the file. A missing file is an empty store; false with `error` set when the file
    // exists but cannot be read (the store is then empty).
    bool load(QString* error);
    // Writes the file at once (through a temporary file); its folder is created when missing.
    bool save(QString* error) const;

    // A key path from the registry's form "\Software\Vorn\ZRT\3.0" (no escaping: for fixed
    // paths). Names that come from users are appended to the list as they are.
    static QStringList KeyPath(const QString& backslashPath);

    std::optional<QString> readString(const QStringList& key, const QString& valueName) const;
    void writeString(const QStringList& key, const QString& valueName, const QString& value);
    // The values of `key` itself (not of the keys below it), name and text, in file order.
    QList<std::pair<QString, QString>> values(const QStringList& key) const;
    // The names of the keys right below `key`, in the order they were first written.
    QStringList subkeys(const QStringList& key) const;
    // Removes `key` with all its values and every key below it.
    void deleteKey(const QStringList& key);

private:
    QString path_;
    IniFile file_;
};

} // namespace zrt::platform
