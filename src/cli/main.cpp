#include "cli/Zrt.h"
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    // The visit report lays out its PDF with Qt Gui's fonts, which need a GUI application; no
    // window is ever shown, so it runs on the offscreen platform wherever zrt runs.
    const bool report = std::any_of(argv + 1, argv + argc,
                                    [](const char* a) { return std::strcmp(a, "report") == 0; });
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application =
        report ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    zrt::platform::InstallQtBulgarian();
    QCoreApplication::setApplicationName(QStringLiteral("zrt"));
    return zrt::cli::RunZrt(QCoreApplication::arguments());
}
