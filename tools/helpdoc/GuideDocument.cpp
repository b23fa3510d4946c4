#include "GuideDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace zrt::helpdoc {

namespace {

// Width of the text on an A4 page within the 2 cm margins that QTextDocument::print() keeps, in
// the 96-dpi units of a text layout.
constexpr qreal TextWidth = (210.0 - 2 * 20.0) / 25.4 * 96.0;

// Loads every picture the guide names from the guide's folder into the document, scaled down to
// the text width when wider. False with `error` naming the first picture that cannot be loaded.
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
            document.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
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

} // namespace

bool WriteGuideAsPdf(const QString& guidePath, const QString& pdfPath, const QString& title,
                     QString* error) {
    QFile guide(guidePath);
    if (!guide.open(QIODevice::ReadOnly)) {
        *error = guidePath + QStringLiteral(": ") + guide.errorString();
        return false;
    }
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(guide.readAll()));
    if (!ResolvePictures(document, QFileInfo(guidePath).absoluteDir(), error))
        return false;
    BreakPagesAtChapters(document);

    // Written beside the target and renamed at the end, so that a failed run leaves no half PDF.
    QSaveFile pdf(pdfPath);
    if (!QDir().mkpath(QFileInfo(pdfPath).absolutePath()) || !pdf.open(QIODevice::WriteOnly)) {
        *error = pdfPath + QStringLiteral(": ") + pdf.errorString();
        return false;
    }
    {
        QPdfWriter writer(&pdf);
        // print() keeps margins of its own and numbers the pages inside them.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ZRT helpdoc"));
        document.print(&writer);
    }
    if (!pdf.commit()) {
        *error = pdfPath + QStringLiteral(": ") + pdf.errorString();
        return false;
    }
    return true;
}

} // namespace zrt::helpdoc
