/*
 * Checks the command line parser by its outcomes: a start with options, a text to show, or an
 * error. The cases go through one helper that supplies the program name, except those for
 * AsksForText, which takes the raw argument list with the name included.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace zrt::app {
namespace {

using Outcome = CommandLineResult::Outcome;

CommandLineResult Parse(QStringList arguments) {
    // The parser expects the program's name first, as in argv; without it the first real option
    // would be taken for the name.
    arguments.prepend(QStringLiteral("ZRT_ZEVE"));
    return ParseCommandLine(arguments);
}

TEST(CommandLineTest, OptionsReachTheStart) {
    const CommandLineResult result = Parse(
        {"--port", "/dev/pts/7", "--data-dir", "/tmp/zrt", "--settings", "/tmp/zrt/settings.ini"});
    ASSERT_EQ(result.outcome, Outcome::Run);
    EXPECT_EQ(result.options.port, "/dev/pts/7");
    EXPECT_EQ(result.options.dataDir, "/tmp/zrt");
    EXPECT_EQ(result.options.settingsFile, "/tmp/zrt/settings.ini");

    // No arguments is still a normal start, with each option left empty.
    const CommandLineResult none = Parse({});
    ASSERT_EQ(none.outcome, Outcome::Run);
    EXPECT_TRUE(none.options.port.isEmpty());
    EXPECT_TRUE(none.options.dataDir.isEmpty());
    EXPECT_TRUE(none.options.settingsFile.isEmpty());

    // The joined form with an equals sign gives the same value as two separate arguments.
    EXPECT_EQ(Parse({"--port=ttyUSB0"}).options.port, "ttyUSB0");
}

TEST(CommandLineTest, HelpAndVersionAreTexts) {
    for (const char* asked : {"--help", "-h", "--help-all"}) {
        const CommandLineResult help = Parse({asked});
        EXPECT_EQ(help.outcome, Outcome::ShowText) << asked;
        for (const char* option : {"--port", "--data-dir", "--settings", "--version"})
            EXPECT_TRUE(help.text.contains(QString::fromLatin1(option))) << asked << option;
    }
    EXPECT_EQ(Parse({"--version"}).outcome, Outcome::ShowText);

    EXPECT_TRUE(AsksForText({"ZRT_ZEVE", "--port", "x", "-h"}));
    EXPECT_TRUE(AsksForText({"ZRT_ZEVE", "--version"}));
    // A word that merely begins like the help option does not ask for help.
    EXPECT_FALSE(AsksForText({"ZRT_ZEVE", "--port", "--help-me"}));
    EXPECT_FALSE(AsksForText({"--help"})); // the program's own name is no option
}

TEST(CommandLineTest, MistakesSayWhatToDo) {
    // An unknown option, an option without its value, and a stray word.
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--port"}, QStringList{"stray"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CommandLineResult result = Parse(arguments);
        EXPECT_EQ(result.outcome, Outcome::Error);
        EXPECT_TRUE(result.text.contains("--help"));
    }
}

} // namespace
} // namespace zrt::app
