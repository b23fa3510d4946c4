#include "visit/core/CompanyDetails.h"

#include "platform/RegistryStore.h"
#include "settings/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zrt::visit {

namespace {

const QStringList& CompanyKey() {
    static const QStringList key{QStringLiteral("Company")};
    return key;
}

} // namespace

QString CompanyFilePath(const QString& settingsFile) {
    return QFileInfo(settings::SettingsFilePath(settingsFile))
        .dir()
        .filePath(QStringLiteral("visit.ini"));
}

CompanyDetails LoadCompanyDetails(const QString& path, QString* error) {
    platform::RegistryStore store(path);
    QString problem;
    if (!store.load(&problem)) {
        if (error)
            *error = problem;
        return {};
    }
    const auto value = [&store](const char* name) {
        return store.readString(CompanyKey(), QString::fromLatin1(name)).value_or(QString());
    };
    return {value("Name"), value("Address"), value("Logo")};
}

bool SaveCompanyDetails(const QString& path, const CompanyDetails& details, QString* error) {
    platform::RegistryStore store(path);
    // Whatever else the file holds stays as it was.
    if (!store.load(error))
        return false;
    store.writeString(CompanyKey(), QStringLiteral("Name"), details.name);
    store.writeString(CompanyKey(), QStringLiteral("Address"), details.address);
    store.writeString(CompanyKey(), QStringLiteral("Logo"), details.logo);
    return store.save(error);
}

} // namespace zrt::visit
