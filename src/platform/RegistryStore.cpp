/*
 * Keeps a tree of keys with string values in a flat INI file. A key path becomes one section name,
 * its parts escaped and joined by backslashes; value names and values are escaped on the way into
 * IniFile and unescaped on the way out. Reads and edits work on the copy in memory, which load()
 * fills and save() writes. Parent and child keys are not linked anywhere: their relation is worked
 * out from the section names.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zrt::platform {

namespace {

constexpr QChar Separator = QLatin1Char('\\');

enum class Part { KeyName, Value };

// Percent-escapes what the INI form would misread: "%", control characters and blanks at either
// end (which the INI form trims) everywhere; in key and value names also the separator, "/",
// brackets, "=" and a leading ";".
QString Escape(const QString& text, Part part = Part::KeyName) {
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool atEnd = i == 0 || i == text.size() - 1;
        const bool nameSpecial = c == Separator || c == QLatin1Char('/') || c == QLatin1Char('[') ||
                                 c == QLatin1Char(']') || c == QLatin1Char('=') ||
                                 (i == 0 && c == QLatin1Char(';'));
        const bool special = c == QLatin1Char('%') || c.unicode() < 0x20 ||
                             (atEnd && c.isSpace()) || (part == Part::KeyName && nameSpecial);
        // In a name "a/b" becomes "a%2Fb". "%" is itself escaped, so the text "%41" is stored as
        // "%2541" and comes back unchanged.
        if (!special)
            escaped += c;
        else if (c.unicode() <= 0xFF)
            escaped += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            escaped += QStringLiteral("%u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return escaped;
}

QString Unescape(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%')) {
            // Escape() upper-cases the whole sequence, marker included, so the wide form is
            // written as "%U2003" and the marker must match in either case.
            const bool wide =
                text.mid(i + 1, 1).compare(QLatin1String("u"), Qt::CaseInsensitive) == 0;
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype start = i + 1 + (wide ? 1 : 0);
            bool ok = false;
            const ushort code = text.mid(start, digits).toUShort(&ok, 16);
            // The length test rejects a sequence cut off by the end of the text: "%4" parses as a
            // number but is copied as it stands, as is "%zz".
            if (ok && start + digits <= text.size()) {
                name += QChar(code);
                // Stops on the last digit, since the loop's own increment steps past it.
                i = start + digits - 1;
                continue;
            }
        }
        name += text.at(i);
    }
    return name;
}

// Escaping each part before joining turns a backslash inside a name into "%5C", so it cannot pass
// for a separator.
QString SectionName(const QStringList& key) {
    QStringList escaped;
    for (const QString& name : key)
        escaped.append(Escape(name));
    return escaped.join(Separator);
}

QStringList KeyOfSection(const QString& section) {
    QStringList key;
    // Split first, unescape second: "a%5Cb\c" gives the two parts "a\b" and "c".
    for (const QString& part : section.split(Separator))
        key.append(Unescape(part));
    return key;
}

// A key counts as starting with itself, which deleteKey() relies on to remove the key along with
// its subkeys. An empty prefix matches every key.
bool StartsWith(const QStringList& key, const QStringList& prefix) {
    if (key.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (key.at(i).compare(prefix.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

RegistryStore::RegistryStore(QString path) : path_(std::move(path)) {}

bool RegistryStore::load(QString* error) {
    // Emptied first, so a missing file gives an empty store and success, and a failed load does
    // not leave old values behind.
    file_ = IniFile();
    if (!QFileInfo::exists(path_))
        return true;
    return file_.load(path_, error);
}

bool RegistryStore::save(QString* error) const {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Папката %1 не може да бъде създадена.").arg(folder);
        return false;
    }
    return file_.save(path_, TextEncoding::Utf8, error);
}

QStringList RegistryStore::KeyPath(const QString& backslashPath) {
    // Leading, doubled and trailing backslashes add no empty parts: "\A\\B\" gives A and B.
    return backslashPath.split(Separator, Qt::SkipEmptyParts);
}

std::optional<QString> RegistryStore::readString(const QStringList& key,
                                                 const QString& valueName) const {
    const auto stored = file_.value(SectionName(key), Escape(valueName));
    // A missing key and a missing value look the same here, while a stored empty value returns an
    // empty string.
    if (!stored)
        return std::nullopt;
    return Unescape(*stored);
}

void RegistryStore::writeString(const QStringList& key, const QString& valueName,
                                const QString& value) {
    file_.setValue(SectionName(key), Escape(valueName), Escape(value, Part::Value));
}

QList<std::pair<QString, QString>> RegistryStore::values(const QStringList& key) const {
    QList<std::pair<QString, QString>> found;
    QSet<QString> seen;
    const QString section = SectionName(key);
    for (const QString& name : file_.keys(section)) {
        // IniFile lists a repeated name each time but looks up its first entry, so without this
        // the same value would appear twice.
        if (seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        found.append({Unescape(name), Unescape(file_.value(section, name).value_or(QString()))});
    }
    return found;
}

QStringList RegistryStore::subkeys(const QStringList& key) const {
    QStringList names;
    QSet<QString> seen;
    for (const QString& section : file_.sectionNames()) {
        const QStringList path = KeyOfSection(section);
        // The key's own section is no longer than the key and is skipped here.
        if (path.size() <= key.size() || !StartsWith(path, key))
            continue;
        // For key A, section A\B\C yields B even if A\B has no section of its own; with both
        // present, B is still listed once.
        const QString child = path.at(key.size());
        if (!seen.contains(child.toCaseFolded())) {
            seen.insert(child.toCaseFolded());
            names.append(child);
        }
    }
    return names;
}

void RegistryStore::deleteKey(const QStringList& key) {
    // sectionNames() returns a separate list, so erasing sections does not disturb this loop.
    for (const QString& section : file_.sectionNames())
        if (StartsWith(KeyOfSection(section), key))
            file_.eraseSection(section);
}

} // namespace zrt::platform
