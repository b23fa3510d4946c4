/*
 * Builds two distinguishable contents for each of three saved files, and tells from a file on disk
 * which of them it holds. Each kind pairs a save function with an identify function, and both get
 * the expected content from the same generator, called with variant 0 or 1. Identification reads
 * the file back with the program's loader and compares it with both variants; a failed load or a
 * mixture gives -1. The generators must therefore be deterministic, since writing and checking may
 * happen in different processes.
 */
#include "SaveKind.h"

#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyFile.h"
#include "platform/RegistryStore.h"
#include "settings/ModelsDatabase.h"

namespace zrt::crashsave {

namespace {

// Large enough that a save takes several writes of the file system's pages.
constexpr int Profiles = 400;

// The variant changes the first word and the profile the number, so a value left from the other
// save or put under another profile is noticed. The whole phrase is repeated four times to make
// the file larger.
QString SettingsValue(int profile, int variant) {
    return QStringLiteral("%1 стойност %2 ")
        .arg(variant ? "нова" : "стара")
        .arg(profile)
        .repeated(4);
}

// Starts from an empty store without loading the file, so what is saved depends on the variant
// alone: 400 profiles with three values each.
bool SaveSettings(const QString& path, int variant) {
    platform::RegistryStore store(path);
    for (int profile = 0; profile < Profiles; ++profile)
        for (const char* name : {"ProfileName", "Synchronization", "ProgramFunctionsTable"})
            store.writeString({QStringLiteral("Profils Settings"), QString::number(profile)},
                              QString::fromLatin1(name), SettingsValue(profile, variant));
    QString error;
    return store.save(&error);
}

int IdentifySettings(const QString& path) {
    platform::RegistryStore store(path);
    QString error;
    if (!store.load(&error))
        return -1;
    for (const int variant : {0, 1}) {
        bool whole = true;
        for (int profile = 0; profile < Profiles && whole; ++profile)
            for (const char* name : {"ProfileName", "Synchronization", "ProgramFunctionsTable"})
                whole = whole && store.readString(
                                     {QStringLiteral("Profils Settings"), QString::number(profile)},
                                     QString::fromLatin1(name)) == SettingsValue(profile, variant);
        // The loop above looks only at the expected profiles; the count of subkeys also rejects a
        // file with additional ones.
        if (whole && store.subkeys({QStringLiteral("Profils Settings")}).size() == Profiles)
            return variant;
    }
    return -1;
}

// Fills cells from row 1 and column 1 on and leaves row 0 and column 0 as resize made them.
// Variant 1 puts Н2-3 into row 2, column 3, and variant 0 puts С2-3 there.
settings::ModelsDatabase Database(int variant) {
    settings::ModelsDatabase database;
    database.Models.resize(300);
    for (int row = 1; row < 300; ++row)
        for (int column = 1; column < database.Models.columnCount(); ++column)
            database.Models.set(
                row, column,
                QStringLiteral("%1%2-%3").arg(variant ? "Н" : "С").arg(row).arg(column));
    return database;
}

int IdentifyDatabase(const QString& path) {
    settings::ModelsDatabase read;
    if (!read.ReadSettingsFromIniFile(path))
        return -1;
    // Only the Models table is compared, as it is the only part Database fills.
    for (const int variant : {0, 1})
        if (read.Models == Database(variant).Models)
            return variant;
    return -1;
}

// Positions count from 1. The bytes wrap at 256: position 40, byte 0 is 280, stored as 24, in
// variant 0 and 381, stored as 125, in variant 1. The shift of 101 makes every key byte differ
// between the variants.
keycopy::MemoryBuffer Keys(int variant) {
    keycopy::MemoryBuffer buffer;
    for (int position = 1; position <= keycopy::MemoryBuffer::Positions; ++position) {
        keycopy::KeyRecord& record = buffer.at(position);
        record.status = static_cast<std::uint8_t>(1 + variant);
        for (std::size_t j = 0; j < record.key.size(); ++j)
            record.key[j] = static_cast<std::uint8_t>(position * 7 + j + 101 * variant);
    }
    return buffer;
}

int IdentifyKeys(const QString& path) {
    keycopy::MemoryBuffer read;
    try {
        keycopy::LoadKeyFile(path, read);
    } catch (const keycopy::KeyCopyError&) {
        // A file the loader refuses is an answer here, not an error of the check, so the exception
        // must not leave this function.
        return -1;
    }
    for (const int variant : {0, 1})
        if (read == Keys(variant))
            return variant;
    return -1;
}

} // namespace

std::vector<SaveKind> CoreKinds() {
    return {
        {QStringLiteral("settings"), SaveSettings, IdentifySettings},
        {QStringLiteral("zrt-ini"),
         [](const QString& path, int variant) {
             return Database(variant).WriteSettingsToIniFile(path);
         },
         IdentifyDatabase},
        {QStringLiteral("key-file"),
         [](const QString& path, int variant) {
             // SaveKeyFile reports failure by throwing, whereas SaveKind::save promises false, so
             // the exception is turned into a result here.
             try {
                 keycopy::SaveKeyFile(path, Keys(variant));
                 return true;
             } catch (const keycopy::KeyCopyError&) {
                 return false;
             }
         },
         IdentifyKeys},
    };
}

} // namespace zrt::crashsave
