#include "settings/RegistryLayout.h"

#include "platform/RegistryStore.h"

#include <algorithm>
#include <optional>

namespace zrt::settings {

namespace {

using platform::RegistryStore;

// "007:Alpha" gives 7. Without a colon indexOf returns -1 and left(-1) is the whole string, so
// "12" would parse; the test on colon rejects it, as it does ":Alpha".
std::optional<qlonglong> Prefix(const QString& subkey) {
    const qsizetype colon = subkey.indexOf(QLatin1Char(':'));
    bool ok = false;
    const qlonglong number = subkey.left(colon).toLongLong(&ok);
    if (colon <= 0 || !ok || number < 0)
        return std::nullopt;
    return number;
}

std::optional<int> StoredInteger(const RegistryStore& store, const QStringList& key,
                                 const QString& name) {
    const auto text = store.readString(key, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Base 10 is explicit: "010" reads as 10, while "0x1F" or a number too large for int fails.
    const int value = text->toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QStringList ApplicationSettingsKey() {
    return RegistryStore::KeyPath(
        QStringLiteral("\\Software\\Vorn\\ZRT\\3.0\\Application Settings"));
}

QStringList ProfilesKey() {
    return ApplicationSettingsKey() << QStringLiteral("Profils Settings");
}

QString ProfileSubkeyName(int position, const QString& profileName) {
    // The name is appended after arg(), so a "%1" inside it stays as it is.
    return QStringLiteral("%1:").arg(position, 3, 10, QLatin1Char('0')) + profileName;
}

QStringList SortedProfileSubkeys(QStringList subkeys) {
    std::stable_sort(subkeys.begin(), subkeys.end(), [](const QString& a, const QString& b) {
        const auto pa = Prefix(a);
        const auto pb = Prefix(b);
        // Compared as text, "1000:" would come before "999:". Equal numbers fall through to the
        // whole subkey, and the stable sort keeps the given order of subkeys that differ only in
        // case.
        if (pa.has_value() != pb.has_value())
            return pa.has_value();
        if (pa && *pa != *pb)
            return *pa < *pb;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return subkeys;
}

QString ReadString(const RegistryStore& store, const QStringList& key, const QString& name,
                   const QString& fallback) {
    return store.readString(key, name).value_or(fallback);
}

int ReadInteger(const RegistryStore& store, const QStringList& key, const QString& name,
                int fallback) {
    return StoredInteger(store, key, name).value_or(fallback);
}

bool ReadBool(const RegistryStore& store, const QStringList& key, const QString& name,
              bool fallback) {
    const auto value = StoredInteger(store, key, name);
    return value ? *value != 0 : fallback;
}

void WriteInteger(RegistryStore& store, const QStringList& key, const QString& name, int value) {
    store.writeString(key, name, QString::number(value));
}

void WriteBool(RegistryStore& store, const QStringList& key, const QString& name, bool value) {
    store.writeString(key, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zrt::settings
