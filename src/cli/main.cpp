#include "QtTranslations.h"
#include "Zrt.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    zrt::platform::InstallQtBulgarian();
    QCoreApplication::setApplicationName(QStringLiteral("zrt"));
    return zrt::cli::RunZrt(QCoreApplication::arguments());
}
