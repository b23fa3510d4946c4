#include "keycopy/KeyCopyOperations.h"
#include "protocol/CommandCodes.h"

#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyCopyTexts.h"
#include "platform/CountPhrase.h"

namespace zrt::keycopy {

namespace {

namespace command = protocol::command;

constexpr int UploadWordPauseMs = 2;
constexpr std::uint8_t FreeStatus = 0xFF;

int Word(const CommandRecord& result, int first) {
    // High byte first: 0x12 followed by 0x34 gives 0x1234.
    return (result.data[first] << 8) | result.data[first + 1];
}

QString HexWord(int value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

std::uint8_t High(int address) {
    return static_cast<std::uint8_t>((address >> 8) & 0xFF);
}
std::uint8_t Low(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

void RequireKeys(const TransferRun& run) {
    if (run.count < 1)
        throw KeyCopyError(
            QStringLiteral("Полето „Брой ключове“ трябва да е поне 1, а е %1!").arg(run.count));
}

QString Range(int first, int count) {
    return count == 1 ? QString::number(first)
                      : QStringLiteral("%1–%2").arg(first).arg(first + count - 1);
}

} // namespace

QString KeysText(int count) {
    return platform::CountPhrase(count, platform::counted::Keys);
}

QString DownloadedText(const TransferRun& run) {
    return QStringLiteral("Свалени: %1 от заключващата система (ключ номер %2) в буферната "
                          "памет (позиция %3).")
        .arg(KeysText(run.count), Range(run.keyStart, run.count),
             Range(run.bufferStart, run.count));
}

QString UploadedText(const TransferRun& run) {
    return QStringLiteral("Качени: %1 от буферната памет (позиция %2) в заключващата система "
                          "(ключ номер %3).")
        .arg(KeysText(run.count), Range(run.bufferStart, run.count),
             Range(run.keyStart, run.count));
}

KeyCopyOperations::KeyCopyOperations(KeyCopyLink& link, MemoryBuffer& buffer,
                                     OperationObserver& observer)
    : link_(link), buffer_(buffer), observer_(observer) {}

void KeyCopyOperations::Show() {
    observer_.ParametersChanged(parameters_);
}

void KeyCopyOperations::CheckLineOrRaise() {
    if (!link_.CheckLine(type_))
        throw KeyCopyError(texts::NoLink);
}

void KeyCopyOperations::ReadModelAndVersion() {
    const CommandRecord result = link_.Transceive(
        MakeRequest({command::ReadModelVersion, protocol::NoArgument}), 1, false, 2);
    if (!result.success)
        return;
    parameters_.model = QStringLiteral("Модел:") + HexWord(Word(result, 0));
    parameters_.version = QStringLiteral("Версия:") + HexWord(Word(result, 2));
    Show();
}

bool KeyCopyOperations::ReadDate() {
    const CommandRecord result = link_.Transceive(
        MakeRequest({command::ReadProductionDate, protocol::NoArgument}), 1, false, 2);
    if (!result.success) {
        parameters_.status = QStringLiteral("Статус: Не е в режим на програмиране");
        Show();
        return false;
    }
    parameters_.date = QStringLiteral("Дата:") + QString::number(result.data[2]) + '/' +
                       QString::number(result.data[1]) + '/' + QString::number(result.data[0]);
    parameters_.status = QStringLiteral("Статус: Активна връзка!");
    parameters_.interfaceName = QStringLiteral("Интерфейс:") + InterfaceName(type_);
    Show();
    return true;
}

void KeyCopyOperations::ReadKeyCounts() {
    const CommandRecord result =
        link_.Transceive(MakeRequest({command::ReadKeyCounts, protocol::NoArgument}), 1, false, 2);
    if (!result.success)
        return;
    parameters_.allKeys = QStringLiteral("Общ брой ключове: ") + QString::number(Word(result, 0));
    parameters_.activeKeys = QStringLiteral("Активни ключове: ") + QString::number(Word(result, 2));
    Show();
}

std::uint8_t KeyCopyOperations::ReadCapacityCode() {
    const CommandRecord result =
        link_.Transceive(MakeRequest({command::ReadMemoryByte, CapacityCodeAddress}), 1, false, 1);
    return result.success ? result.data[0] : 0;
}

bool KeyCopyOperations::Ping() {
    CheckLineOrRaise();
    // A bare frame of four bytes, answered by another four; only the reply's sum and address are
    // judged.
    return link_.Transceive(CommandRecord{}, 0, false, 0).success;
}

void KeyCopyOperations::Model() {
    CheckLineOrRaise();
    ReadModelAndVersion();
    if (!ReadDate())
        throw KeyCopyError(texts::NoLinkOrNotProgramming);
    ReadKeyCounts();
    // A code without a known capacity leaves the number blank here, while PrepareTransfer() turns
    // it into 0.
    const auto capacity = CapacityFromCode(ReadCapacityCode());
    parameters_.maxKeys =
        QStringLiteral("Макс. Ключове:") + (capacity ? QString::number(*capacity) : QString());
    Show();
}

void KeyCopyOperations::PrepareTransfer(const TransferRun& run) {
    CheckLineOrRaise();
    ReadModelAndVersion();
    if (!ReadDate())
        throw KeyCopyError(texts::NoLink);
    // Tendu transfers are checked by key memory range alone and end here, so the key counts and
    // the capacity keep their earlier texts.
    if (type_ == InterfaceType::Tendu) {
        CheckKeyMemoryRange(run, type_);
        return;
    }
    ReadKeyCounts();
    const int capacity = CapacityFromCode(ReadCapacityCode()).value_or(0);
    parameters_.maxKeys = QStringLiteral("Макс. Ключове:") + QString::number(capacity);
    Show();
    CheckCapacity(run, capacity);
}

// Pairs consecutive keys with consecutive positions: keyStart 5, bufferStart 1 and count 3 give 5
// with 1, 6 with 2 and 7 with 3. The observer hears of a key before its step, so done does not
// count it yet. An exception from a step skips TransferCompleted(), and the keys already moved
// stay moved.
template <typename Step> void KeyCopyOperations::RunKeySteps(const TransferRun& run, Step step) {
    for (int done = 0; done < run.count; ++done) {
        const int keyNumber = run.keyStart + done;
        observer_.WorkKeyChanged(keyNumber, done, run.count);
        step(keyNumber, run.bufferStart + done);
    }
    observer_.TransferCompleted();
}

void KeyCopyOperations::DownloadKey(int keyNumber, int position) {
    // Assembled aside and stored whole, so a failed read leaves no half-copied position.
    KeyRecord record = buffer_.at(position);
    for (int w = 0; w < WordsPerKey(type_); ++w) {
        const int address = KeyWordAddress(type_, keyNumber, w);
        const CommandRecord result = link_.Transceive(
            MakeRequest({command::ReadKeyMemoryWord, High(address), Low(address), 0x00}), 2, false,
            1);
        if (!result.success)
            throw KeyCopyError(texts::OperationProblem);
        record.key[2 * w] = result.data[0];
        record.key[2 * w + 1] = result.data[1];
    }
    if (type_ == InterfaceType::Tendu) {
        const CommandRecord result = link_.Transceive(
            MakeRequest({command::ReadMemoryByte, StatusAddress(keyNumber)}), 1, false, 1);
        const std::uint8_t status = result.success ? result.data[0] : 0;
        record.status = status == FreeStatus ? 0 : status;
    } else {
        record.status = record.key[7];
    }
    buffer_.at(position) = record;
}

void KeyCopyOperations::UploadKey(int position, int keyNumber) {
    const KeyRecord& record = buffer_.at(position);
    for (int w = 0; w < WordsPerKey(type_); ++w) {
        const int address = KeyWordAddress(type_, keyNumber, w);
        const CommandRecord result =
            link_.Transceive(MakeRequest({command::WriteKeyMemoryWord, High(address), Low(address),
                                          record.key[2 * w], record.key[2 * w + 1], 0x00}),
                             3, false, 1);
        if (!result.success)
            throw KeyCopyError(texts::OperationProblem);
        link_.PauseFor(UploadWordPauseMs);
    }
    if (type_ == InterfaceType::Tendu) {
        const std::uint8_t status = record.status == 0 ? FreeStatus : record.status;
        link_.Transceive(
            MakeRequest({command::WriteMemoryByte, StatusAddress(keyNumber), status, 0x00}), 2,
            false, 1);
    }
}

void KeyCopyOperations::Download(const TransferRun& run) {
    RequireKeys(run);
    PrepareTransfer(run);
    RunKeySteps(run, [this](int keyNumber, int position) { DownloadKey(keyNumber, position); });
}

void KeyCopyOperations::Upload(const TransferRun& run) {
    RequireKeys(run);
    PrepareTransfer(run);
    RunKeySteps(run, [this](int keyNumber, int position) { UploadKey(position, keyNumber); });
}

} // namespace zrt::keycopy
