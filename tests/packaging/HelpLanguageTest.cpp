// The help of the two window programs in Bulgarian under any locale: Qt's framing from Qt's own
// Bulgarian translations, the options in the programs' words.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Runs each window program twice as a child process, once for its help and once with an option it
// does not know, and searches the printed text. The child gets the C locale and the offscreen
// platform, so neither the machine's language nor a missing display affects the result. The checks
// look for Bulgarian wording and also for the absence of English phrases.
struct Finished {
    int exitCode;
    QString out;
};

Finished Start(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
    // Both streams are joined, standard output first, so the checks need not know which one a
    // program writes to.
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

TEST(HelpLanguage, HelpAndMistakesSpeakBulgarianUnderAnyLocale) {
    for (const char* program : {ZRT_ZEVE_EXECUTABLE, KEYCOPY_EXECUTABLE}) {
        SCOPED_TRACE(program);
        const Finished help = Start(QString::fromLatin1(program), {QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.contains(QStringLiteral("Опции:"))) << help.out.toStdString();
        for (const char* english : {"Usage", "Options", "Displays", "Serial port", "File "})
            EXPECT_FALSE(help.out.contains(QString::fromLatin1(english))) << english << '\n'
                                                                          << help.out.toStdString();

        // The message must repeat the unknown name, but without Qt's English phrase around it.
        const Finished wrong = Start(QString::fromLatin1(program), {QStringLiteral("--bogus")});
        EXPECT_NE(wrong.exitCode, 0);
        EXPECT_TRUE(wrong.out.contains(QStringLiteral("bogus"))) << wrong.out.toStdString();
        EXPECT_FALSE(wrong.out.contains(QStringLiteral("Unknown option")))
            << wrong.out.toStdString();
    }
}

} // namespace
