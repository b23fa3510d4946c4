// The help document as a reader uses it: an outline of its chapters and sections, and links
// inside it that lead to the page of their heading (Cyrillic anchors included). Read back with
// poppler's pdftohtml, the way a PDF viewer reads it. And helpdoc refuses a link to nowhere.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString PdfAsXml(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftohtml"),
                  {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), pdf});
    EXPECT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(HelpDocument, HasAnOutlineAndLinksThatLeadToTheirHeading) {
    const QString xml = PdfAsXml(QStringLiteral(ZRT_HELP_DOCUMENT));
    QMap<QString, int> outline;
    static const QRegularExpression item(
        QStringLiteral(R"re(<item page="(\d+)">([^<]*)</item>)re"));
    for (const auto& match : item.globalMatch(xml))
        outline.insert(match.captured(2), match.captured(1).toInt());
    for (const char* heading :
         {"1. Инсталиране и първо стартиране", "Как да…", "19. Командният ред: zrt",
          "Архивът на събитията", "Изходни статуси"})
        EXPECT_TRUE(outline.contains(QString::fromUtf8(heading))) << heading;

    // A link's text names the heading it leads to.
    static const QRegularExpression link(
        QStringLiteral(R"re(<a href="[^"#]*#(\d+)">([^<]*)</a>)re"));
    int checked = 0;
    for (const auto& match : link.globalMatch(xml)) {
        const QString text = match.captured(2).trimmed();
        // "Командният ред: zrt" leads to "19. Командният ред: zrt".
        for (auto heading = outline.cbegin(); heading != outline.cend(); ++heading) {
            if (text.size() < 4 || !heading.key().endsWith(text))
                continue;
            EXPECT_EQ(match.captured(1).toInt(), heading.value()) << text.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 5);
}

TEST(HelpDocument, HelpdocRefusesALinkToNoHeading) {
    QTemporaryDir folder;
    const auto run = [&](const QByteArray& markdown) {
        QFile guide(folder.filePath(QStringLiteral("guide.md")));
        EXPECT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write(markdown);
        guide.close();
        QProcess helpdoc;
        helpdoc.start(QStringLiteral(HELPDOC_EXECUTABLE),
                      {guide.fileName(), folder.filePath(QStringLiteral("guide.html"))});
        EXPECT_TRUE(helpdoc.waitForFinished(60'000));
        return std::pair{helpdoc.exitCode(), QString::fromUtf8(helpdoc.readAllStandardError())};
    };
    const auto good = run("# 1. Начало\n\nВижте [Архивът](#архивът) и [пак](#архивът-1).\n\n"
                          "## Архивът\n\n## Архивът\n");
    EXPECT_EQ(good.first, 0) << good.second.toStdString();
    QFile html(folder.filePath(QStringLiteral("guide.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    for (const char* anchor : {"1-начало", "архивът", "архивът-1"})
        EXPECT_TRUE(page.contains(QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(anchor))))
            << anchor;

    const auto bad = run("# Начало\n\nВижте [нищо](#няма-такова).\n");
    EXPECT_NE(bad.first, 0);
    EXPECT_TRUE(bad.second.contains(QStringLiteral("#няма-такова"))) << bad.second.toStdString();
}

} // namespace
