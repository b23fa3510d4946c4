#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zrt::platform {

namespace {

// The texts that Qt's Bulgarian file of this Qt version lacks (its help option's description
// changed after the translation was made). Installed beneath Qt's file, which wins where it has
// the text.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(sourceText, "Displays help on commandline options.") == 0)
            return QStringLiteral("Показва помощ за опциите.");
        if (qstrcmp(sourceText, "Displays help including Qt specific options.") == 0)
            return QStringLiteral("Показва помощ заедно с опциите на Qt.");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtBulgarian() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return false;
    QCoreApplication::installTranslator(new MissingQtTexts(application));
    auto* translator = new QTranslator(application);
    // The programs speak Bulgarian whatever the desktop's language, so the locale is named here
    // rather than taken from LANG.
    if (!translator->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zrt::platform
