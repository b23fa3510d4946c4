// bash completion of zrt, run as bash runs it, with stand-ins for the functions of
// bash-completion that the script calls (the package need not be installed to test it).
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What bash offers after `zrt identify --sync `: the script run with stand-ins for the two
// functions of bash-completion that it calls.
TEST(Completion, OffersTheSyncOptionAndItsWords) {
    const QString script = QStringLiteral(ZRT_COMPLETION_SCRIPT);
    ASSERT_TRUE(QFile::exists(script)) << script.toStdString();
    const auto offered = [&](const QString& line) {
        QProcess bash;
        bash.start(QStringLiteral("bash"),
                   {"-c",
                    "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; "
                    "cur=${words[cword]}; prev=${words[cword-1]}; }; _filedir() { :; }; "
                    "complete() { :; }; source \"$1\"; read -ra COMP_WORDS <<< \"$2\"; "
                    "[[ $2 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                    "_zrt; echo \"${COMPREPLY[*]}\"",
                    "bash", script, line});
        EXPECT_TRUE(bash.waitForFinished(10'000));
        return QString::fromUtf8(bash.readAllStandardOutput()).trimmed().split(u' ');
    };
    EXPECT_TRUE(offered(QStringLiteral("zrt identify --sy")).contains(QStringLiteral("--sync")));
    EXPECT_EQ(offered(QStringLiteral("zrt events --sync ")),
              QStringList({"net", "ibutton", "rfid", "auto"}));
    EXPECT_EQ(offered(QStringLiteral("zrt ping --sync r")), QStringList{"rfid"});
}

} // namespace
