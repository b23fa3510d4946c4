// helpdoc: turns the user guide, kept in the tree as Markdown with its screenshots, into the page
// from which WeasyPrint makes the help document that the program opens from "Помощ". Built and
// run at build time; it needs no display.
#include "GuideDocument.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // A build machine has no display; the offscreen platform still finds the system's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("helpdoc"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a Markdown guide as HTML for a PDF maker."));
    parser.addHelpOption();
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("Document title."),
                                         QStringLiteral("TITLE"));
    parser.addOption(titleOption);
    parser.addPositionalArgument(QStringLiteral("guide"), QStringLiteral("The Markdown guide."));
    parser.addPositionalArgument(QStringLiteral("html"), QStringLiteral("The HTML to write."));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        std::fputs("helpdoc: give the guide and the HTML to write (see --help)\n", stderr);
        return 2;
    }

    QString error;
    if (!zrt::helpdoc::WriteGuideAsHtml(files[0], files[1], parser.value(titleOption), &error)) {
        std::fprintf(stderr, "helpdoc: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
