/*
 * Parses INI text into a preamble and a list of sections, and writes the raw lines back, so an
 * edit changes only the lines it concerns. Lookups go through a hash from the case-folded name to
 * the position of the first section of that name; later duplicates stay in the list and are
 * written out again. Because the hash holds positions, sections are added through appendSection()
 * and their removal is followed by reindex().
 */
#include "platform/IniFile.h"

#include "platform/CheckedWrite.h"
#include "platform/CodePage.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <algorithm>

namespace zrt::platform {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> SectionHeaderName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Without a closing bracket the rest of the line is the name, so "[abc" gives "abc"; text
    // after the first "]" is ignored.
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

} // namespace

IniFile::Line IniFile::ParseLine(const QString& raw) {
    Line line{raw, {}, {}};
    const QString trimmed = raw.trimmed();
    const qsizetype equals = raw.indexOf(QLatin1Char('='));
    // "a = b=c" gives key "a" and value "b=c". The ";" test uses the trimmed line, so an indented
    // comment gets no key either.
    if (!trimmed.startsWith(QLatin1Char(';')) && equals >= 0) {
        line.key = raw.left(equals).trimmed();
        line.value = raw.mid(equals + 1).trimmed();
    }
    return line;
}

IniFile IniFile::FromText(const QString& text) {
    IniFile file;
    for (const QString& raw : SplitLines(text)) {
        // Headers are tested before keys, so "[a=b]" starts a section and is not read as an entry.
        if (const auto name = SectionHeaderName(raw)) {
            file.appendSection(*name, raw);
            continue;
        }
        (file.sections_.isEmpty() ? file.preamble_ : file.sections_.last().lines)
            .append(ParseLine(raw));
    }
    return file;
}

bool IniFile::load(const QString& path, QString* error) {
    QFile file(path);
    // A failed open returns before the assignment below, so the content already held survives.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = ReadFailureReason(file);
        return false;
    }
    *this = FromText(DecodeText(file.readAll()));
    return true;
}

bool IniFile::save(const QString& path, TextEncoding encoding, QString* error) const {
    const QString text = JoinCrLf(lines());
    QByteArray bytes;
    if (encoding == TextEncoding::Utf8) {
        bytes = text.toUtf8();
    } else if (const auto encoded = EncodeWindows1251(text)) {
        bytes = *encoded;
    } else {
        *error = QStringLiteral("Знаците „%1“ не могат да бъдат записани в кодовата таблица "
                                "Windows-1251.")
                     .arg(CharactersOutside1251(text));
        return false;
    }
    if (const std::optional<WriteFailure> failure = ReplaceFile(path, bytes)) {
        *error = failure->Reason();
        return false;
    }
    return true;
}

QStringList IniFile::lines() const {
    QStringList result;
    for (const Line& line : preamble_)
        result.append(line.text);
    for (const Section& section : sections_) {
        result.append(section.header);
        for (const Line& line : section.lines)
            result.append(line.text);
    }
    return result;
}

void IniFile::appendSection(const QString& name, const QString& header) {
    const QString key = name.toCaseFolded();
    // For a repeated name the hash keeps the earlier position, which is what makes the first
    // section the one that is read.
    if (!firstSection_.contains(key))
        firstSection_.insert(key, sections_.size());
    sections_.append({name, header, {}});
}

void IniFile::reindex() {
    firstSection_.clear();
    // Going backwards lets the lowest position be inserted last and win: for sections A, B, a the
    // entry for "a" is first 2, then 0.
    for (qsizetype i = sections_.size() - 1; i >= 0; --i)
        firstSection_.insert(sections_.at(i).name.toCaseFolded(), i);
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    const auto found = firstSection_.constFind(name.toCaseFolded());
    // The pointer leads into sections_, so it must not be kept across a change to that list.
    return found == firstSection_.cend() ? nullptr : &sections_.at(*found);
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section);
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    // A repeated section name is listed once, in the spelling of its first section.
    for (qsizetype i = 0; i < sections_.size(); ++i)
        if (firstSection_.value(sections_.at(i).name.toCaseFolded()) == i)
            names.append(sections_.at(i).name);
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList result;
    if (const Section* found = findSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty())
                result.append(line.key);
    return result;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    if (const Section* found = findSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty() && SameName(line.key, key))
                return line.value;
    return std::nullopt;
}

IniFile::Section& IniFile::sectionForWriting(const QString& name) {
    // After this the hash surely has the name, so the lookup below cannot fall back to its default
    // of 0.
    if (!findSection(name))
        appendSection(name, QLatin1Char('[') + name + QLatin1Char(']'));
    return sections_[firstSection_.value(name.toCaseFolded())];
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const Line entry{key + QLatin1Char('=') + value, key, value};
    Section* target = &sectionForWriting(section);
    for (Line& line : target->lines) {
        if (!line.key.isEmpty() && SameName(line.key, key)) {
            // The key keeps the spelling of the file, but blanks around "=" go: "Port = 1" set to
            // 2 through "port" becomes "Port=2".
            line = Line{line.key + QLatin1Char('=') + value, line.key, value};
            return;
        }
    }
    // Keep trailing blank lines after the new entry, where they separate the sections.
    qsizetype at = target->lines.size();
    // With lines a=1, b=2 and one blank, the position moves from 3 to 2 and the entry lands before
    // the blank.
    while (at > 0 && target->lines.at(at - 1).text.trimmed().isEmpty())
        --at;
    target->lines.insert(at, entry);
}

void IniFile::eraseSection(const QString& section) {
    // Removal shifts the later sections down, which makes the stored positions stale until
    // reindex() rebuilds them.
    if (sections_.removeIf([&](const Section& s) { return SameName(s.name, section); }) > 0)
        reindex();
}

QList<QList<IniFile::Line>> IniFile::sectionLines(const QString& section) const {
    QList<QList<Line>> result;
    for (const Section& s : sections_)
        if (SameName(s.name, section))
            result.append(s.lines);
    return result;
}

void IniFile::appendLine(const QString& section, const QString& text) {
    // Unlike setValue(), this neither looks for an entry with the same key nor steps back over
    // trailing blank lines.
    sectionForWriting(section).lines.append(ParseLine(text));
}

} // namespace zrt::platform
