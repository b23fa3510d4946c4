/*
 * Keeps a single string in a RegistryStore file, opening a new store for each call.
 */
#include "RememberedText.h"

#include "RegistryStore.h"

namespace zrt::platform {

RememberedText::RememberedText(QString path, QString section, QString name)
    : path_(std::move(path)), section_(std::move(section)), name_(std::move(name)) {}

QString RememberedText::Read() const {
    RegistryStore store(path_);
    QString error;
    if (!store.load(&error))
        return {};
    return store.readString({section_}, name_).value_or(QString()).trimmed();
}

// Starts from an empty store without loading, so after saving the file holds this one value and
// nothing else.
bool RememberedText::Remember(const QString& text, QString* error) const {
    RegistryStore store(path_);
    store.writeString({section_}, name_, text);
    return store.save(error);
}

} // namespace zrt::platform
