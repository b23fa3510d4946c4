// The manual pages against the programs they describe: every option a program's --help lists,
// every zrt command with the options of its own help, and every exit status zrt's help names
// must be in the page, so that an option cannot ship without its description.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString HelpText(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ' ' << arguments.join(u' ').toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Page(const QString& name) {
    QFile file(QStringLiteral(ZRT_MANUAL_PAGES_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// The long options of an option list as QCommandLineParser prints it: "  -h, --help, --help-all"
// or "  --port <port>", the names ending where the description starts.
QStringList ListedOptions(const QString& help) {
    static const QRegularExpression namesOfLine(QStringLiteral(R"(^ +(-.*?)(?:  |$))"),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression longName(QStringLiteral("--([a-z0-9-]+)"));
    QStringList options;
    for (const auto& line : namesOfLine.globalMatch(help)) {
        for (const auto& name : longName.globalMatch(line.captured(1)))
            options << name.captured(1);
    }
    return options;
}

// The part of a page from the first heading line that matches `heading` (a pattern) to the next
// heading of the same level or above.
QString Section(const QString& page, const QString& heading) {
    const QRegularExpressionMatch match =
        QRegularExpression(u'^' + heading, QRegularExpression::MultilineOption).match(page);
    if (!match.hasMatch())
        return {};
    const qsizetype start = match.capturedStart();
    const bool chapter = page.mid(start, 3) == QStringLiteral(".SH");
    const qsizetype end =
        page.indexOf(chapter ? QStringLiteral("\n.SH") : QStringLiteral("\n.S"), start + 1);
    return end < 0 ? page.mid(start) : page.mid(start, end - start);
}

// An option as roff writes it: --dump-keys as \-\-dump\-keys, not followed by more of a name.
bool Describes(const QString& text, QString option) {
    const QString roff = QStringLiteral("\\-\\-") + option.replace(u'-', QStringLiteral("\\-"));
    const QRegularExpression pattern(QRegularExpression::escape(roff) +
                                     QStringLiteral(R"((?![a-z0-9]|\\-))"));
    return pattern.match(text).hasMatch();
}

TEST(ManualPages, EveryOptionOfAProgramsHelpIsInItsOptions) {
    const struct {
        const char* program;
        const char* page;
    } programs[] = {
        {ZRT_ZEVE_EXECUTABLE, "ZRT_ZEVE.1"},
        {KEYCOPY_EXECUTABLE, "keycopy.1"},
        {ZRT_SIM_EXECUTABLE, "zrt-sim.1"},
    };
    for (const auto& program : programs) {
        const QStringList options =
            ListedOptions(HelpText(QString::fromLatin1(program.program), {"--help"}));
        EXPECT_TRUE(options.contains(QStringLiteral("version"))) << program.page;
        const QString described =
            Section(Page(QString::fromLatin1(program.page)), R"(\.SH OPTIONS$)");
        for (const QString& option : options)
            EXPECT_TRUE(Describes(described, option))
                << program.page << ": --" << option.toStdString();
    }
}

TEST(ManualPages, EveryZrtCommandHasItsSubsectionWithTheOptionsOfItsHelp) {
    const QString overview = HelpText(QStringLiteral(ZRT_EXECUTABLE), {"--help"});
    static const QRegularExpression commandLine(QStringLiteral(R"(^  ([a-z]+) )"),
                                                QRegularExpression::MultilineOption);
    const QString page = Page(QStringLiteral("zrt.1"));
    const QString common = Section(page, R"(\.SH OPTIONS$)");
    int commands = 0;
    for (const auto& match : commandLine.globalMatch(overview)) {
        ++commands;
        const QString command = match.captured(1);
        const QString own = Section(page, QStringLiteral(R"(\.SS "zrt %1[ "])").arg(command));
        EXPECT_FALSE(own.isEmpty())
            << "zrt.1 has no subsection .SS \"zrt " << command.toStdString();
        for (const QString& option :
             ListedOptions(HelpText(QStringLiteral(ZRT_EXECUTABLE), {command, "--help"})))
            EXPECT_TRUE(Describes(own, option) || Describes(common, option))
                << "zrt " << command.toStdString() << " --" << option.toStdString();
    }
    EXPECT_GT(commands, 0) << "no commands found in zrt --help";
}

TEST(ManualPages, EveryExitStatusOfZrtsHelpIsInItsPage) {
    const QString overview = HelpText(QStringLiteral(ZRT_EXECUTABLE), {"--help"});
    const qsizetype start = overview.indexOf(QStringLiteral("Изходни статуси:"));
    ASSERT_GE(start, 0) << "no exit statuses in zrt --help";
    const QString statuses = overview.mid(start);
    static const QRegularExpression status(QStringLiteral(R"(^  ([0-9]+) +\S)"),
                                           QRegularExpression::MultilineOption);
    const QString described = Section(Page(QStringLiteral("zrt.1")), R"(\.SH EXIT STATUS$)");
    int listed = 0;
    for (const auto& match : status.globalMatch(statuses)) {
        ++listed;
        EXPECT_TRUE(described.contains(QStringLiteral("\n.B ") + match.captured(1) + u'\n'))
            << "exit status " << match.captured(1).toStdString();
    }
    EXPECT_GT(listed, 0) << "no exit statuses found in zrt --help";
}

} // namespace
