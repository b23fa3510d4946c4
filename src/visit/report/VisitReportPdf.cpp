/*
 * Turns the report's HTML into a document and prints that document into a PDF file, which replaces
 * the old one when it is committed.
 */
#include "visit/report/VisitReportPdf.h"

#include "platform/SystemReason.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>
#include <cerrno>

namespace zrt::visit {

std::unique_ptr<QTextDocument> ReportDocument(const ReportContent& content) {
    auto document = std::make_unique<QTextDocument>();
    if (!content.company.logo.isEmpty()) {
        // An image Qt cannot load is not registered. The name must match the image source that the
        // report's HTML uses.
        const QImage logo(content.company.logo);
        if (!logo.isNull())
            document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), logo);
    }
    document->setHtml(ReportHtml(content));
    return document;
}

bool WriteReportPdf(const ReportContent& content, const QString& path, QString* error) {
    QSaveFile file(path);
    // Cleared so that a failed open does not report an error left by some earlier call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = platform::WriteFailureText(path, errno);
        return false;
    }
    {
        // The scope ends the writer before the commit, so nothing writes to the file through it
        // afterwards.
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromUtf8(ReportTitle));
        writer.setCreator(QStringLiteral("ZRT_ZEVE"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(300);
        ReportDocument(content)->print(&writer);
    }
    // Until this succeeds the old file stands; on failure the new content is discarded.
    if (!file.commit()) {
        *error = platform::WriteFailureText(path, errno);
        return false;
    }
    return true;
}

} // namespace zrt::visit
