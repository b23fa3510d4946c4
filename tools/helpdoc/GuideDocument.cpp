#include "GuideDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace zrt::helpdoc {

namespace {

// Width of the text on an A4 page within the 2 cm margins of PageStyle, in CSS pixels (96 dpi).
constexpr qreal TextWidth = (210.0 - 2 * 20.0) / 25.4 * 96.0;

// The page: A4, 2 cm margins, the page number at the foot; the text font of the guide; room
// around headings and paragraphs, which Qt's HTML sets to none on each element.
const char PageStyle[] = R"(<style>
@page { size: A4; margin: 2cm; @bottom-center { content: counter(page); font-size: 9pt; } }
body { font-family: "DejaVu Sans", sans-serif; font-size: 10.5pt; }
pre, code { font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
table { border-collapse: collapse; }
td, th { border: 1px solid #999; padding: 2px 4px; vertical-align: top; }
img { max-width: 100%; }
h1 { margin: 0 0 0.6em 0 !important; }
h2, h3 { margin: 1.1em 0 0.4em 0 !important; }
p, pre { margin-top: 0 !important; margin-bottom: 0.5em !important; }
table { margin-bottom: 0.6em; }
</style>
)";

// Checks every picture the guide names in the guide's folder and scales it down to the text
// width when wider. False with `error` naming the first picture that cannot be loaded.
bool ResolvePictures(QTextDocument& document, const QDir& folder, QString* error) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.charFormat().isImageFormat())
                continue;
            QTextImageFormat picture = piece.charFormat().toImageFormat();
            const QString path = folder.filePath(picture.name());
            const QImage image(path);
            if (image.isNull()) {
                *error = QStringLiteral("picture not found or unreadable: ") + path;
                return false;
            }
            if (image.width() <= TextWidth)
                continue;
            picture.setWidth(TextWidth);
            picture.setHeight(image.height() * TextWidth / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
    return true;
}

// Every chapter (a first-level heading) after the first starts a page.
void BreakPagesAtChapters(QTextDocument& document) {
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        if (first) {
            first = false;
            continue;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

// Gives every heading its anchor; a heading that repeats an earlier one gets "-1", "-2" … after
// it, as the places that show the guide on the web number them.
void AnchorHeadings(QTextDocument& document, QSet<QString>* anchors) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const QString base = HeadingAnchor(block.text());
        QString anchor = base;
        for (int repeat = 1; anchors->contains(anchor); ++repeat)
            anchor = base + u'-' + QString::number(repeat);
        anchors->insert(anchor);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({anchor});
        cursor.mergeCharFormat(format);
    }
}

// False with `error` naming the first link to an anchor that no heading has.
bool CheckInternalLinks(const QTextDocument& document, const QSet<QString>& anchors,
                        QString* error) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString target = fragment.fragment().charFormat().anchorHref();
            if (!target.startsWith(u'#'))
                continue;
            if (!anchors.contains(QUrl::fromPercentEncoding(target.mid(1).toUtf8()))) {
                *error = QStringLiteral("a link leads to no heading: ") + target;
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString HeadingAnchor(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
        else if (c.isSpace())
            anchor += u'-';
    }
    return anchor;
}

bool WriteGuideAsHtml(const QString& guidePath, const QString& htmlPath, const QString& title,
                      QString* error) {
    QFile guide(guidePath);
    if (!guide.open(QIODevice::ReadOnly)) {
        *error = guidePath + QStringLiteral(": ") + guide.errorString();
        return false;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(guide.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QSet<QString> anchors;
    if (!ResolvePictures(document, QFileInfo(guidePath).absoluteDir(), error))
        return false;
    AnchorHeadings(document, &anchors);
    if (!CheckInternalLinks(document, anchors, error))
        return false;
    BreakPagesAtChapters(document);

    QString html = document.toHtml();
    // Qt's own style sheet goes first; the page's follows and wins where they differ.
    html.replace(QStringLiteral("</head>"),
                 QString::fromUtf8(PageStyle) + QStringLiteral("</head>"));

    // Written beside the target and renamed at the end, so that a failed run leaves no half file.
    QSaveFile file(htmlPath);
    if (!QDir().mkpath(QFileInfo(htmlPath).absolutePath()) || !file.open(QIODevice::WriteOnly)) {
        *error = htmlPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    file.write(html.toUtf8());
    if (!file.commit()) {
        *error = htmlPath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace zrt::helpdoc
