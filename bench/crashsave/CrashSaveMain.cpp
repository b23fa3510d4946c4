// The writer and checker of scripts/crash-save.sh:
//   crash_save KIND PATH save    saves content 0 and 1 in turn for ever (until killed)
//   crash_save KIND PATH check   prints which content the file holds; exit status 1 when it
//                                holds neither whole
//   crash_save --kinds           the kinds of this build
#include "SaveKind.h"

#include "dialogs/core/ScriptedDialogs.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace zrt::crashsave;
    QCoreApplication application(argc, argv);
    zrt::dialogs::ScriptedDialogs answers;
    zrt::dialogs::installDialogs(&answers);

    std::vector<SaveKind> kinds = CoreKinds();
#ifdef ZRT_CRASH_SAVE_USERS
    kinds.push_back(UsersKind());
#endif
#ifdef ZRT_CRASH_SAVE_EVENT_LOG
    kinds.push_back(EventLogKind());
#endif

    const QStringList arguments = application.arguments();
    if (arguments.size() == 2 && arguments.at(1) == QStringLiteral("--kinds")) {
        for (const SaveKind& kind : kinds)
            std::printf("%s\n", qPrintable(kind.name));
        return 0;
    }
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: crash_save KIND PATH save|check, or crash_save --kinds\n");
        return 2;
    }
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const SaveKind& k) { return k.name == arguments.at(1); });
    if (kind == kinds.end()) {
        std::fprintf(stderr, "unknown kind %s\n", qPrintable(arguments.at(1)));
        return 2;
    }
    const QString path = arguments.at(2);
    if (arguments.at(3) == QStringLiteral("check")) {
        const int variant = kind->identify(path);
        std::printf("%d\n", variant);
        return variant < 0 ? 1 : 0;
    }
    for (int round = 0;; ++round) {
        if (!kind->save(path, round % 2)) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        if (round == 0) {
            std::printf("saving\n");
            std::fflush(stdout);
        }
    }
}
