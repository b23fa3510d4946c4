// A Windows INI file held in memory, read and written by the rules of the Windows profile
// functions: section and key names compare without regard to case; a value runs from the first
// "=" to the end of its line (";" inside it is data); a line whose first character is ";" is a
// comment; surrounding blanks of names and values are dropped. Lines the rules do not use
// (comments, blank lines, other sections) are kept as they were when the file is saved.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zrt::platform {

enum class TextEncoding { Windows1251, Utf8 };

class IniFile {
public:
    // One line as it stands in the file, with the key and value the rules read from it.
    struct Line {
        QString text;
        QString key; // empty for comments, blank lines and lines without "="
        QString value;
    };

    // Parses the text of an INI file.
    static IniFile FromText(const QString& text);

    // Reads the file, Windows-1251 or UTF-8 (see DecodeText). False with `error` set when the
    // file is missing or unreadable.
    bool load(const QString& path, QString* error);
    // Writes the whole file at once with CR LF line ends (see ReplaceFile). Nothing is written,
    // and `error` says why (the system's reason, without the path), when a text cannot be
    // encoded or the file cannot be written.
    bool save(const QString& path, TextEncoding encoding, QString* error) const;

    QStringList lines() const;

    bool hasSection(const QString& section) const;
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the first entry of the key, or appends one at the end of the section; a new
    // section goes to the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes every section of that name with all its lines.
    void eraseSection(const QString& section);

    // The lines of every section of that name, one list per section in file order: the first
    // is the one the lookups read.
    QList<QList<Line>> sectionLines(const QString& section) const;
    // Appends a line, read by the rules of a line of the file, at the end of the first section
    // of that name (a new section at the end of the file when there is none).
    void appendLine(const QString& section, const QString& text);

private:
    struct Section {
        QString name;
        QString header;
        QList<Line> lines;
    };

    static Line ParseLine(const QString& raw);
    const Section* findSection(const QString& name) const;
    Section& sectionForWriting(const QString& name);
    void appendSection(const QString& name, const QString& header);
    void reindex();

    QList<Line> preamble_;
    QList<Section> sections_;
    // The first section of each name, by its case-folded name: files of a thousand profiles
    // are looked up many thousand times.
    QHash<QString, qsizetype> firstSection_;
};

} // namespace zrt::platform
